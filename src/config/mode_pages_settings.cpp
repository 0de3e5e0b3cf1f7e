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
    SaverSettings.Angles[0] = AngleByte(Mode1AngleEdit->IntValue());
    SaverSettings.Angles[1] = AngleByte(Mode2AngleEdit->IntValue());
    SaverSettings.MipMaps[0] = Mode1MipMaps->isChecked();
    SaverSettings.MipMaps[1] = Mode2MipMaps->isChecked();
    SaverSettings.MipMaps[2] = Mode3MipMaps->isChecked();
    SaverSettings.RandomDuration[0] = StoredAs<std::uint16_t>(Mode1RandomDuration->IntValue());
    SaverSettings.RandomDuration[1] = StoredAs<std::uint16_t>(Mode2RandomDuration->IntValue());
    SaverSettings.ScrRandomDuration = StoredAs<std::uint16_t>(ScreensaverRandomDuration->IntValue());
    SaverSettings.Scale[0] = Mode1Scale->Value();
    SaverSettings.Scale[1] = Mode2Scale->Value();
    SaverSettings.STEnabled = STEnabled->isChecked();
    SaverSettings.STColours[0] = SubtitleColours[0];
    SaverSettings.STColours[1] = SubtitleColours[1];
    SaverSettings.STDuration = StoredAs<std::uint16_t>(STDuration->IntValue());
    SaverSettings.FallChance = StoredAs<std::uint16_t>(RandomFallChance->IntValue());
    SaverSettings.FallSpread = StoredAs<std::uint16_t>(RandomFallSpread->IntValue());
    SaverSettings.FallSpeed = StoredAs<std::uint16_t>(FallSpeed->IntValue());
    SaverSettings.MenuBackground[0] = Mode1MenuBackground->isChecked();
    SaverSettings.MenuBackground[1] = Mode2MenuBackground->isChecked();
    // Row 0 is the player, whose name the settings leave empty.
    SaverSettings.MobName = MobTypeCombo->currentIndex() > 0 ? MobTypeCombo->currentText().toStdString() : "";
    SaverSettings.RandomDuration[5] = StoredAs<std::uint16_t>(MobProfileRandomDuration->IntValue());
    SaverSettings.WakeRate[0] = StoredAs<std::uint8_t>(WakeRate0->IntValue());
    SaverSettings.WakeRate[1] = StoredAs<std::uint8_t>(WakeRate1->IntValue());
}
