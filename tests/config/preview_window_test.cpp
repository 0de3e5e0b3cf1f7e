/*
 * Drives the configuration dialog and its preview window together, with a real engine drawing a
 * generated game folder. The fixture opens a dialog tied to a preview; a test then calls the
 * dialog's preview handler, lets events run for a while, and looks at the window, the engine's
 * state or the files written. The fixture owns the preview and the dialog is given a plain pointer
 * to it, so the dialog is destroyed first when both go. Engine and view exist between a start and
 * the matching close, which is why pointers to them are fetched after each start.
 */
#include "assets/image_loading.h"
#include "config/pages/audio_page.h"
#include "config/pages/block_editor_page.h"
#include "config/pages/general_settings_page.h"
#include "config/pages/logo_advanced_page.h"
#include "config/pages/logo_page.h"
#include "config/pages/mob_page.h"
#include "config/pages/scene_options_page.h"
#include "config_test_support.h"
#include "engine/engine_setup.h"
#include "game_folder.h"
#include "host/preview_window.h"
#include "render/gl_view.h"
#include "scene/block_types.h"

#include "config/widgets/numeric_field.h"
#include "config/subtitle_editor.h"
#include "engine/engine_setup.h"
#include "engine/engine_state.h"
#include "engine/scenes/falling_blocks.h"
#include "scene/falling_blocks.h"
#include "scene/creature.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace lumbra;

namespace
{

class PreviewWindowTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // code below would run in a skipped test.
        if (IsSkipped())
            return;
        GameFolderOptions game;
        game.Music = false;
        ASSERT_TRUE(MakeGameFolder(Home / "game/", game));
        // The window and its controls are made before the dialog opens, because OpenDialog takes
        // the pointer to it.
        Preview = std::make_unique<PreviewWindow>(Registries->context());
        Preview->createControls();
        // Mode 6 is the scene the mob case below relies on, and background 0 gives the zero red
        // value from which the restart test begins.
        OpenDialog("[Main]\nMode=6\nBgColour=0\nMinecraftDir=" + Home / "game/" +
                       "\n[General]\nSoundEffects=0\nMusic=0\n",
                   Preview.get());
    }

    void TearDown() override
    {
        // Preview is null when SetUp was skipped, and still showing when a test ended without
        // closing it.
        if (Preview && Preview->showing())
            Preview->closePreview();
        // The order matters: Preview belongs to this derived class, so left to the destructors it
        // would be gone before the base's members, while the dialog could still hold its pointer.
        Dialog.reset();
        Preview.reset();
        ConfigTest::TearDown();
    }

    // Lets the preview draw for a while.
    void Run(int milliseconds)
    {
        // Events are processed in passes until the deadline, so a slow pass can overrun it. The
        // one-millisecond sleep keeps the loop from spinning between passes.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Entries without a loaded texture are left out, so a name that merely stays listed after a
    // close does not count as a leftover.
    int Textures() const
    {
        int count = 0;
        for (const TextureEntry& item : Registries->context().textures->entries())
            count += item.texture != nullptr;
        return count;
    }

    // Shared with the dialog as a raw pointer; a test that replaces it has to reset the dialog
    // first.
    std::unique_ptr<PreviewWindow> Preview;
};

TEST_F(PreviewWindowTest, StartsAndClosesLeaveNoTextureCreatureOrContextBehind)
{
    // Both baselines are taken before the first start and every round is compared with them, so a
    // leftover that grows from start to start cannot hide behind the previous round.
    const int textures = Textures(), creatures = Registries->context().creatures->count();
    for (int i = 0; i < 3; ++i) {
        Dialog->onPreviewClicked();
        ASSERT_TRUE(Preview->showing());
        ASSERT_NE(Preview->engineRun().view(), nullptr);
        Run(150);
        // Three is the total in the registry while the scene runs, not the number added to the
        // baseline.
        EXPECT_EQ(Registries->context().creatures->count(), 3) << "start " << i;
        EXPECT_GT(Textures(), textures) << "start " << i;
        Preview->closePreview();
        EXPECT_FALSE(Preview->showing());
        EXPECT_EQ(Preview->engineRun().view(), nullptr);
        EXPECT_EQ(Preview->surface, nullptr);
        EXPECT_EQ(Textures(), textures) << "close " << i;
        EXPECT_EQ(Registries->context().creatures->count(), creatures) << "close " << i;
    }
    // The dialog's lists survive every preview.
    EXPECT_NE(Lists().music, nullptr);
    EXPECT_NE(Lists().randomScreens, nullptr);
}

