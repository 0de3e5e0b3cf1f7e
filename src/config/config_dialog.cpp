/*
 * Builds the settings window and moves values between its controls and the shared settings record.
 * The constructor creates the frame and its pages, FormCreate then fills them from the data files,
 * and CollectSettings reads them back. Pages registered through addPage sit in one list, by which
 * they are found by type, connected and saved. Close and the window's close box both end in
 * closeEvent, which lets FormClose write the files and keeps the window open when one fails.
 * Preview stores part of the same data before it starts the live picture.
 */
#include "config/config_dialog.h"

#include "assets/image_loading.h"
#include "assets/texture_pack_list.h"
#include "assets/zip_file_system.h"
#include "audio/sound_thread.h"
#include "config/about_dialog.h"
#include "config/audio_page.h"
#include "config/background_page.h"
#include "config/block_editor_page.h"
#include "config/general_settings_page.h"
#include "config/list_selection.h"
#include "config/logo_advanced_page.h"
#include "config/logo_page.h"
#include "config/mob_page.h"
#include "config/mode_list.h"
#include "config/named_tabs.h"
#include "config/preview_control.h"
#include "config/random_page.h"
#include "config/removed_mode_page.h"
#include "config/rotating_cube_page.h"
#include "config/scene_options_page.h"
#include "config/screensaver_modes_page.h"
#include "config/texture_pack_page.h"
#include "diag/error_log.h"
#include "diag/write_failures.h"
#include "engine/scene_table.h"
#include "platform/app_paths.h"
#include "platform/data_folder.h"
#include "platform/user_notice.h"
#include "scene/block_types.h"
#include "settings/checked_lists.h"
#include "settings/settings.h"

#include "lumbra_version.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace
{
const int ClientWidth = 610;
const int ClientHeight = 599;
// The banner's label colour (0x00BBGGRR 4895999).
const QColor ModeLabelColour(255, 180, 74);

// What the user reads when files could not be saved: each file and why.
std::string SaveFailureMessage(const std::vector<FileWriteFailure>& failures)
{
    std::string text = "These files could not be saved:\n";
    // The heading ends in a line break and each entry starts with one, so a blank line separates
    // the heading from the first file.
    for (const FileWriteFailure& failure : failures)
        text += "\n" + failure.path + ": " + failure.reason;
    return text + "\n\nEverything is still as you left it in this window. Make room on the disk or "
                  "make the folder writable, then press Close again to save.";
}

// A label that opens its hint's address when clicked or activated by key.
class TLinkLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The address is kept only in the tooltip, which the constructor fills in once the frame
        // is built.
        if (event->button() == Qt::LeftButton)
            QDesktopServices::openUrl(QUrl(toolTip()));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            QDesktopServices::openUrl(QUrl(toolTip()));
        else
            QLabel::keyPressEvent(event);
    }
};

QPixmap BannerPicture()
{
    const std::string path = DataReadPath(AppDataFolder() + "Images/ConfigBanner.png");
    QPixmap picture(QString::fromStdString(path));
    if (picture.isNull()) {
        // Without the picture the banner is a plain dark strip.
        picture = QPixmap(618, 159);
        // The strip has the size of the Banner label, 618 by 159, so it covers the label
        // completely.
        picture.fill(QColor(40, 52, 66));
    }
    return picture;
}
} // namespace

