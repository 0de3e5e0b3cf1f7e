#pragma once
#include "render/vectors.h"

namespace lumbra::inline render {

// The eye of a scene: a turn about x, then about y (degrees), then the
// world moved by -Position.
class Camera
{
public:
    Vector2f rotation; // X: turn about the x axis, Y: about the y axis, in degrees
    Vector3f position; // eye position in world units

    // Multiplies the current (modelview) matrix; the caller loads the identity first.
    void apply() const;
};

} // namespace lumbra::inline render
