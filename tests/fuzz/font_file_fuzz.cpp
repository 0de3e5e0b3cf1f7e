// A ".fnt" font: its picture and its glyph block.
#include "fuzz_support.h"
#include "render/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    TFontPicture picture;
    if (ReadFontPicture(bytes, picture, error) &&
        picture.Pixels.size() != std::size_t(picture.Width) * picture.Height * picture.BytesPerPixel)
        __builtin_trap(); // a picture that does not fill its pixels
    TFontGlyphBlock block;
    ReadFontGlyphBlock(bytes, block, error);
    return 0;
}
