/*
 * Builds the configuration window, fills its pages from the settings and the data files, and
 * writes everything back when it closes. The pages are gathered in m_pages, so one loop can save
 * them all, while page<T>() reaches a single page by its type. The constructor only makes the
 * widgets; loadIntoPages must run before their contents mean anything, and before a save collects
 * them. Closing leads to saveAll, which keeps the window open after a failed write unless the
 * session is ending. eventFilter notes whether the keyboard or the mouse is in use, and
 * removeFocus acts on that.
 */
#include "config/settings_dialog.h"

#include "assets/image_loading.h"
#include "assets/texture_pack_list.h"
#include "assets/archive_stack.h"
#include "audio/music_thread.h"
#include "config/about_dialog.h"
#include "config/pages/audio_page.h"
#include "config/pages/background_page.h"
#include "config/pages/block_editor_page.h"
#include "config/pages/general_settings_page.h"
#include "config/widgets/list_selection.h"
#include "config/pages/logo_advanced_page.h"
#include "config/pages/logo_page.h"
#include "config/pages/mob_page.h"
#include "config/mode_list.h"
#include "config/widgets/named_tabs.h"
#include "config/preview_control.h"
#include "config/pages/random_page.h"
#include "config/pages/removed_mode_page.h"
#include "config/pages/rotating_cube_page.h"
#include "config/pages/scene_options_page.h"
#include "config/pages/screensaver_modes_page.h"
#include "config/pages/texture_pack_page.h"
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

namespace lumbra::inline config {

namespace
{
const int kClientWidth = 610;
const int kClientHeight = 599;
// The banner's label colour (0x00BBGGRR 4895999).
const QColor kModeLabelColour(255, 180, 74);

// What the user reads when files could not be saved: each file and why.
std::string saveFailureMessage(const std::vector<FileWriteFailure>& failures)
{
    std::string text = "These files could not be saved:\n";
    for (const FileWriteFailure& failure : failures)
        text += "\n" + failure.path + ": " + failure.reason;
    // This promise holds because saveAll returns before it clears the lists when a write has
    // failed.
    return text + "\n\nEverything is still as you left it in this window. Make room on the disk or "
                  "make the folder writable, then press Close again to save.";
}

// A label that opens its hint's address when clicked or activated by key.
class LinkLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The tool tip is the link's target as well as its hint, and it is read at the moment of
        // the click.
        if (event->button() == Qt::LeftButton)
            QDesktopServices::openUrl(QUrl(toolTip()));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Key_Enter is the key on the number pad, Key_Return the main one. Other keys go on to
        // QLabel, so its own key handling still works.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            QDesktopServices::openUrl(QUrl(toolTip()));
        else
            QLabel::keyPressEvent(event);
    }
};

// The substitute has the size of the banner label, 618 by 159, so the layout is the same with or
// without the file. The label is 8 pixels wider than the client area and its right edge is cut
// off.
QPixmap bannerPicture()
{
    const std::string path = dataReadPath(installedDataFolder() + "Images/ConfigBanner.png");
    QPixmap picture(QString::fromStdString(path));
    if (picture.isNull()) {
        // Without the picture the banner is a plain dark strip.
        picture = QPixmap(618, 159);
        picture.fill(QColor(40, 52, 66));
    }
    return picture;
}
} // namespace

SettingsDialog::SettingsDialog(const DialogServices& services, PreviewControl* preview,
                       const std::string& webAddress)
    : m_services(services), m_settings(services.settings), m_preview(preview), m_terrainPicture(services.archives)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString());
    setAccessibleName("Lumbra Screensaver Configuration");
    setFixedSize(kClientWidth, kClientHeight);
    buildFrame();
    // This needs the label that buildFrame has just made. LinkLabel opens whatever its tool tip
    // says, so the target is set here; with an empty address the link is hidden instead.
    webAddressLink->setToolTip(QString::fromStdString(webAddress));
    webAddressLink->setVisible(!webAddress.empty());
    aboutDialog = new AboutDialog(this, webAddress);
    // Focus frames are hidden after mouse actions only: the filter sees
    // which kind of input the user is giving.
    qApp->installEventFilter(this);
    // Once the preview has closed a sample may play again. The preview may
    // outlive the dialog, so the call checks that the dialog is still there.
    if (m_preview)
        m_preview->afterClose = [dialog = QPointer<SettingsDialog>(this)] {
            if (dialog)
                dialog->page<AudioSettingsPage>().previewClosed();
        };
}

