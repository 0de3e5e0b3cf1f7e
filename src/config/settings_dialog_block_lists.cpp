// The two block type lists of the mode pages and their icons, cut from the
// dialog's copy of the terrain picture.
#include "config/pages/block_editor_page.h"
#include "config/block_icons.h"
#include "config/settings_dialog.h"
#include "config/pages/logo_page.h"
#include "config/pages/rotating_cube_page.h"
#include "scene/block_types.h"

namespace lumbra::inline config {

void SettingsDialog::buildBlockIcons()
{
    const bool replacing = blockIcons.size() > 256;
    const QImage& terrain = m_terrainPicture.picture();
    if (blockIcons.size() < 2)
        blockIcons = fixedIcons();
    for (int n = 1; n <= kBlockTypeCount; ++n) {
        const QIcon icon(QPixmap::fromImage(blockIcon(m_services.blockTypes, terrain, n)));
        if (replacing)
            blockIcons[static_cast<size_t>(n + 1)] = icon;
        else
            blockIcons.push_back(icon);
    }
    // The lists were filled before the icons existed: give their rows the new pictures.
    page<RotatingCubePage>().setBlockIcons(blockIcons);
    page<LogoPage>().setBlockIcons(blockIcons);
}

void SettingsDialog::refreshBlockTypeLists()
{
    page<RotatingCubePage>().fillBlockTypes(m_services.blockTypes, blockIcons);
    page<LogoPage>().fillBlockTypes(m_services.blockTypes, blockIcons);
}

void SettingsDialog::texturePackChanged()
{
    // Read again through the archives, now with the chosen pack enabled.
    m_terrainPicture.release();
    page<BlockEditorPage>().showTerrain();
    buildBlockIcons();
    if (isVisible())
        page<BlockEditorPage>().blockTypeListClick();
}

} // namespace lumbra::inline config
