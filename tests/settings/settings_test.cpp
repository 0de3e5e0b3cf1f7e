/*
 * Tests loadSettings and saveSettings through real files: SSConfig.cfg for the keyed values and
 * Subtitles.txt for the subtitle lines. A test writes a file or fills a Settings record, makes the
 * call, then compares the bytes on disk or the record that comes back. Defaults gives the record
 * expected when nothing is stored, Changed the one used to prove a round trip. Scene options are
 * reached through the table handed to each call. Round trips call resetSettings before loading
 * again, so that values left in the record cannot pass for loaded ones.
 */
#include "engine/engine_state.h"
#include "engine/scene_table.h"
#include "settings/settings.h"

#include "platform/app_paths.h"

#include "settings_test_support.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace lumbra;

namespace
{
// The data folder and the user's folders of every test are fresh temporary
// folders, and numbers are written with a point unless a test says otherwise.
class SettingsTest : public testing::Test
{
protected:
    SettingsTest()
        : AppDir("LUMBRA_APP_DIR", App.Path()), HomeDir("HOME", Home.Path()),
          DataHome("XDG_DATA_HOME", Home / ".local/share"), Locale("LC_ALL", "C")
    {
    }

    // Without a name this is the folder itself. The fixture does not create it: a test calls
    // makeFolders or writes a file in it, and where neither is done a save goes to the user's
    // folder instead.
    std::string Data(const std::string& name = "") const { return App / ("Lumbra_Data/" + name); }
    void WriteConfig(const std::string& text) const { WriteTestFile(Data("SSConfig.cfg"), text); }

    // Must stay above the ScopedEnv members, which take these paths. Members are initialised in
    // the order they are declared here, whatever the order of the constructor's list.
    TempDir App, Home;
    ScopedEnv AppDir, HomeDir, DataHome, Locale;
    TextureSwitches Switches;
    Settings Options;
};

// The two scenes' wake rates live in their own option tables.
void SetWakeRates(Settings& o, double fallingBlocks, double blockfield)
{
    // Relies on the wake rate being the first row of each scene's table: WakeRate[0] in the file
    // for falling blocks, WakeRate[1] for the blockfield. A row put in front of it would make this
    // set another option.
    o.sceneValues.set(sceneKind(SceneFallingBlocks).options[0], fallingBlocks);
    o.sceneValues.set(sceneKind(SceneBlockfield).options[0], blockfield);
}

// The home folder is needed for the default Minecraft folder and is joined without a separator, so
// it must end in a slash. Fields not set here, such as gameVersion and samples, keep what a new
// Settings holds.
Settings Defaults(const std::string& home)
{
    Settings o;
    o.mode = 0;
    o.quality = false;
    o.ignoreMouseMovement = false;
    o.bgColour = 0;
    o.minecraftDir = home + ".minecraft/";
    o.stretchBg = true;
    o.enableBackground = true;
    o.mode1BlockType = 2;
    o.mode2BlockType = 1;
    o.angles = {0, 60};
    o.mipMaps = {true, true, true};
    o.randomDuration = {60, 60, 60, 60, 60, 60};
    o.scale = {1.0, 1.0};
    o.fallChance = 5;
    o.fallSpread = 100;
    o.fallSpeed = 700;
    o.stColours = {65535, 16191};
    o.stEnabled = true;
    o.stDuration = 10;
    o.menuBackground = {false, true};
    o.scrRandomDuration = 0;
    o.desktopBackground = false;
    o.closeOnFullScreen = true;
    o.soundEffects = true;
    o.music = true;
    o.musicVolume = 100;
    SetWakeRates(o, 60, 60);
    o.useCustomSteveSkin = false;
    return o;
}

// A record in which every field differs from its default.
Settings Changed()
{
    Settings o;
    o.mode = 6;
    o.quality = true;
    o.ignoreMouseMovement = true;
    // Negative, so that the round trip also covers the sign; the file stores it as signed decimal.
    o.bgColour = -16777201;
    o.minecraftDir = "/games/mc dir/";
    o.gameVersion = "1.20.1";
    o.stretchBg = false;
    o.enableBackground = false;
    o.mode1BlockType = 0;
    o.mode2BlockType = 255;
    o.angles = {10, 200};
    o.mipMaps = {false, true, false};
    // Ends with 65535, the largest 16-bit value, which a narrower or signed 16-bit field would not
    // give back.
    o.randomDuration = {0, 1, 2, 3, 4, 65535};
    o.scale = {1.5, 0.75};
    o.fallChance = 7;
    o.fallSpread = 1;
    o.fallSpeed = 65000;
    o.stColours = {255, 0};
    o.stEnabled = false;
    o.stDuration = 0;
    // The empty third line has to survive as a line of its own, and the second holds a two-byte
    // UTF-8 character.
    o.subtitles = {"First line", "Zweite Zeile: K\xC3\xA4se", "", "last"};
    o.menuBackground = {true, false};
    o.scrRandomDuration = 30;
    o.desktopBackground = true;
    o.closeOnFullScreen = false;
    o.soundEffects = false;
    o.music = false;
    o.musicVolume = 42;
    o.texturePack = "My Pack.zip";
    o.mobName = "Creeper";
    SetWakeRates(o, 1, 255);
    o.useCustomSteveSkin = true;
    o.customSteveSkin = "/home/me/skin.png";
    o.samples = 8;
    return o;
}
} // namespace