SettingsDialog::~SettingsDialog()
{
    // Undoes the installation in the constructor, so the application sends no more events through
    // a dialog that is being destroyed.
    qApp->removeEventFilter(this);
}

void SettingsDialog::buildFrame()
{
    banner = new QLabel(this);
    banner->setObjectName("Banner");
    banner->setAccessibleName("Banner");
    banner->setGeometry(0, 0, 618, 159);
    banner->setPixmap(bannerPicture());

    QFont bold = font();
    bold.setBold(true);

    modeLabel = new QLabel("Screensaver Mode", this);
    modeLabel->setFont(bold);
    modeLabel->setGeometry(12, 104, 180, 18);
    modeLabel->setStyleSheet(QString("color: %1").arg(kModeLabelColour.name()));

    modeCombo = new QComboBox(this);
    modeCombo->setObjectName("ScreenSaverType");
    modeCombo->setAccessibleName("Screensaver Mode");
    modeCombo->setGeometry(12, 124, 145, 24);
    modeLabel->setBuddy(modeCombo);
    connect(modeCombo, &QComboBox::activated, this, [this] { removeFocus(); });

    webAddressLink = new LinkLabel("Lumbra on the Web", this);
    webAddressLink->setObjectName("GotoLumbra");
    webAddressLink->setAccessibleName("Lumbra on the Web");
    webAddressLink->setFont(bold);
    webAddressLink->setStyleSheet("color: white; text-decoration: underline");
    webAddressLink->setCursor(Qt::PointingHandCursor);
    webAddressLink->setFocusPolicy(Qt::StrongFocus);
    webAddressLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    webAddressLink->setGeometry(400, 104, 198, 18);

    versionLabel = new QLabel(this);
    versionLabel->setObjectName("VersionLabel");
    QFont small = bold;
    small.setPointSizeF(font().pointSizeF() * 0.85);
    versionLabel->setFont(small);
    versionLabel->setStyleSheet("color: white");
    versionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    versionLabel->setGeometry(400, 128, 198, 16);

    pageTabs = new QTabWidget(this);
    pageTabs->setObjectName("PageControl");
    pageTabs->setAccessibleName("Settings pages");
    pageTabs->setGeometry(8, 165, 593, 385);
    // All six tabs in view at once: no scroll arrows to hide a page.
    pageTabs->setUsesScrollButtons(false);
    // The tab texts shrink until the whole row fits the page control.
    QFont tabFont = pageTabs->tabBar()->font();
    auto* general = addPage(new GeneralSettingsPage(m_settings, m_services.textureSwitches.optimisedTextures,
                                                    m_services.textureSwitches.safeMipmaps));
    // A new game folder brings its songs, archives and packs, which the preview and the dialog's pictures
    // read.
    connect(general, &GeneralSettingsPage::gameFolderChanged, this, [this] {
        // The two pages are looked up when the signal arrives, not when it is connected. Both are
        // created further down, so the folder must not change before buildFrame has finished.
        page<AudioSettingsPage>().fillGameSongList();
        page<TexturePackPage>().buildTexturePackList();
    });
    addNamedPage(pageTabs, general, "General Settings");
    addNamedPage(pageTabs, buildModesPage(), "Screensaver Modes");
    auto* packs = addPage(new TexturePackPage(m_settings, m_services.archives));
    connect(packs, &TexturePackPage::packChanged, this, &SettingsDialog::texturePackChanged);
    addNamedPage(pageTabs, packs, "Texture Packs");
    addNamedPage(pageTabs, addPage(new BackgroundImagePage(m_services.lists.backgrounds)),
                 "Background Image");
    // The editor works on the dialog's own terrain picture and block types, so its edits are what
    // saveAll writes. A change is also passed on to the block lists of other pages.
    auto* blockEditor = addPage(new BlockEditorPage(m_terrainPicture, m_services.blockTypes));
    connect(blockEditor, &BlockEditorPage::blockTypesChanged, this, &SettingsDialog::refreshBlockTypeLists);
    addNamedPage(pageTabs, blockEditor, "Block Editor");
    addNamedPage(pageTabs,
                 addPage(new AudioSettingsPage(m_settings, m_services.lists.music, m_services.lists.customMusic,
                                               m_services.music, m_preview)),
                 "Audio Settings");
    // This has to follow the last added tab, since the size hint measures the tabs present. The
    // row may be 593 - 4 = 589 pixels wide; a 9 point font is tried at 8.5, then 8, and so on. The
    // limit of 6 points ends the loop even if the row never fits, and a font sized in pixels,
    // which reports -1 points, is left as it is.
    while (pageTabs->tabBar()->sizeHint().width() > pageTabs->width() - 4 && tabFont.pointSizeF() > 6) {
        tabFont.setPointSizeF(tabFont.pointSizeF() - 0.5);
        pageTabs->tabBar()->setFont(tabFont);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 556, kClientWidth - 16, 2);

    aboutButton = new QPushButton("About", this);
    aboutButton->setGeometry(8, 566, 75, 25);
    connect(aboutButton, &QPushButton::clicked, this, &SettingsDialog::onAboutClicked);
    closeButton = new QPushButton("Close", this);
    // This position is provisional: loadIntoPages centres the button at 610 / 2 - 75 / 2 = 268.
    closeButton->setGeometry(260, 566, 75, 25);
    connect(closeButton, &QPushButton::clicked, this, &SettingsDialog::onCloseClicked);
    previewButton = new QPushButton("Preview", this);
    // The left edge is 610 - 8 - 75 = 527, which leaves the same margin of 8 pixels as "About" has
    // on the other side.
    previewButton->setGeometry(kClientWidth - 8 - 75, 566, 75, 25);
    connect(previewButton, &QPushButton::clicked, this, &SettingsDialog::onPreviewClicked);
    for (QPushButton* button : {aboutButton, closeButton, previewButton})
        button->setAutoDefault(false);

    // The block icons are cut once the dialog is on screen, so it appears without waiting for them.
    blockIconTimer = new QTimer(this);
    blockIconTimer->setSingleShot(true);
    blockIconTimer->setInterval(1);
    connect(blockIconTimer, &QTimer::timeout, this, &SettingsDialog::buildBlockIcons);
}

