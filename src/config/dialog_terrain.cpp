#include "config/dialog_terrain.h"

#include "assets/terrain_atlas.h"

namespace lumbra::inline config {

const QImage& DialogTerrain::picture()
{
    if (!m_loaded) {
        // The game's terrain at 256 x 256, resampled from any other size; the
        // data folder's copy when the archives have none.
        m_picture = loadTerrainPreview(m_archives);
        m_loaded = true;
    }
    return m_picture;
}

void DialogTerrain::release()
{
    m_picture = QImage();
    m_loaded = false;
}

} // namespace lumbra::inline config
