/*
 * Brings pictures to the sizes textures need, either by scaling them (resizeToPowerOfTwo) or by
 * padding them with black (desktopPictureFromImage). nextPowerOfTwo and fitCaptureSize supply the
 * sizes and share the limit kMaxTextureSide. boxScaled stands apart: it reaches any positive size
 * and hands back the format it was given.
 */
#include "assets/picture_conversion.h"

#include "diag/error_log.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace lumbra::inline assets {

std::pair<std::int32_t, std::int32_t> fitCaptureSize(std::int32_t width, std::int32_t height)
{
    if (width <= kMaxTextureSide && height <= kMaxTextureSide)
        return {width, height};
    // The smaller ratio makes both sides fit: 8192 x 2048 gives min(0.5, 2) = 0.5, so 4096 x 1024.
    const double factor =
        std::min(static_cast<double>(kMaxTextureSide) / width, static_cast<double>(kMaxTextureSide) / height);
    // Rounding down could bring a thin side to 0, as with 10000 x 1 (0.4096), so the clamp keeps
    // it at 1.
    return {std::clamp(static_cast<std::int32_t>(std::floor(width * factor)), 1, kMaxTextureSide),
            std::clamp(static_cast<std::int32_t>(std::floor(height * factor)), 1, kMaxTextureSide)};
}

void resizeToPowerOfTwo(QImage& picture, std::int32_t w, std::int32_t h)
{
    if (picture.isNull())
        return;
    QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    if (opaque.isNull()) {
        reportProblem("Unable to convert the picture to 24 bits per pixel", false);
        return;
    }
    // From here on the caller's picture is opaque, and it stays so at its old size if the
    // rescaling below fails.
    picture = opaque;
    const std::int32_t width = picture.width();
    const std::int32_t height = picture.height();
    const std::int32_t fullWidth = nextPowerOfTwo(width);
    const std::int32_t fullHeight = nextPowerOfTwo(height);
    std::int32_t targetWidth = fullWidth;
    std::int32_t targetHeight = fullHeight;
    // One side below its power of two is enough for both requested sides to be taken.
    if (w > 0 && h > 0 && (w < fullWidth || h < fullHeight)) {
        // A size asked for is kept within what a texture can be.
        targetWidth = std::min(w, kMaxTextureSide);
        targetHeight = std::min(h, kMaxTextureSide);
    }
    if (targetWidth == width && targetHeight == height)
        return;
    QImage rescaled = picture.scaled(targetWidth, targetHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (rescaled.isNull()) {
        reportProblem("Unable to resize the picture to " + std::to_string(targetWidth) + " x " +
                          std::to_string(targetHeight),
                      false);
        return;
    }
    picture = rescaled;
}

std::int32_t nextPowerOfTwo(std::int32_t n)
{
    std::int32_t power = 2;
    // 300 gives 512 and anything up to 2 gives 2. Above the limit the loop stops at 4096, so the
    // result can be smaller than n.
    while (power < n && power < kMaxTextureSide)
        power *= 2;
    return power;
}

QImage desktopPictureFromImage(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    QImage source = image.convertToFormat(QImage::Format_RGB32);
    // Fitted before the canvas is made: nextPowerOfTwo stops at the limit, so a larger source
    // would be cut off.
    const auto [width, height] = fitCaptureSize(source.width(), source.height());
    if (width != source.width() || height != source.height())
        source = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage picture(nextPowerOfTwo(width), nextPowerOfTwo(height), QImage::Format_RGB32);
    if (picture.isNull()) {
        reportProblem("Unable to make a bitmap of " + std::to_string(nextPowerOfTwo(width)) + " x " +
                          std::to_string(nextPowerOfTwo(height)),
                      false);
        return {};
    }
    // A new QImage holds uninitialised pixels, and the capture covers only its own area.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, source);
    return picture;
}

QImage boxScaled(const QImage& picture, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return {};
    if (picture.width() == width && picture.height() == height)
        return picture;
    // Each axis on its own: one may shrink while the other grows.
    QImage result = picture;
    // The height step works on this step's result: 64 x 8 to 16 x 16 first averages columns to 16
    // x 8, then repeats rows.
    if (result.width() != width)
        result = result.scaled(width, result.height(), Qt::IgnoreAspectRatio,
                               width < result.width() ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (result.height() != height)
        result = result.scaled(result.width(), height, Qt::IgnoreAspectRatio,
                               height < result.height() ? Qt::SmoothTransformation : Qt::FastTransformation);
    // Smooth scaling hands back premultiplied pixels; callers read them as they gave them.
    if (result.format() != picture.format())
        result = result.convertToFormat(picture.format());
    return result;
}

} // namespace lumbra::inline assets