// Settings is a reference, so what the pages save lands in the caller's record at once.
// TerrainPicture is ready before the body runs, because BuildFrame hands it to the block editor
// page.
TFrmConfig::TFrmConfig(const DialogServices& services, TPreviewControl* preview,
                       const std::string& webAddress)
    : Services(services), Settings(services.settings), Preview(preview), TerrainPicture(services.archives)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString());
    setAccessibleName("Lumbra Screensaver Configuration");
    setFixedSize(ClientWidth, ClientHeight);
    // This creates GotoLumbra, so the link's address and visibility can be set only afterwards.
    BuildFrame();
    GotoLumbra->setToolTip(QString::fromStdString(webAddress));
    GotoLumbra->setVisible(!webAddress.empty());
    FrmAbout = new TFrmAbout(this, webAddress);
    // Focus frames are hidden after mouse actions only: the filter sees
    // which kind of input the user is giving.
    qApp->installEventFilter(this);
    // Once the preview has closed a sample may play again. The preview may
    // outlive the dialog, so the call checks that the dialog is still there.
    if (Preview)
        Preview->AfterClose = [dialog = QPointer<TFrmConfig>(this)] {
            if (dialog)
                dialog->page<AudioSettingsPage>().previewClosed();
        };
}

TFrmConfig::~TFrmConfig()
{
    // From here on application events no longer pass through eventFilter, before the members it
    // uses are destroyed.
    qApp->removeEventFilter(this);
}

void TFrmConfig::BuildFrame()
{
    Banner = new QLabel(this);
    Banner->setObjectName("Banner");
    Banner->setAccessibleName("Banner");
    // The banner is 618 wide and the window 610, so the last 8 pixels are cut off. It is created
    // first, which keeps the later label, mode box and link on top of it.
    Banner->setGeometry(0, 0, 618, 159);
    Banner->setPixmap(BannerPicture());

    QFont bold = font();
    bold.setBold(true);

    ModeLabel = new QLabel("Screensaver Mode", this);
    ModeLabel->setFont(bold);
    ModeLabel->setGeometry(12, 104, 180, 18);
    ModeLabel->setStyleSheet(QString("color: %1").arg(ModeLabelColour.name()));

    ScreenSaverType = new QComboBox(this);
    ScreenSaverType->setObjectName("ScreenSaverType");
    ScreenSaverType->setAccessibleName("Screensaver Mode");
    ScreenSaverType->setGeometry(12, 124, 145, 24);
    ModeLabel->setBuddy(ScreenSaverType);
    // The activated signal comes only from a choice by the user, so setting the row in FormCreate
    // does not trigger it.
    connect(ScreenSaverType, &QComboBox::activated, this, [this] { RemoveFocus(); });

    GotoLumbra = new TLinkLabel("Lumbra on the Web", this);
    GotoLumbra->setObjectName("GotoLumbra");
    GotoLumbra->setAccessibleName("Lumbra on the Web");
    GotoLumbra->setFont(bold);
    GotoLumbra->setStyleSheet("color: white; text-decoration: underline");
    GotoLumbra->setCursor(Qt::PointingHandCursor);
    GotoLumbra->setFocusPolicy(Qt::StrongFocus);
    GotoLumbra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GotoLumbra->setGeometry(400, 104, 198, 18);

    VersionLabel = new QLabel(this);
    VersionLabel->setObjectName("VersionLabel");
    QFont small = bold;
    small.setPointSizeF(font().pointSizeF() * 0.85);
    VersionLabel->setFont(small);
    VersionLabel->setStyleSheet("color: white");
    VersionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VersionLabel->setGeometry(400, 128, 198, 16);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    PageControl->setAccessibleName("Settings pages");
    PageControl->setGeometry(8, 165, 593, 385);
    // All six tabs in view at once: no scroll arrows to hide a page.
    PageControl->setUsesScrollButtons(false);
    // The tab texts shrink until the whole row fits the page control.
    QFont tabFont = PageControl->tabBar()->font();
    // Pages join the list in the order they are built here. CollectSettings saves in that order,
    // so a later page wins if two write the same field.
    auto* general = addPage(new GeneralSettingsPage(Settings, Services.textureSwitches.optimisedTextures,
                                                    Services.textureSwitches.safeMipmaps));
    // A new game folder brings its songs, archives and packs, which the preview and the dialog's pictures
    // read.
    connect(general, &GeneralSettingsPage::gameFolderChanged, this, [this] {
        page<AudioSettingsPage>().BuildMusicList();
        page<TexturePackPage>().BuildTexturePackList();
    });
    addNamedPage(PageControl, general, "General Settings");
    addNamedPage(PageControl, BuildModesPage(), "Screensaver Modes");
    auto* texturePacks = addPage(new TexturePackPage(Settings, Services.archives));
    connect(texturePacks, &TexturePackPage::packChanged, this, &TFrmConfig::TexturePackChanged);
    addNamedPage(PageControl, texturePacks, "Texture Packs");
    addNamedPage(PageControl, addPage(new BackgroundImagePage(Services.lists.backgrounds)),
                 "Background Image");
    auto* blockEditor = addPage(new BlockEditorPage(TerrainPicture, Services.blockTypes));
    connect(blockEditor, &BlockEditorPage::blockTypesChanged, this, &TFrmConfig::RefreshBlockTypeLists);
    addNamedPage(PageControl, blockEditor, "Block Editor");
    addNamedPage(PageControl,
                 addPage(new AudioSettingsPage(Settings, Services.lists.music, Services.lists.customMusic,
                                               Services.music, Preview)),
                 "Audio Settings");
    // This has to follow the last tab, since the row's width counts them all. The font loses half
    // a point per turn until the row fits 593 - 4 = 589 pixels or the size is down to 6: from 9 it
    // tries 8.5, then 8. A font sized in pixels reports -1 points and is left as it is.
    while (PageControl->tabBar()->sizeHint().width() > PageControl->width() - 4 && tabFont.pointSizeF() > 6) {
        tabFont.setPointSizeF(tabFont.pointSizeF() - 0.5);
        PageControl->tabBar()->setFont(tabFont);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 556, ClientWidth - 16, 2);

    AboutButton = new QPushButton("About", this);
    AboutButton->setGeometry(8, 566, 75, 25);
    connect(AboutButton, &QPushButton::clicked, this, &TFrmConfig::Button3Click);
    CloseButton = new QPushButton("Close", this);
    // The x of 260 is provisional: FormCreate moves the button to 610 / 2 - 75 / 2 = 268, the
    // middle in whole pixels.
    CloseButton->setGeometry(260, 566, 75, 25);
    connect(CloseButton, &QPushButton::clicked, this, &TFrmConfig::CloseButtonClick);
    PreviewButton = new QPushButton("Preview", this);
    PreviewButton->setGeometry(ClientWidth - 8 - 75, 566, 75, 25);
    connect(PreviewButton, &QPushButton::clicked, this, &TFrmConfig::Button1Click);
    for (QPushButton* button : {AboutButton, CloseButton, PreviewButton})
        button->setAutoDefault(false);

    // The block icons are cut once the dialog is on screen, so it appears without waiting for them.
    Timer = new QTimer(this);
    // One shot only: FormCreate starts it as its last step, and the icons are built when the event
    // loop next gets to run.
    Timer->setSingleShot(true);
    Timer->setInterval(1);
    connect(Timer, &QTimer::timeout, this, &TFrmConfig::BuildBlockIcons);
}

