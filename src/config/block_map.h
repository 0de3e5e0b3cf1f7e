#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

#include <QImage>

namespace lumbra::inline config {

// The logo's block map as the dialog edits it: a grid of 54 x 10 cells,
// each a block or empty. The editor page draws it enlarged; this holds
// only the cells, their file form and the file.
class BlockMap
{
public:
    static constexpr int kColumns = 54;
    static constexpr int kRows = 10;

    bool cell(int column, int row) const;
    void setCell(int column, int row, bool block);
    void clearCells() { m_cells.fill(false); }

    // Reads a logo picture (a path relative to the executable's folder):
    // pixel (a, c) that is black becomes a block; pixels beyond the grid
    // are lost. False, the map unchanged, when the picture cannot be loaded.
    bool loadBlockMap(const std::string& fileName);
    // The map cropped to its blocks, one pixel per cell, black for a block
    // and fuchsia for an empty cell; 1 x 1 fuchsia when there is no block.
    // The caller frees it.
    QImage blockMapToPicture() const;
    // Writes blockMapToPicture as the data folder's "Images/Minecraft_Logo.png",
    // replacing the file whole. False when it cannot be written, which is
    // added to failures when given, else reported.
    bool saveBlockMap(std::vector<FileWriteFailure>* failures = nullptr) const;

private:
    std::array<bool, kColumns * kRows> m_cells{};
};

// The file the dialog loads at creation: the saved map when there is one,
// else the default map.
std::string blockMapFileToLoad();

} // namespace lumbra::inline config
