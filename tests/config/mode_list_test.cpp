/*
 * Checks the mapping between scene mode numbers and rows of the mode list, and that choosing a row
 * shows the right pages. The plain tests call modeToTypeIndex and typeIndexToMode with a list of
 * names, with no dialog. The ShowModePagesTest cases open the dialog and look at which tabs of
 * modePageTabs are visible. Three numberings meet here, the mode, the list row and the tab index,
 * and they differ from mode 3 on.
 */
#include "config/mode_list.h"
#include "config/pages/screensaver_modes_page.h"
#include "config_test_support.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>

#include <functional>
#include <vector>

using namespace lumbra;

namespace
{

TEST(ModeListTest, TheListLeavesOutTheRemovedMode)
{
    EXPECT_EQ(listedModeNames(), (QStringList{"Random", "Rotating Cube", "Minecraft Logo", "Falling Blocks",
                                              "Blockfield", "Mob Profile"}));
}

// The row is found by looking up the mode's name in rows, so it depends on the list passed in.
// Leaving out mode 3 moves the later ones up: mode 4, "Falling Blocks", is in row 3 and mode 6 in
// row 5.
TEST(ModeListTest, ModeToTypeIndex)
{
    const QStringList rows = listedModeNames();
    struct TestCase {
        int Mode;
        int Row;
    };
    // The removed mode and numbers outside the table show as "Random".
    for (const TestCase& c : std::vector<TestCase>{
             {0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 3}, {5, 4}, {6, 5}, {7, 0}, {255, 0}, {-1, 0}})
        EXPECT_EQ(modeToTypeIndex(c.Mode, rows), c.Row) << "mode " << c.Mode;
}

// The way back over the same gap: row 3 gives mode 4. Row -1, which a list without a current row
// reports, and row 6, one past the end, both give 0.
TEST(ModeListTest, TypeIndexToMode)
{
    const QStringList rows = listedModeNames();
    struct TestCase {
        int Row;
        int Mode;
    };
    for (const TestCase& c : std::vector<TestCase>{{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 0}})
        EXPECT_EQ(typeIndexToMode(c.Row, rows), c.Mode) << "row " << c.Row;
}

TEST(ModeListTest, NamesAreComparedWithoutRegardToCase)
{
    // The rows are in an order of their own, so a result computed from the number alone would be
    // wrong: mode 5 is in row 1 here. A name that is not a mode, and a mode whose name is not
    // listed, both fall back to 0.
    const QStringList rows{"random", "BLOCKFIELD", "Unknown Scene"};
    EXPECT_EQ(modeToTypeIndex(5, rows), 1);
    EXPECT_EQ(typeIndexToMode(1, rows), 5);
    EXPECT_EQ(typeIndexToMode(2, rows), 0);
    EXPECT_EQ(modeToTypeIndex(2, rows), 0);
}

using ShowModePagesTest = ConfigTest;

TEST_F(ShowModePagesTest, EachModeShowsItsPageSetAndMakesItsFirstPageActive)
{
    OpenDialog("[Main]\nMode=1\n");
    struct TestCase {
        int Mode;
        std::vector<int> Shown;
        int Active;
    };
    // Mode 3 still has page 4 although the list has no row for it, and mode 6 has page 5, before
    // those of modes 4 and 5. Numbers without pages hide all tabs, and -2 marks that no active
    // page is checked.
    const std::vector<TestCase> cases{{0, {0}, 0}, {1, {1}, 1}, {2, {2, 3}, 2}, {3, {4}, 4}, {4, {6}, 6},
                                   {5, {7}, 7}, {6, {5}, 5}, {-1, {}, -2},   {9, {}, -2}};
    QTabWidget* pages = Dialog->page<ScreensaverModesPage>().modePageTabs;
    for (const TestCase& c : cases) {
        // All cases run on one dialog, so each call also has to hide the pages of the case before.
        Dialog->page<ScreensaverModesPage>().showModePages(c.Mode);
        std::vector<int> shown;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i))
                shown.push_back(i);
        EXPECT_EQ(shown, c.Shown) << "mode " << c.Mode;
        if (c.Active >= 0) {
            EXPECT_EQ(pages->currentIndex(), c.Active) << "mode " << c.Mode;
        }
    }
}