QWidget* SettingsDialog::buildModesPage()
{
    auto* modes = addPage(new ScreensaverModesPage());
    // The order of the rows becomes the order of the tabs, and the modes page finds a mode's pages
    // by tab index. Skipping or reordering a row here would show the wrong pages.
    for (const ModePageRow& row : modePageRows())
        modes->addModePage(buildModePage(row), row);
    return modes;
}

QWidget* SettingsDialog::buildModePage(const ModePageRow& row)
{
    // Handled ahead of the table because it needs the row itself, which the builders do not
    // receive. Scenes count from 0 and modes from 1 here, so mode 5 gets sceneKind(4).
    if (row.kind == ModePageKind::SceneOptions)
        return addPage(
            new SceneOptionsPage(sceneKind(static_cast<std::uint8_t>(row.mode - 1)), m_settings, m_preview));
    using Builder = std::function<QWidget*(SettingsDialog&)>;
    // Each builder takes the dialog as an argument and captures nothing; only the one whose kind
    // matches is run, so no other page is created.
    const std::pair<ModePageKind, Builder> builders[] = {
        {ModePageKind::RandomScreens,
         [](SettingsDialog& dialog) {
             return dialog.addPage(
                 new RandomScreensPage(dialog.m_settings, dialog.m_services.lists.randomScreens));
         }},
        {ModePageKind::RotatingCube,
         [](SettingsDialog& dialog) {
             return dialog.addPage(new RotatingCubePage(dialog.m_settings, dialog.m_preview));
         }},
        {ModePageKind::Logo,
         [](SettingsDialog& dialog) { return dialog.addPage(new LogoPage(dialog.m_settings, dialog.m_preview)); }},
        {ModePageKind::LogoAdvanced,
         [](SettingsDialog& dialog) { return dialog.addPage(new LogoAdvancedPage(dialog.m_settings)); }},
        {ModePageKind::RemovedMode, [](SettingsDialog& dialog) { return dialog.addPage(new RemovedModePage()); }},
        {ModePageKind::Creature,
         [](SettingsDialog& dialog) {
             return dialog.addPage(new MobProfilePage(dialog.m_settings, dialog.m_preview));
         }},
    };
    for (const auto& [builtKind, build] : builders)
        if (builtKind == row.kind)
            return build(*this);
    // A kind without a builder still gets an empty page, so the tabs after it keep their indices.
    // It is not entered in m_pages and takes no part in saving.
    return new QWidget();
}

