/*
 * Turns picture files and skins into textures held in a registry. Both loaders decode a picture
 * and pass it to textureFromPicture, which takes the registry's reference, brings the picture to
 * one of two pixel formats, packs its rows and uploads them. A name already registered can be
 * shared instead of uploaded again, so the name given to the registry decides what is reused.
 */
#include "assets/texture_loading.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "diag/error_log.h"
#include "render/texture.h"
#include "render/texture_registry.h"

#include <algorithm>
#include <cstring>

namespace lumbra::inline assets {

std::vector<std::uint8_t> packedPictureBits(const QImage& picture)
{
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB888)
        return {};
    const auto width = static_cast<std::size_t>(picture.width());
    const auto height = static_cast<std::size_t>(picture.height());
    const std::size_t rowBytes = width * (picture.format() == QImage::Format_ARGB32 ? 4 : 3);
    std::vector<std::uint8_t> packed(rowBytes * height);
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(packed.data() + y * rowBytes, picture.constScanLine(static_cast<int>(height - 1 - y)),
                    rowBytes);
    return packed;
}

Texture* textureFromPicture(TextureRegistry& registry, const std::string& name, const QImage& picture,
                            bool useExisting, bool mipmaps, bool nearest)
{
    // Tested before the picture, so a registered name succeeds even with a null picture.
    if (useExisting && registry.find(name) >= 0)
        return registry.acquire(name, false);
    if (picture.isNull()) {
        reportProblem("Unable to load: <" + name + ">", false);
        return nullptr;
    }
    Texture* texture = registry.acquire(name, false);
    texture->mipmaps = mipmaps;
    texture->nearest = nearest;

    // ARGB32 keeps blue, green, red, alpha in memory on little-endian machines.
    const bool withAlpha = picture.hasAlphaChannel();
    // A palette picture with transparent entries counts as having alpha and becomes ARGB32.
    // packedPictureBits accepts no formats but these two.
    const QImage source = picture.convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const std::vector<std::uint8_t> pixels = packedPictureBits(source);
    const int bytes = withAlpha ? 4 : 3;
    // The reference is already taken here, so the texture is returned without an upload and the
    // caller still has to release it.
    if (pixels.empty()) {
        reportProblem(std::to_string(bytes) + " BPP Invalid: <" + name + ">", false);
        return texture;
    }
    if (withAlpha)
        texture->upload(source.width(), source.height(), 4, GL_BGRA, GL_RGBA, pixels.data(), GL_TEXTURE_2D);
    else
        texture->upload(source.width(), source.height(), 3, GL_RGB, GL_RGB, pixels.data(), GL_TEXTURE_2D);
    return texture;
}

Texture* loadTexture(TextureRegistry& registry, const std::string& fileName, bool mipmaps,
                          bool nearest)
{
    std::string key = makeRelativePath(fileName);
    if (registry.find(key) >= 0)
        return registry.acquire(key, false);
    std::string path = fileName;
    const QImage picture = loadImageFile(path);
    if (picture.isNull()) {
        reportProblem("Unable to load: <" + path + ">", false);
        return nullptr;
    }
    // useExisting is false so that the picture just read is uploaded.
    return textureFromPicture(registry, makeRelativePath(path), picture, false, mipmaps, nearest);
}

Texture* loadSkinTexture(TextureRegistry& registry, const ArchiveStack* archives,
                              const std::string& name, std::uint8_t& frames)
{
    frames = 1;
    QImage picture = loadGameImage(archives, name);
    if (picture.isNull())
        return nullptr;
    const int width = picture.width(), height = picture.height();
    if (width >= 64 && height == width) {
        // Today's square skins keep the classic parts in their top half, in
        // the same places; the bottom half holds the second layer and the left limbs.
        picture = picture.copy(0, 0, width, height / 2);
        if (picture.isNull())
            return nullptr;
    }
    // Capped to fit the byte: a width of 16384 makes 256 frames, which would wrap to 0. A
    // 256-pixel skin has 4 frames and gets no mipmaps.
    frames = static_cast<std::uint8_t>(std::min(width / 64, 255));
    return textureFromPicture(registry, name, picture, true, frames < 2, true);
}

} // namespace lumbra::inline assets
