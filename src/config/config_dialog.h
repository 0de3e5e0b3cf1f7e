#pragma once
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/block_map.h"
#include "platform/atomic_file.h"

#include "lumbra_web_address.h"

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TBlockMapEditor;
class TClickPicture;
class TFrmAbout;
class TFrmBrowse;
class TNumericField;
class TPreviewControl;
class TTexturePackList;
class TilePicker;

// The settings dialog of configuration mode. It works on the shared
// settings record and lists directly, starts the live preview on request
// and saves everything when it closes: there is no cancel.
class TFrmConfig : public QWidget
{
    Q_OBJECT
public:
    // preview may be null (no live preview, e.g. in tests); it must outlive the dialog.
    // The banner links to webAddress, and shows no link when it is empty.
    explicit TFrmConfig(AppContext& context, TPreviewControl* preview = nullptr,
                        const std::string& webAddress = LumbraWebAddress);
    ~TFrmConfig() override;

    // Loads the lists, block types, block map and settings into the controls.
    void FormCreate();
    // Saves settings, lists, block types and block map (by "Close" or the
    // window's close box); true when every file was written. After a failure
    // everything stays as it is, for the next call to save again; once it has
    // succeeded (or the session ended) it does nothing more.
    bool FormClose();
    // The session ends (a termination signal, the event loop gone): saves
    // and closes even when a file cannot be written, which is then reported
    // in the error log instead of told.
    void endSession();
    // The files the last FormClose could not write, with the reasons.
    const std::vector<FileWriteFailure>& saveFailures() const { return SaveFailures; }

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

    // Random screensavers page.
    void DefaultRandomScreens();
    void BuildRandomScreens();
    void SetRandomScreens();
    void ScreensaverRandomDurationChange();
    void Button6Click(); // "Default"

    // Rotating cube and logo general pages.
    void Mode1BlockTypeChange();
    void Mode2BlockTypeChange();
    void RotatingCubeDefaultsClick();
    void MCLogoDefaultsClick();
    // A subtitle colour swatch clicked (0 first colour, 1 shadow colour).
    void STTCClick(int which);
    // Shows colour (0x00BBGGRR) in swatch 0 or 1, stores it and colours the running subtitle.
    void SetSubtitleColour(int which, std::int32_t colour);

    // Mob profile page.
    void BuildMobTypeCombo();
    int FindMobType(const QString& name) const;
    void MobTypeComboChange();
    void Mob_DefaultRadioClick();
    void SteveSkinButtonClick();
    // Wake rate pages.
    void WakeRate0Change();
    // The logo's "Advanced" page: "Default" (fall options 5, 100, 700 and the default map).
    void Button5Click();
    // "Set Subtitles": the subtitle editor.
    void Button2Click();
    // The background page's rows from BackgroundList; the last row selected and shown.
    void BuildBackgroundCheckList();
    void BackgroundCheckListClick();
    // Adds a picture file to BackgroundList, checked, and rebuilds the rows (the add button's work after its file dialog).
    void AddBackgroundPicture(const std::string& path);
    void DeleteImgButtonClick();
    void WakeRate1Change();

    // Audio page.
    void BuildMusicList();
    void BuildCustomMusicList();
    // The MusicList entry's check flag (names compared ignoring case); true when it has no such entry.
    bool IsMusicChecked(const std::string& name) const;
    // The first row whose text equals name ignoring case, or -1.
    static int FindListRow(const QListWidget* list, const QString& name);
    // The official list's rows into MusicList, once a game folder has listed its songs.
    void StoreMusicList();
    void StoreCustomMusicList();
    void EnableSoundCheckClick();
    void PlayMusicCheckClick();
    void SoundEffectVolumeChange();
    void MusicVolumeChange();
    void MusicListBoxClick();
    void CustMusicListBoxClick();
    // Adds a song file to the custom list, checked, unless it is missing,
    // not ".ogg" or already listed (the add button's work after its file dialog).
    void AddCustomMusic(const QString& path);
    void CustMusicListDeleteClick();
    void SampleMusicButtonClick();

