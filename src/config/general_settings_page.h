#pragma once
#include "config/settings_page.h"

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFrmBrowse;

// The "General Settings" page: background colour, game folder, the three
// miscellaneous switches and their defaults.
class GeneralSettingsPage : public SettingsPage
{
    Q_OBJECT
public:
    // The page keeps settings' game folder up to date as a valid one is
    // typed; the two texture switches are read and written with the record.
    GeneralSettingsPage(TOptions& settings, bool& optimisedTextures, bool& safeMipmaps);

    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    void ColourPanelClick();
    void BrowseButtonClick();
    // Colours the folder field; a valid folder goes into the settings and is announced.
    void MinecraftDirChange();
    void GeneralSettingsDefaultsClick();

    // The background colour shown by the colour panel (0x00BBGGRR).
    std::int32_t PanelColour() const { return ColourValue; }
    void SetPanelColour(std::int32_t colour);

    QPushButton* ColourPanel = nullptr;
    QLineEdit* MinecraftDir = nullptr;
    QPushButton* BrowseButton = nullptr;
    QCheckBox* IgnoreMouseMovement = nullptr;
    QCheckBox* OptimisedTextures = nullptr;
    QCheckBox* SafeMipmaps = nullptr;
    QPushButton* GeneralSettingsDefaults = nullptr;
    TFrmBrowse* FrmBrowse = nullptr;

signals:
    // A valid game folder was typed or chosen; the settings hold it already.
    void gameFolderChanged();

private:
    TOptions& Settings;
    bool& OptimisedTexturesSetting;
    bool& SafeMipmapsSetting;
    std::int32_t ColourValue = 0;
};
