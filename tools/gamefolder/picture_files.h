#pragma once
// Picture files built byte by byte for tests: the header variants, formats
// and damaged files that no picture writer at hand makes.
#include <cstdint>
#include <string>
#include <vector>

#include "game_folder.h"

class QImage;

namespace lumbra {

// The picture in a format Qt writes ("png", "jpg", "bmp", ...); quality as
// QImageWriter takes it (-1: the writer's default). Empty when it cannot.
std::string EncodeWithQt(const QImage& picture, const char* format, int quality = -1);

// A BMP file of the picture at 24 or 32 bits a pixel with an information
// header of headerSize bytes: 40, 108 or 124. At 32 bits the larger headers
// carry bit masks with alpha; the 40-byte one has none (its fourth byte is
// not alpha). Rows are stored bottom row first unless topDown.
std::string BmpFile(const TestPicture& picture, int bitsPerPixel, int headerSize, bool topDown = false);

// An 8-bit BMP with the given palette and one palette index a pixel, rows
// from the top (indices may point past the palette).
std::string BmpWithPalette(int width, int height, const std::vector<Rgba>& palette,
                           const std::vector<std::uint8_t>& indices);

// A BMP whose 40-byte header states width x height (a negative height: rows
// from the top) at bitsPerPixel, followed by a few bytes of pixels only.
std::string BmpClaiming(std::int32_t width, std::int32_t height, int bitsPerPixel);

// An uncompressed true-colour TGA (version 2, with its footer) of the
// picture, 24 or 32 bits a pixel, rows stored bottom row first unless topDown.
std::string TgaFile(const TestPicture& picture, bool withAlpha, bool topDown = false);

// A GIF of a picture of at most 4 colours; fully transparent pixels use the
// transparent index. Empty when the picture has more colours.
std::string GifFile(const TestPicture& picture);

// An 8-bit palette PNG with the given palette and one index a pixel, rows
// from the top (indices may point past the palette).
std::string PngWithPalette(int width, int height, const std::vector<Rgba>& palette,
                           const std::vector<std::uint8_t>& indices);

// An 8-bit RGBA PNG of the picture stored in Adam7 interlaced order.
std::string InterlacedPng(const TestPicture& picture);

} // namespace lumbra