QStringList SettingsDialog::typeRows() const
{
    // The rows are read from the combo box each time, so the conversions follow what it shows now.
    // Before loadIntoPages has filled it the result is empty.
    QStringList rows;
    for (int i = 0; i < modeCombo->count(); ++i)
        rows << modeCombo->itemText(i);
    return rows;
}

int SettingsDialog::modeToTypeIndex(int mode) const
{
    // The qualified name is needed: inside the class the plain name finds this member, which takes
    // only one argument, and the call would not compile.
    return lumbra::modeToTypeIndex(mode, typeRows());
}

int SettingsDialog::typeIndexToMode(int row) const
{
    return lumbra::typeIndexToMode(row, typeRows());
}

void SettingsDialog::loadIntoPages()
{
    // 1: refreshes the terrain picture's cache copy, as the engine does.
    {
        std::string terrain = kDataImagesFolder + "terrain.png";
        loadImageFile(terrain);
    }
    // 2: a missing file leaves its list empty.
    for (const auto& [list, fileName] : m_services.lists.withFileNames())
        loadCheckedList(*list, dataFolder() + fileName);
    // 3
    if (!loadBlockTypes(m_services.blockTypes, dataFolder() + "blocktypes.dat"))
        loadBlockTypes(m_services.blockTypes, dataFolder() + "blocktypesDef.dat");
    // 4, with the rest of the general page (steps 9 and 16).
    page<GeneralSettingsPage>().load(m_settings);
    // 5
    const QStringList names = listedModeNames();
    // Clearing first keeps a second load from listing the modes twice. The names must be in place
    // before step 9, because modeToTypeIndex searches these rows.
    modeCombo->clear();
    modeCombo->addItems(names);
    // 6
    page<ScreensaverModesPage>().load(m_settings);
    // 8
    versionLabel->setText(QString("Version ") + LumbraVersion);
    // 9
    modeCombo->setCurrentIndex(modeToTypeIndex(m_settings.mode));
    // 10
    closeButton->move(kClientWidth / 2 - closeButton->width() / 2, closeButton->y());
    removeFocus();
    pageTabs->setCurrentIndex(0);
    // 7 and 11: the random page's rows, checked as the list says.
    page<RandomScreensPage>().load(m_settings);
    // 12 to 20 for the mode pages and the block editor.
    fillModePages();
    page<BackgroundImagePage>().load(m_settings);
    // 15, with the fall options
    page<LogoAdvancedPage>().load(m_settings);
    // 18 and 19; play list 1 holds the music samples.
    if (m_services.music)
        m_services.music->addList();
    page<AudioSettingsPage>().load(m_settings);
    // Started as the last step; the timer can only fire once control is back in the event loop, so
    // the pages are filled by the time the icons are built.
    blockIconTimer->start();
}

