/*
 * Exercises the logo's block map editor, the checkerboard behind it, the subtitle editor and the
 * fall options. The map tests send mouse events straight to a BlockMapEditor and read the result
 * back from the BlockMap it was built on, while the colour tests sample pixels of painted images.
 * The subtitle tests use the editor alone and then through the logo page, where a queued action
 * has to press the buttons of the modal window. The last test shows that the advanced page writes
 * valid values to the settings without collectSettings.
 */
#include "config/pages/background_page.h"
#include "config/block_map.h"
#include "config/widgets/block_map_editor.h"
#include "config/pages/logo_advanced_page.h"
#include "config/pages/logo_page.h"
#include "config/widgets/numeric_field.h"
#include "config/subtitle_editor.h"
#include "config_test_support.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace lumbra;

namespace
{
using LogoEditorsTest = ConfigTest;

// Sends the event synchronously, so the widget has handled it on return and need not be shown.
// button is the one that changed and held the ones down afterwards: a move passes NoButton as
// button, and a release passes NoButton as held.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Collects the set cells row by row, from left to right within a row. Expected lists have to
// follow that order, because vectors compare element by element.
std::vector<std::pair<int, int>> Blocks(const BlockMap& map)
{
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < BlockMap::kRows; ++row)
        for (int column = 0; column < BlockMap::kColumns; ++column)
            if (map.cell(column, row))
                cells.emplace_back(column, row);
    return cells;
}