    // Block type lists and their icons.
    void BuildBlockIcons();
    void BuildBlockTypeCombo(QComboBox* list);
    // The dialog's terrain picture, made on first use; null when none is found.
    const QImage& Terrain();
    void ReleaseTerrain();

    // Block editor page.
    void BuildBlockList();
    void ShowBlockType();
    void ShowBlockSide(TClickPicture* picture, int side);
    void BlockTypeListClick();
    void NameEditChange();
    // A side picture clicked; side -1 keeps the marker's side.
    void TopImageClick(int side);
    void TerrainImgsMouseUp(int x, int y);
    void PngSpeedButton1Click(); // "Empty Block"
    void Button4Click();         // "Default"
    int SelectedBlockSide() const { return SelectedSideTag; }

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
    QListWidget* RandomScreensaversCheckList = nullptr;
    TNumericField* ScreensaverRandomDuration = nullptr;
    QPushButton* RandomDefaults = nullptr;
    QComboBox* Mode1BlockType = nullptr;
    TNumericField* Mode1RandomDuration = nullptr;
    TNumericField* Mode1AngleEdit = nullptr;
    TNumericField* Mode1Scale = nullptr;
    QCheckBox* Mode1MipMaps = nullptr;
    QCheckBox* Mode1MenuBackground = nullptr;
    QPushButton* RotatingCubeDefaults = nullptr;
    QComboBox* Mode2BlockType = nullptr;
    TNumericField* Mode2RandomDuration = nullptr;
    TNumericField* Mode2AngleEdit = nullptr;
    TNumericField* Mode2Scale = nullptr;
    QCheckBox* Mode2MipMaps = nullptr;
    QCheckBox* Mode2MenuBackground = nullptr;
    QPushButton* MCLogoDefaults = nullptr;
    QCheckBox* STEnabled = nullptr;
    QPushButton* STTC1 = nullptr;
    QPushButton* STTC2 = nullptr;
    QPushButton* Button2 = nullptr; // "Set Subtitles"
    TNumericField* STDuration = nullptr;
    QCheckBox* Mode3MipMaps = nullptr;
    QComboBox* MobTypeCombo = nullptr;
    TNumericField* MobProfileRandomDuration = nullptr;
    QRadioButton* Mob_DefaultRadio = nullptr;
    QRadioButton* Mob_CustomRadio = nullptr;
    QPushButton* SteveSkinButton = nullptr;
    TNumericField* WakeRate0 = nullptr;
    TNumericField* WakeRate1 = nullptr;
    // The logo's "Advanced" page.
    TBlockMapEditor* BlockMapImage = nullptr;
    TNumericField* RandomFallChance = nullptr;
    TNumericField* RandomFallSpread = nullptr;
    TNumericField* FallSpeed = nullptr;
    QPushButton* Button5 = nullptr; // "Default"
    // "Background Image".
    QCheckBox* EnableBackground = nullptr;
    QCheckBox* UseDesktopBackgroundCheck = nullptr;
    QPushButton* PngSpeedButton2 = nullptr; // add a picture
    QPushButton* DeleteImgButton = nullptr;
    QListWidget* BackgroundCheckList = nullptr;
    QRadioButton* StretchRadio = nullptr;
    QRadioButton* TileRadio = nullptr;
    QLabel* BackgroundPreview = nullptr;
    // The row the preview shows (-1: none yet).
    int ShownBackgroundRow = -1;
    // "Audio Settings".
    QCheckBox* EnableSoundCheck = nullptr;
    QCheckBox* PlayMusicCheck = nullptr;
    QLabel* SoundEffectVolumeLabel = nullptr;
    QSlider* SoundEffectVolume = nullptr;
    QLabel* MusicVolumeLabel = nullptr;
    QSlider* MusicVolume = nullptr;
    QLabel* MusicListLabel = nullptr;
    QListWidget* MusicListBox = nullptr;
    QPushButton* CustMusicListAdd = nullptr;
    QPushButton* CustMusicListDelete = nullptr;
    QListWidget* CustMusicListBox = nullptr;
    QPushButton* SampleMusicButton = nullptr; // checkable: down while a sample plays
    // Where the sample comes from: 1 the official list, 2 the custom list.
    int SampleMusicTag = 0;
    // True once the official list's rows are a game folder's songs.
    bool MusicRowsListGame = false;
    // "Block Editor".
    QListWidget* BlockTypeList = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton* EmptyBlockButton = nullptr;
    TClickPicture* Side0 = nullptr;
    TClickPicture* Side1 = nullptr;
    TClickPicture* TopImage = nullptr;
    TClickPicture* BottomImage = nullptr;
    TClickPicture* Side4 = nullptr;
    TClickPicture* Side5 = nullptr;
    QLabel* SelectedSide = nullptr;
    TilePicker* TerrainImgs = nullptr;
    QPushButton* BlockEditorDefaults = nullptr;
    // Icon n + 1 stands for block type n; 0 and 1 are the fixed pictures (1 is "Random").
    std::vector<QIcon> ImageList;
    QTimer* Timer = nullptr;

