// The two block type lists of the mode pages and their icons, cut from the
// dialog's copy of the terrain picture.
#include "config/block_editor_page.h"
#include "config/block_icons.h"
#include "config/config_dialog.h"
#include "config/logo_page.h"
#include "config/rotating_cube_page.h"
#include "scene/block_types.h"

void TFrmConfig::BuildBlockIcons()
{
    const bool replacing = ImageList.size() > 256;
    const QImage& terrain = TerrainPicture.picture();
    if (ImageList.size() < 2)
        ImageList = FixedIcons();
    for (int n = 1; n <= BlockTypeCount; ++n) {
        const QIcon icon(QPixmap::fromImage(BlockIcon(Services.blockTypes, terrain, n)));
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
    page<RotatingCubePage>().fillBlockTypes(Services.blockTypes, ImageList);
    page<LogoPage>().fillBlockTypes(Services.blockTypes, ImageList);
}

void TFrmConfig::TexturePackChanged()
{
    // Read again through the archives, now with the chosen pack enabled.
    TerrainPicture.release();
    page<BlockEditorPage>().showTerrain();
    BuildBlockIcons();
    if (isVisible())
        page<BlockEditorPage>().BlockTypeListClick();
}
