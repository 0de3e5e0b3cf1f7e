#pragma once
#include <QImage>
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

// Uploads a picture as the texture registered under name: with its alpha
// channel when it has one, else as opaque colours. With useExisting, a
// texture already registered under name is shared and the picture ignored.
Texture* textureFromPicture(TextureRegistry& registry, const std::string& name, const QImage& picture,
                            bool useExisting, bool mipmaps, bool nearest);

// A creature skin by archive name (or absolute path of a user's own skin).
// frames is the skin's width in 64-pixel frames (0 for a narrower skin).
// archives may be null: then the data folder's pictures alone.
Texture* loadSkinTexture(TextureRegistry& registry, const ArchiveStack* archives,
                              const std::string& name, std::uint8_t& frames);

// The picture's pixels as the upload takes them: rows bottom row first (as
// OpenGL counts them) with no padding between rows (QImage pads each row to
// 4 bytes); blue, green, red and alpha for ARGB32, red, green, blue for
// RGB888. Empty for a picture in any other format.
std::vector<std::uint8_t> packedPictureBits(const QImage& picture);

} // namespace lumbra::inline assets
