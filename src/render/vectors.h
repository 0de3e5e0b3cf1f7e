/*
 * Float and integer vectors as plain values, with builders and component-wise arithmetic that also
 * work in constant expressions. Components default to zero, and the arithmetic returns a new
 * vector, leaving its operands unchanged.
 */
#pragma once
#include <cstdint>

namespace lumbra::inline render {

// Plain vector records, copied by assignment.

struct Vector3f {
    float x = 0, y = 0, z = 0;
    // Compares each component exactly, without tolerance: results that differ by rounding are
    // unequal, and a NaN component makes a vector unequal even to itself.
    bool operator==(const Vector3f&) const = default;
};

struct Vector2f {
    float x = 0, y = 0;
    bool operator==(const Vector2f&) const = default;
};

struct Vector3i {
    std::int32_t x = 0, y = 0, z = 0;
    bool operator==(const Vector3i&) const = default;
};

struct Vector2i {
    std::int32_t x = 0, y = 0;
    bool operator==(const Vector2i&) const = default;
};

inline constexpr Vector3f kZeroVector3f{0, 0, 0};
inline constexpr Vector2f kZeroVector2f{0, 0};

constexpr Vector3f vector3f(float x, float y, float z)
{
    return Vector3f{x, y, z};
}
// Fills v in place.
constexpr void vector3f(Vector3f& v, float x, float y, float z)
{
    v = Vector3f{x, y, z};
}
constexpr Vector2f vector2f(float x, float y)
{
    return Vector2f{x, y};
}
constexpr Vector3i vector3i(std::int32_t x, std::int32_t y, std::int32_t z)
{
    return Vector3i{x, y, z};
}
constexpr Vector2i vector2i(std::int32_t x, std::int32_t y)
{
    return Vector2i{x, y};
}

// Component-wise sum, difference (a - b) and product.
constexpr Vector3f addVector(const Vector3f& a, const Vector3f& b)
{
    return Vector3f{a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3f subtractVector(const Vector3f& a, const Vector3f& b)
{
    return Vector3f{a.x - b.x, a.y - b.y, a.z - b.z};
}
// Neither a dot nor a cross product: (1, 2, 3) and (4, 5, 6) give (4, 10, 18).
constexpr Vector3f multiplyVector(const Vector3f& a, const Vector3f& b)
{
    return Vector3f{a.x * b.x, a.y * b.y, a.z * b.z};
}

} // namespace lumbra::inline render
