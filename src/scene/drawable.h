#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/vectors.h"

namespace lumbra::inline render { class Texture; }

namespace lumbra::inline scene {

// Anything a scene can draw as a whole: a block of the block set or a
// creature. Drawing assumes the colour, vertex and texture-coordinate
// client arrays; draw enables them around one object, drawWithArraysOn expects
// the caller to have enabled them around a loop of many objects.
class Drawable
{
public:
    virtual ~Drawable() = default;
    virtual void draw() = 0;
    virtual void drawWithArraysOn() = 0;
    // True for a closed object that shows no see-through texel: its back
    // faces never show, so a scene may leave them undrawn.
    virtual bool hidesItsBackFaces() const { return false; }

protected:
    // drawWithArraysOn with the client arrays it needs enabled around it.
    void drawTurningArraysOn();
};

// One corner of a face, interleaved as OpenGL reads it (32 bytes).
struct Vertex {
    Vector2f uv;       // texture coordinate u, v
    Vector3f colour;   // red, green, blue 0 to 1, multiplies the texture
    Vector3f position; // object units
};
static_assert(sizeof(Vertex) == 32, "vertices are handed to OpenGL with a stride of 32 bytes");
static_assert(offsetof(Vertex, uv) == 0);
static_assert(offsetof(Vertex, colour) == 8);
static_assert(offsetof(Vertex, position) == 20);

using QuadFace = std::array<Vertex, 4>;
static_assert(sizeof(QuadFace) == 4 * sizeof(Vertex), "faces are stored contiguously");

// A textured object made of quadrilaterals. Its geometry is recorded into a
// display list on the first draw and only called afterwards, so the faces
// must be complete before the object is first drawn. Creating the list and
// deleting it (in the destructor) need the OpenGL context current.
class QuadMesh : public Drawable
{
public:
    // The texture is not owned; a scale of 0 is stored as 1.
    QuadMesh(Texture* texture, std::uint8_t scale);
    ~QuadMesh() override;
    QuadMesh(const QuadMesh&) = delete;
    QuadMesh& operator=(const QuadMesh&) = delete;

    void draw() override;
    void drawWithArraysOn() override;

    // The texture coordinate of the point (u, v), given in unit coordinates,
    // of a rectangle of the texture given in pixels divided by Scale, y from
    // the bottom row. The rectangle is shrunk by 0.025 texel on every edge
    // so that linear filtering stays off its neighbours. Without a texture
    // (u, v) is returned unchanged.
    virtual Vector2f texCoord(const Vector2i& origin, const Vector2i& extent, float u, float v) const;

    std::uint32_t displayList = 0;
    Texture* texture = nullptr;
    std::uint8_t scale = 1;
    std::vector<QuadFace> faces;
};

} // namespace lumbra::inline scene
