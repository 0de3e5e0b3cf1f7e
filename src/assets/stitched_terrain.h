#pragma once
#include <QImage>
#include <string>

#include "assets/terrain_colours.h"

namespace lumbra::inline assets {

class ArchiveStack;

// The terrain picture the atlas and the previews are made from: a mounted
// archive's "terrain.png" when one has it (the old layout and its texture
// packs); else one stitched from the mounted archives' block pictures, kept
// in the picture cache so that the next start with the same archives reads
// it instead of stitching; else the data folder's. Null when none reads.
// archives may be null: then the data folder's. colours, when given, says
// whether the picture carries its colours (stitched) or takes the fixed green.
QImage loadTerrainPicture(const ArchiveStack* archives, TerrainColours* colours = nullptr);

// The cache file of the terrain stitched from the archives mounted in zips:
// a name in cacheFolder that changes with each archive's path, size and time.
std::string stitchedTerrainCacheFile(const ArchiveStack& zips, const std::string& cacheFolder);

} // namespace lumbra::inline assets
