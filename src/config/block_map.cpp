#include "config/block_map.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "diag/write_failures.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"

#include <algorithm>

namespace lumbra::inline config {

namespace
{
const char* const kSavedMap = "Lumbra_Data/Images/Minecraft_Logo.png";
const char* const kDefaultMap = "Lumbra_Data/Images/Minecraft_Logo_Default.png";

const RGBQUAD kBlockColour{0, 0, 0, 255};
const RGBQUAD kEmptyColour{255, 0, 255, 255}; // fuchsia: blue, green, red, alpha

bool isBlack(FIBITMAP* bitmap, unsigned x, unsigned y)
{
    // FreeImage counts rows from the bottom; the map counts from the top.
    RGBQUAD colour{};
    FreeImage_GetPixelColor(bitmap, x, FreeImage_GetHeight(bitmap) - 1 - y, &colour);
    return colour.rgbRed == 0 && colour.rgbGreen == 0 && colour.rgbBlue == 0;
}

} // namespace

bool BlockMap::cell(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return false;
    return m_cells[static_cast<std::size_t>(row * kColumns + column)];
}

void BlockMap::setCell(int column, int row, bool block)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return;
    m_cells[static_cast<std::size_t>(row * kColumns + column)] = block;
}

bool BlockMap::loadBlockMap(const std::string& fileName)
{
    std::string path = fileName;
    UniqueBitmap loaded(loadImageFile(path));
    if (!loaded)
        return false;
    UniqueBitmap picture(FreeImage_ConvertTo24Bits(loaded.get()));
    if (!picture)
        return false;
    clearCells();
    const int width = std::min<int>(static_cast<int>(FreeImage_GetWidth(picture.get())), kColumns);
    const int height = std::min<int>(static_cast<int>(FreeImage_GetHeight(picture.get())), kRows);
    for (int c = 0; c < height; ++c)
        for (int a = 0; a < width; ++a)
            setCell(a, c, isBlack(picture.get(), static_cast<unsigned>(a), static_cast<unsigned>(c)));
    return true;
}

FIBITMAP* BlockMap::blockMapToBitmap() const
{
    int left = kColumns - 1, top = kRows - 1, right = 0, bottom = 0;
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j)
            if (cell(i, j)) {
                left = std::min(left, i);
                right = std::max(right, i);
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    const bool empty = left > right;
    const int width = empty ? 1 : right - left + 1;
    const int height = empty ? 1 : bottom - top + 1;
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap)
        return nullptr;
    for (int c = 0; c < height; ++c)
        for (int a = 0; a < width; ++a) {
            RGBQUAD colour = !empty && cell(left + a, top + c) ? kBlockColour : kEmptyColour;
            FreeImage_SetPixelColor(bitmap, static_cast<unsigned>(a), static_cast<unsigned>(height - 1 - c),
                                    &colour);
        }
    return bitmap;
}

bool BlockMap::saveBlockMap(std::vector<FileWriteFailure>* failures) const
{
    const std::string target = dataWritePath(installedDataFolder() + "Images/Minecraft_Logo.png");
    UniqueBitmap bitmap(blockMapToBitmap());
    const std::string bytes = bitmap ? encodePng(bitmap.get()) : std::string();
    std::string reason = "the picture could not be made";
    if (bytes.empty() || !writeFileAtomically(target, bytes, reason)) {
        reportWriteFailure({target, reason}, failures);
        return false;
    }
    return true;
}

std::string blockMapFileToLoad()
{
    return fileExists(makeAbsolutePath(kSavedMap)) ? kSavedMap : kDefaultMap;
}

} // namespace lumbra::inline config