    // "Texture Packs": row r stands for archive r of ZipFileSystem, row 0 the game's own look.
    QTreeWidget* TexturePackListView = nullptr;
    QTimer* TexturePackUpdateTimer = nullptr;
    std::unique_ptr<TTexturePackList> TexturePacks; // the rows' captions and icons; null before the first build
    void BuildTexturePackList();
    void TexturePackListViewItemSelectionsChanged();
    // Refreshes the terrain picture, "Image Selection", the block icons and (when visible) the side pictures.
    void TexturePackUpdateTimerTimer();
    // The selected row, -1 for none.
    int SelectedTexturePackRow() const;
    // How often TexturePackUpdateTimerTimer has run.
    int TexturePackRefreshes = 0;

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
    QWidget* BuildRandomPage();
    QWidget* BuildCubePage();
    QWidget* BuildLogoPage();
    QWidget* BuildRemovedModePage();
    QWidget* BuildMobPage();
    QWidget* BuildWakeRatePage(int index);
    QWidget* BuildLogoAdvancedPage();
    QWidget* BuildBackgroundPage();
    void FillBackgroundPage();
    void CollectBackgroundPage();
    void PngSpeedButton2Click();
    QWidget* BuildAudioPage();
    void FillAudioPage();
    void CollectAudioPage();
    void CustMusicListAddClick();
    // What enables "Sample Music": sound and music on, a valid game folder and a row of list selected.
    bool SampleAllowed(const QListWidget* list) const;
    // Releases "Sample Music", stops a playing sample and disables the button.
    void StopSample();
    QWidget* BuildBlockEditorPage();
    QWidget* BuildTexturePackPage();
    // TexturePack from the selected row: its file name, or empty for row 0 or
    // none; left as it is while no game folder has listed its packs.
    void StoreTexturePackChoice();
    void FillModePages();
    void CollectModePages();
    TClickPicture* SideOf(int side) const;
    void RefreshBlockTypeLists();
    QStringList TypeRows() const;
    // Takes the focus frame away after a mouse action; keyboard users keep it.
    void RemoveFocus();

    AppContext& Context;
    TPreviewControl* Preview;
    std::int32_t ColourValue = 0;
    std::int32_t SubtitleColours[2] = {0, 0};
    int SelectedSideTag = 0;
    QImage TerrainPicture;
    bool TerrainLoaded = false;
    bool HasClosed = false;
    bool SessionEnding = false;
    std::vector<FileWriteFailure> SaveFailures;
    bool KeyboardInUse = false;
};