TEST_F(PreviewWindowTest, TheViewFillsTheWindowBelowItsTitleBar)
{
    Dialog->onPreviewClicked();
    Run(150);
    ASSERT_NE(Preview->engineRun().view(), nullptr);
    ASSERT_NE(Preview->surface, nullptr);
    // 360 x 304 less the 25-pixel title bar and a 2-pixel border each side and below.
    const QSize expected(356, 277);
    EXPECT_EQ(Preview->surface->size(), expected);
    EXPECT_EQ(QSize(Preview->engineRun().view()->width(), Preview->engineRun().view()->height()), expected);
}

TEST_F(PreviewWindowTest, ASecondPressRestartsWithTheSettingsOfThatMoment)
{
    Dialog->onPreviewClicked();
    Run(100);
    EXPECT_EQ(Preview->engineRun().view()->clearColour()[0], 0);
    // Red sits in the lowest byte of the packed colour: 0xC8 is 200, which is the first component
    // of the clear colour expected below.
    Dialog->page<GeneralSettingsPage>().setBackgroundColour(0x000000C8); // red 200
    // There is no close in between: the press itself has to end the running preview and start one
    // with the new colour.
    Dialog->onPreviewClicked();
    ASSERT_TRUE(Preview->showing());
    Run(100);
    EXPECT_EQ(Preview->engineRun().view()->clearColour()[0], 200);
    EXPECT_EQ(Options().bgColour, 0xC8);
}

TEST_F(PreviewWindowTest, TheCaptionShowsTheFrameRate)
{
    Dialog->onPreviewClicked();
    // Longer than the other waits, to give the frame rate time to be measured and reach the
    // caption.
    Run(1300);
    const QString caption = Preview->captionLabel->text();
    EXPECT_TRUE(caption.startsWith(" Preview Window - FPS: ")) << caption.toStdString();
    EXPECT_EQ(Preview->windowTitle(), caption);
    // The prefix checked above is 23 characters long, so mid(23) starts at the number and section
    // cuts it at the next space: "60 (VSYNC ON)" gives "60".
    const QString number = caption.mid(23).section(' ', 0, 0);
    bool isNumber = false;
    // toInt returns 0 for text that is no number and fills isNumber, so this line has to come
    // before the check of the flag.
    EXPECT_GT(number.toInt(&isNumber), 0) << caption.toStdString();
    EXPECT_TRUE(isNumber);
    // Compared with the view's own state, so the test holds whether or not the driver grants
    // vertical sync.
    EXPECT_EQ(caption.endsWith(" (VSYNC ON)"), Preview->engineRun().view()->vSync());
}

TEST_F(PreviewWindowTest, FullViewCoversTheScreenAndAKeyBringsTheWindowBack)
{
    Dialog->onPreviewClicked();
    Run(50);
    const QRect normal = Preview->geometry();
    Preview->toggleFullView();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(Preview->isFullView());
    EXPECT_EQ(Preview->geometry(), screen);
    EXPECT_EQ(Preview->drawingArea->geometry(), QRect(QPoint(0, 0), screen.size()));
    // The widget geometries above are checked at once; the view's width is read after events have
    // run.
    Run(50);
    EXPECT_EQ(Preview->engineRun().view()->width(), screen.width());
    Preview->onKeyPressed();
    EXPECT_FALSE(Preview->isFullView());
    EXPECT_EQ(Preview->geometry(), normal);
    // Offsets are the 2-pixel left border and the 25-pixel title bar. The width loses two borders,
    // 4, and the height the title bar and the bottom border, 27.
    EXPECT_EQ(Preview->drawingArea->geometry(), QRect(2, 25, normal.width() - 4, normal.height() - 27));
    // In the normal view keys do nothing.
    Preview->onKeyPressed();
    EXPECT_FALSE(Preview->isFullView());
}

TEST_F(PreviewWindowTest, TheTitleBarDragsWithTheLeftButtonOnly)
{
    Dialog->onPreviewClicked();
    Run(50);
    const QPoint start = Preview->pos();
    // Sends a press and a move straight to the caption, 30 right and 20 down. As in Qt's own move
    // events, the move names no button of its own and carries the held one in the button state.
    const auto drag = [&](Qt::MouseButton button) {
        const QPoint from = Preview->captionLabel->mapToGlobal(QPoint(10, 10));
        const QPoint to = from + QPoint(30, 20);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(from), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(Preview->captionLabel, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), QPointF(to), Qt::NoButton, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(Preview->captionLabel, &move);
    };
    // The right button goes first: it must leave the window at start, so the left drag can be
    // measured from the same point.
    drag(Qt::RightButton);
    EXPECT_EQ(Preview->pos(), start);
    drag(Qt::LeftButton);
    EXPECT_EQ(Preview->pos(), start + QPoint(30, 20));
}

