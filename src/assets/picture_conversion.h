#pragma once
#include <QImage>
#include <cstdint>
#include <utility>

namespace lumbra::inline assets {

// Pictures made ready for textures whose sides are powers of two.

// The largest side a texture is made with (nextPowerOfTwo never goes above it).
inline constexpr std::int32_t kMaxTextureSide = 4096;

// Drops picture's alpha (RGB32) and rescales it smoothly to the next powers
// of two, or to w x h when that is given and smaller; reported and left as
// it is where a step fails.
void resizeToPowerOfTwo(QImage& picture, std::int32_t w, std::int32_t h);
// The smallest power of two from 2 that is at least n, at most MaxTextureSide.
std::int32_t nextPowerOfTwo(std::int32_t n);
// The size a capture of width x height is drawn at: scaled down, keeping its
// shape, to fit the largest texture when it is wider or taller (cropping it
// would leave part of the desktop out and repeat the rest).
std::pair<std::int32_t, std::int32_t> fitCaptureSize(std::int32_t width, std::int32_t height);
// A capture as an opaque picture whose sides are enlarged to powers of two
// without scaling, the capture in the top-left corner and the added pixels
// black. A capture larger than a texture can be is scaled down to fit
// first. Null for an empty image.
QImage desktopPictureFromImage(const QImage& image);

// picture scaled to width x height as a box filter does: shrinking averages
// the pixels a new one covers, growing repeats them (no blur between the
// sharp pixels of a block picture).
QImage boxScaled(const QImage& picture, int width, int height);

} // namespace lumbra::inline assets
