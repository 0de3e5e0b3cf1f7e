// The two block type lists of the mode pages, their icons and the dialog's
// copy of the terrain picture they are cut from.
#include "assets/terrain_atlas.h"
#include "config/block_icons.h"
#include "config/config_dialog.h"
#include "config/logo_page.h"
#include "config/rotating_cube_page.h"
#include "scene/block_types.h"

const QImage& TFrmConfig::Terrain()
{
    if (!TerrainLoaded) {
        // The game's terrain at 256 x 256, resampled from any other size; the
        // data folder's copy when the archives have none.
        TerrainPicture = LoadTerrainPreview();
        TerrainLoaded = true;
    }
    return TerrainPicture;
}

void TFrmConfig::ReleaseTerrain()
{
    TerrainPicture = QImage();
    TerrainLoaded = false;
}

void TFrmConfig::BuildBlockIcons()
{
    const bool replacing = ImageList.size() > 256;
    const QImage& terrain = Terrain();
    if (ImageList.size() < 2)
        ImageList = FixedIcons();
    for (int n = 1; n <= BlockTypeCount; ++n) {
        const QIcon icon(QPixmap::fromImage(BlockIcon(terrain, n)));
        if (replacing)
            ImageList[static_cast<size_t>(n + 1)] = icon;
        else
            ImageList.push_back(icon);
    }
    // The lists were filled before the icons existed: give their rows the new pictures.
    page<RotatingCubePage>().setBlockIcons(ImageList);
    page<LogoPage>().setBlockIcons(ImageList);
}

void TFrmConfig::RefreshBlockTypeLists()
{
    page<RotatingCubePage>().fillBlockTypes(ImageList);
    page<LogoPage>().fillBlockTypes(ImageList);
}