QWidget* TFrmConfig::BuildModesPage()
{
    auto* modes = addPage(new ScreensaverModesPage());
    // The rows decide which mode pages exist and their order in Pages, which is the order the nth
    // argument of page() counts in.
    for (const ModePageRow& row : ModePageRows())
        modes->addModePage(BuildModePage(row), row);
    return modes;
}

// Makes the page for one row and registers it with the dialog. Scene options are handled ahead of
// the table because they need the row's mode; the other kinds are built from the dialog alone.
QWidget* TFrmConfig::BuildModePage(const ModePageRow& row)
{
    // Modes count one higher than scene kinds here, so a row with mode 4 gets the page for
    // SceneKind(3).
    if (row.kind == ModePageKind::SceneOptions)
        return addPage(
            new SceneOptionsPage(SceneKind(static_cast<std::uint8_t>(row.mode - 1)), Settings, Preview));
    using Builder = std::function<QWidget*(TFrmConfig&)>;
    // Each entry holds a function rather than a finished page, so only the matching kind is ever
    // constructed.
    const std::pair<ModePageKind, Builder> builders[] = {
        {ModePageKind::RandomScreens,
         [](TFrmConfig& dialog) {
             return dialog.addPage(
                 new RandomScreensPage(dialog.Settings, dialog.Services.lists.randomScreens));
         }},
        {ModePageKind::RotatingCube,
         [](TFrmConfig& dialog) {
             return dialog.addPage(new RotatingCubePage(dialog.Settings, dialog.Preview));
         }},
        {ModePageKind::Logo,
         [](TFrmConfig& dialog) { return dialog.addPage(new LogoPage(dialog.Settings, dialog.Preview)); }},
        {ModePageKind::LogoAdvanced,
         [](TFrmConfig& dialog) { return dialog.addPage(new LogoAdvancedPage(dialog.Settings)); }},
        {ModePageKind::RemovedMode, [](TFrmConfig& dialog) { return dialog.addPage(new RemovedModePage()); }},
        {ModePageKind::Creature,
         [](TFrmConfig& dialog) {
             return dialog.addPage(new MobProfilePage(dialog.Settings, dialog.Preview));
         }},
    };
    for (const auto& [builtKind, build] : builders)
        if (builtKind == row.kind)
            return build(*this);
    // A kind without a builder gets an empty widget. It is not in Pages, so it is neither
    // connected nor saved.
    return new QWidget();
}