TEST_F(ShowModePagesTest, TheTabsReadGeneralExceptTheLogosAdvancedPage)
{
    OpenDialog("[Main]\nMode=1\n");
    // Hidden tabs keep their index and text, so the loop covers the pages of all modes whichever
    // is chosen.
    for (int i = 0; i < Dialog->page<ScreensaverModesPage>().modePageTabs->count(); ++i)
        EXPECT_EQ(Dialog->page<ScreensaverModesPage>().modePageTabs->tabText(i),
                  i == 3 ? "Advanced" : "General")
            << i;
}

TEST_F(ShowModePagesTest, ClickingARowOfTheModeListShowsThatModesPages)
{
    OpenDialog("[Main]\nMode=1\n");
    // Created on row 0, "Random".
    EXPECT_TRUE(Dialog->page<ScreensaverModesPage>().modePageTabs->isTabVisible(0));
    // Sets the row in code. Real mouse and key events are sent in the last test.
    Dialog->page<ScreensaverModesPage>().modeList->setCurrentRow(2); // "Minecraft Logo"
    EXPECT_FALSE(Dialog->page<ScreensaverModesPage>().modePageTabs->isTabVisible(0));
    EXPECT_TRUE(Dialog->page<ScreensaverModesPage>().modePageTabs->isTabVisible(2));
    EXPECT_TRUE(Dialog->page<ScreensaverModesPage>().modePageTabs->isTabVisible(3));
    EXPECT_EQ(Dialog->page<ScreensaverModesPage>().modePageTabs->currentIndex(), 2);
}

std::vector<int> shownPages(QTabWidget* pages)
{
    std::vector<int> shown;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            shown.push_back(i);
    return shown;
}

TEST_F(ShowModePagesTest, TheMouseTheKeyboardAndTheAccessibleActionAllShowTheChosenModesPages)
{
    OpenDialog("[Main]\nMode=1\n");
    QListWidget* modes = Dialog->page<ScreensaverModesPage>().modeList;
    // The tab at index 1 is brought forward and the pending events are run, so that the list is
    // laid out before its row rectangles are asked for.
    Dialog->pageTabs->setCurrentIndex(1);
    Dialog->show();
    QCoreApplication::processEvents();
    // Starts one row above and lets the Down key do the last step, so row has to be at least 1.
    // Placing the start already shows the pages of that row, and the key press has to replace
    // them.
    const auto key = [&](int row, int code) {
        modes->setFocus();
        modes->setCurrentRow(row - 1);
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(modes, &down);
    };
    // visualItemRect gives viewport coordinates and a scrolling view takes its mouse events there,
    // so both events go to the viewport and not to the list itself.
    const auto click = [&](int row) {
        const QPointF at = modes->visualItemRect(modes->item(row)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, modes->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(modes->viewport(), &event);
        }
    };
    // What a screen reader does: the row's own action, or the list's selection.
    const auto rowAction = [&](int row) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(modes);
        QAccessibleInterface* item = list ? list->child(row) : nullptr;
        // A failed assertion leaves only the lambda. The row then stays at 0 and the checks in the
        // loop fail too.
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->actionInterface(), nullptr);
        const QStringList actions = item->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        item->actionInterface()->doAction(actions.front());
    };
    const auto listSelection = [&](int row) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(modes);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->tableInterface(), nullptr);
        list->tableInterface()->selectRow(row);
    };
    struct Case {
        const char* way;
        std::function<void(int)> choose;
    };
    const std::vector<Case> ways{{"mouse", click},
                                 {"Down key", [&](int row) { key(row, Qt::Key_Down); }},
                                 {"accessible action", rowAction},
                                 {"accessible selection", listSelection}};
    // Rows 5 "Mob Profile" (page 5) and 2 "Minecraft Logo" (pages 2 and 3).
    for (const Case& way : ways)
        for (const auto& [row, pages] :
             std::vector<std::pair<int, std::vector<int>>>{{5, {5}}, {2, {2, 3}}}) {
            // Back to "Random" before each choice: a way that did nothing would otherwise pass on
            // pages still shown from an earlier one.
            modes->setCurrentRow(0);
            ASSERT_EQ(shownPages(Dialog->page<ScreensaverModesPage>().modePageTabs),
                      std::vector<int>{0});
            way.choose(row);
            // The current row has to follow as well, even for a way that works through the
            // selection.
            EXPECT_EQ(modes->currentRow(), row) << way.way;
            EXPECT_EQ(shownPages(Dialog->page<ScreensaverModesPage>().modePageTabs), pages)
                << way.way << " row " << row;
            EXPECT_EQ(Dialog->page<ScreensaverModesPage>().modePageTabs->currentIndex(), pages.front())
                << way.way << " row " << row;
        }
}

} // namespace