TEST_F(SettingsTest, NoFileGivesEveryDefault)
{
    // These three start away from what a new record holds, to show which of them a load without
    // files touches: the subtitles stay, both switches go back to their defaults.
    Options.subtitles = {"kept"};
    Switches.optimisedTextures = true;
    Switches.safeMipmaps = false;
    loadSettings(Options, Switches, allSceneOptions());
    Settings expected = Defaults(Home.Path());
    expected.subtitles = {"kept"}; // no subtitle file leaves the list alone
    EXPECT_EQ(Options, expected);
    EXPECT_EQ(Options.minecraftDir, Home / ".minecraft/");
    EXPECT_FALSE(Switches.optimisedTextures);
    EXPECT_TRUE(Switches.safeMipmaps);
}

TEST_F(SettingsTest, SaveWritesEveryKeyInItsSectionAndLoadGivesTheSameRecord)
{
    // Without this folder the save would go to the user's folder under Home, and the reads below
    // would look in the wrong place.
    makeFolders(Data());
    Options = Changed();
    Switches.optimisedTextures = true;
    Switches.safeMipmaps = false;
    saveSettings(Options, Switches, allSceneOptions());

    // Compares the whole file, which fixes the order of sections and keys, the two blank lines
    // between sections and the form of each value. Booleans are 1 or 0, and array elements carry
    // their index in the key. The wake rates stand in [Modes] although the record keeps them in
    // sceneValues.
    EXPECT_EQ(ReadTestFile(Data("SSConfig.cfg")), "[Main]\n"
                                                  "Mode=6\n"
                                                  "Quality=1\n"
                                                  "IgnoreMouseMovement=1\n"
                                                  "BgColour=-16777201\n"
                                                  "MinecraftDir=/games/mc dir/\n"
                                                  "GameVersion=1.20.1\n"
                                                  "StretchBg=0\n"
                                                  "EnableBackground=0\n"
                                                  "Mode1BlockType=0\n"
                                                  "Mode2BlockType=255\n"
                                                  "\n\n"
                                                  "[Modes]\n"
                                                  "Angles[0]=10\n"
                                                  "Angles[1]=200\n"
                                                  "MipMaps[0]=0\n"
                                                  "MipMaps[1]=1\n"
                                                  "MipMaps[2]=0\n"
                                                  "RandomDuration[0]=0\n"
                                                  "RandomDuration[1]=1\n"
                                                  "RandomDuration[2]=2\n"
                                                  "RandomDuration[3]=3\n"
                                                  "RandomDuration[4]=4\n"
                                                  "RandomDuration[5]=65535\n"
                                                  "Scale[0]=1.5\n"
                                                  "Scale[1]=0.75\n"
                                                  "MenuBackground[0]=1\n"
                                                  "MenuBackground[1]=0\n"
                                                  "MobName=Creeper\n"
                                                  "WakeRate[0]=1\n"
                                                  "WakeRate[1]=255\n"
                                                  "\n\n"
                                                  "[General]\n"
                                                  "ScrRandomDuration=30\n"
                                                  "DesktopBackground=1\n"
                                                  "CloseOnFullScreen=0\n"
                                                  "SoundEffects=0\n"
                                                  "Music=0\n"
                                                  "MusicVolume=42\n"
                                                  "TexturePack=My Pack.zip\n"
                                                  "OptimisedTextures=1\n"
                                                  "SafeMipmaps=0\n"
                                                  "UseCustomSteveSkin=1\n"
                                                  "CustomSteveSkin=/home/me/skin.png\n"
                                                  "Samples=8\n"
                                                  "\n\n"
                                                  "[Mode1]\n"
                                                  "FallChance=7\n"
                                                  "FallSpread=1\n"
                                                  "FallSpeed=65000\n"
                                                  "STColours[0]=255\n"
                                                  "STColours[1]=0\n"
                                                  "STEnabled=0\n"
                                                  "STDuration=0\n");
    // Subtitles end in CR LF, the last one included, while SSConfig.cfg uses a bare LF. The empty
    // subtitle is the CR LF pair standing alone.
    EXPECT_EQ(ReadTestFile(Data("Subtitles.txt")), "First line\r\nZweite Zeile: K\xC3\xA4se\r\n\r\nlast\r\n");

    resetSettings(Options);
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options, Changed());
    EXPECT_TRUE(Switches.optimisedTextures);
    EXPECT_FALSE(Switches.safeMipmaps);
}

