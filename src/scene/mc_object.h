#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/vectors.h"

class TOGL_Texture;

// Anything a scene can draw as a whole: a block of the block set or a
// creature. Drawing assumes the colour, vertex and texture-coordinate
// client arrays; Render enables them around one object, RenderList expects
// the caller to have enabled them around a loop of many objects.
class TMC_Object_Basic
{
public:
    virtual ~TMC_Object_Basic() = default;
    virtual void Render() = 0;
    virtual void RenderList() = 0;
    // True for a closed object that shows no see-through texel: its back
    // faces never show, so a scene may leave them undrawn.
    virtual bool HidesItsBackFaces() const { return false; }

protected:
    // RenderList with the client arrays it needs enabled around it.
    void RenderListWithArrays();
};

// One corner of a face, interleaved as OpenGL reads it (32 bytes).
struct TMC_Vertex {
    TVector2f UV;       // texture coordinate u, v
    TVector3f Colour;   // red, green, blue 0 to 1, multiplies the texture
    TVector3f Position; // object units
};
static_assert(sizeof(TMC_Vertex) == 32, "vertices are handed to OpenGL with a stride of 32 bytes");
static_assert(offsetof(TMC_Vertex, UV) == 0);
static_assert(offsetof(TMC_Vertex, Colour) == 8);
static_assert(offsetof(TMC_Vertex, Position) == 20);

using TMC_Face = std::array<TMC_Vertex, 4>;
static_assert(sizeof(TMC_Face) == 4 * sizeof(TMC_Vertex), "faces are stored contiguously");

// A textured object made of quadrilaterals. Its geometry is recorded into a
// display list on the first draw and only called afterwards, so the faces
// must be complete before the object is first drawn. Creating the list and
// deleting it (in the destructor) need the OpenGL context current.
class TMC_Object : public TMC_Object_Basic
{
public:
    // The texture is not owned; a scale of 0 is stored as 1.
    TMC_Object(TOGL_Texture* texture, std::uint8_t scale);
    ~TMC_Object() override;
    TMC_Object(const TMC_Object&) = delete;
    TMC_Object& operator=(const TMC_Object&) = delete;

    void Render() override;
    void RenderList() override;

    // The texture coordinate of the point (u, v), given in unit coordinates,
    // of a rectangle of the texture given in pixels divided by Scale, y from
    // the bottom row. The rectangle is shrunk by 0.025 texel on every edge
    // so that linear filtering stays off its neighbours. Without a texture
    // (u, v) is returned unchanged.
    virtual TVector2f TexCoord(const TVector2i& origin, const TVector2i& extent, float u, float v) const;

    std::uint32_t DisplayList = 0;
    TOGL_Texture* Texture = nullptr;
    std::uint8_t Scale = 1;
    std::vector<TMC_Face> Faces;
};
