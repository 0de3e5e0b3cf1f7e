/*
 * Checks how the engine chooses its scene: from the mode, from the checked entries of the
 * random-screen list, and from the fallbacks when these give nothing usable. SchedulerTest calls
 * the choosing functions on a state without a started engine and repeats random draws to collect
 * the possible results. SceneSwitchTest runs the full set-up on a started engine, because that
 * builds scene objects. Modes count from 1 and scenes from 0, so mode 6 means scene 5, and mode 0
 * means a random choice.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_table.h"
#include "engine/scheduler.h"
#include "engine_test_support.h"
#include "platform/random.h"
#include "scene/block_types.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

using namespace lumbra;

namespace
{

using Entries = std::vector<CheckedListItem>;

// The scheduler's settings and random-screen list for one test, put back afterwards.
class SchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed settings and a fixed seed make the draws of a test the same on every run.
        resetSettings(Context.settings);
        seedRandom(77);
    }
    void TearDown() override { resetSettings(Context.settings); }

    void Fill(const Entries& entries)
    {
        // Emptied first, so a test can fill the list anew for each case.
        List.clear();
        for (const CheckedListItem& item : entries)
            List.add(item.fileName, item.checked);
    }

    // Every scene that `draw` gives in many draws.
    template <typename F> std::set<int> Outcomes(F draw)
    {
        // The set drops repeats and keeps only which scenes occurred. Even a scene drawn one time
        // in three would all but certainly turn up in 400 draws, so tests can compare the set
        // exactly, missing scenes included.
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(draw());
        return seen;
    }

    // The order of these members matters: State refers to Context and View, and List refers to the
    // list that Context owns. A test may refill that list but must not replace it, or List would
    // refer to a destroyed object.
    AppContext Context{partsWithoutMusic()};
    GlView View;
    EngineState State{Context, View};
    // The context's random-screen list, which the engine's choice reads.
    CheckedList& List = *(Context.lists.randomScreens = std::make_unique<CheckedList>());
};

TEST_F(SchedulerTest, DefaultRandomScreensAreTheSixScenesWithoutTheRemovedOne)
{
    // Entries already in the list must be gone afterwards: the count of 6 below leaves no room for
    // them.
    List.add("Leftover", true);
    List.add("Another", false);
    buildDefaultRandomScreens(&List);
    const Entries expected = {{"Rotating Cube", true},  {"Minecraft Logo", true}, {"[Removed]", false},
                              {"Falling Blocks", true}, {"Blockfield", true},     {"Mob Profile", true}};
    // Stops the test on a wrong count, because the loop reads all six places.
    ASSERT_EQ(List.count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(List.item(i), expected[static_cast<std::size_t>(i)]) << i;
    // Six entries, of which "[Removed]" is not checked.
    EXPECT_EQ(countCheckedScenes(&List), 5);

    // before the lists exist: nothing to fill
    buildDefaultRandomScreens(nullptr);
    EXPECT_EQ(countCheckedScenes(nullptr), 0);
}

TEST_F(SchedulerTest, EachModeNameInTheListPicksTheSceneOfThatMode)
{
    // Settings files and lists store mode numbers and names: both must keep meaning the same scene.
    EXPECT_EQ(modeName(0), "Random");
    // Mode numbers run from 0 to sceneCount(), so one more is the first without a name.
    EXPECT_EQ(modeName(sceneCount() + 1), "");
    for (std::uint8_t mode = 1; mode <= sceneCount(); ++mode) {
        // Mode 1 is the scene at index 0.
        const SceneKind& scene = sceneKind(mode - 1);
        EXPECT_EQ(modeName(mode), scene.name);
        EXPECT_EQ(modePicksAtRandom(mode), !scene.choosable) << int(mode);
        if (!scene.choosable)
            continue;
        // The named entry is the first checked one. If its name were not recognised, its place
        // would give scene 0, so for the scenes above 0 a wrong name shows up as a wrong scene.
        Fill({{"Leading entry", false}, {modeName(mode), true}});
        // Mode 0 makes chooseScene read the list; the scene's own mode would give the scene
        // without it.
        Context.settings.mode = 0;
        chooseScene(State);
        EXPECT_EQ(State.currentScene, mode - 1) << modeName(mode);
    }
}

// Walks the options scene by scene, checks each one, and compares the order of their keys with the
// combined list.
TEST(SceneOptionsTest, EachOptionHasAKeyOfItsOwnADefaultInItsRangeAndTheListFollowsModeOrder)
{
    std::vector<std::string> inModeOrder;
    std::set<std::string> keys;
    for (std::uint8_t index = 0; index < sceneCount(); ++index)
        for (const SceneOption& option : sceneKind(index).options) {
            inModeOrder.push_back(option.key);
            // The file's names ignore case: two options differing only in case would share a value.
            std::string name = std::string(option.section) + "/" + option.key;
            // The cast to unsigned char is needed because tolower is undefined for negative values
            // other than EOF.
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // insert reports false in second when the name is already there, which is how a
            // duplicate is found.
            EXPECT_TRUE(keys.insert(name).second) << name;
            // The range is checked for the other kinds only; an option that is on or off has no
            // range to compare.
            if (option.kind != OptionKind::Boolean) {
                EXPECT_LE(option.minimum, option.defaultValue) << option.key;
                EXPECT_LE(option.defaultValue, option.maximum) << option.key;
            }
            EXPECT_STRNE(option.caption, "") << option.key;
        }
    std::vector<std::string> listed;
    for (const SceneOption& option : allSceneOptions())
        listed.push_back(option.key);
    EXPECT_EQ(listed, inModeOrder);
    // Fixes the exact keys as well, so adding or renaming an option means changing this line too.
    EXPECT_EQ(listed, (std::vector<std::string>{"WakeRate[0]", "WakeRate[1]"}));
}

TEST_F(SchedulerTest, PickRandomSceneTakesTheScenesOfTheCheckedEntries)
{
    struct Case {
        const char* Name;
        Entries List;
        std::set<int> Expected;
    };
    // Place counts only the checked entries, from 0. In "Blockfield, Nether, Mob Profile" the
    // unknown Nether is at place 1 and gives scene 1; with Blockfield unchecked it moves to place
    // 0 and gives scene 0. "falling blocks" in small letters is unknown too and gives its place,
    // 1, instead of scene 3.
    const std::vector<Case> cases = {
        {"empty list: cube or logo", {}, {0, 1}},
        {"nothing checked: cube or logo", {{"Falling Blocks", false}, {"Mob Profile", false}}, {0, 1}},
        {"one checked", {{"Rotating Cube", false}, {"Falling Blocks", true}}, {3}},
        {"order of the list does not matter",
         {{"Mob Profile", false}, {"Blockfield", true}, {"Rotating Cube", true}},
         {4, 0}},
        // An entry that names no scene gives its place among the checked entries.
        {"unknown text at checked place 1",
         {{"Blockfield", true}, {"Nether", true}, {"Mob Profile", true}},
         {4, 1, 5}},
        {"unknown text at checked place 0",
         {{"Blockfield", false}, {"Nether", true}, {"Mob Profile", true}},
         {0, 5}},
        {"names compare with letter case", {{"Mob Profile", true}, {"falling blocks", true}}, {5, 1}},
        {"free slots are not checked", {{"", false}, {"Blockfield", true}}, {4}},
    };
    for (const Case& c : cases) {
        Fill(c.List);
        // The whole set is compared, so a scene too many fails just as a missing one does.
        EXPECT_EQ(Outcomes([this] { return pickRandomScene(&List); }), c.Expected) << c.Name;
    }
}

// The same list serves all cases. The fixed modes must ignore it, and the others must give only
// scenes 3 and 5 from it.
TEST_F(SchedulerTest, ChooseSceneFollowsTheModeAndNeverGivesTheRemovedScene)
{
    // "[Removed]" checked, so a plain pick would give scene 2 now and then.
    Fill({{"[Removed]", true}, {"Falling Blocks", true}, {"Mob Profile", true}});
    struct Case {
        std::uint8_t Mode;
        std::set<int> Expected;
    };
    const std::vector<Case> cases = {
        {1, {0}},
        {2, {1}},
        {4, {3}},
        {5, {4}},
        {6, {5}},
        // Random, the removed mode and hand-edited modes above 6 pick from the list.
        {0, {3, 5}},
        {3, {3, 5}},
        {7, {3, 5}},
        {255, {3, 5}},
    };
    for (const Case& c : cases) {
        Context.settings.mode = c.Mode;
        // chooseScene leaves its result in the state, so the draw reads it from there.
        EXPECT_EQ(Outcomes([this] {
                      chooseScene(State);
                      return static_cast<int>(State.currentScene);
                  }),
                  c.Expected)
            << "Mode " << int(c.Mode);
    }
}

// When the checked entries can give nothing but the removed scene, the choice falls back to scenes
// 0 and 1, as it does for an empty list.
TEST_F(SchedulerTest, OnlyTheRemovedSceneCheckedGivesTheCubeOrTheLogo)
{
    // Picking again until the scene is not the removed one would never end here.
    const std::vector<Entries> lists = {
        {{"[Removed]", true}, {"Blockfield", false}},
        // An unknown entry at checked place 2 names the removed scene too.
        {{"[Removed]", true}, {"[Removed]", true}, {"Nether", true}},
    };
    // In the second list Nether is the third checked entry, place 2, which is the removed scene's
    // number. All three entries therefore lead to the same scene that may not be shown.
    for (const Entries& entries : lists) {
        Fill(entries);
        for (std::uint8_t mode : {0, 3}) {
            Context.settings.mode = mode;
            EXPECT_EQ(Outcomes([this] {
                          chooseScene(State);
                          return static_cast<int>(State.currentScene);
                      }),
                      (std::set<int>{0, 1}))
                << "Mode " << int(mode) << ", " << entries.size() << " entries";
        }
    }
}

TEST_F(SchedulerTest, SceneMipmapsComeFromTheSettingsForCubeAndLogoOnly)
{
    struct Case {
        std::uint8_t Mode;
        std::array<bool, 3> MipMaps;
        bool Expected;
    };
    // Mode 1 takes the first flag and mode 2 the second; the third has no influence on either. The
    // remaining scenes get mipmaps even when all flags are off.
    const std::vector<Case> cases = {
        {1, {false, true, true}, false},  {1, {true, false, false}, true},  {2, {true, false, true}, false},
        {2, {false, true, false}, true},  {4, {false, false, false}, true}, {5, {false, false, false}, true},
        {6, {false, false, false}, true},
    };
    for (const Case& c : cases) {
        Context.settings.mode = c.Mode;
        Context.settings.mipMaps = c.MipMaps;
        // Starts from the opposite value, so a choice that does not write the flag fails the
        // check.
        State.sceneMipmaps = !c.Expected;
        chooseScene(State);
        EXPECT_EQ(State.sceneMipmaps, c.Expected)
            << "Mode " << int(c.Mode) << " MipMaps " << c.MipMaps[0] << c.MipMaps[1] << c.MipMaps[2];
    }
}

TEST_F(SchedulerTest, SceneUsesBackgroundTable)
{
    struct Case {
        std::array<bool, 2> MenuBackground;
        std::int32_t Scene;
        bool Expected;
    };
    // For scenes 0 and 1 a menu picture of their own replaces the background, so the result is the
    // opposite of their flag. Scene 2 and the negative number use no background, while numbers
    // from 3 up, even 6 beyond the last scene, do.
    const std::vector<Case> cases = {
        {{false, true}, 0, true},    {{false, true}, 1, false},  {{true, false}, 0, false},
        {{true, false}, 1, true},    {{false, false}, 2, false}, {{true, true}, 3, true},
        {{true, true}, 4, true},     {{true, true}, 5, true},    {{true, true}, 6, true},
        {{false, false}, -1, false},
    };
    for (const Case& c : cases) {
        Context.settings.menuBackground = c.MenuBackground;
        EXPECT_EQ(sceneUsesBackground(Context.settings, c.Scene), c.Expected)
            << "scene " << c.Scene << " menu " << c.MenuBackground[0] << c.MenuBackground[1];
    }
}

// One scene that needs the background is enough. In the random modes the checked entries are
// asked, in a fixed mode only the scene of that mode.
TEST_F(SchedulerTest, AnySceneUsesBackgroundLooksAtTheModeOrTheCheckedScenes)
{
    struct Case {
        const char* Name;
        std::uint8_t Mode;
        std::array<bool, 2> MenuBackground;
        Entries List;
        bool Expected;
    };
    // Blockfield would need the background but is unchecked, so the answer depends on the two menu
    // flags alone. With {true, false} the cube needs none but the logo does, which makes the
    // result true.
    const Entries cubeAndLogo = {{"Rotating Cube", true}, {"Minecraft Logo", true}, {"Blockfield", false}};
    const std::vector<Case> cases = {
        {"cube with the menu picture", 1, {true, false}, {}, false},
        {"cube without it", 1, {false, true}, {}, true},
        {"logo with the menu picture", 2, {false, true}, {}, false},
        {"falling blocks", 4, {true, true}, {}, true},
        {"mob profile", 6, {true, true}, {}, true},
        {"random, only menu scenes checked", 0, {true, true}, cubeAndLogo, false},
        {"random, the logo has no menu picture", 0, {true, false}, cubeAndLogo, true},
        {"random, blockfield checked",
         0,
         {true, true},
         {{"Rotating Cube", true}, {"Blockfield", true}},
         true},
        {"removed mode reads the list", 3, {true, true}, {{"Falling Blocks", true}}, true},
        {"removed mode, menu scenes", 3, {true, true}, cubeAndLogo, false},
        // An unknown entry names the scene of its checked place: place 0 is the cube.
        {"unknown text as the cube", 0, {false, true}, {{"Nether", true}}, true},
        {"unknown text as the cube, menu", 0, {true, false}, {{"Nether", true}}, false},
        {"random, nothing checked", 0, {false, false}, {{"Blockfield", false}}, false},
    };
    for (const Case& c : cases) {
        Context.settings.mode = c.Mode;
        Context.settings.menuBackground = c.MenuBackground;
        Fill(c.List);
        EXPECT_EQ(anySceneUsesBackground(Context.settings, &List), c.Expected) << c.Name;
    }
    Context.settings.mode = 0;
    // Without a list, a random mode has no checked scene to ask.
    EXPECT_FALSE(anySceneUsesBackground(Context.settings, nullptr)) << "no list";
}

// chooseAndSetUpScene builds scene objects and sets OpenGL state: it runs on a
// started engine.
class SceneSwitchTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // GTEST_SKIP leaves only the base class's SetUp. Without this check the code below would
        // go on and use registries that were not created.
        if (IsSkipped())
            return;
        MakeGame();
        Options().mode = 1;
        Start();
    }

    // The scenes of count set-ups in a row, each asked to change the scene.
    std::vector<int> Switches(int count)
    {
        std::vector<int> scenes;
        for (int i = 0; i < count; ++i) {
            // The last argument asks for a scene other than the current one, as far as the mode
            // and the list allow it.
            chooseAndSetUpScene(Engine(), false, true);
            scenes.push_back(Engine().currentScene);
        }
        return scenes;
    }
};

// With two checked scenes, 40 switches have to alternate strictly. Independent draws would repeat
// a scene sooner or later.
TEST_F(SceneSwitchTest, ASwitchNeverRepeatsTheSceneWhenThereIsAChoice)
{
    Options().mode = 0;
    Lists().randomScreens->clear();
    Lists().randomScreens->add("Rotating Cube", true);
    Lists().randomScreens->add("Mob Profile", true);
    Lists().randomScreens->add("Blockfield", false);
    std::vector<int> scenes = Switches(40);
    // Starts at 1 because each scene is compared with the one before it.
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        ASSERT_NE(scenes[i], scenes[i - 1]) << "switch " << i;
        ASSERT_TRUE(scenes[i] == SceneRotatingCube || scenes[i] == SceneMobProfile) << scenes[i];
    }
}

TEST_F(SceneSwitchTest, ASwitchWithoutAChoiceKeepsTheSceneInsteadOfWaitingForever)
{
    struct Case {
        const char* Name;
        std::uint8_t Mode;
        Entries List;
        int Expected;
    };
    // The list alone does not tell whether there is a choice: two checked entries can name one
    // scene, and the removed scene counts for nothing.
    const std::vector<Case> cases = {
        {"one checked scene", 0, {{"Mob Profile", true}, {"Rotating Cube", false}}, SceneMobProfile},
        // Two checked entries that both give the same scene: there is nothing to change to.
        {"the same scene twice", 0, {{"Mob Profile", true}, {"Mob Profile", true}}, SceneMobProfile},
        {"the removed scene beside one other",
         0,
         {{"[Removed]", true}, {"Rotating Cube", true}},
         SceneRotatingCube},
        {"removed mode, one other scene",
         3,
         {{"[Removed]", true}, {"Rotating Cube", true}},
         SceneRotatingCube},
        {"a fixed mode", 6, {{"Rotating Cube", true}, {"Blockfield", true}}, SceneMobProfile},
    };
    for (const Case& c : cases) {
        Options().mode = c.Mode;
        Lists().randomScreens->clear();
        for (const CheckedListItem& item : c.List)
            Lists().randomScreens->add(item.fileName, item.checked);
        // This set-up does not ask for a change and brings the engine to the expected scene, away
        // from that of the previous case. The five switches after it then have nowhere else to go.
        chooseAndSetUpScene(Engine(), false, false);
        EXPECT_EQ(Switches(5), std::vector<int>(5, c.Expected)) << c.Name;
    }
}

TEST_F(SceneSwitchTest, TheCubeBlockFollowsTheBlockTypeSetting)
{
    // The case with type 7 reads index 7, so the blocks must number at least eight.
    ASSERT_GT(Engine().blocks.byType().size(), 7u);
    struct Case {
        std::int32_t Setting;
        bool Random;
    };
    // Values outside 0 to 255 behave as 0: a random block.
    const std::vector<Case> cases = {{7, false}, {1, false}, {0, true}, {256, true}, {300, true}, {-1, true}};
    for (const Case& c : cases) {
        Options().mode1BlockType = c.Setting;
        // The mode stays 1, yet the set-up chooses the logo's block as well, so both settings can
        // be tested together.
        Options().mode2BlockType = c.Setting;
        std::set<Drawable*> cubes;
        std::set<Drawable*> logos;
        for (int i = 0; i < 30; ++i) {
            chooseAndSetUpScene(Engine(), false, false);
            ASSERT_EQ(Engine().currentScene, SceneRotatingCube);
            ASSERT_NE(Engine().cubeBlock, nullptr) << c.Setting;
            cubes.insert(Engine().cubeBlock);
            logos.insert(Engine().logoBlock);
        }
        // Cut down to a byte, 300 would be 44 and -1 would be 255, both fixed types giving a
        // single block. More than three different blocks in 30 set-ups show that the value counted
        // as random.
        if (c.Random) {
            EXPECT_GT(cubes.size(), 3u) << c.Setting;
            EXPECT_GT(logos.size(), 3u) << c.Setting;
            for (Drawable* block : cubes)
                EXPECT_NE(std::find(Engine().blocks.byType().begin(), Engine().blocks.byType().end(), block),
                          Engine().blocks.byType().end())
                    << c.Setting;
        } else {
            // The set must hold exactly the one block of that type, so a single stray choice in 30
            // set-ups fails.
            EXPECT_EQ(
                cubes,
                std::set<Drawable*>{Engine().blocks.byType()[static_cast<std::size_t>(c.Setting)]})
                << c.Setting;
            EXPECT_EQ(
                logos,
                std::set<Drawable*>{Engine().blocks.byType()[static_cast<std::size_t>(c.Setting)]})
                << c.Setting;
        }
    }
}

TEST_F(SceneSwitchTest, SetUpResetsTheClocksAndTheDueChange)
{
    // Values other than 0, and a flag that is set, so that a set-up which left one of them alone
    // would be noticed. Time carried over from the old scene would bring the next switch or block
    // change too early.
    Engine().switchTime = 12;
    Engine().blockChangeTime = 3;
    Engine().subtitle.time = 4;
    Engine().blockChangeDue = true;
    chooseAndSetUpScene(Engine(), false, false);
    EXPECT_EQ(Engine().switchTime, 0);
    EXPECT_EQ(Engine().blockChangeTime, 0);
    EXPECT_EQ(Engine().subtitle.time, 0);
    EXPECT_FALSE(Engine().blockChangeDue);
}

} // namespace
