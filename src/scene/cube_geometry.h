#pragma once
#include "render/vectors.h"

namespace lumbra::inline scene {

// The one box geometry every block and limb shares: six quadrilateral faces,
// each wound counter-clockwise seen from outside, so the outward side is
// OpenGL's front face. Face numbers are the side numbers of block types:
// 0 Side0 (z = -1/2), 1 Side1 (z = +1/2), 2 Top (y = +1/2),
// 3 Bottom (y = -1/2), 4 Side4 (x = -1/2), 5 Side5 (x = +1/2).

constexpr int kCubeFaceCount = 6;
constexpr int kCubeCornerCount = 4;

// Corner `corner` (0 to 3) of face `face` (0 to 5) of a box of the given size
// centred on the origin. Out-of-range numbers give the origin.
Vector3f cubeCorner(int face, int corner, const Vector3f& size);

// The unit texture coordinate of a corner: axis 0 gives u, axis 1 gives v.
// v runs up each face and u from the viewer's left to right, so a picture
// stored bottom row first shows upright and unmirrored.
float cubeTexCoord(int face, int corner, int axis);

} // namespace lumbra::inline scene
