#pragma once
#include <QImage>

namespace lumbra::inline render { class Texture; }
namespace lumbra::inline render { class TextureRegistry; }

namespace lumbra::inline assets {

class ArchiveStack;

// The menu background of today's game folders: the game's options
// background, or the dirt block picture in the versions that dropped it,
// darkened as the game draws it and repeated into a 256 x 256 picture of
// 32-pixel tiles, like the data folder's own backdrop. Null for the old
// layout (which keeps the data folder's backdrop) or when the game has
// neither picture, or without archives (null). Opaque (RGB32) when every
// pixel is.
QImage gameMenuBackground(const ArchiveStack* archives);

// gameMenuBackground as a texture of registry holding one reference, made
// once and then shared; null when there is none.
Texture* loadGameMenuBackground(TextureRegistry& registry, const ArchiveStack* archives);

} // namespace lumbra::inline assets
