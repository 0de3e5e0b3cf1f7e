#pragma once
#include <cstdint>

// Plain vector records, copied by assignment.

struct TVector3f {
    float X = 0, Y = 0, Z = 0;
    bool operator==(const TVector3f&) const = default;
};

struct TVector2f {
    float X = 0, Y = 0;
    bool operator==(const TVector2f&) const = default;
};

struct TVector3i {
    std::int32_t X = 0, Y = 0, Z = 0;
    bool operator==(const TVector3i&) const = default;
};

struct TVector2i {
    std::int32_t X = 0, Y = 0;
    bool operator==(const TVector2i&) const = default;
};

inline constexpr TVector3f ZeroVector3f{0, 0, 0};
inline constexpr TVector2f ZeroVector2f{0, 0};

constexpr TVector3f Vector3f(float x, float y, float z)
{
    return TVector3f{x, y, z};
}
// Fills v in place.
constexpr void Vector3f(TVector3f& v, float x, float y, float z)
{
    v = TVector3f{x, y, z};
}
constexpr TVector2f Vector2f(float x, float y)
{
    return TVector2f{x, y};
}
constexpr TVector3i Vector3i(std::int32_t x, std::int32_t y, std::int32_t z)
{
    return TVector3i{x, y, z};
}
constexpr TVector2i Vector2i(std::int32_t x, std::int32_t y)
{
    return TVector2i{x, y};
}

// Component-wise sum, difference (a - b) and product.
constexpr TVector3f AddVector(const TVector3f& a, const TVector3f& b)
{
    return TVector3f{a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
constexpr TVector3f SubtractVector(const TVector3f& a, const TVector3f& b)
{
    return TVector3f{a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
constexpr TVector3f MultiplyVector(const TVector3f& a, const TVector3f& b)
{
    return TVector3f{a.X * b.X, a.Y * b.Y, a.Z * b.Z};
}
