#pragma once

namespace lumbra::inline render { class GlView; }

namespace lumbra::inline engine {

struct EngineState;

// What every scene's draw step shares.

// Blending for the scene's pictures; with multisampling, alpha-to-coverage
// does the blending's work and these do nothing.
void blendOn(const GlView& view);
void blendOff(const GlView& view);
// Puts the camera on the z axis at z, looking at the origin.
void placeCamera(EngineState& engine, float z);
// The texture registry's bind cache, on while a scene's blocks are drawn.
void setBindCache(EngineState& engine, bool enabled);

} // namespace lumbra::inline engine
