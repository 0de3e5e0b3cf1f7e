#pragma once
#include "config/block_map.h"
#include "config/pages/settings_page.h"

class QPushButton;

namespace lumbra::inline config {

class BlockMapEditor;
class NumericField;

// The logo's "Advanced" mode page: the block map the logo is built of and
// the options of its fall.
class LogoAdvancedPage : public SettingsPage
{
    Q_OBJECT
public:
    // The fall options go into settings as they are typed, so a running preview's logo follows.
    explicit LogoAdvancedPage(Settings& settings);

    // The fall options and the block map (the user's, else the default).
    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // "Default": fall options 5, 100, 700 and the default map.
    void onDefaultsClicked();

    // The logo's block map, edited on this page.
    BlockMap blockMap;
    BlockMapEditor* blockMapEditor = nullptr;
    NumericField* fallChanceField = nullptr;
    NumericField* fallSpreadField = nullptr;
    NumericField* fallSpeedField = nullptr;
    QPushButton* defaultsButton = nullptr; // "Default"

private:
    Settings& m_settings;
};

} // namespace lumbra::inline config