QStringList TFrmConfig::TypeRows() const
{
    QStringList rows;
    for (int i = 0; i < ScreenSaverType->count(); ++i)
        rows << ScreenSaverType->itemText(i);
    return rows;
}

int TFrmConfig::ModeToTypeIndex(int mode) const
{
    // The leading :: picks the free function; without it the method would look up its own name.
    // The rows are read from the combo box on each call, so the answer follows what is listed at
    // that moment.
    return ::ModeToTypeIndex(mode, TypeRows());
}

int TFrmConfig::TypeIndexToMode(int row) const
{
    return ::TypeIndexToMode(row, TypeRows());
}

// The order of the steps matters: checked lists and block types are read before the pages that
// show them, and the mode names are in place before a row is selected. When blocktypes.dat cannot
// be loaded, blocktypesDef.dat is tried instead.
void TFrmConfig::FormCreate()
{
    // 1: refreshes the terrain picture's cache copy, as the engine does.
    {
        std::string terrain = DataImagesFolder + "terrain.png";
        TBitmapPtr discarded(LoadImageFile(terrain));
    }
    // 2: a missing file leaves its list empty.
    for (const auto& [list, fileName] : Services.lists.withFileNames())
        loadCheckedList(*list, DataFolder() + fileName);
    // 3
    if (!LoadBlockTypes(Services.blockTypes, DataFolder() + "blocktypes.dat"))
        LoadBlockTypes(Services.blockTypes, DataFolder() + "blocktypesDef.dat");
    // 4, with the rest of the general page (steps 9 and 16).
    page<GeneralSettingsPage>().load(Settings);
    // 5
    const QStringList names = ListedModeNames();
    // The rows must be filled before ModeToTypeIndex is asked below, since it searches exactly
    // these texts.
    ScreenSaverType->clear();
    ScreenSaverType->addItems(names);
    // 6
    page<ScreensaverModesPage>().load(Settings);
    // 8
    VersionLabel->setText(QString("Version ") + LumbraVersion);
    // 9
    ScreenSaverType->setCurrentIndex(ModeToTypeIndex(Settings.Mode));
    // 10
    CloseButton->move(ClientWidth / 2 - CloseButton->width() / 2, CloseButton->y());
    RemoveFocus();
    PageControl->setCurrentIndex(0);
    // 7 and 11: the random page's rows, checked as the list says.
    page<RandomScreensPage>().load(Settings);
    // 12 to 20 for the mode pages and the block editor.
    FillModePages();
    page<BackgroundImagePage>().load(Settings);
    // 15, with the fall options
    page<LogoAdvancedPage>().load(Settings);
    // 18 and 19; play list 1 holds the music samples.
    if (Services.music)
        Services.music->AddList();
    page<AudioSettingsPage>().load(Settings);
    Timer->start();
}