// A preview window that runs a check just before the engine starts in it.
class CheckingPreview : public PreviewWindow
{
public:
    using PreviewWindow::PreviewWindow;
    // May be left empty, in which case the class behaves like its base.
    std::function<void()> BeforeStart;
    // The hook runs before the base supplies the window, so whatever it sees on disk was written
    // before the engine had anything to draw in.
    QWindow* prepareDrawingWindow() override
    {
        if (BeforeStart)
            BeforeStart();
        return PreviewWindow::prepareDrawingWindow();
    }
};

TEST_F(PreviewWindowTest, PreviewSavesTheBlockTypesAndInTheLogoModeTheBlockMapBeforeTheEngineStarts)
{
    struct TestCase {
        int Mode;
        bool MapSaved;
    };
    for (const TestCase& c : {TestCase{2, true}, TestCase{1, false}}) {
        SCOPED_TRACE(c.Mode);
        // Dialog and preview of the previous round go first, then their files are removed, so a
        // file found by the hook was saved in this round.
        Dialog.reset();
        Preview.reset();
        std::filesystem::remove(DataFile("blocktypes.dat"));
        std::filesystem::remove(DataFile("Images/Minecraft_Logo.png"));
        auto checking = std::make_unique<CheckingPreview>(Registries->context());
        checking->createControls();
        std::string typesAtStart;
        // engineAtStart begins as true, so the check below fails if the hook is not called at all.
        bool mapAtStart = false, engineAtStart = true;
        // Captures locals of this loop by reference, so the preview must not start again after the
        // round ends; it is closed below and replaced in the next round. The engine is read
        // through the fixture's Preview, which is set before the start.
        checking->BeforeStart = [&] {
            engineAtStart = Preview->engineRun().engine() != nullptr;
            if (TestFileExists(DataFile("blocktypes.dat")))
                typesAtStart = ReadTestFile(DataFile("blocktypes.dat"));
            mapAtStart = TestFileExists(DataFile("Images/Minecraft_Logo.png"));
        };
        CheckingPreview* preview = checking.get();
        Preview = std::move(checking);
        OpenDialog("[Main]\nMode=" + std::to_string(c.Mode) + "\nMinecraftDir=" + Home / "game/" +
                       "\n[General]\nSoundEffects=0\nMusic=0\n",
                   preview);
        // The user's edits: a block type renamed, a map of one block.
        Dialog->page<BlockEditorPage>().blockTypeList->setCurrentRow(4);
        Dialog->page<BlockEditorPage>().nameEdit->setText("Renamed");
        Dialog->page<BlockEditorPage>().nameEditChange();
        Dialog->page<LogoAdvancedPage>().blockMap.clearCells();
        Dialog->page<LogoAdvancedPage>().blockMap.setCell(3, 2, true);
        Dialog->onPreviewClicked();
        ASSERT_TRUE(Preview->showing());
        EXPECT_FALSE(engineAtStart);
        // Comparing the saved bytes with the encoded registry shows that the rename reached both;
        // the search for the name then rules out two equal but unedited copies.
        EXPECT_EQ(typesAtStart, encodeBlockTypes(Registries->context().blockTypes));
        EXPECT_NE(typesAtStart.find("Renamed"), std::string::npos);
        EXPECT_EQ(mapAtStart, c.MapSaved);
        if (c.MapSaved) {
            const QImage map = decodeImage(ReadTestFile(DataFile("Images/Minecraft_Logo.png")));
            ASSERT_FALSE(map.isNull());
            // The one cell set at (3, 2) comes out as a 1 x 1 image, so the saved map is cut to
            // the cells in use.
            EXPECT_EQ(map.size(), QSize(1, 1));
        }
        Preview->closePreview();
    }
}

TEST_F(PreviewWindowTest, ClosingTheDialogClosesThePreviewFirst)
{
    Dialog->onPreviewClicked();
    Run(50);
    // The preview object stays alive in the fixture after this, so its state can still be asked.
    Dialog->close();
    EXPECT_FALSE(Preview->showing());
    EXPECT_EQ(Preview->engineRun().view(), nullptr);
    EXPECT_TRUE(TestFileExists(DataFile("SSConfig.cfg")));
}

