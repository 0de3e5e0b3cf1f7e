// Moves the settings of the mode pages and the block editor into their
// controls when the dialog opens, and back when it collects them.
#include "config/config_dialog.h"
#include "config/mob_page.h"
#include "config/numeric_field.h"
#include "config/removed_mode_page.h"
#include "config/setting_values.h"
#include "config/tile_picker.h"
#include "config/wake_rate_page.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

void TFrmConfig::FillModePages()
{
    // 12: the image selection shows the terrain picture before the list fills.
    const QImage& terrain = Terrain();
    if (!terrain.isNull())
        TerrainImgs->setPixmap(QPixmap::fromImage(terrain));
    BuildBlockList();
    RefreshBlockTypeLists();
    // 13: "-1" is an older file's "none chosen"; the lists start on the first blocks.
    if (Settings.Mode1BlockType == -1)
        Settings.Mode1BlockType = 1;
    if (Settings.Mode2BlockType == -1)
        Settings.Mode2BlockType = 2;
    for (QComboBox* list : {Mode1BlockType, Mode2BlockType}) {
        const int setting = list == Mode1BlockType ? Settings.Mode1BlockType : Settings.Mode2BlockType;
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(setting >= 0 && setting < list->count() ? setting : 0);
    }
    Mode1BlockTypeChange();
    Mode2BlockTypeChange();
    // 14
    Mode1AngleEdit->SetValue(Settings.Angles[0]);
    Mode2AngleEdit->SetValue(Settings.Angles[1]);
    // 16
    Mode1MipMaps->setChecked(Settings.MipMaps[0]);
    Mode2MipMaps->setChecked(Settings.MipMaps[1]);
    page<RemovedModePage>().load(Settings);
    Mode1RandomDuration->SetValue(Settings.RandomDuration[0]);
    Mode2RandomDuration->SetValue(Settings.RandomDuration[1]);
    Mode1Scale->SetValue(Settings.Scale[0]);
    Mode2Scale->SetValue(Settings.Scale[1]);
    STEnabled->setChecked(Settings.STEnabled);
    SetSubtitleColour(0, Settings.STColours[0]);
    SetSubtitleColour(1, Settings.STColours[1]);
    STDuration->SetValue(Settings.STDuration);
    Mode1MenuBackground->setChecked(Settings.MenuBackground[0]);
    Mode2MenuBackground->setChecked(Settings.MenuBackground[1]);
    page<WakeRatePage>(0).load(Settings);
    page<WakeRatePage>(1).load(Settings);
    // 17 and 20
    page<MobProfilePage>().load(Settings);
}

void TFrmConfig::CollectModePages()
{
    Settings.Mode1BlockType = Mode1BlockType->currentIndex();
    Settings.Mode2BlockType = Mode2BlockType->currentIndex();
    storeFieldValue(*Mode1AngleEdit, Settings.Angles[0]);
    storeFieldValue(*Mode2AngleEdit, Settings.Angles[1]);
    Settings.MipMaps[0] = Mode1MipMaps->isChecked();
    Settings.MipMaps[1] = Mode2MipMaps->isChecked();
    storeFieldValue(*Mode1RandomDuration, Settings.RandomDuration[0]);
    storeFieldValue(*Mode2RandomDuration, Settings.RandomDuration[1]);
    storeFieldValue(*Mode1Scale, Settings.Scale[0]);
    storeFieldValue(*Mode2Scale, Settings.Scale[1]);
    Settings.STEnabled = STEnabled->isChecked();
    Settings.STColours[0] = SubtitleColours[0];
    Settings.STColours[1] = SubtitleColours[1];
    storeFieldValue(*STDuration, Settings.STDuration);
    Settings.MenuBackground[0] = Mode1MenuBackground->isChecked();
    Settings.MenuBackground[1] = Mode2MenuBackground->isChecked();
}