// Loads the pages that depend on the block types, so FormCreate calls it only after those have
// been read.
void TFrmConfig::FillModePages()
{
    // 12
    page<BlockEditorPage>().load(Settings);
    // The block type lists are refreshed before the mode pages load, so that the pages select
    // their blocks in lists that are up to date.
    RefreshBlockTypeLists();
    // 13: "-1" is an older file's "none chosen"; the lists start on the first blocks.
    if (Settings.Mode1BlockType == -1)
        Settings.Mode1BlockType = 1;
    // Each mode has its own replacement: a stored -1 becomes 1 for the first and 2 for the second.
    // It is written to the record itself, so the next save stores the new number.
    if (Settings.Mode2BlockType == -1)
        Settings.Mode2BlockType = 2;
    page<RotatingCubePage>().load(Settings);
    page<LogoPage>().load(Settings);
    page<RemovedModePage>().load(Settings);
    // page() without an argument finds only the first page of a type, and there may be one of
    // these per scene, so the loop visits them all.
    for (SettingsPage* candidate : Pages)
        if (auto* optionsPage = dynamic_cast<SceneOptionsPage*>(candidate))
            optionsPage->load(Settings);
    // 17 and 20
    page<MobProfilePage>().load(Settings);
}

// Overwrites the record with what the controls show now. It runs before a save and before a
// preview, and also when one page restores its defaults, in which case every other page is saved
// along with it.
void TFrmConfig::CollectSettings()
{
    Settings.Mode = static_cast<std::uint8_t>(TypeIndexToMode(ScreenSaverType->currentIndex()));
    for (const SettingsPage* page : Pages)
        page->save(Settings);
}

// Stops the preview and the sample, collects the controls and tries every file. After a successful
// close, or one forced by the session's end, another call touches nothing and only repeats the
// earlier result.
bool TFrmConfig::FormClose()
{
    if (HasClosed)
        return SaveFailures.empty();
    if (Preview && Preview->Showing())
        Preview->ClosePreview();
    page<AudioSettingsPage>().StopSample();
    // The pack choice is stored before the settings are collected and written, so that it is
    // settled by the time SaveSettings runs.
    page<TexturePackPage>().StoreTexturePackChoice();
    CollectSettings();
    // Every file is tried, so that one that fails costs only itself.
    SaveFailures.clear();
    // Each saver gets the same vector, emptied just before, so it ends up naming the failures of
    // this attempt alone.
    SaveSettings(Settings, Services.textureSwitches, AllSceneOptions(), &SaveFailures);
    SaveBlockTypes(Services.blockTypes, DataFolder() + "blocktypes.dat", &SaveFailures);
    // The pages bring their lists up to date first; the loop below then writes those lists to
    // disk.
    page<RandomScreensPage>().SetRandomScreens();
    page<AudioSettingsPage>().StoreMusicList();
    page<AudioSettingsPage>().StoreCustomMusicList();
    for (const auto& [list, fileName] : Services.lists.withFileNames())
        if (*list)
            (*list)->SaveToFile(DataFolder() + fileName, &SaveFailures);
    page<LogoAdvancedPage>().BlockMap.SaveBlockMap(&SaveFailures);
    // The lists stay while the dialog stays open, so that the next "Close" saves them again.
    if (!SaveFailures.empty() && !SessionEnding)
        return false;
    // Nobody is left to tell: the error log keeps what could not be saved.
    for (const FileWriteFailure& failure : SaveFailures)
        reportWriteFailure(failure, nullptr);
    // The lists and the terrain picture are given up only at this point, because after a failed
    // attempt the dialog stays open and goes on using them.
    HasClosed = true;
    Services.lists.clear();
    TerrainPicture.release();
    return SaveFailures.empty();
}

