#pragma once
#include <FreeImage.h>
#include <cstdint>
#include <string>
#include <vector>

namespace lumbra::inline render { class Texture; }
namespace lumbra::inline render { class TextureRegistry; }

namespace lumbra::inline assets {

class ArchiveStack;

// Pictures into textures of a registry. Every texture returned holds one
// reference in the registry; give it back with release. Main thread, with
// the GL context current.

// A picture file by path (relative to the executable's folder, or absolute).
// A texture already registered under its relative path is shared instead of
// loading the file again; Mipmaps and Nearest then stay as they were.
Texture* loadTexture(TextureRegistry& registry, const std::string& fileName, bool mipmaps,
                          bool nearest);

// Uploads a bitmap as the texture registered under name. With useExisting,
// a texture already registered under name is shared and the bitmap ignored.
Texture* textureFromBitmap(TextureRegistry& registry, const std::string& name, FIBITMAP* bitmap,
                                bool useExisting, bool mipmaps, bool nearest);

// A creature skin by archive name (or absolute path of a user's own skin).
// frames is the skin's width in 64-pixel frames (0 for a narrower skin).
// archives may be null: then the data folder's pictures alone.
Texture* loadSkinTexture(TextureRegistry& registry, const ArchiveStack* archives,
                              const std::string& name, std::uint8_t& frames);

// The bitmap's pixels as the upload takes them: rows bottom row first with
// no padding between rows (FreeImage pads each row to 4 bytes). Empty for a
// bitmap that is not 24 or 32 bits per pixel.
std::vector<std::uint8_t> packedBitmapBits(FIBITMAP* bitmap);

} // namespace lumbra::inline assets
