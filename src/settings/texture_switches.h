#pragma once

namespace lumbra::inline settings {

// How textures are uploaded, saved with the settings ("OptimisedTextures",
// "SafeMipmaps" of [General]); the renderer reads them, so they live below it.
struct TextureSwitches {
    // A texture of unchanged size and format is updated in place (glTexSubImage2D).
    bool optimisedTextures = true;
    // Mipmaps are built with gluBuild2DMipmaps instead of the driver's generation.
    bool safeMipmaps = true;

    bool operator==(const TextureSwitches&) const = default;
};

} // namespace lumbra::inline settings
