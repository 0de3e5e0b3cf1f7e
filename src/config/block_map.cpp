/*
 * Keeps the logo's grid of cells and converts it to and from a small picture, one pixel per cell.
 * loadBlockMap fills the cells from a file; saveBlockMap encodes what blockMapToPicture makes and
 * writes it. Both directions share one rule: black is a block, any other colour is empty.
 */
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

const QRgb kBlockColour = qRgb(0, 0, 0);
const QRgb kEmptyColour = qRgb(255, 0, 255); // fuchsia

bool isBlack(const QImage& picture, int x, int y)
{
    const QRgb colour = picture.pixel(x, y);
    return qRed(colour) == 0 && qGreen(colour) == 0 && qBlue(colour) == 0;
}

} // namespace

// A place outside the grid reads as empty, and setCell ignores it, so callers need no range
// checks. Cells are stored row by row: column 3 of row 2 is element 2 * 54 + 3 = 111.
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
    const QImage loaded = loadImageFile(path);
    if (loaded.isNull())
        return false;
    const QImage picture = loaded.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return false;
    // Cleared only after both checks have passed, which keeps the old map on failure. Clearing
    // also empties the cells a smaller picture does not reach.
    clearCells();
    const int width = std::min(picture.width(), kColumns);
    const int height = std::min(picture.height(), kRows);
    for (int c = 0; c < height; ++c)
        for (int a = 0; a < width; ++a)
            setCell(a, c, isBlack(picture, a, c));
    return true;
}

QImage BlockMap::blockMapToPicture() const
{
    // The bounds start reversed, so a map with no block ends with left 53 above right 0. Blocks at
    // (3, 2) and (5, 4) give a 3 x 3 picture. The offset is not stored: loaded again, they sit at
    // (0, 0) and (2, 2).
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
    QImage picture(width, height, QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    for (int c = 0; c < height; ++c)
        for (int a = 0; a < width; ++a)
            picture.setPixel(a, c, !empty && cell(left + a, top + c) ? kBlockColour : kEmptyColour);
    return picture;
}

bool BlockMap::saveBlockMap(std::vector<FileWriteFailure>* failures) const
{
    const std::string target = dataWritePath(installedDataFolder() + "Images/Minecraft_Logo.png");
    const std::string bytes = encodePng(blockMapToPicture());
    // The reason reported for an empty encoding, when the || skips the write.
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
