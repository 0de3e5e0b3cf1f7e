#include "config/block_map.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "diag/write_failures.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"

#include <algorithm>

namespace
{
const char* const SavedMap = "Lumbra_Data/Images/Minecraft_Logo.png";
const char* const DefaultMap = "Lumbra_Data/Images/Minecraft_Logo_Default.png";

const RGBQUAD BlockColour{0, 0, 0, 255};
const RGBQUAD EmptyColour{255, 0, 255, 255}; // fuchsia: blue, green, red, alpha

bool IsBlack(FIBITMAP* bitmap, unsigned x, unsigned y)
{
    // FreeImage counts rows from the bottom; the map counts from the top.
    RGBQUAD colour{};
    FreeImage_GetPixelColor(bitmap, x, FreeImage_GetHeight(bitmap) - 1 - y, &colour);
    return colour.rgbRed == 0 && colour.rgbGreen == 0 && colour.rgbBlue == 0;
}

} // namespace

bool TBlockMap::Cell(int column, int row) const
{
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return false;
    return Cells[static_cast<std::size_t>(row * Columns + column)];
}

void TBlockMap::SetCell(int column, int row, bool block)
{
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return;
    Cells[static_cast<std::size_t>(row * Columns + column)] = block;
}

bool TBlockMap::LoadBlockMap(const std::string& fileName)
{
    std::string path = fileName;
    TBitmapPtr loaded(LoadImageFile(path));
    if (!loaded)
        return false;
    TBitmapPtr picture(FreeImage_ConvertTo24Bits(loaded.get()));
    if (!picture)
        return false;
    ClearCells();
    const int width = std::min<int>(static_cast<int>(FreeImage_GetWidth(picture.get())), Columns);
    const int height = std::min<int>(static_cast<int>(FreeImage_GetHeight(picture.get())), Rows);
    for (int c = 0; c < height; ++c)
        for (int a = 0; a < width; ++a)
            SetCell(a, c, IsBlack(picture.get(), static_cast<unsigned>(a), static_cast<unsigned>(c)));
    return true;
}

FIBITMAP* TBlockMap::BlockMapToBitmap() const
{
    int left = Columns - 1, top = Rows - 1, right = 0, bottom = 0;
    for (int i = 0; i < Columns; ++i)
        for (int j = 0; j < Rows; ++j)
            if (Cell(i, j)) {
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
            RGBQUAD colour = !empty && Cell(left + a, top + c) ? BlockColour : EmptyColour;
            FreeImage_SetPixelColor(bitmap, static_cast<unsigned>(a), static_cast<unsigned>(height - 1 - c),
                                    &colour);
        }
    return bitmap;
}

bool TBlockMap::SaveBlockMap(std::vector<FileWriteFailure>* failures) const
{
    const std::string target = DataWritePath(AppDataFolder() + "Images/Minecraft_Logo.png");
    TBitmapPtr bitmap(BlockMapToBitmap());
    const std::string bytes = bitmap ? EncodePng(bitmap.get()) : std::string();
    std::string reason = "the picture could not be made";
    if (bytes.empty() || !WriteFileAtomically(target, bytes, reason)) {
        reportWriteFailure({target, reason}, failures);
        return false;
    }
    return true;
}

std::string BlockMapFileToLoad()
{
    return FileExists(MakeAbsolutePath(SavedMap)) ? SavedMap : DefaultMap;
}
