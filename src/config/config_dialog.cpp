#include "config/config_dialog.h"

#include "assets/image_loading.h"
#include "assets/texture_pack_list.h"
#include "audio/sound_thread.h"
#include "config/about_dialog.h"
#include "config/browse_dialog.h"
#include "config/list_selection.h"
#include "config/mode_list.h"
#include "config/preview_control.h"
#include "diag/error_log.h"
#include "diag/write_failures.h"
#include "engine/engine_setup.h"
#include "engine/engine_state.h"
#include "engine/scene_table.h"
#include "platform/app_paths.h"
#include "platform/data_folder.h"
#include "platform/user_notice.h"
#include "render/ogl_helper.h"
#include "scene/block_types.h"
#include "settings/checked_file_list.h"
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

namespace
{
const int ClientWidth = 610;
const int ClientHeight = 599;
// The banner's label colour (0x00BBGGRR 4895999).
const QColor ModeLabelColour(255, 180, 74);

struct TListFile {
    TCheckedFileList** List;
    const char* FileName;
};
const TListFile ListFiles[] = {{&BackgroundList, "backgroundlist.dat"},
                               {&TerrainList, "terrainlist.dat"},
                               {&RandomScreenList, "randomscreens.dat"},
                               {&MusicList, "musiclist.dat"},
                               {&CustomMusicList, "custommusiclist.dat"}};

// What the user reads when files could not be saved: each file and why.
std::string SaveFailureMessage(const std::vector<FileWriteFailure>& failures)
{
    std::string text = "These files could not be saved:\n";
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

// Adds a page whose tab reads caption; the page and its tab are named
// spokenName for screen readers (caption when that is empty).
void addNamedPage(QTabWidget* pages, QWidget* page, const QString& caption, const QString& spokenName = {})
{
    const QString name = spokenName.isEmpty() ? caption : spokenName;
    const int index = pages->addTab(page, caption);
    page->setAccessibleName(name);
    if (name != caption)
        pages->tabBar()->setAccessibleTabName(index, name);
}

// Most mode pages' tabs read "General": a screen reader hears which mode's
// page it is as well.
QString modePageSpokenName(int page, const QString& caption)
{
    for (std::size_t mode = 0; mode < ModePageSets.size(); ++mode) {
        const std::vector<int>& pages = ModePageSets[mode];
        if (std::find(pages.begin(), pages.end(), page) == pages.end())
            continue;
        const QString name = QString::fromStdString(ModeName(static_cast<std::uint8_t>(mode)));
        // The page of the removed mode is never shown; its name keeps no brackets.
        return (ListedModeNames().contains(name) ? name : QString("Removed mode")) + ", " + caption;
    }
    return caption;
}

QPixmap BannerPicture()
{
    const std::string path = DataReadPath(AppDataFolder() + "Images/ConfigBanner.png");
    QPixmap picture(QString::fromStdString(path));
    if (picture.isNull()) {
        // Without the picture the banner is a plain dark strip.
        picture = QPixmap(618, 159);
        picture.fill(QColor(40, 52, 66));
    }
    return picture;
}
} // namespace

TFrmConfig::TFrmConfig(AppContext& context, TPreviewControl* preview, const std::string& webAddress)
    : Context(context), Preview(preview)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString());
    setAccessibleName("Lumbra Screensaver Configuration");
    setFixedSize(ClientWidth, ClientHeight);
    BuildFrame();
    GotoLumbra->setToolTip(QString::fromStdString(webAddress));
    GotoLumbra->setVisible(!webAddress.empty());
    FrmBrowse = new TFrmBrowse(this);
    FrmAbout = new TFrmAbout(this, webAddress);
    // Focus frames are hidden after mouse actions only: the filter sees
    // which kind of input the user is giving.
    qApp->installEventFilter(this);
    // Once the preview has closed a sample may play again. The preview may
    // outlive the dialog, so the call checks that the dialog is still there.
    if (Preview)
        Preview->AfterClose = [dialog = QPointer<TFrmConfig>(this)] {
            if (dialog)
                dialog->SampleMusicButton->setEnabled(dialog->SampleAllowed(dialog->MusicListBox));
        };
}

TFrmConfig::~TFrmConfig()
{
    qApp->removeEventFilter(this);
}

