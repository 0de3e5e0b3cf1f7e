/*
 * Checks what a screen reader and a keyboard user get from the settings dialog and the windows
 * around it. Names and roles come from Qt's accessibility tree, gathered by NamesOf, and the
 * widgets reached with Tab come from TabRound, which sends real key events. Most tests open the
 * dialog from a configuration text, choose a page, let pending events run and then compare what
 * they gathered with the expected controls. A stricter walk, collectUnspokenControls, looks for
 * reachable controls that have no name or are named by an identifier. Pages and modes are chosen
 * by index, so the tests depend on their order.
 */
#include "config/about_dialog.h"
#include "config/pages/audio_page.h"
#include "config/pages/background_page.h"
#include "config/pages/block_editor_page.h"
#include "config/folder_browser.h"
#include "config/widgets/clickable_picture.h"
#include "config/pages/general_settings_page.h"
#include "config/pages/logo_page.h"
#include "config/pages/mob_page.h"
#include "config/pages/rotating_cube_page.h"
#include "config/pages/screensaver_modes_page.h"
#include "config/subtitle_editor.h"
#include "config/pages/texture_pack_page.h"
#include "config/widgets/tile_picker.h"
#include "config_test_support.h"
#include "game_folder.h"
#include "host/preview_window.h"
#include "scene/block_types.h"
#include "support/spoken_names.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <map>
#include <set>
#include <vector>

using namespace lumbra;