TEST_F(SettingsTest, ValuesAreReadAsTheProfileFunctionsDid)
{
    struct Case {
        std::string lines; // inside the file, with CR LF line ends
        // Called after the load; it captures the fixture, so it sees the Options that this case
        // has just filled.
        std::function<bool()> holds;
        const char* what;
    };
    // Numbers are narrowed to the width of their field: 260 - 256 = 4 for a byte, -1 becomes 255,
    // and 70000 - 65536 = 4464 for 16 bits. An empty or unreadable number, boolean or float gives
    // the default, but an empty string is a value of its own. A section that appears twice is read
    // in both places. The lone byte E4 is not valid UTF-8, so it is taken as Latin-1 and becomes
    // C3 A4.
    const Case cases[] = {
        {"[Main]\r\nMode=0x3\r\n", [this] { return Options.mode == 3; }, "hex"},
        {"[Main]\r\nMode=260\r\n", [this] { return Options.mode == 4; }, "truncated to 8 bits"},
        {"[Main]\r\nMode=abc\r\n", [this] { return Options.mode == 0; }, "not a number"},
        {"[main]\r\nmode = 5\r\n", [this] { return Options.mode == 5; }, "names ignore case"},
        {"[General]\r\nMusicVolume=-1\r\n", [this] { return Options.musicVolume == 255; }, "negative"},
        {"[Mode1]\r\nFallSpeed=70000\r\n", [this] { return Options.fallSpeed == 4464; }, "16 bits"},
        {"[Mode1]\r\nFallSpeed=\r\n", [this] { return Options.fallSpeed == 700; }, "empty"},
        {"[Main]\r\nBgColour=0x00FF8000\r\n", [this] { return Options.bgColour == 0xFF8000; }, "colour"},
        {"[Main]\r\nBgColour=0xFFFFFFFF\r\n", [this] { return Options.bgColour == -1; }, "32-bit hex"},
        {"[Main]\r\nStretchBg=0\r\n", [this] { return !Options.stretchBg; }, "false"},
        {"[Main]\r\nQuality=2\r\n", [this] { return Options.quality; }, "non-zero is true"},
        {"[Main]\r\nStretchBg=yes\r\n", [this] { return Options.stretchBg; }, "bad boolean"},
        {"[Modes]\r\nScale[0]=2.25\r\n", [this] { return Options.scale[0] == 2.25; }, "float"},
        {"[Modes]\r\nScale[0]=2,25\r\n", [this] { return Options.scale[0] == 1.0; }, "foreign separator"},
        {"[Modes]\r\nScale[1]=\r\n", [this] { return Options.scale[1] == 1.0; }, "empty float"},
        {"[Main]\r\nMinecraftDir=\r\n", [this] { return Options.minecraftDir.empty(); }, "empty string"},
        {"[Modes]\r\nAngles[0]=300\r\n", [this] { return Options.angles[0] == 300; }, "angle in degrees"},
        {"[Modes]\r\nMobName=Zombie\r\n[Modes]\r\nAngles[1]=5\r\n",
         [this] { return Options.mobName == "Zombie" && Options.angles[1] == 5; }, "section twice"},
        {"[General]\r\nTexturePack=K\xE4se.zip\r\n",
         [this] { return Options.texturePack == "K\xC3\xA4se.zip"; }, "Latin-1 text"},
        {"\xEF\xBB\xBF[Main]\r\nMode=2\r\n", [this] { return Options.mode == 2; }, "byte order mark"},
        {"[Main]\r\nMode=4\r\nStretchB", [this] { return Options.mode == 4 && Options.stretchBg; },
         "cut short"},
    };
    for (const auto& c : cases) {
        // Gives each case the same starting record, so that a value from an earlier case cannot
        // decide this one.
        resetSettings(Options);
        WriteConfig(c.lines);
        loadSettings(Options, Switches, allSceneOptions());
        EXPECT_TRUE(c.holds()) << c.what;
    }
}

