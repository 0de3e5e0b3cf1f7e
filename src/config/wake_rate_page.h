#pragma once
#include "config/settings_page.h"

class TNumericField;
class TPreviewControl;

// The "Falling Blocks" or the "Blockfield" mode page: how many blocks start
// falling per second, followed at once by a running preview.
class WakeRatePage : public SettingsPage
{
    Q_OBJECT
public:
    // variant 0 is falling blocks, 1 the blockfield; preview may be null.
    WakeRatePage(int variant, TOptions& settings, TPreviewControl* preview);

    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    void WakeRateChange();

    TNumericField* WakeRate = nullptr;

private:
    int Variant;
    TOptions& Settings;
    TPreviewControl* Preview;
};
