#pragma once

class TOGL_Helper;
struct TEngineState;

// What every scene's draw step shares.

// Blending for the scene's pictures; with multisampling, alpha-to-coverage
// does the blending's work and these do nothing.
void BlendOn(const TOGL_Helper& view);
void BlendOff(const TOGL_Helper& view);
// Puts the camera on the z axis at z, looking at the origin.
void PlaceCamera(TEngineState& engine, float z);
// The texture registry's bind cache, on while a scene's blocks are drawn.
void SetBindCache(TEngineState& engine, bool enabled);