TEST_F(SettingsTest, LongStringsAreCutAt2047Bytes)
{
    // The first value is plainly too long. The second is 2046 bytes plus a two-byte character,
    // 2048 in all: a cut at exactly 2047 would split the character, so it is dropped whole and
    // 2046 bytes remain.
    WriteConfig("[Main]\nMinecraftDir=" + std::string(3000, 'a') +
                "\n[Modes]\nMobName=" + std::string(2046, 'b') + "\xC3\xA4\n");
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options.minecraftDir, std::string(2047, 'a'));
    EXPECT_EQ(Options.mobName, std::string(2046, 'b')); // the character does not fit whole
}

TEST_F(SettingsTest, SaveKeepsEveryOtherSectionKeyAndComment)
{
    // Holds a comment, a section and a key that no setting uses, with CR LF line ends, which the
    // save turns into LF.
    WriteConfig("; written by hand\r\n"
                "[Other]\r\n"
                "foo=bar baz\r\n"
                "[Main]\r\n"
                "Extra=1\r\n"
                "Mode=2\r\n");
    loadSettings(Options, Switches, allSceneOptions());
    Options.mode = 5;
    saveSettings(Options, Switches, allSceneOptions());

    const std::string saved = ReadTestFile(Data("SSConfig.cfg"));
    // Searching backwards from position 0 can match only at the very start, so the comment must
    // still be the first line.
    EXPECT_EQ(saved.rfind("; written by hand\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("[Other]\nfoo=bar baz\n"), std::string::npos) << saved;
    // Mode gets its new value on its old line, still behind Extra, and is not added a second time.
    EXPECT_NE(saved.find("[Main]\nExtra=1\nMode=5\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Mode=2"), std::string::npos);
    EXPECT_EQ(saved.find('\r'), std::string::npos);
}

TEST_F(SettingsTest, AGarbageFileGivesDefaultsAndItsReadablePartsSurviveASave)
{
    // The lengths 39 and 18 are given because both texts hold zero bytes, at which a plain C
    // string would end. They have to be changed together with the text. The two zero bytes right
    // before [Other] check that the section is still recognised after them.
    WriteConfig(std::string("\xFF\xFE\x00\x01junk without equals\n[Main]\nMode=\x80\x81\n", 39) +
                std::string("\0\0[Other]\nkeep=me\n", 18));
    loadSettings(Options, Switches, allSceneOptions());
    Settings expected = Defaults(Home.Path());
    EXPECT_EQ(Options, expected);

    saveSettings(Options, Switches, allSceneOptions());
    const std::string saved = ReadTestFile(Data("SSConfig.cfg"));
    EXPECT_NE(saved.find("[Other]\nkeep=me\n"), std::string::npos) << saved;
    // The unreadable mode was loaded as the default, and the save writes that default over it.
    EXPECT_NE(saved.find("Mode=0\n"), std::string::npos) << saved;
}

TEST_F(SettingsTest, ALineBreakInsideAValueCannotForgeAnotherKey)
{
    makeFolders(Data());
    Options = Defaults(Home.Path());
    // Written as it is, this text would open another [Main] section in the file with a Mode key of
    // its own.
    Options.mobName = "x\n[Main]\nMode=6";
    saveSettings(Options, Switches, allSceneOptions());
    resetSettings(Options);
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options.mode, 0);
    // Each line break has become a space, so the whole text stays one value on one line.
    EXPECT_EQ(Options.mobName, "x [Main] Mode=6");
}

TEST_F(SettingsTest, WithoutADataFolderTheSaveMakesTheUsersCopy)
{
    // No makeFolders here: at this point neither the program's data folder nor the user's one
    // exists.
    Options = Changed();
    std::vector<FileWriteFailure> failures;
    saveSettings(Options, Switches, allSceneOptions(), &failures);
    EXPECT_TRUE(failures.empty());
    // The save must not create the folder beside the program, nor drop the file loose into the
    // program's own folder as the next check shows.
    EXPECT_FALSE(TestFileExists(Data()));
    EXPECT_FALSE(TestFileExists(App / "SSConfig.cfg"));
    EXPECT_TRUE(TestFileExists(Home / ".local/share/lumbra/Lumbra_Data/SSConfig.cfg"));
    resetSettings(Options);
    // Loading has to find the copy just made without being told where it is, which proves that
    // both calls choose the same folder.
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options, Changed());
}

