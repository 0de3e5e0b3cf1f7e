/*
 * Drives the block editor page of the settings dialog by calling its handlers and sending it key
 * and mouse events, then checks the block type table and the widgets that show it. Tests open the
 * dialog first, since the table they read and change is reached through Registries->context() and
 * the page edits that same table. An edit needs a current type and a current side: the type comes
 * from the list row, the side from a click on one of six pictures. Renaming, emptying and
 * reloading must also reach the block type combos of the cube and logo pages.
 */
#include "config/pages/block_editor_page.h"
#include "config/widgets/clickable_picture.h"
#include "config/pages/logo_page.h"
#include "config/pages/rotating_cube_page.h"
#include "config/widgets/tile_picker.h"
#include "config_test_support.h"
#include "scene/block_types.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <vector>

using namespace lumbra;

namespace
{
using BlockEditorTest = ConfigTest;

// The array order is the side number, so side 2 is the top and side 3 the bottom, and it must
// match the order of sides in a block type. There is no range check: side has to be 0 to 5.
ClickablePicture* PictureOfSide(SettingsDialog& dialog, int side)
{
    ClickablePicture* pictures[] = {
        dialog.page<BlockEditorPage>().side0Picture,    dialog.page<BlockEditorPage>().side1Picture,
        dialog.page<BlockEditorPage>().topPicture, dialog.page<BlockEditorPage>().bottomPicture,
        dialog.page<BlockEditorPage>().side4Picture,    dialog.page<BlockEditorPage>().side5Picture};
    return pictures[side];
}

// The list has no row for type 0, so type 3 is row 2 and type 200 is row 199. The combos on the
// other pages do have an entry 0, and there the index equals the type.
void SelectType(SettingsDialog& dialog, int type)
{
    dialog.page<BlockEditorPage>().blockTypeList->setCurrentRow(type - 1);
}

TEST_F(BlockEditorTest, AClickOnTheImageSelectionPicksTheTileUnderIt)
{
    OpenDialog("[Main]\n");
    SelectType(*Dialog, 3);
    Registries->context().blockTypes[3].sides.fill({1, 1}); // used: only the selected side changes
    // A tile is 8 pixels wide in the picker, so the tile is the position divided by 8 and rounded
    // down: (64, 9) gives (8, 1), and 127, the last pixel, gives 15. The pairs 7 and 8, and 120
    // and 127, sit on both ends of a tile.
    struct TestCase {
        int X, Y;
        Vector2i Tile;
    } cases[] = {{0, 0, {0, 0}},       {7, 7, {0, 0}},       {8, 15, {1, 1}},
                 {120, 120, {15, 15}}, {127, 127, {15, 15}}, {127, 120, {15, 15}}, {64, 9, {8, 1}}};
    for (const TestCase& c : cases) {
        Dialog->page<BlockEditorPage>().onTilePicked(c.X, c.Y);
        EXPECT_EQ(Registries->context().blockTypes[3].sides[0], c.Tile) << c.X << "," << c.Y;
    }
    // No side was clicked in this test, so the picks go to side 0. Side 1 still holding the fill
    // value shows that none of the seven picks spread to it.
    EXPECT_EQ(Registries->context().blockTypes[3].sides[1], (Vector2i{1, 1}));
}

TEST_F(BlockEditorTest, TheFirstTileOfAnEmptyTypeFillsEverySideTheNextOnlyTheSelectedOne)
{
    OpenDialog("[Main]\n");
    SelectType(*Dialog, 200);
    // Emptying the type first makes the test independent of what the default table holds for type
    // 200.
    Dialog->page<BlockEditorPage>().onEmptyBlockClicked();
    ASSERT_FALSE(isBlockTypeUsed(Registries->context().blockTypes, 200));
    // A side is selected before the first pick on purpose: with an unused type the pick must fill
    // all six sides in spite of that selection.
    Dialog->page<BlockEditorPage>().onSidePictureClicked(3); // "Bottom"
    Dialog->page<BlockEditorPage>().onTilePicked(2 * 8, 3 * 8);
    for (const Vector2i& side : Registries->context().blockTypes[200].sides)
        EXPECT_EQ(side, (Vector2i{2, 3}));
    // This goes through the picture's own released() instead of the page's handler, so the
    // connection between the two is covered as well. By now the type has tiles, so the next pick
    // changes side 3 alone.
    Dialog->page<BlockEditorPage>().bottomPicture->released(5, 5);
    Dialog->page<BlockEditorPage>().onTilePicked(9 * 8, 4 * 8);
    for (int side = 0; side < 6; ++side)
        EXPECT_EQ(Registries->context().blockTypes[200].sides[side],
                  (side == 3 ? Vector2i{9, 4} : Vector2i{2, 3}))
            << side;
    EXPECT_FALSE(PictureOfSide(*Dialog, 3)->pixmap().isNull());
}

TEST_F(BlockEditorTest, EmptyBlockRenamesTheRowAndBlanksTheSixPictures)
{
    OpenDialog("[Main]\n");
    SelectType(*Dialog, 1);
    ASSERT_TRUE(isBlockTypeUsed(Registries->context().blockTypes, 1))
        << "the default table's first type has tiles";
    // The pictures must be there beforehand, or finding them blank at the end would prove nothing.
    for (int side = 0; side < 6; ++side)
        ASSERT_FALSE(PictureOfSide(*Dialog, side)->pixmap().isNull()) << side;
    Dialog->page<BlockEditorPage>().onEmptyBlockClicked();
    EXPECT_EQ(Dialog->page<BlockEditorPage>().blockTypeList->item(0)->text(), "(1) Empty");
    EXPECT_EQ(Dialog->page<BlockEditorPage>().nameEdit->text(), "Empty");
    // The same type 1 is item 0 in the editor's list but item 1 in the combo, which counts from
    // type 0.
    EXPECT_EQ(Dialog->page<RotatingCubePage>().blockTypeCombo->itemText(1), "(1) Empty");
    for (int side = 0; side < 6; ++side)
        EXPECT_TRUE(PictureOfSide(*Dialog, side)->pixmap().isNull()) << side;
}

TEST_F(BlockEditorTest, RenamingTypeFiveRenamesItsRowInEveryListAndKeepsTheSelections)
{
    // The logo page has the renamed type 5 selected and the cube page another one, 9. Replacing
    // the text of an entry must disturb neither selection.
    OpenDialog("[Main]\nMode1BlockType=9\nMode2BlockType=5\n");
    SelectType(*Dialog, 5);
    Dialog->page<BlockEditorPage>().nameEdit->setText("Granite");
    Dialog->page<BlockEditorPage>().nameEditChange();
    EXPECT_EQ(Registries->context().blockTypes[5].name, "Granite");
    EXPECT_EQ(Dialog->page<BlockEditorPage>().blockTypeList->item(4)->text(), "(5) Granite");
    EXPECT_EQ(Dialog->page<BlockEditorPage>().blockTypeList->currentRow(), 4);
    for (QComboBox* list : {Dialog->page<RotatingCubePage>().blockTypeCombo, Dialog->page<LogoPage>().blockTypeCombo})
        EXPECT_EQ(list->itemText(5), "(5) Granite");
    EXPECT_EQ(Dialog->page<RotatingCubePage>().blockTypeCombo->currentIndex(), 9);
    EXPECT_EQ(Dialog->page<LogoPage>().blockTypeCombo->currentIndex(), 5);
}

TEST_F(BlockEditorTest, TheMarkerFollowsTheClickedSide)
{
    OpenDialog("[Main]\n");
    // The order jumps about and never repeats a side, so each click has to move the marker.
    for (int side : {2, 5, 0, 3}) {
        PictureOfSide(*Dialog, side)->released(1, 1);
        EXPECT_EQ(Dialog->page<BlockEditorPage>().selectedBlockSide(), side);
        // The marker's corner lies 3 pixels left of and above the picture's: a picture at (100,
        // 50) puts it at (97, 47).
        EXPECT_EQ(Dialog->page<BlockEditorPage>().selectedSideLabel->pos(),
                  PictureOfSide(*Dialog, side)->pos() - QPoint(3, 3));
    }
    // A side of -1 is ignored, and the side clicked last, 3, stays selected.
    Dialog->page<BlockEditorPage>().onSidePictureClicked(-1);
    EXPECT_EQ(Dialog->page<BlockEditorPage>().selectedBlockSide(), 3);
}

TEST_F(BlockEditorTest, DefaultReloadsTheDefaultTableOrKeepsTheTableWithoutIt)
{
    OpenDialog("[Main]\n");
    // Kept as a copy, because the table entry itself is overwritten by the next steps.
    const std::string defaultName = Registries->context().blockTypes[1].name;
    SelectType(*Dialog, 1);
    Dialog->page<BlockEditorPage>().onEmptyBlockClicked();
    Dialog->page<BlockEditorPage>().onDefaultsClicked();
    EXPECT_EQ(Registries->context().blockTypes[1].name, defaultName);
    EXPECT_EQ(Dialog->page<BlockEditorPage>().blockTypeList->item(0)->text(),
              QString::fromStdString("(1) " + defaultName));
    EXPECT_EQ(Dialog->page<LogoPage>().blockTypeCombo->itemText(1), QString::fromStdString("(1) " + defaultName));

    // With the default table's file gone there is nothing to reload, so the emptied type must stay
    // empty and the list must keep its 255 rows, types 1 to 255.
    std::filesystem::remove(DataFile("blocktypesDef.dat"));
    Dialog->page<BlockEditorPage>().onEmptyBlockClicked();
    Dialog->page<BlockEditorPage>().onDefaultsClicked();
    EXPECT_EQ(Registries->context().blockTypes[1].name, "Empty");
    EXPECT_EQ(Dialog->page<BlockEditorPage>().blockTypeList->count(), 255);
}

TEST_F(BlockEditorTest, WithoutATerrainPictureClicksStillSetTiles)
{
    // Both files go before the dialog opens, so that it starts without a terrain picture.
    std::filesystem::remove(DataFile("Images/terrain.png"));
    std::filesystem::remove(DataFile("Images/terrain.stf"));
    OpenDialog("[Main]\n");
    EXPECT_TRUE(Dialog->page<BlockEditorPage>().tilePicker->pixmap().isNull());
    SelectType(*Dialog, 7);
    // The tile comes from the position alone, 20 / 8 = 2 both ways, and so needs no picture.
    Dialog->page<BlockEditorPage>().onTilePicked(20, 20);
    EXPECT_EQ(Registries->context().blockTypes[7].sides[0], (Vector2i{2, 2}));
    EXPECT_TRUE(Dialog->page<BlockEditorPage>().side0Picture->pixmap().isNull());
}

// sendEvent delivers the event before it returns and does not take ownership, so the event can
// live on the stack and the result can be checked straight away.
void press(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

TEST_F(BlockEditorTest, TheArrowKeysMoveAVisibleCursorOverTheTilesAndSpaceOrEnterPicksTheOneUnderIt)
{
    OpenDialog("[Main]\n");
    SelectType(*Dialog, 3);
    Registries->context().blockTypes[3].sides.fill({1, 1}); // used: only the selected side changes
    Dialog->page<BlockEditorPage>().onSidePictureClicked(2);
    // A widget gets keyboard focus only while it is visible in the active window, so its tab,
    // number 4, is brought forward and the dialog shown before setFocus. The events processed
    // below let the activation take effect.
    Dialog->pageTabs->setCurrentIndex(4);
    Dialog->show();
    Dialog->activateWindow();
    Dialog->page<BlockEditorPage>().tilePicker->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Dialog->page<BlockEditorPage>().tilePicker->hasFocus());
    struct Case {
        std::vector<int> keys; // the last one picks
        Vector2i tile;
    };
    // The cases build on each other, each starting where the cursor was left. Three steps right
    // and two down from (0, 0) give (3, 2), then twenty steps left stop at (0, 2). Reordering them
    // changes the expected tiles.
    const std::vector<Case> cases{
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space}, {3, 2}},
        // The cursor stops at the edges.
        {std::vector<int>(20, Qt::Key_Left), {0, 2}},
        {{Qt::Key_Return}, {0, 2}},
        {std::vector<int>(20, Qt::Key_Down), {0, 15}},
        {std::vector<int>(20, Qt::Key_Right), {15, 15}},
        {{Qt::Key_Up, Qt::Key_Enter}, {15, 14}},
    };
    for (const Case& c : cases) {
        for (int key : c.keys)
            press(Dialog->page<BlockEditorPage>().tilePicker, key);
        const QPoint cursor = Dialog->page<BlockEditorPage>().tilePicker->cursorTile();
        EXPECT_EQ((Vector2i{cursor.x(), cursor.y()}), c.tile);
        // Runs that end on an arrow key only move the cursor, so the table is compared only after
        // a key that picks.
        const int last = c.keys.back();
        if (last == Qt::Key_Space || last == Qt::Key_Return || last == Qt::Key_Enter) {
            EXPECT_EQ(Registries->context().blockTypes[3].sides[2], c.tile);
        }
    }
    EXPECT_EQ(Registries->context().blockTypes[3].sides[0], (Vector2i{1, 1}));
    // The spoken position counts from 1, so tile (15, 14) is column 16, row 15.
    EXPECT_EQ(Dialog->page<BlockEditorPage>().tilePicker->accessibleDescription(), "Column 16, row 15");

    // The cursor is drawn around its tile: a white rim inside, a black one outside.
    press(Dialog->page<BlockEditorPage>().tilePicker, Qt::Key_Left);
    // The cursor is now on tile (14, 14), which covers pixels 112 to 119 both ways; 111 is the
    // first one outside. grab() paints the widget as shown, cursor included.
    const QImage shown = Dialog->page<BlockEditorPage>().tilePicker->grab().toImage();
    EXPECT_EQ(shown.pixelColor(14 * 8, 14 * 8), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(14 * 8 + 7, 14 * 8 + 7), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(14 * 8 - 1, 14 * 8 + 3), QColor(Qt::black));

    // A click moves the cursor too, so the keyboard carries on from there.
    const QPoint at(5 * 8 + 2, 6 * 8 + 2);
    // The point (42, 50) lies in tile (5, 6), since 42 / 8 = 5 and 50 / 8 = 6. A release alone is
    // enough to pick.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at),
                        Dialog->page<BlockEditorPage>().tilePicker->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Dialog->page<BlockEditorPage>().tilePicker, &release);
    EXPECT_EQ(Registries->context().blockTypes[3].sides[2], (Vector2i{5, 6}));
    // One step right of the clicked tile is (6, 6); a cursor still at (14, 14) would have given
    // (15, 14).
    press(Dialog->page<BlockEditorPage>().tilePicker, Qt::Key_Right);
    press(Dialog->page<BlockEditorPage>().tilePicker, Qt::Key_Space);
    EXPECT_EQ(Registries->context().blockTypes[3].sides[2], (Vector2i{6, 6}));
}
} // namespace
