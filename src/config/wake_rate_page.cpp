/*
 * Builds a settings page with one numeric field for the element of WakeRate that Variant selects.
 * load copies that element into the field, and the ValueChanged signal runs WakeRateChange, which
 * saves the field back and then updates a preview that is showing.
 */
#include "config/wake_rate_page.h"

#include "config/numeric_field.h"
#include "config/preview_control.h"
#include "config/setting_values.h"
#include "settings/settings.h"

#include <QGroupBox>
#include <QLabel>

WakeRatePage::WakeRatePage(int variant, TOptions& settings, TPreviewControl* preview)
    : Variant(variant), Settings(settings), Preview(preview)
{
    setObjectName(variant == 0 ? "FallingBlocksPage" : "BlockfieldPage");
    auto* group = new QGroupBox("General", this);
    group->setGeometry(8, 6, 393, 80);
    auto* label = new QLabel("Wake Rate*", group);
    label->setGeometry(12, 22, 140, 16);
    WakeRate = new TNumericField(1, 255, false, group);
    WakeRate->setObjectName(variant == 0 ? "WakeRate0" : "WakeRate1");
    WakeRate->setAccessibleName("Wake Rate*");
    WakeRate->setToolTip("How meny blocks activate per second (1-255)");
    WakeRate->setGeometry(12, 40, 70, 22);
    label->setBuddy(WakeRate);
    connect(WakeRate, &TNumericField::ValueChanged, this, &WakeRatePage::WakeRateChange);
}

void WakeRatePage::load(const TOptions& settings)
{
    // Variant serves directly as the index here, so it has to be 0 or 1, the values that the
    // constructor's names stand for.
    WakeRate->SetValue(settings.WakeRate[static_cast<std::size_t>(Variant)]);
}

void WakeRatePage::save(TOptions& settings) const
{
    storeFieldValue(*WakeRate, settings.WakeRate[static_cast<std::size_t>(Variant)]);
}

void WakeRatePage::WakeRateChange()
{
    // The save comes first because applySetting is handed Settings, which must already hold the
    // new rate.
    save(Settings);
    if (Preview && Preview->Showing())
        Preview->applySetting(Settings, Variant == 0 ? PreviewSetting::FallingBlocksWakeRate
                                                     : PreviewSetting::BlockfieldWakeRate);
}
