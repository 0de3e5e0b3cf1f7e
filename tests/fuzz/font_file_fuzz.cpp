// A ".fnt" font: its picture and its glyph block.
#include "fuzz_support.h"
#include "render/font_file.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    FontPicture picture;
    if (readFontPicture(bytes, picture, error) &&
        picture.pixels.size() != std::size_t(picture.width) * picture.height * picture.bytesPerPixel)
        __builtin_trap(); // a picture that does not fill its pixels
    GlyphTable block;
    readGlyphTable(bytes, block, error);
    return 0;
}
