// The "Falling Blocks" and "Blockfield" mode pages: how many blocks start
// falling per second, followed at once by a running preview.
#include "config/config_dialog.h"
#include "config/numeric_field.h"
#include "config/preview_control.h"
#include "config/setting_values.h"
#include "settings/settings.h"

#include <QGroupBox>
#include <QLabel>

// Builds the page for one mode and returns it without a parent, so the caller has to place it in a
// window or delete it. The group and the field belong to the page; WakeRate0 or WakeRate1 only
// points to the field.
QWidget* TFrmConfig::BuildWakeRatePage(int index)
{
    auto* page = new QWidget();
    page->setObjectName(index == 0 ? "FallingBlocksPage" : "BlockfieldPage");
    auto* group = new QGroupBox("General", page);
    group->setGeometry(8, 6, 393, 80);
    auto* label = new QLabel("Wake Rate*", group);
    label->setGeometry(12, 22, 140, 16);
    auto* field = new TNumericField(1, 255, false, group);
    field->setObjectName(index == 0 ? "WakeRate0" : "WakeRate1");
    field->setAccessibleName("Wake Rate*");
    field->setToolTip("How meny blocks activate per second (1-255)");
    field->setGeometry(12, 40, 70, 22);
    label->setBuddy(field);
    (index == 0 ? WakeRate0 : WakeRate1) = field;
    // The handlers read the field through that member and not from the signal, so it is set before
    // the connection is made.
    connect(field, &TNumericField::ValueChanged, this,
            index == 0 ? &TFrmConfig::WakeRate0Change : &TFrmConfig::WakeRate1Change);
    return page;
}

// Stores the field first, as the preview is handed the same Settings afterwards.
void TFrmConfig::WakeRate0Change()
{
    storeFieldValue(*WakeRate0, Settings.WakeRate[0]);
    if (Preview && Preview->Showing())
        Preview->applySetting(Settings, PreviewSetting::FallingBlocksWakeRate);
}

void TFrmConfig::WakeRate1Change()
{
    storeFieldValue(*WakeRate1, Settings.WakeRate[1]);
    if (Preview && Preview->Showing())
        Preview->applySetting(Settings, PreviewSetting::BlockfieldWakeRate);
}
