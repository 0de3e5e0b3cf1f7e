#include "assets/picture_conversion.h"

#include "assets/image_loading.h"
#include "diag/error_log.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace lumbra::inline assets {

std::pair<std::int32_t, std::int32_t> fitCaptureSize(std::int32_t width, std::int32_t height)
{
    if (width <= kMaxTextureSide && height <= kMaxTextureSide)
        return {width, height};
    const double factor =
        std::min(static_cast<double>(kMaxTextureSide) / width, static_cast<double>(kMaxTextureSide) / height);
    return {std::clamp(static_cast<std::int32_t>(std::floor(width * factor)), 1, kMaxTextureSide),
            std::clamp(static_cast<std::int32_t>(std::floor(height * factor)), 1, kMaxTextureSide)};
}

void resizeToPowerOfTwo(FIBITMAP*& bitmap, std::int32_t w, std::int32_t h)
{
    if (!bitmap)
        return;
    FIBITMAP* converted = FreeImage_ConvertTo24Bits(bitmap);
    if (!converted) {
        // High-range pictures (16-bit grey, float) reach 24 bits through the standard 8-bit form.
        if (UniqueBitmap standard{FreeImage_ConvertToStandardType(bitmap, TRUE)})
            converted = FreeImage_ConvertTo24Bits(standard.get());
    }
    if (!converted) {
        reportProblem("Unable to convert the picture to 24 bits per pixel", false);
        return;
    }
    FreeImage_Unload(bitmap);
    bitmap = converted;

    const auto width = static_cast<std::int32_t>(FreeImage_GetWidth(bitmap));
    const auto height = static_cast<std::int32_t>(FreeImage_GetHeight(bitmap));
    const std::int32_t fullWidth = nextPowerOfTwo(width);
    const std::int32_t fullHeight = nextPowerOfTwo(height);
    std::int32_t targetWidth = fullWidth;
    std::int32_t targetHeight = fullHeight;
    if (w > 0 && h > 0 && (w < fullWidth || h < fullHeight)) {
        // A size asked for is kept within what a texture can be.
        targetWidth = std::min(w, kMaxTextureSide);
        targetHeight = std::min(h, kMaxTextureSide);
    }
    if (targetWidth == width && targetHeight == height)
        return;
    FIBITMAP* rescaled = FreeImage_Rescale(bitmap, targetWidth, targetHeight, FILTER_LANCZOS3);
    if (!rescaled) {
        reportProblem("Unable to resize the picture to " + std::to_string(targetWidth) + " x " +
                          std::to_string(targetHeight),
                      false);
        return;
    }
    FreeImage_Unload(bitmap);
    bitmap = rescaled;
}

std::int32_t nextPowerOfTwo(std::int32_t n)
{
    std::int32_t power = 2;
    while (power < n && power < kMaxTextureSide)
        power *= 2;
    return power;
}

FIBITMAP* desktopBitmapFromImage(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return nullptr;
    QImage source = image.convertToFormat(QImage::Format_RGB32);
    const auto [width, height] = fitCaptureSize(source.width(), source.height());
    if (width != source.width() || height != source.height())
        source = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::int32_t fullWidth = nextPowerOfTwo(width);
    const std::int32_t fullHeight = nextPowerOfTwo(height);
    FIBITMAP* bitmap = FreeImage_Allocate(fullWidth, fullHeight, 24);
    if (!bitmap) {
        reportProblem("Unable to make a bitmap of " + std::to_string(fullWidth) + " x " +
                          std::to_string(fullHeight),
                      false);
        return nullptr;
    }
    const unsigned pitch = FreeImage_GetPitch(bitmap);
    for (std::int32_t y = 0; y < fullHeight; ++y)
        std::memset(FreeImage_GetScanLine(bitmap, y), 0, pitch);
    // Scan line 0 is the bottom row, so the capture's top row goes into the
    // last one and the added rows stay below it.
    for (std::int32_t y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        BYTE* to = FreeImage_GetScanLine(bitmap, fullHeight - 1 - y);
        for (std::int32_t x = 0; x < width; ++x) {
            to[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(qRed(from[x]));
            to[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(qGreen(from[x]));
            to[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(qBlue(from[x]));
        }
    }
    return bitmap;
}

} // namespace lumbra::inline assets