namespace
{

// Every accessible name under the interface, with its role.
void CollectNames(QAccessibleInterface* node, std::multimap<QString, QAccessible::Role>& names, int depth = 0)
{
    // The depth limit ends the walk even if the tree should lead back into itself. A null child is
    // skipped, so callers needn't check what child() returns.
    if (!node || depth > 40)
        return;
    // Hidden nodes are collected too, so finding a name here doesn't prove that its control is
    // shown.
    names.emplace(node->text(QAccessible::Name), node->role());
    for (int i = 0; i < node->childCount(); ++i)
        CollectNames(node->child(i), names, depth + 1);
}

// The result is a copy of the names at this moment; after a change of page or mode it has to be
// fetched again.
std::multimap<QString, QAccessible::Role> NamesOf(QWidget* window)
{
    std::multimap<QString, QAccessible::Role> names;
    CollectNames(QAccessible::queryAccessibleInterface(window), names);
    return names;
}

// The same name can occur under several roles, as "Default" does for both a button and a radio
// button, so the whole range of equal names is searched for the role.
bool HasName(const std::multimap<QString, QAccessible::Role>& names, const QString& name,
             QAccessible::Role role)
{
    auto [from, to] = names.equal_range(name);
    for (auto it = from; it != to; ++it)
        if (it->second == role)
            return true;
    return false;
}

// The widgets that Tab visits, from no focus until the round is complete.
std::set<QWidget*> TabRound(QWidget* window)
{
    // Tab moves only to visible widgets, so the window is shown first. Callers can rely on it
    // being open afterwards.
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    std::set<QWidget*> visited;
    // The limit ends the loop if the focus never comes back to a widget already seen.
    for (int i = 0; i < 200; ++i) {
        // Keys go to the widget with the focus, or to the window while there is none. They are
        // sent directly, so the round doesn't depend on the window system delivering key presses.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &tab);
        QWidget* now = window->focusWidget();
        // A widget that was already in the set closes the round. With the focus on A and the order
        // A, B, C, the set gains B, C and A, and the second visit to B ends the loop. A lost focus
        // ends it too.
        if (!now || !visited.insert(now).second)
            break;
    }
    return visited;
}

using AccessibilityTest = ConfigTest;

// Rows of lists, trees and drop-downs show data (block, pack and file names), not names of ours.
bool holdsDataRows(QAccessible::Role role)
{
    // The container itself is still checked by the caller; just its rows are left out.
    return role == QAccessible::List || role == QAccessible::Tree || role == QAccessible::Table ||
           role == QAccessible::ComboBox;
}

// Every control the keyboard can reach (focusable, or a page tab) that is
// shown now, without a name or named by an identifier.
void collectUnspokenControls(QAccessibleInterface* node, std::set<std::string>& found, int depth = 0)
{
    if (!node || depth > 40)
        return;
    const QAccessible::State state = node->state();
    // Leaves out everything below a hidden node as well. A page that isn't the current one is
    // therefore not examined, and the caller has to bring each page to the front.
    if (state.invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    // Drop-down lists are exempt because their name can be the chosen value; their labels are
    // tested on their own.
    if ((state.focusable || node->role() == QAccessible::PageTab) && node->role() != QAccessible::ComboBox &&
        (name.trimmed().isEmpty() || looksLikeIdentifier(name))) {
        // Some nodes, such as single tabs, may have no QObject behind them, so the description has
        // to do without class and object name then.
        const QObject* object = node->object();
        found.insert("'" + name.toStdString() + "' role " + std::to_string(node->role()) + " " +
                     (object ? object->metaObject()->className() + std::string(" ") +
                                   object->objectName().toStdString()
                             : std::string("(no object)")));
    }
    if (holdsDataRows(node->role()))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectUnspokenControls(node->child(i), found, depth + 1);
}

TEST(AccessibleNameRuleTest, TellsIdentifiersFromWords)
{
    // These have no spaces but an inner capital, a digit or an underscore.
    for (const char* identifier : {"ColourPanel", "STTC1", "Side0", "NameEdit", "Mob_DefaultRadio", "TitleCloseButton"})
        EXPECT_TRUE(looksLikeIdentifier(identifier)) << identifier;
    // The near misses count here: single capitalised words, digits in a version, and "MipMaps"
    // with its inner capital inside a caption of several words.
    for (const char* words : {"Background colour", "Subtitle colour 1", "Use MipMaps", "Version 1.14",
                              "Safe Mipmaping (OpenGL 1.0 calls instead of 1.4 calls)", "Close", "Blocks"})
        EXPECT_FALSE(looksLikeIdentifier(words)) << words;
}

TEST_F(AccessibilityTest, EveryControlOfTheDialogHasItsCaptionOrWordsOfItsOwn)
{
    OpenDialog("[Main]\nMode=1\n");
    Dialog->show();
    QCoreApplication::processEvents();
    const auto names = NamesOf(Dialog.get());
    struct TestCase {
        const char* Name;
        QAccessible::Role Role;
    };
    for (const TestCase& c :
         std::vector<TestCase>{{"Version 1.14", QAccessible::StaticText},
                            {"About", QAccessible::Button},
                            {"Close", QAccessible::Button},
                            {"Preview", QAccessible::Button},
                            {"Background colour", QAccessible::Button},
                            {"Minecraft Directory", QAccessible::EditableText},
                            {"Browse", QAccessible::Button},
                            {"Ignore Mouse Movement", QAccessible::CheckBox},
                            {"Optimised Texture Updates", QAccessible::CheckBox},
                            {"Safe Mipmaping (OpenGL 1.0 calls instead of 1.4 calls)", QAccessible::CheckBox},
                            {"Default", QAccessible::Button},
                            {"General Settings", QAccessible::PageTab},
                            {"Audio Settings", QAccessible::PageTab}})
        EXPECT_TRUE(HasName(names, c.Name, c.Role)) << c.Name << [&] {
            // GoogleTest evaluates what is streamed into a check only when it fails, so this
            // listing of all names costs nothing in a passing run.
            std::string all;
            for (const auto& [name, role] : names)
                all += "\n" + name.toStdString() + " (" + std::to_string(role) + ")";
            return all;
        }();
    // On Linux a drop-down list is named by its value; screen readers take
    // its name from the label beside it.
    QAccessibleInterface* modeList = QAccessible::queryAccessibleInterface(Dialog->modeCombo);
    ASSERT_NE(modeList, nullptr);
    QStringList labels;
    for (const auto& [label, relation] : modeList->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    // The whole list is compared, so a second label tied to the drop-down would fail as well as a
    // missing one.
    EXPECT_EQ(labels, QStringList{"Screensaver Mode"});
    EXPECT_EQ(Dialog->modeCombo->accessibleName(), "Screensaver Mode");
}

// The banner's link and the About box's link of the program itself exist
// only when the build names a web address; then both lead to it.
TEST_F(AccessibilityTest, TheWebLinksShowOnlyWithAnAddress)
{
    for (const std::string address : {"", "https://lumbra.test/"}) {
        SCOPED_TRACE(address);
        // Builds the dialog by hand because the address is an argument of its constructor. The
        // settings are written and loaded first, as loadIntoPages puts them into the pages.
        WriteTestFile(DataFile("SSConfig.cfg"), "[Main]\nMode=1\n");
        loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
        Dialog = std::make_unique<SettingsDialog>(dialogServices(Registries->context()), nullptr, address);
        Dialog->loadIntoPages();
        // TabRound also shows the dialog, which the isVisible check below needs: a child of a
        // window that was never shown isn't visible.
        const std::set<QWidget*> reached = TabRound(Dialog.get());
        EXPECT_EQ(Dialog->webAddressLink->isVisible(), !address.empty());
        EXPECT_EQ(reached.count(Dialog->webAddressLink), address.empty() ? 0u : 1u);
        // Screen readers skip what is invisible.
        EXPECT_TRUE(HasName(NamesOf(Dialog.get()), "Lumbra on the Web", QAccessible::StaticText));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Dialog->webAddressLink)->state().invisible, address.empty());
        EXPECT_EQ(Dialog->webAddressLink->toolTip().toStdString(), address);

        AboutDialog about(nullptr, address);
        QStringList links;
        // findChildren returns hidden labels too. So without an address the box must have no such
        // label at all, whereas the dialog keeps its link and merely hides it. The description
        // tells the program's own link from others named "Website".
        for (QLabel* label : about.findChildren<QLabel*>())
            if (label->accessibleName() == "Website" && label->accessibleDescription().startsWith("Lumbra"))
                links << label->toolTip();
        EXPECT_EQ(links, address.empty() ? QStringList{} : QStringList{QString::fromStdString(address)});
        // Without this, the next round would construct its dialog before the assignment destroyed
        // the old one.
        Dialog.reset();
    }
}

TEST_F(AccessibilityTest, EveryControlOfTheModePagesAndTheBlockEditorIsNamed)
{
    OpenDialog("[Main]\nMode=1\n");
    Dialog->show();
    struct TestCase {
        int Page;    // of PageControl
        int ModeRow; // of the mode list, -1 for none
        std::vector<std::pair<const char*, QAccessible::Role>> Names;
    };
    // Page 1 holds the mode list, so only its cases give a row. An asterisk is part of the caption
    // and is compared like the other characters.
    const std::vector<TestCase> cases{
        {1,
         0,
         {{"Random Screensavers", QAccessible::List},
          {"Next Random Screensaver Duration*", QAccessible::EditableText},
          {"Default", QAccessible::Button}}},
        {1,
         1,
         {{"Next Random Duration*", QAccessible::EditableText},
          {"Angle*", QAccessible::EditableText},
          {"Scale*", QAccessible::EditableText},
          {"Use MipMaps", QAccessible::CheckBox},
          {"Use Menu Background", QAccessible::CheckBox},
          {"Default", QAccessible::Button}}},
        {1,
         2,
         {{"Enabled*", QAccessible::CheckBox},
          {"Subtitle colour 1", QAccessible::Button},
          {"Subtitle colour 2", QAccessible::Button},
          {"Set Subtitles", QAccessible::Button},
          {"Next Subtitle Duration*", QAccessible::EditableText},
          {"Angle*", QAccessible::EditableText}}},
        {1, 3, {{"Wake Rate*", QAccessible::EditableText}}},
        {1, 4, {{"Wake Rate*", QAccessible::EditableText}}},
        {1,
         5,
         {{"Next Random Duration*", QAccessible::EditableText},
          {"Default", QAccessible::RadioButton},
          {"Custom", QAccessible::RadioButton},
          {"Set Skin", QAccessible::Button}}},
        {4,
         -1,
         {{"Blocks", QAccessible::List},
          {"Block name", QAccessible::EditableText},
          {"Empty Block", QAccessible::Button},
          {"Back side", QAccessible::Graphic},
          {"Front side", QAccessible::Graphic},
          {"Left side", QAccessible::Graphic},
          {"Top side", QAccessible::Graphic},
          {"Bottom side", QAccessible::Graphic},
          {"Right side", QAccessible::Graphic},
          {"Image Selection", QAccessible::Graphic},
          {"Default", QAccessible::Button}}},
        {2, -1, {{"Texture Packs", QAccessible::Tree}}},
        {3,
         -1,
         {{"Enable Background Images", QAccessible::CheckBox},
          {"Use Desktop as Background", QAccessible::CheckBox},
          {"Add", QAccessible::Button},
          {"Delete", QAccessible::Button},
          {"Image List", QAccessible::List},
          {"Stretch", QAccessible::RadioButton},
          {"Tile", QAccessible::RadioButton}}},
    };
    for (const TestCase& c : cases) {
        Dialog->pageTabs->setCurrentIndex(c.Page);
        if (c.ModeRow >= 0)
            Dialog->page<ScreensaverModesPage>().modeList->setCurrentRow(c.ModeRow);
        // Lets the change of page and mode take full effect before the names are read.
        QCoreApplication::processEvents();
        const auto names = NamesOf(Dialog.get());
        // Copied into plain variables because the lambda below uses them, and a lambda can't
        // capture structured bindings before C++20.
        for (const auto& expected : c.Names) {
            const auto& name = expected.first;
            const auto role = expected.second;
            // On failure the message lists the roles under which the name does occur, which tells
            // a wrong role from a missing name.
            EXPECT_TRUE(HasName(names, name, role)) << "page " << c.Page << " mode " << c.ModeRow << ": " << name << " roles " << [&] {
                std::string all;
                auto [from, to] = names.equal_range(name);
                for (auto it = from; it != to; ++it)
                    all += std::to_string(it->second) + " ";
                return all;
            }();
        }
    }
    // The logo's Advanced page.
    Dialog->pageTabs->setCurrentIndex(1);
    Dialog->page<ScreensaverModesPage>().modeList->setCurrentRow(2);
    Dialog->page<ScreensaverModesPage>().modePageTabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    {
        const auto names = NamesOf(Dialog.get());
        for (const char* name : {"Random Fall Chance*", "Random Fall Spread*", "Fall Speed*"})
            EXPECT_TRUE(HasName(names, name, QAccessible::EditableText)) << name;
        // Any role will do for this one; only the name has to be there.
        EXPECT_TRUE(names.count("Block Map") > 0);
        EXPECT_TRUE(HasName(names, "Default", QAccessible::Button));
    }
    // The drop-down lists are named by the caption beside them.
    for (QComboBox* list : {Dialog->page<RotatingCubePage>().blockTypeCombo, Dialog->page<LogoPage>().blockTypeCombo,
                            Dialog->page<MobProfilePage>().creatureCombo}) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(list);
        ASSERT_NE(node, nullptr);
        QStringList labels;
        for (const auto& [label, relation] : node->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        // The group's title labels it too.
        EXPECT_TRUE(labels.contains("Block Type*") || labels.contains("Mob Type*"))
            << list->objectName().toStdString() << " " << labels.join("|").toStdString();
    }
    // The marker tells which side is chosen.
    Dialog->page<BlockEditorPage>().onSidePictureClicked(3);
    // The handler is called directly, with side 3 as the bottom. The marker's spoken name has to
    // follow the choice, since its position alone tells a screen reader nothing.
    EXPECT_EQ(Dialog->page<BlockEditorPage>().selectedSideLabel->accessibleName(), "Selected: Bottom side");
}

TEST_F(AccessibilityTest, TabReachesTheBlockEditorsControls)
{
    OpenDialog("[Main]\n");
    // The page has to be in front before the round starts, because Tab passes over controls on
    // hidden pages.
    Dialog->pageTabs->setCurrentIndex(4);
    const std::set<QWidget*> reached = TabRound(Dialog.get());
    for (QWidget* control : std::vector<QWidget*>{
             Dialog->page<BlockEditorPage>().emptyBlockButton, Dialog->page<BlockEditorPage>().nameEdit,
             Dialog->page<BlockEditorPage>().blockTypeList, Dialog->page<BlockEditorPage>().side0Picture,
             Dialog->page<BlockEditorPage>().topPicture, Dialog->page<BlockEditorPage>().bottomPicture,
             Dialog->page<BlockEditorPage>().tilePicker,
             Dialog->page<BlockEditorPage>().defaultsButton})
        EXPECT_TRUE(reached.count(control)) << control->objectName().toStdString();
}

TEST_F(AccessibilityTest, EveryTexturePackRowIsNamedByItsCaption)
{
    GameFolderOptions game;
    game.Music = false;
    TexturePackOptions pack;
    pack.FileName = "Blue.zip";
    pack.Description = "Blue water";
    game.Packs = {pack};
    // The folder has to exist before the dialog opens, since the configuration points to it and
    // the packs are listed from there.
    ASSERT_TRUE(MakeGameFolder(Home / "game/", game));
    // The slash binds tighter than the plus, so the path is joined first and then put into the
    // text.
    OpenDialog("[Main]\nMinecraftDir=" + Home / "game/" + "\n");
    Dialog->pageTabs->setCurrentIndex(2);
    Dialog->show();
    QCoreApplication::processEvents();
    const auto names = NamesOf(Dialog.get());
    EXPECT_TRUE(HasName(names, "Texture Packs", QAccessible::Tree));
    // The pack is spoken by its description, "Blue water", not by its file name Blue.zip. Rows are
    // looked up by name alone, under whatever role the tree gives them.
    for (const char* caption : {"The default look", "Blue water"})
        EXPECT_GT(names.count(caption), 0u) << caption;
    EXPECT_EQ(Dialog->page<TexturePackPage>().packList->objectName(), "TexturePackListView");
    // Tab reaches the list, so the keyboard can choose a pack.
    EXPECT_TRUE(TabRound(Dialog.get()).count(Dialog->page<TexturePackPage>().packList));
}

TEST_F(AccessibilityTest, TheAudioPagesControlsAreNamedAndReachedByTab)
{
    // The volume of 40 comes back in the slider's name as "Music Volume (40%):". No effect volume
    // is given, so that slider reads 100%.
    OpenDialog("[General]\nSoundEffects=1\nMusic=1\nMusicVolume=40\n");
    Dialog->show();
    Dialog->pageTabs->setCurrentIndex(5);
    QCoreApplication::processEvents();
    const auto names = NamesOf(Dialog.get());
    for (const auto& [name, role] : std::vector<std::pair<const char*, QAccessible::Role>>{
             {"Enable Sound", QAccessible::CheckBox},
             {"Play Music", QAccessible::CheckBox},
             {"Sound Effect Volume (100%):", QAccessible::Slider},
             {"Music Volume (40%):", QAccessible::Slider},
             {"Official Music List", QAccessible::List},
             {"Custom Music List", QAccessible::List},
             {"Add", QAccessible::Button},
             {"Delete", QAccessible::Button},
             // A button that stays down reads as a check box, with its state.
             {"Sample Music", QAccessible::CheckBox}})
        EXPECT_TRUE(HasName(names, name, role)) << name;
    // The enabled ones are reached by Tab.
    const std::set<QWidget*> reached = TabRound(Dialog.get());
    // Tab skips disabled controls, so the list leaves out those that the page's state may disable,
    // such as the button that deletes a song.
    for (QWidget* control : std::vector<QWidget*>{Dialog->page<AudioSettingsPage>().playMusicCheck,
                                                  Dialog->page<AudioSettingsPage>().musicVolumeSlider,
                                                  Dialog->page<AudioSettingsPage>().gameSongList,
                                                  Dialog->page<AudioSettingsPage>().addOwnMusicButton,
                                                  Dialog->page<AudioSettingsPage>().ownMusicList})
        EXPECT_TRUE(reached.count(control)) << control->objectName().toStdString();
}

TEST_F(AccessibilityTest, EveryTitleBarPartOfThePreviewHasItsName)
{
    PreviewWindow preview(Registries->context());
    preview.show();
    QCoreApplication::processEvents();
    const auto names = NamesOf(&preview);
    EXPECT_TRUE(HasName(names, "Close", QAccessible::Button));
    EXPECT_TRUE(HasName(names, "Full view", QAccessible::Button));
    EXPECT_TRUE(HasName(names, "Window icon", QAccessible::Graphic));
    EXPECT_TRUE(HasName(names, "Title bar background", QAccessible::Graphic));
    // The spaces at both ends belong to the caption; the comparison is exact.
    EXPECT_TRUE(HasName(names, " Preview Window ", QAccessible::StaticText));
    preview.close();
}

TEST_F(AccessibilityTest, TabReachesEveryControlOfTheFrameAndTheFirstPageEvenAfterAClick)
{
    OpenDialog("[Main]\nMode=1\n");
    const std::set<QWidget*> reached = TabRound(Dialog.get());
    for (QWidget* control :
         std::vector<QWidget*>{Dialog->modeCombo, Dialog->page<GeneralSettingsPage>().backgroundColourButton,
                               Dialog->page<GeneralSettingsPage>().gameFolderEdit,
                               Dialog->page<GeneralSettingsPage>().browseButton,
                               Dialog->page<GeneralSettingsPage>().ignoreMouseMovementCheck,
                               Dialog->page<GeneralSettingsPage>().optimisedTexturesCheck,
                               Dialog->page<GeneralSettingsPage>().safeMipmapsCheck,
                               Dialog->page<GeneralSettingsPage>().defaultsButton,
                               Dialog->aboutButton, Dialog->closeButton, Dialog->previewButton})
        EXPECT_TRUE(reached.count(control))
            << control->objectName().toStdString() << " " << control->accessibleName().toStdString();
    // A mouse action takes the focus frame away; the next Tab brings the focus back.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Sent straight to the check box, so no real pointer or screen position is involved. The focus
    // must be gone after the next call, which the check on null confirms.
    QCoreApplication::sendEvent(Dialog->page<GeneralSettingsPage>().ignoreMouseMovementCheck, &press);
    Dialog->page<ScreensaverModesPage>().onModeRowClicked();
    EXPECT_EQ(Dialog->focusWidget(), nullptr);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // With no focused widget the key goes to the dialog itself, so it is the dialog that has to
    // find a place for the focus again.
    QCoreApplication::sendEvent(Dialog.get(), &tab);
    EXPECT_NE(Dialog->focusWidget(), nullptr);
}

TEST_F(AccessibilityTest, TabReachesThePreviewsTitleBarButtons)
{
    PreviewWindow preview(Registries->context());
    // No call to show is needed before this, as TabRound opens the window itself.
    const std::set<QWidget*> reached = TabRound(&preview);
    EXPECT_TRUE(reached.count(preview.titleCloseButton));
    EXPECT_TRUE(reached.count(preview.fullViewButton));
    preview.close();
}

TEST_F(AccessibilityTest, EveryControlTheKeyboardReachesOnEveryPageAndWindowIsNamedInWords)
{
    OpenDialog("[Main]\nMode=1\n[General]\nSoundEffects=1\nMusic=1\n");
    std::set<std::string> found;
    // Shows a window, collects its unspoken controls and adds them to the common set with the
    // place in front. The place keeps equal findings from different pages apart, which the set
    // would otherwise merge into one.
    const auto walk = [&](QWidget* window, const std::string& where) {
        window->show();
        QCoreApplication::processEvents();
        std::set<std::string> here;
        collectUnspokenControls(QAccessible::queryAccessibleInterface(window), here);
        for (const std::string& control : here)
            found.insert(where + ": " + control);
    };
    for (int page = 0; page < Dialog->pageTabs->count(); ++page) {
        Dialog->pageTabs->setCurrentIndex(page);
        // The modes page is recognised by being the parent of the mode list, not by its index. It
        // needs its own loops because its content changes with the row and the tab.
        if (Dialog->pageTabs->widget(page) !=
            Dialog->page<ScreensaverModesPage>().modeList->parentWidget()) {
            walk(Dialog.get(), "page " + std::to_string(page));
            continue;
        }
        for (int row = 0; row < Dialog->page<ScreensaverModesPage>().modeList->count();
             ++row) {
            Dialog->page<ScreensaverModesPage>().modeList->setCurrentRow(row);
            // Which tabs are visible depends on the chosen row, so they are asked for again in
            // each round and hidden ones are passed over.
            for (int tab = 0; tab < Dialog->page<ScreensaverModesPage>().modePageTabs->count(); ++tab)
                if (Dialog->page<ScreensaverModesPage>().modePageTabs->isTabVisible(tab)) {
                    Dialog->page<ScreensaverModesPage>().modePageTabs->setCurrentIndex(tab);
                    walk(Dialog.get(), "mode row " + std::to_string(row) + " tab " + std::to_string(tab));
                }
        }
    }
    PreviewWindow preview(Registries->context());
    walk(&preview, "preview");
    preview.close();
    SubtitleEditor subtitles;
    walk(&subtitles, "subtitle editor");
    // This window and the about box are reached through the dialog, so the dialog has to stay
    // alive while they are walked.
    walk(Dialog->page<GeneralSettingsPage>().folderBrowser, "folder browser");
    walk(Dialog->aboutDialog, "about box");
    std::string all;
    for (const std::string& control : found)
        all += "\n" + control;
    // The findings of all windows are checked once at the end, so a single run reports every
    // unnamed control together with its place.
    EXPECT_TRUE(found.empty()) << all;

    // The mode pages' tabs mostly read "General": each is named for its mode too.
    std::set<QString> tabNames;
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(
        Dialog->page<ScreensaverModesPage>().modePageTabs->tabBar());
    ASSERT_NE(tabs, nullptr);
    int tabCount = 0;
    // The bar can have children that aren't tabs, such as its scroll buttons, so the role decides
    // what is counted.
    for (int child = 0; child < tabs->childCount(); ++child)
        if (tabs->child(child)->role() == QAccessible::PageTab) {
            ++tabCount;
            tabNames.insert(tabs->child(child)->text(QAccessible::Name));
        }
    EXPECT_EQ(tabCount, 8);
    // As many different names as tabs means that no two tabs share one. The tabs of all modes are
    // in the bar at once, not just those of the current row. The loop below spells out seven of
    // the eight names.
    EXPECT_EQ(tabNames.size(), 8u);
    for (const char* name :
         {"Random, General", "Rotating Cube, General", "Minecraft Logo, General", "Minecraft Logo, Advanced",
          "Falling Blocks, General", "Blockfield, General", "Mob Profile, General"})
        EXPECT_TRUE(tabNames.count(name)) << name;
}

TEST_F(AccessibilityTest, AScreenReadersChoiceOfARowActsAsAClickInEveryList)
{
    OpenDialog("[Main]\n[General]\nSoundEffects=1\nMusic=1\n");
    Dialog->page<BackgroundImagePage>().addBackgroundPicture(Home / "first.png");
    Dialog->page<BackgroundImagePage>().addBackgroundPicture(Home / "second.png");
    for (const char* song : {"one.ogg", "two.ogg"}) {
        // An empty file is enough, because the song only has to appear as a row and isn't judged
        // by its sound.
        WriteTestFile(Home / song, "");
        Dialog->page<AudioSettingsPage>().addOwnMusic(QString::fromStdString(Home / song));
    }
    // Clears the current row, so that choosing row 1 below is a real change and can't pass because
    // of what adding the songs left behind.
    Dialog->page<AudioSettingsPage>().ownMusicList->setCurrentRow(-1);
    struct Case {
        QListWidget* list;
        int row;
        std::function<bool()> followed; // the list's click handler ran for the row
    };
    // The row and what the handler records can differ by one. Row 4 of the block list stands for
    // blockTypes[5], and row 1 of the song list gives a sampledRow of 2, while the picture list
    // uses the same number for both.
    const std::vector<Case> cases{
        {Dialog->page<BlockEditorPage>().blockTypeList, 4,
         [&] {
             return Dialog->page<BlockEditorPage>().nameEdit->text() ==
                    QString::fromStdString(Registries->context().blockTypes[5].name);
         }},
        {Dialog->page<BackgroundImagePage>().pictureList, 0,
         [&] { return Dialog->page<BackgroundImagePage>().shownPictureRow == 0; }},
        {Dialog->page<AudioSettingsPage>().ownMusicList, 1,
         [&] {
             return Dialog->page<AudioSettingsPage>().sampledRow == 2 &&
                    Dialog->page<AudioSettingsPage>().removeOwnMusicButton->isEnabled();
         }},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(c.list);
        ASSERT_NE(list, nullptr);
        // These lists have no header, so the number of a child is the number of its row.
        QAccessibleInterface* row = list->child(c.row);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->actionInterface(), nullptr);
        // This is the action a screen reader triggers on a row, without a mouse event. The handler
        // has to run all the same.
        row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // Both checks are needed: the current row can move without the click handler having run,
        // and then the rest of the page would still show the earlier choice.
        EXPECT_EQ(c.list->currentRow(), c.row) << c.list->objectName().toStdString();
        EXPECT_TRUE(c.followed()) << c.list->objectName().toStdString();
    }
}

} // namespace