TEST_F(PreviewWindowTest, OnlyTheLeftButtonSwitchesToFullView)
{
    Dialog->onPreviewClicked();
    Run(50);
    ASSERT_NE(Preview->surface, nullptr);
    const auto send = [](QObject* target, QEvent::Type type, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    struct Case {
        const char* where;
        QObject* target;
        QEvent::Type type;
    };
    // The drawing, the panel around it, and the title bar's caption and icon.
    const std::vector<Case> places{{"drawing", Preview->surface, QEvent::MouseButtonPress},
                                   {"panel", Preview->drawingArea, QEvent::MouseButtonPress},
                                   {"caption", Preview->captionLabel, QEvent::MouseButtonDblClick},
                                   {"icon", Preview->titleIcon, QEvent::MouseButtonDblClick}};
    for (const Case& place : places) {
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            send(place.target, place.type, button);
            EXPECT_FALSE(Preview->isFullView()) << place.where << " button " << button;
        }
        send(place.target, place.type, Qt::LeftButton);
        EXPECT_TRUE(Preview->isFullView()) << place.where;
        // Each place must start from the normal view. The check after this is an ASSERT because a
        // window stuck in full view would spoil the results of the places that follow.
        Preview->onKeyPressed();
        ASSERT_FALSE(Preview->isFullView()) << place.where;
    }
}

TEST_F(PreviewWindowTest, ClosingFromFullViewRestoresTheNormalSizeForTheNextStart)
{
    Dialog->onPreviewClicked();
    Run(50);
    const QRect normal = Preview->geometry();
    // Goes through the buttons themselves, so their connections are tested along with the switch.
    Preview->fullViewButton->click();
    ASSERT_TRUE(Preview->isFullView());
    ASSERT_NE(Preview->geometry(), normal);
    Preview->titleCloseButton->click();
    EXPECT_FALSE(Preview->showing());
    EXPECT_FALSE(Preview->isFullView());
    // isVisibleTo asks whether the bar would show once its window does; plain isVisible would be
    // false here because the window is closed.
    EXPECT_TRUE(Preview->titleBar->isVisibleTo(Preview.get()));
    EXPECT_EQ(Preview->geometry(), normal);
    // The next start draws in the normal window again.
    Dialog->onPreviewClicked();
    Run(50);
    EXPECT_FALSE(Preview->isFullView());
    EXPECT_EQ(Preview->size(), normal.size());
    EXPECT_EQ(QSize(Preview->engineRun().view()->width(), Preview->engineRun().view()->height()),
              QSize(356, 277));
}

// Accepts the next colour dialog with the given colour, as a user picking it would.
void pickColourInTheNextDialog(const QColor& colour)
{
    // Call this before the click that opens the dialog. The click does not return while the modal
    // dialog is open, so the timer has to be queued already and fires inside the dialog's own
    // event loop.
    QTimer::singleShot(0, [colour] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(colour);
        // Accepting ends the modal loop and lets the waiting click return with the colour.
        dialog->accept();
    });
}

// Types text into the next subtitle editor and presses "Ok", as a user would.
void writeSubtitlesInTheNextEditor(const QString& text)
{
    // Queued ahead of the opening call for the same reason as the colour above.
    QTimer::singleShot(0, [text] {
        auto* editor = qobject_cast<SubtitleEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->linesEdit->setPlainText(text);
        // The button is found by its label, so a change of that text must be made here too, or the
        // editor would stay open and the test would wait.
        for (QPushButton* button : editor->findChildren<QPushButton*>())
            if (button->text() == "Ok")
                button->click();
    });
}