TEST_F(SettingsTest, WhenNoDataFolderCanBeMadeEveryFileIsToldWithItsReason)
{
    // The user's folder cannot be made: a file stands where its parent should be.
    WriteTestFile(Home / ".local/share/lumbra", "a file, not a folder");
    Options = Changed();
    CapturedReports reports;
    std::vector<FileWriteFailure> failures;
    saveSettings(Options, Switches, allSceneOptions(), &failures);
    // The second file is still tried after the first has failed, so the caller gets one entry for
    // each, the configuration first.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, Home / ".local/share/lumbra/Lumbra_Data/SSConfig.cfg");
    EXPECT_EQ(failures[1].path, Home / ".local/share/lumbra/Lumbra_Data/Subtitles.txt");
    // This is the system's text for ENOTDIR, given because lumbra, in the middle of both paths, is
    // a file.
    for (const FileWriteFailure& failure : failures)
        EXPECT_EQ(failure.reason, "Not a directory") << failure.path;
    EXPECT_TRUE(reports.Messages().empty()) << "the caller tells the user";
}

TEST_F(SettingsTest, AnInterruptedSaveLeavesTheOldFilesWhole)
{
    const std::string oldConfig = "[Main]\nMode=2\n[Other]\nfoo=bar\n";
    WriteConfig(oldConfig);
    // Both files exist before the save, which runs in the death test's child process so that the
    // size limit stays there. The new configuration and the new subtitles are each longer than 16
    // bytes, so neither can be written in full. Exit code 0 shows only that saveSettings returned,
    // not that it succeeded.
    WriteTestFile(Data("Subtitles.txt"), "old one\r\nold two\r\n");
    EXPECT_EXIT(
        {
            LimitFileSize(16);
            Options = Changed();
            saveSettings(Options, Switches, allSceneOptions());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // A save that wrote straight into the old file would have left the first bytes of the new text
    // here instead.
    EXPECT_EQ(ReadTestFile(Data("SSConfig.cfg")), oldConfig);
    EXPECT_EQ(ReadTestFile(Data("Subtitles.txt")), "old one\r\nold two\r\n");
}

TEST_F(SettingsTest, FailedSavesAreReported)
{
    // Folders in place of the two files make both replacements fail.
    WriteTestFile(Data("SSConfig.cfg/x"), "");
    WriteTestFile(Data("Subtitles.txt/x"), "");
    CapturedReports reports;
    saveSettings(Options, Switches, allSceneOptions());
    // With no failures list passed, each file that cannot be saved gives its own message, the
    // configuration first.
    EXPECT_EQ(reports.Messages(),
              (std::vector<std::string>{"Unable to save: <" + Data("SSConfig.cfg") + ">",
                                        "Unable to save: <" + Data("Subtitles.txt") + ">"}));
    // A caller that tells the user itself gets each file with its reason instead.
    std::vector<FileWriteFailure> failures;
    saveSettings(Options, Switches, allSceneOptions(), &failures);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, Data("SSConfig.cfg"));
    EXPECT_EQ(failures[1].path, Data("Subtitles.txt"));
    EXPECT_EQ(failures[0].reason, "Is a directory");
    // Still the two messages of the first save: passing the list keeps the second one from
    // reporting.
    EXPECT_EQ(reports.Messages().size(), 2u);
}

TEST_F(SettingsTest, SubtitlesComeFromTheUserFileElseTheDefaults)
{
    // Uses each kind of line end once, LF, a lone CR and CR LF, and all three must separate lines.
    WriteTestFile(Data("SubtitlesDef.txt"), "def one\ndef two\rdef three\r\n");
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options.subtitles, (std::vector<std::string>{"def one", "def two", "def three"}));

    // Saving makes the defaults the user's own lines, all with CR LF now, and leaves
    // SubtitlesDef.txt as it was, mixed line ends included.
    saveSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(ReadTestFile(Data("Subtitles.txt")), "def one\r\ndef two\r\ndef three\r\n");
    EXPECT_EQ(ReadTestFile(Data("SubtitlesDef.txt")), "def one\ndef two\rdef three\r\n");

    WriteTestFile(Data("Subtitles.txt"), "mine\r\nK\xE4se\r\n");
    // Both files exist now and the user's one wins. Its lone byte E4 is not valid UTF-8 and is
    // read as Latin-1, giving C3 A4.
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options.subtitles, (std::vector<std::string>{"mine", "K\xC3\xA4se"}));
}

