#include "assets/texture_loading.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "diag/error_log.h"
#include "render/texture.h"
#include "render/texture_registry.h"

#include <algorithm>
#include <cstring>

namespace lumbra::inline assets {

std::vector<std::uint8_t> packedBitmapBits(FIBITMAP* bitmap)
{
    if (!bitmap || FreeImage_GetImageType(bitmap) != FIT_BITMAP)
        return {};
    unsigned bpp = FreeImage_GetBPP(bitmap);
    if (bpp != 24 && bpp != 32)
        return {};
    std::size_t width = FreeImage_GetWidth(bitmap);
    std::size_t height = FreeImage_GetHeight(bitmap);
    std::size_t rowBytes = width * (bpp / 8);
    std::vector<std::uint8_t> packed(rowBytes * height);
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(packed.data() + y * rowBytes, FreeImage_GetScanLine(bitmap, static_cast<int>(y)),
                    rowBytes);
    return packed;
}

Texture* textureFromBitmap(TextureRegistry& registry, const std::string& name, FIBITMAP* bitmap,
                                bool useExisting, bool mipmaps, bool nearest)
{
    if (useExisting && registry.find(name) >= 0)
        return registry.acquire(name, false);
    if (!bitmap) {
        reportProblem("Unable to load: <" + name + ">", false);
        return nullptr;
    }
    Texture* texture = registry.acquire(name, false);
    texture->mipmaps = mipmaps;
    texture->nearest = nearest;

    UniqueBitmap converted;
    FIBITMAP* source = bitmap;
    unsigned bytes = FreeImage_GetBPP(source) / 8;
    if ((bytes != 3 && bytes != 4) || FreeImage_GetImageType(source) != FIT_BITMAP) {
        converted.reset(FreeImage_IsTransparent(source) || FreeImage_GetImageType(source) == FIT_RGBA16
                            ? FreeImage_ConvertTo32Bits(source)
                            : FreeImage_ConvertTo24Bits(source));
        if (converted)
            source = converted.get();
        bytes = FreeImage_GetBPP(source) / 8;
    }
    std::vector<std::uint8_t> pixels = packedBitmapBits(source);
    if ((bytes != 3 && bytes != 4) || pixels.empty()) {
        reportProblem(std::to_string(bytes) + " BPP Invalid: <" + name + ">", false);
        return texture;
    }
    std::int32_t width = static_cast<std::int32_t>(FreeImage_GetWidth(source));
    std::int32_t height = static_cast<std::int32_t>(FreeImage_GetHeight(source));
    if (bytes == 3)
        texture->upload(width, height, 3, GL_BGR, GL_RGB, pixels.data(), GL_TEXTURE_2D);
    else
        texture->upload(width, height, 4, GL_BGRA, GL_RGBA, pixels.data(), GL_TEXTURE_2D);
    return texture;
}

Texture* loadTexture(TextureRegistry& registry, const std::string& fileName, bool mipmaps,
                          bool nearest)
{
    std::string key = makeRelativePath(fileName);
    if (registry.find(key) >= 0)
        return registry.acquire(key, false);
    std::string path = fileName;
    UniqueBitmap bitmap(loadImageFile(path));
    if (!bitmap) {
        reportProblem("Unable to load: <" + path + ">", false);
        return nullptr;
    }
    return textureFromBitmap(registry, makeRelativePath(path), bitmap.get(), false, mipmaps, nearest);
}

Texture* loadSkinTexture(TextureRegistry& registry, const ArchiveStack* archives,
                              const std::string& name, std::uint8_t& frames)
{
    frames = 1;
    UniqueBitmap bitmap(loadGameImage(archives, name));
    if (!bitmap)
        return nullptr;
    const unsigned width = FreeImage_GetWidth(bitmap.get()), height = FreeImage_GetHeight(bitmap.get());
    if (width >= 64 && height == width) {
        // Today's square skins keep the classic parts in their top half, in
        // the same places; the bottom half holds the second layer and the left limbs.
        bitmap.reset(
            FreeImage_Copy(bitmap.get(), 0, 0, static_cast<int>(width), static_cast<int>(height / 2)));
        if (!bitmap)
            return nullptr;
    }
    frames = static_cast<std::uint8_t>(std::min(width / 64, 255u));
    return textureFromBitmap(registry, name, bitmap.get(), true, frames < 2, true);
}

} // namespace lumbra::inline assets