TEST_F(PreviewWindowTest, TheRunningPreviewFollowsTheMobTypeTheWakeRatesAndTheSubtitleColoursAndLines)
{
    // Each case pairs an edit in the dialog with a look at the engine, which must give false
    // before the edit and true after it.
    struct Case {
        const char* what;
        int mode;
        std::function<void()> change;
        std::function<bool(const EngineState&)> shown;
    };
    const std::vector<Case> cases{
        {"mob type", 6,
         [&] {
             // Starts at the first entry so that one Down lands on the zombie. The key press takes
             // the route of a user's choice: a combo box emits activated for it, but not for
             // setCurrentIndex.
             Dialog->page<MobProfilePage>().creatureCombo->setCurrentIndex(0);
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
             QCoreApplication::sendEvent(Dialog->page<MobProfilePage>().creatureCombo, &down);
         },
         [](const EngineState& engine) { return engine.shownMob && engine.shownMob->name == "Zombie"; }},
        {"falling blocks' wake rate", 4,
         [&] { Dialog->page<SceneOptionsPage>(0).numericField("WakeRate[0]")->setText("37"); },
         [](const EngineState& engine) {
             const FallingBlockPool* falling = runningFallingBlocks(engine);
             // Both block scenes use the same pool type, so the pool's mode tells them apart: 0
             // for this one, anything else for the blockfield. The different rates, 37 and 21,
             // keep one page's value from passing as the other's.
             return falling && falling->mode == 0 && falling->wakeRate == 37;
         }},
        {"blockfield's wake rate", 5,
         [&] { Dialog->page<SceneOptionsPage>(1).numericField("WakeRate[1]")->setText("21"); },
         [](const EngineState& engine) {
             const FallingBlockPool* falling = runningFallingBlocks(engine);
             return falling && falling->mode != 0 && falling->wakeRate == 21;
         }},
        {"subtitle colour", 2,
         [&] {
             // The 255 of a full channel arrives in the engine as exactly 1, so plain equality is
             // enough below.
             pickColourInTheNextDialog(QColor(255, 0, 0));
             Dialog->page<LogoPage>().sttC1->click();
         },
         [](const EngineState& engine) {
             return engine.subtitle.colour.x == 1 && engine.subtitle.colour.y == 0 &&
                    engine.subtitle.colour.z == 0;
         }},
        {"subtitle shadow colour", 2,
         [&] {
             pickColourInTheNextDialog(QColor(0, 0, 255));
             Dialog->page<LogoPage>().sttC2->click();
         },
         [](const EngineState& engine) {
             return engine.subtitle.shadowColour.x == 0 && engine.subtitle.shadowColour.z == 1;
         }},
        {"subtitle lines", 2,
         [&] {
             // The outer spaces and the empty middle line are there to be dropped: three typed
             // lines become the two expected below.
             writeSubtitlesInTheNextEditor("  Fresh words \n\nMore words");
             Dialog->page<LogoPage>().onSetSubtitlesClicked();
         },
         [](const EngineState& engine) {
             return engine.subtitle.lines == std::vector<std::string>{"Fresh words", "More words"};
         }},
    };
    for (const Case& c : cases) {
        // The combo is indexed by type, not by mode number, hence the conversion.
        Dialog->modeCombo->setCurrentIndex(Dialog->modeToTypeIndex(c.mode));
        // From the second case on, the preview of the previous case is still running, so this
        // press restarts it in the new mode.
        Dialog->onPreviewClicked();
        Run(100);
        // Fetched anew in each round because the restart above may have replaced the engine.
        const EngineState* engine = Preview->engineRun().engine();
        ASSERT_NE(engine, nullptr) << c.what;
        ASSERT_FALSE(c.shown(*engine)) << c.what << " before the change";
        c.change();
        // No events are run between the change and this check, so the change has to reach the
        // engine before the dialog's handler returns.
        EXPECT_TRUE(c.shown(*engine)) << c.what;
        // The same engine kept running: nothing was restarted.
        EXPECT_EQ(Preview->engineRun().engine(), engine) << c.what;
        Run(50);
    }
}

TEST_F(PreviewWindowTest, TheClosingPreviewLetsTheDialogSampleMusicAgainEvenAfterTheDialogIsGone)
{
    GameFolderOptions game;
    game.MusicSeconds = 0.5;
    ASSERT_TRUE(MakeGameFolder(Home / "musicgame/", game));
    // The dialog from SetUp goes before another is opened on the same preview, this time with
    // music on and a folder that has songs.
    Dialog.reset();
    OpenDialog("[Main]\nMode=1\nMinecraftDir=" + Home / "musicgame/" +
                   "\n[General]\nSoundEffects=1\nMusic=1\n",
               Preview.get());
    Dialog->onPreviewClicked();
    Run(50);
    ASSERT_TRUE(Preview->showing());
    // While the preview runs a song row may be chosen but not sampled.
    ASSERT_GT(Dialog->page<AudioSettingsPage>().gameSongList->count(), 0);
    Dialog->page<AudioSettingsPage>().gameSongList->setCurrentRow(0);
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled());
    // Closing from the preview's side has to reach the dialog, which then frees the sample button
    // for the row already chosen.
    Preview->titleCloseButton->click();
    EXPECT_TRUE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled());

    // A preview that outlives the dialog closes without reaching it.
    Dialog->onPreviewClicked();
    Run(50);
    // The dialog goes while the preview is still running, so the close that follows must not use
    // the dialog pointer.
    Dialog.reset();
    Preview->closePreview();
    EXPECT_FALSE(Preview->showing());
    EXPECT_EQ(Preview->engineRun().view(), nullptr);
}

} // namespace