void SettingsDialog::fillModePages()
{
    // 12
    page<BlockEditorPage>().load(m_settings);
    refreshBlockTypeLists();
    // 13: "-1" is an older file's "none chosen"; the lists start on the first blocks.
    if (m_settings.mode1BlockType == -1)
        m_settings.mode1BlockType = 1;
    // The replacement goes into the shared settings before the pages load, so they never see the
    // -1 and the new number is what a later save starts from.
    if (m_settings.mode2BlockType == -1)
        m_settings.mode2BlockType = 2;
    page<RotatingCubePage>().load(m_settings);
    page<LogoPage>().load(m_settings);
    page<RemovedModePage>().load(m_settings);
    // There can be several pages of this one type, so page<T>() cannot name them; the loop picks
    // them out of m_pages by their dynamic type.
    for (SettingsPage* candidate : m_pages)
        if (auto* optionsPage = dynamic_cast<SceneOptionsPage*>(candidate))
            optionsPage->load(m_settings);
    // 17 and 20
    page<MobProfilePage>().load(m_settings);
}

// The pages of all modes are asked, not just those of the chosen one, so edits made under another
// mode are kept too. This only changes the settings in memory; writing the file is left to
// saveAll.
void SettingsDialog::collectSettings()
{
    m_settings.mode = static_cast<std::uint8_t>(typeIndexToMode(modeCombo->currentIndex()));
    for (const SettingsPage* page : m_pages)
        page->save(m_settings);
}

bool SettingsDialog::saveAll()
{
    // After a finished close the lists are gone, so a further call must not save again. It only
    // repeats the earlier result, which is what lets endSession call this without checking.
    if (m_hasClosed)
        return m_saveFailures.empty();
    // The preview goes first, so its engine is shut down before the files are written. Its
    // afterClose call tells the audio page that samples may play again, which is why stopSample
    // comes after it.
    if (m_preview && m_preview->showing())
        m_preview->closePreview();
    page<AudioSettingsPage>().stopSample();
    // The texture pack page stores nothing in its save, so its choice has to be fetched
    // separately, before saveSettings writes the record.
    page<TexturePackPage>().storeTexturePackChoice();
    collectSettings();
    // Every file is tried, so that one that fails costs only itself.
    m_saveFailures.clear();
    saveSettings(m_settings, m_services.textureSwitches, allSceneOptions(), &m_saveFailures);
    saveBlockTypes(m_services.blockTypes, dataFolder() + "blocktypes.dat", &m_saveFailures);
    // These three calls copy the rows on the pages into the lists. They must precede the loop
    // below, which writes the lists and not the widgets.
    page<RandomScreensPage>().setRandomScreens();
    page<AudioSettingsPage>().storeGameSongList();
    page<AudioSettingsPage>().storeOwnMusicList();
    // A slot may hold no list, and then no file is written for it.
    for (const auto& [list, fileName] : m_services.lists.withFileNames())
        if (*list)
            (*list)->saveToFile(dataFolder() + fileName, &m_saveFailures);
    // The logo's block map is held by its page and not in the settings, so it is saved on its own.
    page<LogoAdvancedPage>().blockMap.saveBlockMap(&m_saveFailures);
    // The lists stay while the dialog stays open, so that the next "Close" saves them again.
    if (!m_saveFailures.empty() && !m_sessionEnding)
        return false;
    // Nobody is left to tell: the error log keeps what could not be saved.
    for (const FileWriteFailure& failure : m_saveFailures)
        reportWriteFailure(failure, nullptr);
    // Reached when everything was written, or when the session ends in spite of failures. From
    // here the first check of this method turns later calls away, so the cleared lists are not
    // used again.
    m_hasClosed = true;
    m_services.lists.clear();
    m_terrainPicture.release();
    // At the end of a session this can be false although the dialog counts as closed; closeEvent
    // therefore looks at m_hasClosed as well.
    return m_saveFailures.empty();
}

