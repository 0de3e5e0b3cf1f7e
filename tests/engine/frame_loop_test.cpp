/*
 * Drives the engine's frame loop with a clock that moves only when a test advances it, and checks
 * the engine's state or the pixels shown in the window. The fixture writes the game folder and the
 * list, starts the engine, and sets a scene up again whenever a test has changed the settings.
 * Engine and settings live on between the cases of one test, so a case writes the values it
 * depends on before the set-up that reads them. DrawFrameTest stands apart: it needs no display
 * and builds its own context, clock and view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/frame_loop.h"
#include "engine/scheduler.h"
#include "engine_test_support.h"
#include "game_folder.h"
#include "render/gl_view.h"
#include "render/frame_clock.h"
#include "scene/block_types.h"
#include "scene/logo.h"
#include "scene/creature.h"
#include "settings/settings.h"

using namespace lumbra;

namespace
{

class FrameLoopTest : public EngineTest
{
protected:
    // Starts in the given mode with a valid game folder; the random-screen
    // list holds the cube and the mob profile.
    void StartIn(std::uint8_t mode)
    {
        // Folder, list and mode have to be in place before Start, because the start-up reads them.
        // Later changes to the list go through Lists(), in memory.
        MakeGame();
        WriteList("randomscreens.dat",
                  {{"Rotating Cube", true}, {"Mob Profile", true}, {"Blockfield", false}});
        Options().mode = mode;
        Start();
    }

    // Another scene set-up after the test changed the settings.
    void Restart(std::uint8_t mode)
    {
        // The last argument of the set-up does not ask for a different scene here, so a random
        // mode may choose the same one again.
        Options().mode = mode;
        chooseAndSetUpScene(Engine(), false, false);
    }

    // Seconds on the driven clock. SetUp gives it 1000 ticks a second, so a count of 2500 is 2.5.
    double Now() const { return static_cast<double>(*Clock.Count) / static_cast<double>(Clock.Frequency); }
};

// Runs 130 seconds of half-second frames for each case and recognises a switch by switchTime
// falling, since a scene set-up puts it back to 0.
TEST_F(FrameLoopTest, RandomModeSetsTheSceneUpAgainEveryScrRandomDurationMinutes)
{
    StartIn(1);
    struct Case {
        const char* Name;
        std::uint8_t Mode;
        std::uint16_t Minutes;
        std::vector<CheckedListItem> List;
        int Switches; // in 130 seconds
        bool SceneChanges;
    };
    // With one minute the switches come shortly after 60 and 120 seconds, and a third could not
    // come before 180. With two minutes only the one after 120 fits into the 130 seconds.
    const std::vector<Case> cases = {
        {"two scenes, every minute", 0, 1, {{"Rotating Cube", true}, {"Mob Profile", true}}, 2, true},
        {"one scene is set up again", 0, 1, {{"Mob Profile", true}, {"Rotating Cube", false}}, 2, false},
        {"every two minutes", 0, 2, {{"Rotating Cube", true}, {"Mob Profile", true}}, 1, true},
        {"duration 0 keeps the first choice",
         0,
         0,
         {{"Rotating Cube", true}, {"Mob Profile", true}},
         0,
         false},
        {"a fixed mode never switches", 6, 1, {{"Rotating Cube", true}, {"Mob Profile", true}}, 0, false},
        {"mode 3 switches like random", 3, 1, {{"Rotating Cube", true}, {"Mob Profile", true}}, 2, true},
        {"a mode above 6 switches like random", 9, 1, {{"Rotating Cube", true}, {"Mob Profile", true}}, 2, true},
    };
    const double step = 0.5;
    for (const Case& c : cases) {
        Lists().randomScreens->clear();
        for (const CheckedListItem& item : c.List)
            Lists().randomScreens->add(item.fileName, item.checked);
        Options().scrRandomDuration = c.Minutes;
        Restart(c.Mode);
        const double start = Now();
        double lastSwitch = start;
        int switches = 0;
        int previousScene = Engine().currentScene;
        while (Now() - start < 130) {
            // Both values are taken before the frame, because a switch happens inside drawFrame
            // and leaves only its result behind.
            const double before = Engine().switchTime;
            const float spinBefore = static_cast<float>(Engine().spinAngle);
            Frame(step);
            // A time that did not fall means no set-up ran in this frame, so the scene must be the
            // same as before.
            if (Engine().switchTime >= before) {
                ASSERT_EQ(Engine().currentScene, previousScene) << c.Name << ": the scene changed without a switch";
                continue;
            }
            ++switches;
            // Not before the time is up, and at most a frame or two after it.
            EXPECT_GE(Now() - lastSwitch, c.Minutes * 60.0) << c.Name;
            // The switch is noticed on a frame, not between two: with half-second frames a
            // one-minute duration must end between 60 and 61 seconds.
            EXPECT_LE(Now() - lastSwitch, c.Minutes * 60.0 + 2 * step) << c.Name;
            lastSwitch = Now();
            // The frame that set the scene up counts no time: the timer was updated twice.
            EXPECT_EQ(Registries->context().frameClock->frameTime, 0) << c.Name;
            EXPECT_EQ(Engine().switchTime, 0) << c.Name;
            // The angle is carried over the switch without a turn for this frame. Comparing as
            // float ignores differences below that precision.
            EXPECT_EQ(static_cast<float>(Engine().spinAngle), spinBefore) << c.Name;
            // With one checked scene the set-up still happens, which the reset time shows, but the
            // scene number stays.
            EXPECT_EQ(Engine().currentScene != previousScene, c.SceneChanges) << c.Name << ": switch " << switches;
            previousScene = Engine().currentScene;
        }
        EXPECT_EQ(switches, c.Switches) << c.Name;
    }
}

// Frames last one second, so a duration in seconds equals the number of frames between two
// changes. The block or creature is identified by its address.
TEST_F(FrameLoopTest, TheBlockOrCreatureChangesEveryRandomDurationSeconds)
{
    StartIn(1);
    struct Case {
        const char* Name;
        std::uint8_t Mode;
        std::int32_t BlockType;
        std::uint16_t Seconds;
        int Period; // frames of one second between changes; 0 = never
    };
    const std::vector<Case> cases = {
        {"random cube block", 1, 0, 5, 5},
        {"cube block type 7", 1, 7, 5, 0},
        {"random cube block, duration 0", 1, 0, 0, 0},
        {"creature", 6, 0, 3, 3},
        {"creature, duration 0", 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Options().mode1BlockType = c.BlockType;
        // Clears the durations of all scenes, so that only the slot of the scene under test can
        // cause a change.
        Options().randomDuration = {};
        // Modes count from 1 and scene slots from 0: mode 6, the creature, uses slot 5.
        const std::size_t scene = c.Mode - 1u;
        Options().randomDuration[scene] = c.Seconds;
        Restart(c.Mode);
        // The two modes show objects of different types. As plain addresses they can share one
        // comparison.
        auto shown = [&]() -> const void* {
            return c.Mode == 1 ? static_cast<const void*>(Engine().cubeBlock) : static_cast<const void*>(Engine().shownMob);
        };
        const void* first = shown();
        ASSERT_NE(first, nullptr) << c.Name;
        if (c.BlockType != 0) {
            // A fixed setting is an index into the blocks by type, so type 7 must show the block
            // at index 7 from the start.
            EXPECT_EQ(first, Engine().blocks.byType()[static_cast<std::size_t>(c.BlockType)]) << c.Name;
        }
        std::vector<int> changes;
        const void* last = first;
        for (int frame = 1; frame <= 31; ++frame) {
            Frame(1.0);
            // Only a different address counts as a change. A repeated pick would go unseen and
            // show up below as a gap of two periods.
            if (shown() != last)
                changes.push_back(frame);
            last = shown();
        }
        if (c.Period == 0) {
            // The message is built only when the expectation fails, so front() is not called on an
            // empty vector.
            EXPECT_TRUE(changes.empty()) << c.Name << ": first change at frame " << changes.front();
            continue;
        }
        // 31 frames hold six changes at a period of 5 and ten at a period of 3. The bound asks for
        // one fewer, 5 and 9, which leaves room at the ends; the gaps themselves must be exact.
        ASSERT_GE(changes.size(), 30u / static_cast<std::size_t>(c.Period) - 1) << c.Name;
        for (std::size_t i = 1; i < changes.size(); ++i)
            EXPECT_EQ(changes[i] - changes[i - 1], c.Period) << c.Name << ": change " << i;
    }
}

// Plants an angle, draws one frame of known length and compares. From 350, 0.2 seconds at 30
// degrees a second give 356; from 358, 0.05 seconds give 359.5, which is above 359 and becomes 0.
TEST_F(FrameLoopTest, SpinAngleRestartsAtZeroAbove359)
{
    StartIn(1);
    struct Case {
        std::uint8_t Mode;
        double Start;
        double Seconds;
        double Expected;
    };
    const std::vector<Case> cases = {
        {1, 358.99, 0.001, 0},     // just above 359 restarts at 0, not at 0.02
        {1, 358.5, 0.01, 358.8},   // below 359 it turns on
        {1, 350.0, 0.2, 356.0},    // 30 degrees a second
        {1, 358.0, 0.05, 0},       // 359.5
        {6, 358.99, 0.001, 0},     // the creature spins too
        {2, 358.99, 0.001, 358.99} // the logo does not spin
    };
    for (const Case& c : cases) {
        Restart(c.Mode);
        // Uses up the first frame after the set-up, so that the checked frame turns the scene by
        // its own time alone.
        Frame(0.1);
        Engine().spinAngle = c.Start;
        // The shortest case, 0.001 seconds, is exactly one tick of the clock, so no rounding
        // enters the expected angle.
        Frame(c.Seconds);
        EXPECT_NEAR(Engine().spinAngle, c.Expected, 1e-9) << "Mode " << int(c.Mode) << " from " << c.Start;
    }
}

// Takes the picture at scale 1 as the reference and compares the picture at the tested scale with
// it, pixel by pixel. The case with 0.5 shows that the comparison does notice a scale.
TEST_F(FrameLoopTest, AScaleNotAboveZeroIsDrawnAsOneAndStaysAsStored)
{
    StartIn(1);
    struct Case {
        std::uint8_t Mode;
        double Scale;
        bool DrawnAsOne;
    };
    const std::vector<Case> cases = {{1, 0, true}, {1, -2, true}, {2, 0, true}, {2, -1, true}, {1, 0.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Mode " << int(c.Mode) << ", scale " << c.Scale);
        Restart(c.Mode);
        // Each scene has its own scale slot: mode 2 reads slot 1.
        const std::size_t own = c.Mode - 1u;
        // Frames of no time: the scene stands still between the two.
        Options().scale[own] = 1;
        Frame(0);
        const auto atOne = ShownPixels();
        Options().scale[own] = c.Scale;
        Frame(0);
        EXPECT_EQ(ShownPixels() == atOne, c.DrawnAsOne);
        // The settings file and the dialog see what the user stored.
        EXPECT_EQ(Options().scale[own], c.Scale);
    }
}

TEST_F(FrameLoopTest, TheLogoWaitsFourSecondsThenStartsAgainWithANewBlockWhenOneIsDue)
{
    // A logo of three blocks that all fall at once and land at once.
    TestPicture map(3, 1, Rgba{0, 0, 0, 255});
    // Replaces the logo picture in this test's copy of the data folder. It has to be there before
    // the start; its three black pixels become the three places checked below.
    ASSERT_TRUE(WritePng(AppDir / "Lumbra_Data/Images/Minecraft_Logo.png", map));
    Options().fallChance = 2;
    Options().fallSpread = 1;
    Options().fallSpeed = 60000;
    StartIn(1);

    struct Case {
        std::int32_t BlockType;
        std::uint16_t Seconds;
        bool NewBlock;
    };
    // A new block needs both a random block type (0) and a duration that has run out. Duration 0
    // never makes one due, and the fixed type 7 keeps its block even with a duration of one
    // second.
    const std::vector<Case> cases = {{0, 1, true}, {0, 0, false}, {7, 1, false}};
    const double step = 0.25;
    for (const Case& c : cases) {
        Options().mode2BlockType = c.BlockType;
        Options().randomDuration = {};
        Options().randomDuration[1] = c.Seconds;
        Engine().logoFinished = false;
        Restart(2);
        ASSERT_NE(Engine().logo, nullptr);
        ASSERT_EQ(Engine().logo->places.size(), 3u);
        ASSERT_NE(Engine().logoBlock, nullptr);
        const Drawable* block = Engine().logoBlock;

        // Allows 40 frames, ten seconds, for the fall; a logo that does not finish fails the next
        // check instead of looping on.
        for (int frame = 0; frame < 40 && !Engine().logoFinished; ++frame)
            Frame(step);
        ASSERT_TRUE(Engine().logoFinished) << c.BlockType;
        for (const LogoBlock& place : Engine().logo->places)
            EXPECT_EQ(place.height, 0) << "landed";
        const double finished = Now();
        // The limit of ten seconds ends the loop if the logo does not start again.
        while (Engine().logoFinished && Now() - finished < 10) {
            EXPECT_EQ(Engine().logoBlock, block) << "the block changes only when the logo starts again";
            Frame(step);
        }
        ASSERT_FALSE(Engine().logoFinished);
        // At exactly 4 seconds the logo still waits. With quarter-second frames both bounds
        // together leave only the frame at 4.25 seconds.
        EXPECT_GT(Now() - finished, 4.0);
        EXPECT_LE(Now() - finished, 4.0 + step);
        for (const LogoBlock& place : Engine().logo->places)
            EXPECT_EQ(place.height, Engine().logo->startHeight) << "up again";
        if (c.NewBlock) {
            EXPECT_NE(Engine().logoBlock, block) << c.BlockType << "/" << c.Seconds;
            // Starting again uses up the due change; a flag left set would change the block once
            // more without a new duration.
            EXPECT_FALSE(Engine().blockChangeDue);
        } else {
            EXPECT_EQ(Engine().logoBlock, block) << c.BlockType << "/" << c.Seconds;
        }
        if (c.BlockType != 0) {
            EXPECT_EQ(Engine().logoBlock, Engine().blocks.byType()[static_cast<std::size_t>(c.BlockType)]);
        }
    }
}

TEST_F(FrameLoopTest, ASceneNumberAboveTheLastDrawsOnlyTheBackground)
{
    Options().enableBackground = false;
    Options().mode1BlockType = 1;
    StartIn(1);
    Frame(0.02);
    EXPECT_GT(DrawnPixels(), 50) << "the cube";
    // Written straight into the state, past the scene choice, which does not give such numbers.
    // The last scene is 5, so 6 is the first number beyond it.
    for (std::uint8_t scene : {6, 7, 200}) {
        Engine().currentScene = scene;
        Frame(0.02);
        EXPECT_EQ(DrawnPixels(), 0) << int(scene);
    }
}

// The game folder's tiles are flat colours, so without multisampling every
// pixel is the clear colour or the colour of one face. With it, pixels on
// the cube's outline mix the two: a colour found neither in the clear area
// nor inside a face.
TEST_F(FrameLoopTest, TheCubesOutlineIsBlendedWhereTheViewIsMultisampled)
{
    MakeGame();
    Options().mode = 1;
    Options().enableBackground = false;
    // Red is the lowest byte of the setting, while the pixels read back are in the order red,
    // green, blue: {255, 0, 0}.
    Options().bgColour = 0x0000FF; // pure red
    // The sample count is read at the start, so each round starts the engine anew and stops it
    // again.
    for (bool multisample : {true, false}) {
        SCOPED_TRACE(multisample ? "four samples asked" : "no samples asked");
        Start(true, 2, multisample ? 4 : 0);
        EXPECT_EQ(View().multisample(), multisample) << "Xvfb offers multisampled visuals";
        EXPECT_EQ(View().samples(), multisample ? 4 : 0);
        // Alpha-to-coverage does the blending's work where there are samples.
        EXPECT_EQ(glIsEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE) == GL_TRUE, multisample);
        Frame(1.5);
        const auto pixels = ShownPixels();
        // Rows follow each other in one array, so the pixel at x 3, y 2 has index 2 * 64 + 3 =
        // 131.
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * ViewSize + x]; };
        // A colour counts as flat when a pixel and its four neighbours share it. The clear colour
        // is there from the beginning; the loops leave out the border pixels, which lack a
        // neighbour.
        std::set<std::array<std::uint8_t, 3>> flatColours{{255, 0, 0}};
        for (int y = 1; y + 1 < ViewSize; ++y)
            for (int x = 1; x + 1 < ViewSize; ++x)
                if (at(x - 1, y) == at(x, y) && at(x + 1, y) == at(x, y) && at(x, y - 1) == at(x, y) &&
                    at(x, y + 1) == at(x, y))
                    flatColours.insert(at(x, y));
        // One entry is the clear colour, so a second one proves that at least one face was found.
        ASSERT_GE(flatColours.size(), 2u) << "the cube is in view";
        int mixed = 0;
        for (const auto& pixel : pixels)
            if (!flatColours.count(pixel))
                ++mixed;
        if (multisample)
            EXPECT_GE(mixed, 20);
        else
            EXPECT_EQ(mixed, 0);
        View().makeCurrent();
        // Stops with the context current, as TearDown does. Clearing Started afterwards keeps
        // TearDown from stopping the same run twice.
        stopEngine(*Run, true);
        Started = false;
    }
}

TEST_F(FrameLoopTest, TheMobProfileWithoutAGameFolderShowsItsMessage)
{
    Options().enableBackground = false;
    // Points at a folder that is not created. StartIn is not used here because it would make a
    // valid game folder.
    Options().minecraftDir = AppDir / "nogame/";
    Options().mode = 6;
    Start();
    ASSERT_EQ(Engine().currentScene, SceneMobProfile);
    EXPECT_EQ(Engine().shownMob, nullptr);
    // A change of creature falls due during the next three frames. With no creature to choose
    // from, shownMob has to stay null.
    Options().randomDuration[5] = 1;
    for (int frame = 0; frame < 3; ++frame)
        Frame(1.0);
    // The message across the middle of the view (small in so small a view).
    EXPECT_GT(DrawnPixels(), 0);
    EXPECT_EQ(Engine().shownMob, nullptr);
    // Without the font nothing else is drawn there.
    Font* font = Engine().splashFont;
    // Taking the font away shows that the pixels counted before came from the message. The pointer
    // goes back afterwards, so the engine ends with the font it had.
    Engine().splashFont = nullptr;
    Frame(0.1);
    EXPECT_EQ(DrawnPixels(), 0);
    Engine().splashFont = font;
}

TEST_F(FrameLoopTest, AModeAboveSixIsRandom)
{
    StartIn(9);
    // Repeated choices stay within the two checked scenes of StartIn's list; Blockfield is in the
    // list but not checked.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(Engine().currentScene == SceneRotatingCube || Engine().currentScene == SceneMobProfile)
            << int(Engine().currentScene);
        chooseAndSetUpScene(Engine(), false, false);
    }
    Frame(0.02);
    EXPECT_GT(DrawnPixels(), 50);
}

// Plants values in the state and checks that a call of drawFrame leaves them alone, first with a
// view that has no context, then with a run that has no engine yet.
TEST(DrawFrameTest, DoesNothingWithoutAnInitialisedHelperOrARunningEngine)
{
    AppContext context(partsWithoutMusic());
    DrivenClock clock;
    context.frameClock->setClock(clock.Clock());
    // A view without a context: the engine's state always has one.
    GlView notInitialised;
    EngineState engine(context, notInitialised);
    engine.currentScene = SceneRotatingCube;
    engine.spinAngle = 10;
    engine.switchTime = 5;
    // One tick with time on the clock gives the counter a starting value. The second advance makes
    // a full second pending, which a frame that was wrongly drawn would add to the planted times
    // and angle.
    clock.Advance(clock.Frequency);
    context.frameClock->tick();
    const std::int32_t frames = context.frameClock->frameCount;

    clock.Advance(clock.Frequency);
    drawFrame(engine);
    EXPECT_EQ(engine.spinAngle, 10);
    EXPECT_EQ(engine.switchTime, 5);
    EXPECT_EQ(context.settings.scale[0], 0);
    EXPECT_EQ(context.frameClock->frameCount, frames);
    // Before the engine's start-up there is nothing to draw.
    EngineRun run(context, true);
    ASSERT_EQ(run.engine(), nullptr);
    // This is the call with the run, not the state: it has to cope with a null engine.
    drawFrame(run);
    EXPECT_EQ(context.frameClock->frameCount, frames);
}

} // namespace

namespace
{
TEST_F(FrameLoopTest, ALogoSceneSetUpStartsWithoutTheLastLogosPause)
{
    StartIn(2);
    ASSERT_NE(Engine().logo, nullptr);
    // A switch that lands in the previous logo's pause after its last block fell.
    Engine().logoFinished = true;
    // 3.9 of the 4 seconds of pause. Were the values kept, the pause would run out after a further
    // 0.1 seconds and the new logo would start over.
    Engine().logoWaitTime = 3.9f;
    chooseAndSetUpScene(Engine(), false, false);
    ASSERT_EQ(Engine().currentScene, SceneLogo);
    EXPECT_FALSE(Engine().logoFinished);
    EXPECT_EQ(Engine().logoWaitTime, 0);
    // The new logo builds instead of snapping its blocks back up.
    for (int i = 0; i < 30; ++i)
        Frame(0.05);
    // After 30 frames of 0.05 seconds, 1.5 seconds in all, some block must have left the start
    // height, but the logo must not be complete.
    int landedOrFalling = 0;
    for (const LogoBlock& place : Engine().logo->places)
        if (place.falling || place.height < Engine().logo->startHeight)
            ++landedOrFalling;
    EXPECT_GT(landedOrFalling, 0);
    EXPECT_FALSE(Engine().logoFinished);
}

// Sums the references to the terrain atlas in the texture registry before and after five further
// set-ups. A set-up that took a reference without returning the old one would raise the sum.
TEST_F(FrameLoopTest, LogoSetUpsGiveTheAtlasReferenceBack)
{
    StartIn(2);
    auto atlasReferences = [this] {
        std::int32_t references = 0;
        for (const TextureEntry& item : Registries->context().textures->entries())
            if (item.name.find("terrain.png") != std::string::npos)
                references += item.refCount;
        return references;
    };
    const std::int32_t first = atlasReferences();
    // With no reference at the beginning, the equality at the end would prove nothing.
    ASSERT_GT(first, 0);
    for (int i = 0; i < 5; ++i) {
        chooseAndSetUpScene(Engine(), false, false);
        ASSERT_NE(Engine().logo, nullptr);
    }
    EXPECT_EQ(atlasReferences(), first);
}
} // namespace