void TFrmConfig::endSession()
{
    // Must be set before close(), which calls closeEvent and through it FormClose before it
    // returns. Otherwise a failed file would bring up the message and keep the window open.
    SessionEnding = true;
    close();
    // Does nothing more once the close event has saved; saves when there was none to get.
    FormClose();
}

// Suppose one file fails. In a normal close HasClosed stays false, so the message appears and the
// event is ignored. At a session's end HasClosed is already true, so the window closes in silence.
void TFrmConfig::closeEvent(QCloseEvent* event)
{
    // A session that ends closes without a message: nobody may be there to read it.
    if (!FormClose() && !HasClosed)
        ShowMessageBox("Unable to save", SaveFailureMessage(SaveFailures));
    // Closed once everything is saved, or the session ended (perhaps while the message was up).
    if (HasClosed)
        event->accept();
    else
        event->ignore();
}

void TFrmConfig::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // On a 1920 by 1040 work area at the origin the centre is (959, 519). Less the dialog's own
    // centre, (304, 299), that puts the window at (655, 220). This happens on every show, not just
    // the first.
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect();
    if (desktop.isValid())
        move(desktop.center() - rect().center());
    RemoveFocus();
}

void TFrmConfig::CloseButtonClick()
{
    close();
}

void TFrmConfig::Button3Click()
{
    // The same About window is reused each time, so it is placed again over wherever the dialog is
    // now.
    FrmAbout->move(frameGeometry().center() - FrmAbout->rect().center());
    FrmAbout->exec();
    RemoveFocus();
}

// Restarts a running preview, or centres a new one over the dialog, with the current state of the
// controls. The settings go to startPreview in memory; their file is written only by FormClose.
void TFrmConfig::Button1Click()
{
    if (!Preview)
        return;
    page<AudioSettingsPage>().StopSample();
    if (Preview->Showing())
        Preview->ClosePreview();
    else if (Preview->NormalState())
        Preview->CentreOver(frameGeometry());
    CollectSettings();
    // Here the block map is written only for mode 2, while FormClose writes it whatever the mode.
    if (Settings.Mode == 2)
        page<LogoAdvancedPage>().BlockMap.SaveBlockMap();
    SaveBlockTypes(Services.blockTypes, DataFolder() + "blocktypes.dat");
    page<RandomScreensPage>().SetRandomScreens();
    page<AudioSettingsPage>().StoreMusicList();
    page<AudioSettingsPage>().StoreCustomMusicList();
    // Closing a running preview above may have let samples play again through AfterClose, so the
    // sample is stopped once more just before the start.
    page<AudioSettingsPage>().StopSample();
    Preview->startPreview(Settings);
}

// Being in Pages is what makes a page reachable through page() and included in CollectSettings; a
// page left out would lose its changes.
void TFrmConfig::connectPage(SettingsPage* page)
{
    Pages.push_back(page);
    connect(page, &SettingsPage::actionDone, this, &TFrmConfig::RemoveFocus);
    connect(page, &SettingsPage::defaultsRestored, this, &TFrmConfig::CollectSettings);
}

// Called after most actions, whichever device caused them; KeyboardInUse decides whether the focus
// really goes.
void TFrmConfig::RemoveFocus()
{
    if (KeyboardInUse)
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// Installed on the application, so it sees the events of every widget. Only those inside this
// window count: a key pressed in another window, such as a combo box's popup list, leaves the flag
// as it was.
bool TFrmConfig::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
        if (event->type() == QEvent::KeyPress)
            KeyboardInUse = true;
        else if (event->type() == QEvent::MouseButtonPress)
            KeyboardInUse = false;
    }
    // The base class returns false, so the event is merely observed and still reaches its widget.
    return QWidget::eventFilter(watched, event);
}