void SettingsDialog::endSession()
{
    // Set before close, because the close event runs saveAll, which reads the flag to decide
    // whether a failed write may keep the window open.
    m_sessionEnding = true;
    close();
    // Does nothing more once the close event has saved; saves when there was none to get.
    saveAll();
}

void SettingsDialog::closeEvent(QCloseEvent* event)
{
    // A session that ends closes without a message: nobody may be there to read it.
    if (!saveAll() && !m_hasClosed)
        showMessageBox("Unable to save", saveFailureMessage(m_saveFailures));
    // Closed once everything is saved, or the session ended (perhaps while the message was up).
    if (m_hasClosed)
        event->accept();
    else
        event->ignore();
}

// Centres the window whenever it is shown. With an available area of 1920 by 1040 at the origin
// the centres are (959, 519) and (304, 299), so it moves to (655, 220). Without a valid screen
// area it stays where it is.
void SettingsDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect();
    if (desktop.isValid())
        move(desktop.center() - rect().center());
    // Showing a window may give a field the focus; it is taken away again unless the keyboard is
    // in use.
    removeFocus();
}

void SettingsDialog::onCloseClicked()
{
    // Going through the close event makes the button save and report failures just as closing the
    // window by its frame does.
    close();
}

void SettingsDialog::onAboutClicked()
{
    aboutDialog->move(frameGeometry().center() - aboutDialog->rect().center());
    // The call returns only when the box has been closed, so the focus is cleared after it is
    // handed back.
    aboutDialog->exec();
    removeFocus();
}

void SettingsDialog::onPreviewClicked()
{
    if (!m_preview)
        return;
    page<AudioSettingsPage>().stopSample();
    // A preview that is showing is closed and started anew where it stands. Only one that was not
    // showing is centred over the dialog, and not when it covers the whole screen.
    if (m_preview->showing())
        m_preview->closePreview();
    else if (m_preview->normalState())
        m_preview->centreOver(frameGeometry());
    // Unsaved edits are gathered so that the preview runs with them; the settings are passed to it
    // directly and their file is not written here.
    collectSettings();
    if (m_settings.mode == 2)
        page<LogoAdvancedPage>().blockMap.saveBlockMap();
    // No failure list is passed, so a failed write here does not add to m_saveFailures or hold up
    // the preview.
    saveBlockTypes(m_services.blockTypes, dataFolder() + "blocktypes.dat");
    page<RandomScreensPage>().setRandomScreens();
    page<AudioSettingsPage>().storeGameSongList();
    page<AudioSettingsPage>().storeOwnMusicList();
    // Stopped a second time because closing the old preview told the audio page that samples may
    // play again, and the new engine is about to start.
    page<AudioSettingsPage>().stopSample();
    m_preview->startPreview(m_settings);
}

void SettingsDialog::connectPage(SettingsPage* page)
{
    // The order of registration is the order in which collectSettings saves the pages, so if two
    // pages write the same setting the later one wins.
    m_pages.push_back(page);
    connect(page, &SettingsPage::actionDone, this, &SettingsDialog::removeFocus);
    // A "Default" button changes many fields at once, so all pages are collected again instead of
    // relying on each field to store itself.
    connect(page, &SettingsPage::defaultsRestored, this, &SettingsDialog::collectSettings);
}

void SettingsDialog::removeFocus()
{
    // Someone working with the keyboard would lose their place if the focus vanished after each
    // action.
    if (m_keyboardInUse)
        return;
    // There may be no focused widget, for instance when an earlier call has already cleared it.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees other windows' events as well, such as those of
    // the about box; only input to this window counts. A key press is seen before the action it
    // causes, so the flag is already right when removeFocus runs.
    if (widget && widget->window() == this) {
        if (event->type() == QEvent::KeyPress)
            m_keyboardInUse = true;
        else if (event->type() == QEvent::MouseButtonPress)
            m_keyboardInUse = false;
    }
    // The event is only observed: the base class returns false, and it goes on to its widget.
    return QWidget::eventFilter(watched, event);
}

} // namespace lumbra::inline config