TEST_F(SettingsTest, FloatsUseTheUserDecimalSeparator)
{
    // Build a locale with a decimal comma in a private folder, so the test
    // needs nothing installed system-wide.
    TempDir locales;
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + (locales / "de_DE.UTF-8") + " >/dev/null 2>&1";
    // localedef can return a non-zero status for mere warnings and still write the locale. The
    // test is therefore skipped only when the status is non-zero and the file with the number
    // format is absent too.
    if (std::system(command.c_str()) != 0 && !TestFileExists(locales / "de_DE.UTF-8/LC_NUMERIC"))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // LOCPATH makes the C library look for locales in this folder. Together with LC_ALL it
    // replaces the C locale set by the fixture until this test ends.
    ScopedEnv path("LOCPATH", locales.Path());
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");

    makeFolders(Data());
    Options = Defaults(Home.Path());
    Options.scale = {1.5, 2.0};
    saveSettings(Options, Switches, allSceneOptions());
    const std::string saved = ReadTestFile(Data("SSConfig.cfg"));
    EXPECT_NE(saved.find("Scale[0]=1,5\n"), std::string::npos) << saved;
    // A whole number has no fraction to write, so it shows no separator in either locale.
    EXPECT_NE(saved.find("Scale[1]=2\n"), std::string::npos) << saved;

    resetSettings(Options);
    loadSettings(Options, Switches, allSceneOptions());
    // Reading has to use the comma as well; taken with a point as separator, 1,5 would be refused
    // and give the default 1.0.
    EXPECT_EQ(Options.scale[0], 1.5);
    EXPECT_EQ(Options.scale[1], 2.0);
}

namespace
{
// One scene option of every kind, as a scene's table holds them.
constexpr SceneOption KindRows[] = {
    {.section = "Extra", .key = "Byte", .kind = OptionKind::Byte, .defaultValue = 60},
    {.section = "Extra", .key = "Word", .kind = OptionKind::Word, .defaultValue = 700},
    {.section = "Extra", .key = "Integer", .kind = OptionKind::Integer, .defaultValue = -5},
    {.section = "Extra", .key = "Boolean", .kind = OptionKind::Boolean, .defaultValue = 1},
    {.section = "Extra", .key = "Decimal", .kind = OptionKind::Decimal, .defaultValue = 1.25},
};
} // namespace

