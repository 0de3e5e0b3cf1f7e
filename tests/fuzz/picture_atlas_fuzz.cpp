// A picture from an archive, decoded as the saver decodes it (header bounds,
// then Qt's reader of the format the bytes or the name tell) and taken all
// the way to the terrain atlas and to the dialog's preview image. The first
// byte picks the name's extension, so that formats without a signature
// (TGA) are fed to their readers too.
#include "assets/image_loading.h"
#include "assets/terrain_atlas.h"
#include "fuzz_support.h"

#include <array>

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::array<const char*, 10> kHints = {"", "png", "bmp", "gif", "jpg", "tga", "tiff", "webp", "ico", "xpm"};
    const std::string hint = kHints[data[0] % kHints.size()];
    const QImage picture = decodeImage(FuzzBytes(data + 1, size - 1), nullptr, {}, hint);
    if (picture.isNull())
        return 0;
    const QImage atlas = buildTerrainAtlas(normaliseTerrain(picture));
    (void)atlas;
    const QImage preview = picture.convertToFormat(QImage::Format_ARGB32);
    (void)preview;
    return 0;
}
