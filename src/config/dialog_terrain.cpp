#include "config/dialog_terrain.h"

#include "assets/terrain_atlas.h"

const QImage& DialogTerrain::picture()
{
    if (!Loaded) {
        // The game's terrain at 256 x 256, resampled from any other size; the
        // data folder's copy when the archives have none.
        Picture = LoadTerrainPreview(Archives);
        Loaded = true;
    }
    return Picture;
}

void DialogTerrain::release()
{
    Picture = QImage();
    Loaded = false;
}
