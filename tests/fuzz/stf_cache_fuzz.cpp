// The ".stf" picture cache: inflating it and decoding what it holds.
#include "assets/image_loading.h"
#include "fuzz_support.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string picture;
    // A smaller cap than the real one keeps each run quick; the logic is the same.
    if (inflatePictureCache(FuzzBytes(data, size), picture, std::uint64_t(16) << 20)) {
        const QImage decoded = decodeImage(picture);
        (void)decoded;
    }
    return 0;
}
