#pragma once
#include "config/pages/settings_page.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lumbra::inline config {

class FolderBrowser;

// The "General Settings" page: background colour, game folder and the game
// version shown, the three miscellaneous switches and their defaults.
class GeneralSettingsPage : public SettingsPage
{
    Q_OBJECT
public:
    // The page keeps settings' game folder up to date as a valid one is
    // typed; the two texture switches are read and written with the record.
    GeneralSettingsPage(Settings& settings, bool& optimisedTexturesSetting, bool& safeMipmapsSetting);

    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    void onBackgroundColourClicked();
    void browseButtonClick();
    // Colours the folder field; a valid folder goes into the settings and is announced.
    void onGameFolderEdited();
    void onDefaultsClicked();

    // The background colour shown by the colour panel (0x00BBGGRR).
    std::int32_t backgroundColour() const { return m_colourValue; }
    void setBackgroundColour(std::int32_t colour);

    QPushButton* backgroundColourButton = nullptr;
    QLineEdit* gameFolderEdit = nullptr;
    QPushButton* browseButton = nullptr;
    QComboBox* gameVersionBox = nullptr;
    QCheckBox* ignoreMouseMovementCheck = nullptr;
    QCheckBox* optimisedTexturesCheck = nullptr;
    QCheckBox* safeMipmapsCheck = nullptr;
    QPushButton* defaultsButton = nullptr;
    FolderBrowser* folderBrowser = nullptr;

signals:
    // A valid game folder was typed or chosen; the settings hold it already.
    void gameFolderChanged();

private:
    Settings& m_settings;
    bool& m_optimisedTexturesSetting;
    bool& m_safeMipmapsSetting;
    std::int32_t m_colourValue = 0;
};

} // namespace lumbra::inline config
