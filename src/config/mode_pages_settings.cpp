// Moves the settings of the mode pages and the block editor into their
// controls when the dialog opens, and back when it collects them.
#include "config/config_dialog.h"
#include "config/numeric_field.h"
#include "config/setting_values.h"
#include "config/tile_picker.h"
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
    if (SaverSettings.Mode1BlockType == -1)
        SaverSettings.Mode1BlockType = 1;
    if (SaverSettings.Mode2BlockType == -1)
        SaverSettings.Mode2BlockType = 2;
    for (QComboBox* list : {Mode1BlockType, Mode2BlockType}) {
        const int setting = list == Mode1BlockType ? SaverSettings.Mode1BlockType : SaverSettings.Mode2BlockType;
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(setting >= 0 && setting < list->count() ? setting : 0);
    }
    Mode1BlockTypeChange();
    Mode2BlockTypeChange();
    // 14
    Mode1AngleEdit->SetValue(SaverSettings.Angles[0]);
    Mode2AngleEdit->SetValue(SaverSettings.Angles[1]);
    // 16
    Mode1MipMaps->setChecked(SaverSettings.MipMaps[0]);
    Mode2MipMaps->setChecked(SaverSettings.MipMaps[1]);
    Mode3MipMaps->setChecked(SaverSettings.MipMaps[2]);
    Mode1RandomDuration->SetValue(SaverSettings.RandomDuration[0]);
    Mode2RandomDuration->SetValue(SaverSettings.RandomDuration[1]);
    Mode1Scale->SetValue(SaverSettings.Scale[0]);
    Mode2Scale->SetValue(SaverSettings.Scale[1]);
    STEnabled->setChecked(SaverSettings.STEnabled);
    SetSubtitleColour(0, SaverSettings.STColours[0]);
    SetSubtitleColour(1, SaverSettings.STColours[1]);
    STDuration->SetValue(SaverSettings.STDuration);
    Mode1MenuBackground->setChecked(SaverSettings.MenuBackground[0]);
    Mode2MenuBackground->setChecked(SaverSettings.MenuBackground[1]);
    ScreensaverRandomDuration->SetValue(SaverSettings.ScrRandomDuration);
    WakeRate0->SetValue(SaverSettings.WakeRate[0]);
    WakeRate1->SetValue(SaverSettings.WakeRate[1]);
    RandomFallChance->SetValue(SaverSettings.FallChance);
    RandomFallSpread->SetValue(SaverSettings.FallSpread);
    FallSpeed->SetValue(SaverSettings.FallSpeed);
    // 17
    BuildMobTypeCombo();
    MobProfileRandomDuration->SetValue(SaverSettings.RandomDuration[5]);
    // 20
    (SaverSettings.UseCustomSteveSkin ? Mob_CustomRadio : Mob_DefaultRadio)->setChecked(true);
    Mob_DefaultRadioClick();
}

void TFrmConfig::CollectModePages()
{
    SaverSettings.Mode1BlockType = Mode1BlockType->currentIndex();
    SaverSettings.Mode2BlockType = Mode2BlockType->currentIndex();
    storeFieldValue(*Mode1AngleEdit, SaverSettings.Angles[0]);
    storeFieldValue(*Mode2AngleEdit, SaverSettings.Angles[1]);
    SaverSettings.MipMaps[0] = Mode1MipMaps->isChecked();
    SaverSettings.MipMaps[1] = Mode2MipMaps->isChecked();
    SaverSettings.MipMaps[2] = Mode3MipMaps->isChecked();
    storeFieldValue(*Mode1RandomDuration, SaverSettings.RandomDuration[0]);
    storeFieldValue(*Mode2RandomDuration, SaverSettings.RandomDuration[1]);
    storeFieldValue(*ScreensaverRandomDuration, SaverSettings.ScrRandomDuration);
    storeFieldValue(*Mode1Scale, SaverSettings.Scale[0]);
    storeFieldValue(*Mode2Scale, SaverSettings.Scale[1]);
    SaverSettings.STEnabled = STEnabled->isChecked();
    SaverSettings.STColours[0] = SubtitleColours[0];
    SaverSettings.STColours[1] = SubtitleColours[1];
    storeFieldValue(*STDuration, SaverSettings.STDuration);
    storeFieldValue(*RandomFallChance, SaverSettings.FallChance);
    storeFieldValue(*RandomFallSpread, SaverSettings.FallSpread);
    storeFieldValue(*FallSpeed, SaverSettings.FallSpeed);
    SaverSettings.MenuBackground[0] = Mode1MenuBackground->isChecked();
    SaverSettings.MenuBackground[1] = Mode2MenuBackground->isChecked();
    // Row 0 is the player, whose name the settings leave empty.
    SaverSettings.MobName = MobTypeCombo->currentIndex() > 0 ? MobTypeCombo->currentText().toStdString() : "";
    storeFieldValue(*MobProfileRandomDuration, SaverSettings.RandomDuration[5]);
    storeFieldValue(*WakeRate0, SaverSettings.WakeRate[0]);
    storeFieldValue(*WakeRate1, SaverSettings.WakeRate[1]);
}
