#pragma once
#include "config/block_map.h"
#include "config/settings_page.h"

class QPushButton;
class TBlockMapEditor;
class TNumericField;

// The logo's "Advanced" mode page: the block map the logo is built of and
// the options of its fall.
class LogoAdvancedPage : public SettingsPage
{
    Q_OBJECT
public:
    // The fall options go into settings as they are typed, so a running preview's logo follows.
    explicit LogoAdvancedPage(TOptions& settings);

    // The fall options and the block map (the user's, else the default).
    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    // "Default": fall options 5, 100, 700 and the default map.
    void Button5Click();

    // The logo's block map, edited on this page.
    TBlockMap BlockMap;
    TBlockMapEditor* BlockMapImage = nullptr;
    TNumericField* RandomFallChance = nullptr;
    TNumericField* RandomFallSpread = nullptr;
    TNumericField* FallSpeed = nullptr;
    QPushButton* Button5 = nullptr; // "Default"

private:
    TOptions& Settings;
};
