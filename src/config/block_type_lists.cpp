// The two block type lists of the mode pages, their icons and the dialog's
// copy of the terrain picture they are cut from.
#include "assets/terrain_atlas.h"
#include "config/block_icons.h"
#include "config/config_dialog.h"
#include "scene/block_types.h"

#include <QComboBox>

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
    for (QComboBox* list : {Mode1BlockType, Mode2BlockType})
        for (int row = 0; row < list->count() && row + 1 < static_cast<int>(ImageList.size()); ++row)
            list->setItemIcon(row, ImageList[static_cast<size_t>(row + 1)]);
}

void TFrmConfig::BuildBlockTypeCombo(QComboBox* list)
{
    const QSignalBlocker blocker(list);
    const int kept = list->currentIndex();
    list->clear();
    auto iconOf = [this](int index) {
        return index < static_cast<int>(ImageList.size()) ? ImageList[static_cast<size_t>(index)] : QIcon();
    };
    list->addItem(iconOf(1), "Random");
    for (int n = 1; n <= BlockTypeCount; ++n)
        list->addItem(iconOf(n + 1), QString("(%1) %2").arg(n).arg(QString::fromStdString(BlockTypes[n].Name)));
    list->setCurrentIndex(kept);
}

void TFrmConfig::RefreshBlockTypeLists()
{
    BuildBlockTypeCombo(Mode1BlockType);
    BuildBlockTypeCombo(Mode2BlockType);
}