void TFrmConfig::BuildFrame()
{
    Banner = new QLabel(this);
    Banner->setObjectName("Banner");
    Banner->setAccessibleName("Banner");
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
    addNamedPage(PageControl, BuildGeneralPage(), "General Settings");
    addNamedPage(PageControl, BuildModesPage(), "Screensaver Modes");
    addNamedPage(PageControl, BuildTexturePackPage(), "Texture Packs");
    addNamedPage(PageControl, BuildBackgroundPage(), "Background Image");
    addNamedPage(PageControl, BuildBlockEditorPage(), "Block Editor");
    addNamedPage(PageControl, BuildAudioPage(), "Audio Settings");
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
    CloseButton->setGeometry(260, 566, 75, 25);
    connect(CloseButton, &QPushButton::clicked, this, &TFrmConfig::CloseButtonClick);
    PreviewButton = new QPushButton("Preview", this);
    PreviewButton->setGeometry(ClientWidth - 8 - 75, 566, 75, 25);
    connect(PreviewButton, &QPushButton::clicked, this, &TFrmConfig::Button1Click);
    for (QPushButton* button : {AboutButton, CloseButton, PreviewButton})
        button->setAutoDefault(false);

    // The block icons are cut once the dialog is on screen, so it appears without waiting for them.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(1);
    connect(Timer, &QTimer::timeout, this, &TFrmConfig::BuildBlockIcons);
}

QWidget* TFrmConfig::BuildModesPage()
{
    auto* page = new QWidget();
    page->setObjectName("ScreensaverModesPage");
    auto* modes = new QLabel("Modes", page);
    modes->setGeometry(8, 6, 150, 16);
    ScreensaverModesListBox = new QListWidget(page);
    ScreensaverModesListBox->setObjectName("ScreensaverModesListBox");
    ScreensaverModesListBox->setAccessibleName("Modes");
    // Narrow enough that the logo's block map (432 pixels) fits on its page beside it.
    ScreensaverModesListBox->setGeometry(8, 24, 110, 300);
    modes->setBuddy(ScreensaverModesListBox);
    connect(ScreensaverModesListBox, &QListWidget::currentRowChanged, this,
            [this] { ScreensaverModesListBoxClick(); });
    makeSelectedRowCurrent(ScreensaverModesListBox);

    SSModePageControl = new QTabWidget(page);
    SSModePageControl->setObjectName("SSModePageControl");
    SSModePageControl->setAccessibleName("Mode settings");
    SSModePageControl->setGeometry(126, 6, 453, 318);
    for (int i = 0; i < 8; ++i) {
        QWidget* modePage = nullptr;
        switch (i) {
        case 0: modePage = BuildRandomPage(); break;
        case 1: modePage = BuildCubePage(); break;
        case 2: modePage = BuildLogoPage(); break;
        case 4: modePage = BuildRemovedModePage(); break;
        case 5: modePage = BuildMobPage(); break;
        case 6: modePage = BuildWakeRatePage(0); break;
        case 7: modePage = BuildWakeRatePage(1); break;
        default: modePage = BuildLogoAdvancedPage(); break;
        }
        const QString caption = i == 3 ? "Advanced" : "General";
        addNamedPage(SSModePageControl, modePage, caption, modePageSpokenName(i, caption));
    }
    auto* note = new QLabel("* Updates Preview Window when Changed", page);
    note->setGeometry(126, 328, 453, 16);
    return page;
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
    return ::ModeToTypeIndex(mode, TypeRows());
}

int TFrmConfig::TypeIndexToMode(int row) const
{
    return ::TypeIndexToMode(row, TypeRows());
}

void TFrmConfig::ShowModePages(int mode)
{
    const std::vector<int> pages = PagesOfMode(mode);
    for (int i = 0; i < SSModePageControl->count(); ++i) {
        const bool shown = std::find(pages.begin(), pages.end(), i) != pages.end();
        if (SSModePageControl->isTabVisible(i) != shown)
            SSModePageControl->setTabVisible(i, shown);
    }
    if (!pages.empty())
        SSModePageControl->setCurrentIndex(*std::min_element(pages.begin(), pages.end()));
}

void TFrmConfig::ScreensaverModesListBoxClick()
{
    ShowModePages(TypeIndexToMode(ScreensaverModesListBox->currentRow()));
    RemoveFocus();
}