TEST_F(SettingsTest, SceneOptionsAreReadAsFieldsOfTheirKindWere)
{
    struct Case {
        const char* stored; // the line under [Extra], or none
        const SceneOption& option;
        double expected;
    };
    // Scene options follow the rules of ordinary fields. A byte turns 260 into 4 and -1 into 255,
    // a word turns 70000 into 4464, and a boolean turns 7 into 1. A missing, empty or unreadable
    // value, nan included, gives the defaultValue of its row.
    const Case cases[] = {
        {nullptr, KindRows[0], 60},           {nullptr, KindRows[4], 1.25},
        {"Byte=260", KindRows[0], 4},         {"Byte=-1", KindRows[0], 255},
        {"Byte=abc", KindRows[0], 60},        {"Word=70000", KindRows[1], 4464},
        {"Word=0x10", KindRows[1], 16},       {"Integer=0xFFFFFFFF", KindRows[2], -1},
        {"Integer=", KindRows[2], -5},        {"Boolean=0", KindRows[3], 0},
        {"Boolean=7", KindRows[3], 1},        {"Decimal=2.5", KindRows[4], 2.5},
        {"Decimal=nan", KindRows[4], 1.25},   {"Decimal=x", KindRows[4], 1.25},
    };
    for (const Case& c : cases) {
        // Without a stored line the section is there but empty, which is the missing key case.
        WriteConfig(std::string("[Extra]\n") + (c.stored ? c.stored : "") + "\n");
        resetSettings(Options);
        // KindRows is passed in place of allSceneOptions(), which is how the keys of [Extra] come
        // to be read.
        loadSettings(Options, Switches, KindRows);
        EXPECT_EQ(Options.sceneValues.value(c.option), c.expected) << (c.stored ? c.stored : "missing");
    }
}

TEST_F(SettingsTest, SceneOptionsAreWrittenInTheirSectionsAndAFileOfTheOldOrderComesBackByteForByte)
{
    makeFolders(Data());
    // 300 - 256 = 44, the value looked for in the file below.
    Options.sceneValues.set(KindRows[0], 300); // wraps as the byte it is
    Options.sceneValues.set(KindRows[1], 65535);
    // The lowest signed 32-bit integer, which a double holds exactly.
    Options.sceneValues.set(KindRows[2], -2147483648.0);
    Options.sceneValues.set(KindRows[3], 5);
    Options.sceneValues.set(KindRows[4], 0.75);
    saveSettings(Options, Switches, KindRows);
    const std::string saved = ReadTestFile(Data("SSConfig.cfg"));
    // The rows come out in the order of the table, and the boolean set to 5 is written as 1.
    EXPECT_NE(saved.find("[Extra]\nByte=44\nWord=65535\nInteger=-2147483648\nBoolean=1\nDecimal=0.75\n"),
              std::string::npos)
        << saved;

    // A file in which the wake rates come first and a key of no option sits between them.
    resetSettings(Options);
    WriteConfig(saved);
    loadSettings(Options, Switches, allSceneOptions());
    saveSettings(Options, Switches, allSceneOptions());
    // The load and save with the real table have added both wake rates at their default of 60.
    // This complete file is the base for the reordered one, and it still carries [Extra], whose
    // keys are in no row of that table.
    const std::string full = ReadTestFile(Data("SSConfig.cfg"));
    std::string shuffled = full;
    // Both lines must be present: for a missing one find returns npos, and erase throws on that
    // position.
    for (const char* line : {"WakeRate[1]=60\n", "WakeRate[0]=60\n"})
        shuffled.erase(shuffled.find(line), std::string(line).size());
    // The 8 is the length of the section line with its line break, so the heading is replaced by
    // itself plus the three new lines.
    shuffled.replace(shuffled.find("[Modes]\n"), 8,
                     "[Modes]\nWakeRate[1]=9\nOldKey=kept as it was\nWakeRate[0]=260\n");
    WriteConfig(shuffled);
    resetSettings(Options);
    loadSettings(Options, Switches, allSceneOptions());
    // 260 does not fit a byte and is read as 260 - 256 = 4; the order of the two keys in the file
    // makes no difference.
    EXPECT_EQ(Options.sceneValues.value(sceneKind(SceneFallingBlocks).options[0]), 4);
    EXPECT_EQ(Options.sceneValues.value(sceneKind(SceneBlockfield).options[0]), 9);
    saveSettings(Options, Switches, allSceneOptions());
    std::string expected = shuffled;
    // The one line that may change, since the record holds 4 by now; 16 is the length of the old
    // line with its break. Order, OldKey and the [Extra] section must come back exactly as they
    // were.
    expected.replace(expected.find("WakeRate[0]=260\n"), 16, "WakeRate[0]=4\n");
    EXPECT_EQ(ReadTestFile(Data("SSConfig.cfg")), expected);
}
