// A picture from an archive, decoded and taken all the way to the terrain
// atlas and to the dialog's preview image.
#include "assets/image_loading.h"
#include "assets/terrain_atlas.h"
#include "fuzz_support.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UniqueBitmap bitmap(decodeImage(FuzzBytes(data, size)));
    if (!bitmap)
        return 0;
    UniqueBitmap normalised(normaliseTerrain(bitmap.get()));
    UniqueBitmap atlas(buildTerrainAtlas(normalised.get()));
    bitmapToQImage(bitmap.get());
    return 0;
}