TEST_F(LogoEditorsTest, TheLeftButtonDrawsAndTheRightErasesEveryCellADragCrosses)
{
    BlockMap map;
    BlockMapEditor editor(map);
    EXPECT_EQ(editor.size(), QSize(432, 80));
    // A left drag along row 1 from column 2 to column 6.
    Mouse(editor, QEvent::MouseButtonPress, {17, 9}, Qt::LeftButton, Qt::LeftButton);
    // A cell is 8 pixels wide, so steps of 3 put a point in each column on the way: 17 / 8 is
    // column 2 and the last point, 50, is column 6.
    for (int x = 20; x <= 52; x += 3)
        Mouse(editor, QEvent::MouseMove, {x, 10}, Qt::NoButton, Qt::LeftButton);
    Mouse(editor, QEvent::MouseButtonRelease, {52, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Blocks(map), (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}));
    // Moving without a button paints nothing.
    Mouse(editor, QEvent::MouseMove, {100, 40}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Blocks(map).size(), 5u);
    // A right drag over columns 3 to 5 clears them.
    Mouse(editor, QEvent::MouseButtonPress, {25, 12}, Qt::RightButton, Qt::RightButton);
    // From 25 to 46 the points lie in columns 3 to 5, so columns 2 and 6 have to survive.
    for (int x = 28; x <= 47; x += 2)
        Mouse(editor, QEvent::MouseMove, {x, 12}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(Blocks(map), (std::vector<std::pair<int, int>>{{2, 1}, {6, 1}}));
    // Points outside the picture change nothing.
    editor.paintBlockMapCell(432, 0, true);
    editor.paintBlockMapCell(0, 80, true);
    // -1 / 8 is 0 in integer division, so without a check for negative values this point would set
    // cell (0, 0) and the count would be 3.
    editor.paintBlockMapCell(-1, 5, true);
    EXPECT_EQ(Blocks(map).size(), 2u);
}

TEST_F(LogoEditorsTest, AQuickDragThatSkipsCellsStillPaintsTheWholeStroke)
{
    BlockMap map;
    BlockMapEditor editor(map);
    // One move from cell (1, 0) to cell (9, 4): every column between gets its cell.
    Mouse(editor, QEvent::MouseButtonPress, {12, 3}, Qt::LeftButton, Qt::LeftButton);
    Mouse(editor, QEvent::MouseMove, {76, 35}, Qt::NoButton, Qt::LeftButton);
    // The stroke climbs 4 rows over 8 columns, half a row per column, with halves rounded up:
    // column 2 is at 0.5 and gets row 1, column 3 at 1 stays in row 1, column 4 at 1.5 gets row 2.
    // Each column gets one cell.
    EXPECT_EQ(Blocks(map), (std::vector<std::pair<int, int>>{
                               {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}}));
    // A right drag across the whole map in two moves clears its row.
    map.setCell(20, 4, true);
    map.setCell(53, 4, true);
    Mouse(editor, QEvent::MouseButtonPress, {0, 36}, Qt::RightButton, Qt::RightButton);
    // y = 36 is row 4, and the three points are columns 0, 37 and 53. The cells at columns 8, 9
    // and 20 lie between the points, so they go only if the stroke is filled in while erasing too.
    Mouse(editor, QEvent::MouseMove, {300, 36}, Qt::NoButton, Qt::RightButton);
    Mouse(editor, QEvent::MouseMove, {431, 36}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(Blocks(map), (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}));
}

TEST_F(LogoEditorsTest, TheCheckerPatternPutsTheSecondColourInTheUpperRightAndLowerLeftQuarters)
{
    // Neither side is a multiple of the 16-pixel tile, so the pattern is cut off at the right and
    // lower edges.
    QImage picture(40, 20, QImage::Format_RGB32);
    const QColor mixed(151, 75, 5);
    paintCheckerboard(picture, QColor(200, 100, 0), mixed);
    struct Case {
        int X, Y;
        QColor Expected;
    };
    // The colour follows from x / 8 + y / 8, rounded down: an even sum gives the first colour, an
    // odd one the second. (24, 4) gives 3 + 0 and is mixed, (39, 19) gives 4 + 2 and is the first
    // colour.
    for (const Case& c : std::vector<Case>{{0, 0, QColor(200, 100, 0)},
                                           {8, 0, mixed},
                                           {0, 8, mixed},
                                           {8, 8, QColor(200, 100, 0)},
                                           {16, 0, QColor(200, 100, 0)},
                                           {24, 4, mixed},
                                           {39, 19, QColor(200, 100, 0)}})
        EXPECT_EQ(picture.pixelColor(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

// The largest difference of one colour channel.
int channelDifference(const QColor& a, const QColor& b)
{
    // Alpha is left out. (200, 100, 0) against (151, 75, 5) differs by 49, 25 and 5 and gives 49.
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(LogoEditorsTest, TheCheckerPatternsTwoColoursDifferOnEveryStyleAndShowInTheDialog)
{
    std::vector<std::pair<std::string, QPalette>> palettes;
    for (const QString& style : QStyleFactory::keys()) {
        // QStyleFactory::create hands the style over to the caller. The palette is returned by
        // value and outlives it.
        std::unique_ptr<QStyle> made(QStyleFactory::create(style));
        palettes.emplace_back(style.toStdString(), made->standardPalette());
    }
    for (const QColor& window : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128),
                                 QColor(127, 0, 0), QColor(239, 239, 239), QColor(53, 53, 53)})
        palettes.emplace_back(window.name().toStdString(), QPalette(window));
    // Six palettes come from the list of window colours, so a seventh proves that at least one
    // style was found and tested.
    ASSERT_GT(palettes.size(), 6u);
    for (const auto& [name, palette] : palettes) {
        const auto [first, second] = checkerColours(palette);
        EXPECT_EQ(first, palette.color(QPalette::Window)) << name;
        EXPECT_GE(channelDifference(first, second), 16) << name;
    }

    // What the user sees: both cells of the pattern behind the map and behind the background preview.
    OpenDialog("[Main]\n");
    // A drawn block would cover the pattern at the sampled pixels, so the map is emptied first.
    // The cells change behind the editor's back, hence the explicit update.
    Dialog->page<LogoAdvancedPage>().blockMap.clearCells();
    Dialog->page<LogoAdvancedPage>().blockMapEditor->update();
    const QImage map = Dialog->page<LogoAdvancedPage>().blockMapEditor->grab().toImage();
    EXPECT_GE(channelDifference(map.pixelColor(2, 2), map.pixelColor(10, 2)), 16);
    // (10, 10) is one cell to the right and one down, where the first colour comes round again.
    EXPECT_EQ(map.pixelColor(2, 2), map.pixelColor(10, 10));
    const QImage preview = Dialog->page<BackgroundImagePage>().picturePreview->pixmap().toImage();
    EXPECT_GE(channelDifference(preview.pixelColor(2, 2), preview.pixelColor(10, 2)), 16);
}

TEST_F(LogoEditorsTest, OkTakesTheEditedLinesAndCancelKeepsThemEvenAfterDefault)
{
    WriteTestFile(DataFile("SubtitlesDef.txt"), "First default\nSecond default\n");
    Options().subtitles = {"Mine", "Yours"};
    SubtitleEditor editor;
    editor.setLines(Options().subtitles);
    EXPECT_EQ(editor.linesEdit->toPlainText(), "Mine\nYours");
    // The final line break of the file does not become a third, empty line.
    editor.onDefaultsClicked();
    EXPECT_EQ(editor.linesEdit->toPlainText(), "First default\nSecond default");
    // Cancel: the settings keep their lines.
    editor.show();
    editor.reject();
    EXPECT_FALSE(editor.wasAccepted());
    EXPECT_EQ(Options().subtitles, (std::vector<std::string>{"Mine", "Yours"}));

    // An empty line between two others counts as a subtitle and is kept.
    editor.linesEdit->setPlainText("One\n\nThree");
    EXPECT_EQ(editor.lines(), (std::vector<std::string>{"One", "", "Three"}));
}

// Presses the buttons of the next modal window by their captions, in order.
void pressInTheNextModalWindow(const QStringList& captions)
{
    // The timer fires once an event loop runs, here the one of the modal window, so this has to be
    // called before the click that opens the window. The captions are captured by value because
    // the function has returned by then.
    QTimer::singleShot(0, [captions] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        for (const QString& caption : captions) {
            QPushButton* pressed = nullptr;
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == caption)
                    pressed = button;
            ASSERT_NE(pressed, nullptr) << caption.toStdString();
            pressed->click();
        }
    });
}

TEST_F(LogoEditorsTest, SetSubtitlesOpensTheEditorWhoseCancelKeepsTheLinesAndOkTakesThem)
{
    WriteTestFile(DataFile("SubtitlesDef.txt"), "First default\nSecond default\n");
    OpenDialog("[Main]\nMode=2\n");
    struct Case {
        QStringList pressed;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {{"Default", "Cancel"}, {"Mine", "Yours"}},
        {{"Cancel"}, {"Mine", "Yours"}},
        {{"Default", "Ok"}, {"First default", "Second default"}},
    };
    for (const Case& c : cases) {
        // Set again for each case, because accepting the window replaces the lines.
        Options().subtitles = {"Mine", "Yours"};
        pressInTheNextModalWindow(c.pressed);
        Dialog->page<LogoPage>().setSubtitlesButton->click();
        EXPECT_EQ(Options().subtitles, c.lines) << c.pressed.join(", ").toStdString();
    }
}

TEST_F(LogoEditorsTest, DefaultWithoutTheFileSaysSoAndKeepsTheText)
{
    std::filesystem::remove(DataFile("SubtitlesDef.txt"));
    SubtitleEditor editor;
    // Text has to be there before the failed load, or a load that empties the editor would go
    // unnoticed.
    editor.setLines({"Kept"});
    testing::internal::CaptureStderr();
    editor.onDefaultsClicked();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: Unable to load Default Subtitles"),
              std::string::npos);
    EXPECT_EQ(editor.linesEdit->toPlainText(), "Kept");
}
TEST_F(LogoEditorsTest, TheFallOptionsStoreAtOnceAndDefaultRestoresThemAndTheDefaultMap)
{
    OpenDialog("[Main]\nMode=2\n[Mode1]\nFallChance=9\nFallSpread=3\nFallSpeed=250\n");
    EXPECT_EQ(Dialog->page<LogoAdvancedPage>().fallChanceField->text(), "9");
    // A running preview's logo reads the settings: each change is stored at once.
    Dialog->page<LogoAdvancedPage>().fallSpreadField->setText("40");
    EXPECT_EQ(Options().fallSpread, 40);
    // Out of range the field is red and the setting keeps its last valid value.
    Dialog->page<LogoAdvancedPage>().fallSpeedField->setText("0");
    EXPECT_EQ(Options().fallSpeed, 250);
    EXPECT_FALSE(Dialog->page<LogoAdvancedPage>().fallSpeedField->inRange());

    Dialog->page<LogoAdvancedPage>().blockMap.clearCells();
    // The map is left with one block in its last cell, so it cannot pass for the default map
    // unless the button really loads that.
    Dialog->page<LogoAdvancedPage>().blockMap.setCell(53, 9, true);
    Dialog->page<LogoAdvancedPage>().onDefaultsClicked();
    EXPECT_EQ(Options().fallChance, 5);
    EXPECT_EQ(Options().fallSpread, 100);
    EXPECT_EQ(Options().fallSpeed, 700);
    BlockMap expected;
    ASSERT_TRUE(expected.loadBlockMap("Lumbra_Data/Images/Minecraft_Logo_Default.png"));
    EXPECT_EQ(Blocks(Dialog->page<LogoAdvancedPage>().blockMap), Blocks(expected));
    // Two empty maps would compare equal as well, so the default has to contain blocks.
    EXPECT_FALSE(Blocks(expected).empty());
}

} // namespace
