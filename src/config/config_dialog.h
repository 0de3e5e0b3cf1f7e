#pragma once
#include <QWidget>
#include <cstdint>

#include "config/block_map.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class TFrmAbout;
class TFrmBrowse;
class TPreviewControl;

// The settings dialog of configuration mode. It works on the shared
// settings record and lists directly, starts the live preview on request
// and saves everything when it closes: there is no cancel.
class TFrmConfig : public QWidget
{
    Q_OBJECT
public:
    // preview may be null (no live preview, e.g. in tests); it must outlive the dialog.
    explicit TFrmConfig(TPreviewControl* preview = nullptr);
    ~TFrmConfig() override;

    // Loads the lists, block types, block map and settings into the controls.
    void FormCreate();
    // Saves settings, lists, block types and block map; runs once, by
    // "Close" or the window's close box.
    void FormClose();

    // Reads the controls into the settings record.
    void CollectSettings();
    int ModeToTypeIndex(int mode) const;
    int TypeIndexToMode(int row) const;
    // Shows the tabs of the mode's page set and makes its first page active.
    void ShowModePages(int mode);

    // Handlers, callable by tests as the controls call them.
    void Button1Click(); // "Preview"
    void Button3Click(); // "About"
    void CloseButtonClick();
    void ColourPanelClick();
    void BrowseButtonClick();
    void MinecraftDirChange();
    void GeneralSettingsDefaultsClick();
    void ScreensaverModesListBoxClick();

    // The background colour shown by the colour panel (0x00BBGGRR).
    std::int32_t PanelColour() const { return ColourValue; }
    void SetPanelColour(std::int32_t colour);

    // Controls of the frame.
    QLabel* Banner = nullptr;
    QLabel* ModeLabel = nullptr;
    QComboBox* ScreenSaverType = nullptr;
    QLabel* GotoLumbra = nullptr;
    QLabel* VersionLabel = nullptr;
    QTabWidget* PageControl = nullptr;
    QPushButton* AboutButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    // "General Settings".
    QPushButton* ColourPanel = nullptr;
    QLineEdit* MinecraftDir = nullptr;
    QPushButton* BrowseButton = nullptr;
    QCheckBox* IgnoreMouseMovement = nullptr;
    QCheckBox* OptimisedTextures = nullptr;
    QCheckBox* SafeMipmaps = nullptr;
    QPushButton* GeneralSettingsDefaults = nullptr;
    // "Screensaver Modes".
    QListWidget* ScreensaverModesListBox = nullptr;
    QTabWidget* SSModePageControl = nullptr;

    TFrmBrowse* FrmBrowse = nullptr;
    TFrmAbout* FrmAbout = nullptr;
    // The logo's block map, edited on the logo page.
    TBlockMap BlockMap;

    bool Closed() const { return HasClosed; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
    QWidget* BuildGeneralPage();
    QWidget* BuildModesPage();
    QStringList TypeRows() const;
    // Takes the focus frame away after a mouse action; keyboard users keep it.
    void RemoveFocus();

    TPreviewControl* Preview;
    std::int32_t ColourValue = 0;
    bool HasClosed = false;
    bool KeyboardInUse = false;
};