void TFrmConfig::FormCreate()
{
    // 1: refreshes the terrain picture's cache copy, as the engine does.
    {
        std::string terrain = DataImagesFolder + "terrain.png";
        TBitmapPtr discarded(LoadImageFile(terrain));
    }
    // 2: a missing file leaves its list empty.
    for (const TListFile& entry : ListFiles) {
        delete *entry.List;
        *entry.List = new TCheckedFileList();
        (*entry.List)->LoadFromFile(DataFolder() + entry.FileName);
    }
    // 3
    if (!LoadBlockTypes(DataFolder() + "blocktypes.dat"))
        LoadBlockTypes(DataFolder() + "blocktypesDef.dat");
    // 4: the field's change handler colours it.
    MinecraftDir->setText(QString::fromStdString(SaverSettings.MinecraftDir));
    MinecraftDirChange();
    // 5
    const QStringList names = ListedModeNames();
    ScreenSaverType->clear();
    ScreenSaverType->addItems(names);
    {
        QSignalBlocker blocker(ScreensaverModesListBox);
        ScreensaverModesListBox->clear();
        ScreensaverModesListBox->addItems(names);
    }
    // 6
    ScreensaverModesListBox->setCurrentRow(0);
    ScreensaverModesListBoxClick();
    // 7
    DefaultRandomScreens();
    // 8
    VersionLabel->setText(QString("Version ") + LumbraVersion);
    // 9
    ScreenSaverType->setCurrentIndex(ModeToTypeIndex(SaverSettings.Mode));
    IgnoreMouseMovement->setChecked(SaverSettings.IgnoreMouseMovement);
    SetPanelColour(SaverSettings.BgColour);
    // 10
    CloseButton->move(ClientWidth / 2 - CloseButton->width() / 2, CloseButton->y());
    RemoveFocus();
    PageControl->setCurrentIndex(0);
    // 11
    BuildRandomScreens();
    // 12 to 20 for the mode pages and the block editor.
    FillModePages();
    FillBackgroundPage();
    // 15
    BlockMap.LoadBlockMap(BlockMapFileToLoad());
    // 16 (the general page's part)
    OptimisedTextures->setChecked(::OptimisedTextures);
    SafeMipmaps->setChecked(::SafeMipmaps);
    // 18 and 19; play list 1 holds the music samples.
    if (SoundThread)
        SoundThread->AddList();
    FillAudioPage();
    Timer->start();
}

void TFrmConfig::CollectSettings()
{
    SaverSettings.Mode = static_cast<std::uint8_t>(TypeIndexToMode(ScreenSaverType->currentIndex()));
    SaverSettings.IgnoreMouseMovement = IgnoreMouseMovement->isChecked();
    SaverSettings.BgColour = ColourValue;
    SaverSettings.MinecraftDir = WithTrailingSlash(MinecraftDir->text().toStdString());
    ::OptimisedTextures = OptimisedTextures->isChecked();
    ::SafeMipmaps = SafeMipmaps->isChecked();
    CollectModePages();
    CollectBackgroundPage();
    CollectAudioPage();
}

bool TFrmConfig::FormClose()
{
    if (HasClosed)
        return SaveFailures.empty();
    if (Preview && Preview->Showing())
        Preview->ClosePreview();
    StopSample();
    StoreTexturePackChoice();
    CollectSettings();
    // Every file is tried, so that one that fails costs only itself.
    SaveFailures.clear();
    SaveSettings(&SaveFailures);
    SaveBlockTypes(DataFolder() + "blocktypes.dat", &SaveFailures);
    SetRandomScreens();
    StoreMusicList();
    StoreCustomMusicList();
    for (const TListFile& entry : ListFiles)
        if (*entry.List)
            (*entry.List)->SaveToFile(DataFolder() + entry.FileName, &SaveFailures);
    BlockMap.SaveBlockMap(&SaveFailures);
    // The lists stay while the dialog stays open, so that the next "Close" saves them again.
    if (!SaveFailures.empty() && !SessionEnding)
        return false;
    // Nobody is left to tell: the error log keeps what could not be saved.
    for (const FileWriteFailure& failure : SaveFailures)
        reportWriteFailure(failure, nullptr);
    HasClosed = true;
    for (const TListFile& entry : ListFiles) {
        delete *entry.List;
        *entry.List = nullptr;
    }
    ReleaseTerrain();
    return SaveFailures.empty();
}

void TFrmConfig::endSession()
{
    SessionEnding = true;
    close();
    // Does nothing more once the close event has saved; saves when there was none to get.
    FormClose();
}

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
    FrmAbout->move(frameGeometry().center() - FrmAbout->rect().center());
    FrmAbout->exec();
    RemoveFocus();
}

void TFrmConfig::Button1Click()
{
    if (!Preview)
        return;
    StopSample();
    if (Preview->Showing())
        Preview->ClosePreview();
    else if (Preview->NormalState())
        Preview->CentreOver(frameGeometry());
    CollectSettings();
    if (SaverSettings.Mode == 2)
        BlockMap.SaveBlockMap();
    SaveBlockTypes(DataFolder() + "blocktypes.dat");
    SetRandomScreens();
    StoreMusicList();
    StoreCustomMusicList();
    StopSample();
    QWindow* surface = Preview->PrepareDrawingWindow();
    const QSize size = Preview->DrawingSize();
    // Run mode 0: the configuration dialog's preview; the dialog holds the lists and archives.
    SSSetup(Context, surface, size.width(), size.height(), 0, false);
    if (OGLHelper)
        OGLHelper->Resize(size.width(), size.height());
    Preview->StartRendering();
}

void TFrmConfig::RemoveFocus()
{
    if (KeyboardInUse)
        return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

bool TFrmConfig::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
        if (event->type() == QEvent::KeyPress)
            KeyboardInUse = true;
        else if (event->type() == QEvent::MouseButtonPress)
            KeyboardInUse = false;
    }
    return QWidget::eventFilter(watched, event);
}
