/*
 * Checks how an installed game version is found and chosen, and how its songs are located. The
 * choice tests pass hand-made version lists straight to chooseGameVersion, while the others write
 * small game folders into a TempDir and run the real readers on them. CapturedReports collects the
 * messages logged meanwhile, so a test can tell input that is skipped silently from input that is
 * reported. Most tests are tables of cases whose first field is printed when a row fails.
 */
#include "game/asset_index.h"
#include "game/game_install.h"
#include "game/game_layout.h"

#include "settings/settings_test_support.h"

#include <filesystem>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace lumbra;

namespace
{

// Builds a list entry without touching the disk; the jar path is only text, since the choice is
// made from the list alone. A non-empty runsOn marks a loader's version and names the game version
// beneath it.
GameVersion Version(const std::string& id, const std::string& type, const std::string& time,
                    const std::string& runsOn = "")
{
    return GameVersion{id, "/g/versions/" + id + "/" + id + ".jar", "5", type, time, runsOn};
}

// Writes versions/<id>/<id>.json (unless json is empty) and, when jar, the jar.
void WriteVersion(const TempDir& game, const std::string& id, const std::string& json, bool jar = true)
{
    if (!json.empty())
        WriteTestFile(game / ("versions/" + id + "/" + id + ".json"), json);
    // Two bytes are enough for these tests: a jar counts when it is present and not empty, and its
    // content is not read as an archive here.
    if (jar)
        WriteTestFile(game / ("versions/" + id + "/" + id + ".jar"), "PK");
}

// The extra text goes in just before the closing brace, so it must bring its own leading comma, as
// in ", \"assets\": \"legacy\"".
std::string Description(const std::string& type, const std::string& time, const std::string& extra = "")
{
    return "{\"type\": \"" + type + "\", \"releaseTime\": \"" + time + "\"" + extra + "}";
}

} // namespace

// The setting wins if that version is installed, then the launcher's choice if installed, then the
// newest release by time. Loader versions are left out of the last step but can still be named
// outright.
TEST(GameVersionChoice, SettingThenLauncherThenNewestRelease)
{
    // Ids sort the other way round from their times, so a choice by name shows.
    const std::vector<GameVersion> installed = {
        Version("1.9", "release", "2016-02-29T13:49:54+00:00"),
        Version("1.10", "release", "2016-06-08T13:06:18+00:00"),
        Version("23w31a", "snapshot", "2023-08-01T11:03:20+00:00"),
        Version("1.8.9", "release", "2015-12-03T09:24:39+00:00"),
        // A loader's version, dated by its install.
        Version("fabric-loader-0.15.11-1.9", "release", "2024-05-10T12:00:00+00:00", "1.9"),
    };
    // With no release in the list, the newest snapshot has to serve instead of the choice failing.
    const std::vector<GameVersion> snapshotsOnly = {
        Version("23w31a", "snapshot", "2023-08-01T11:03:20+00:00"),
        Version("23w32a", "snapshot", "2023-08-09T11:03:20+00:00"),
    };
    struct Case {
        const char* Why;
        const std::vector<GameVersion>* Versions;
        std::string Wanted, Launcher, Expected;
    };
    // By date the loader's version of 2024 is the newest entry, yet it is expected only where it
    // is named. Without it the newest release is 1.10 of June 2016, and the newest of any type is
    // 23w31a of 2023.
    const Case cases[] = {
        {"the setting pins an installed version", &installed, "1.8.9", "1.9", "1.8.9"},
        {"an uninstalled setting falls to the launcher", &installed, "1.12.2", "1.9", "1.9"},
        {"the launcher's installed choice", &installed, "", "23w31a", "23w31a"},
        {"latest-release is a placeholder: the newest release", &installed, "", "latest-release", "1.10"},
        {"no choice at all: the newest release, not the newer snapshot", &installed, "", "", "1.10"},
        {"only snapshots: the newest of them", &snapshotsOnly, "", "latest-release", "23w32a"},
        {"latest-snapshot: the game's newest of any type", &installed, "", "latest-snapshot", "23w31a"},
        {"a loader's version counts when named", &installed, "", "fabric-loader-0.15.11-1.9",
         "fabric-loader-0.15.11-1.9"},
    };
    for (const Case& c : cases) {
        GameVersion chosen;
        // A failed choice ends the test, since chosen would then hold nothing worth comparing; a
        // wrong id only marks its row and lets the rest run.
        ASSERT_TRUE(chooseGameVersion(*c.Versions, c.Wanted, c.Launcher, chosen)) << c.Why;
        EXPECT_EQ(chosen.id, c.Expected) << c.Why;
    }
    // With nothing installed there is no fallback, even when the setting and the launcher both
    // name a version.
    GameVersion none;
    EXPECT_FALSE(chooseGameVersion({}, "1.9", "1.9", none));
}

TEST(GameVersionChoice, TimesWithOffsetsCompareAsInstants)
{
    // 10:00 at +05:00 is 05:00 UTC: earlier than 06:00 UTC, though its text sorts later.
    const std::vector<GameVersion> versions = {Version("a", "release", "2020-01-01T10:00:00+05:00"),
                                                Version("b", "release", "2020-01-01T06:00:00+00:00")};
    GameVersion chosen;
    ASSERT_TRUE(chooseGameVersion(versions, "", "", chosen));
    EXPECT_EQ(chosen.id, "b");
}

// Seven version folders are made and five are listed: a version needs a jar, its own or an
// ancestor's, while a readable description is optional.
TEST(GameVersionList, ReadsDescriptionsInheritsJarsAndKeepsDamagedOnesByTheirJar)
{
    CapturedReports reports;
    TempDir game;
    // The asset index is named in two ways: newer descriptions give an object with an id, older
    // ones a plain "assets" string. Both must end up in assetIndexId.
    WriteVersion(game, "1.20.1",
                 Description("release", "2023-06-12T13:25:51+00:00", ", \"assetIndex\": {\"id\": \"5\"}"));
    WriteVersion(game, "1.6.4",
                 Description("release", "2013-09-19T15:52:37+00:00", ", \"assets\": \"legacy\""));
    // A loader's version: no jar of its own, its parent's jar and index.
    WriteVersion(game, "fabric-1.20.1",
                 Description("release", "2030-07-01T00:00:00+00:00", ", \"inheritsFrom\": \"1.20.1\""),
                 false);
    // The text stops where a value should follow, so parsing fails, but WriteVersion still adds
    // the jar.
    WriteVersion(game, "broken", "{\"type\": \"release\", \"releaseTime\": ");
    // Dated 2030, so if this version or the orphan were listed by mistake it would also win the
    // choice of the newest release below.
    WriteVersion(game, "no-jar", Description("release", "2030-01-01T00:00:00+00:00"), false);
    WriteVersion(game, "orphan",
                 Description("release", "2030-01-01T00:00:00+00:00", ", \"inheritsFrom\": \"gone\""), false);
    WriteVersion(game, "bare", "");

    std::vector<GameVersion> versions = listGameVersions(game.Path());
    std::map<std::string, GameVersion> byId;
    for (const GameVersion& v : versions)
        byId[v.id] = v;
    // Comes before the lookups because operator[] on the map adds an empty entry for an unknown
    // id, which would change the size.
    ASSERT_EQ(byId.size(), 5u) << "1.20.1, 1.6.4, fabric-1.20.1, broken and bare";
    EXPECT_EQ(byId["1.20.1"].assetIndexId, "5");
    EXPECT_EQ(byId["1.20.1"].jar, game / "versions/1.20.1/1.20.1.jar");
    EXPECT_EQ(byId["1.20.1"].runsOn, "");
    EXPECT_EQ(byId["1.6.4"].assetIndexId, "legacy");
    // The path is that of the parent's jar, and runsOn names the parent; this is what marks the
    // version as a loader's.
    EXPECT_EQ(byId["fabric-1.20.1"].jar, game / "versions/1.20.1/1.20.1.jar");
    EXPECT_EQ(byId["fabric-1.20.1"].assetIndexId, "5");
    EXPECT_EQ(byId["fabric-1.20.1"].runsOn, "1.20.1");
    EXPECT_EQ(byId["bare"].type, "");
    // A damaged description is as good as none: the jar still serves.
    EXPECT_EQ(byId["broken"].jar, game / "versions/broken/broken.jar");
    EXPECT_EQ(byId["broken"].type, "");
    // One report each: the damaged description and the two versions without a jar.
    ASSERT_EQ(reports.Messages().size(), 3u);
    // Searches all messages for a part of the text, so the test does not depend on the order in
    // which folders are visited.
    auto reported = [&reports](const std::string& part) {
        for (const std::string& message : reports.Messages())
            if (message.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(reported("versions/broken/broken.json"));
    EXPECT_TRUE(reported("game version no-jar: its jar is missing or empty"));
    EXPECT_TRUE(reported("game version orphan: no version it inherits from (gone) has a jar"));
    // Every look at the folder reads it again; the log tells each once.
    listGameVersions(game.Path());
    EXPECT_EQ(reports.Messages().size(), 3u);

    // The loader's version is dated by its install: the game's own newest release counts.
    GameVersion chosen;
    // The loader's version is dated 2030 but has runsOn set, so the choice falls between the
    // releases of 2023 and 2013, and the later one wins.
    ASSERT_TRUE(findGameVersion(game.Path(), "", chosen));
    EXPECT_EQ(chosen.id, "1.20.1");
}

// Each case builds its own folder and looks at one version in it: either the version resolves to
// an ancestor's jar, or it is left out and reported once.
TEST(GameVersionList, InheritanceFollowsChainsAndRefusesLoopsAndDepth)
{
    // Both this text and the one from inherits start with a comma because they are passed as
    // Description's extra part.
    const std::string gameIndex = ", \"assetIndex\": {\"id\": \"5\"}";
    auto inherits = [](const std::string& parent) { return ", \"inheritsFrom\": \"" + parent + "\""; };
    const std::string time = "2023-06-12T13:25:51+00:00";
    struct Case {
        const char* Why;
        std::function<void(const TempDir&)> Write;
        std::string Id;     // the version looked at
        std::string JarOf;  // whose jar it uses; empty: not listed
        std::string Report; // a part of the one report; empty: none
    };
    const Case cases[] = {
        {"a chain of two: the grandparent's jar and index",
         [&](const TempDir& game) {
             WriteVersion(game, "a", Description("release", time, gameIndex));
             WriteVersion(game, "b", Description("release", time, inherits("a")), false);
             WriteVersion(game, "c", Description("release", time, inherits("b")), false);
             // Written directly because WriteVersion would give the jar content. A jar of zero
             // length does not count, so the search goes on through b to a.
             WriteTestFile(game / "versions/c/c.jar", ""); // a loader's empty placeholder
         },
         "c", "a", ""},
        {"a loop of two is refused, even with a jar of its own",
         [&](const TempDir& game) {
             // x has a jar that would serve by itself, which shows that the loop alone is enough
             // to refuse it.
             WriteVersion(game, "x", Description("release", time, inherits("y")));
             WriteVersion(game, "y", Description("release", time, inherits("x")), false);
         },
         "x", "", "game version x: its \"inheritsFrom\" chain loops at x"},
        {"a version that names itself",
         [&](const TempDir& game) { WriteVersion(game, "s", Description("release", time, inherits("s")), false); },
         "s", "", "chain loops at s"},
        {"a chain deeper than the bound",
         [&](const TempDir& game) {
             // v0 holds the only jar, and vN needs N steps to reach it. The version looked at is
             // therefore exactly one step beyond kMaxInheritDepth.
             WriteVersion(game, "v0", Description("release", time, gameIndex));
             for (int i = 1; i <= kMaxInheritDepth + 1; ++i)
                 WriteVersion(game, "v" + std::to_string(i),
                              Description("release", time, inherits("v" + std::to_string(i - 1))), false);
         },
         "v" + std::to_string(kMaxInheritDepth + 1), "", "inherits through more than"},
        {"the bound itself still serves",
         [&](const TempDir& game) {
             // The same chain one version shorter: the top now needs exactly kMaxInheritDepth
             // steps, so the limit is inclusive.
             WriteVersion(game, "v0", Description("release", time, gameIndex));
             for (int i = 1; i <= kMaxInheritDepth; ++i)
                 WriteVersion(game, "v" + std::to_string(i),
                              Description("release", time, inherits("v" + std::to_string(i - 1))), false);
         },
         "v" + std::to_string(kMaxInheritDepth), "v0", ""},
        {"a \"jar\" that climbs out of versions/ is ignored",
         [&](const TempDir& game) {
             WriteVersion(game, "1.7.10", Description("release", time, gameIndex));
             WriteVersion(game, "odd", Description("release", time, ", \"jar\": \"../../x\"" + inherits("1.7.10")),
                          false);
             // A file named x.jar lies outside versions/, but the version must still resolve to
             // the jar of 1.7.10.
             WriteTestFile(game / "x.jar", "PK");
         },
         "odd", "1.7.10", ""},
    };
    // The folder and the captured messages are new for each row, so versions and reports of one
    // case cannot satisfy another.
    for (const Case& c : cases) {
        CapturedReports reports;
        TempDir game;
        c.Write(game);
        const std::vector<GameVersion> versions = listGameVersions(game.Path());
        const auto found = std::find_if(versions.begin(), versions.end(),
                                        [&c](const GameVersion& v) { return v.id == c.Id; });
        if (c.JarOf.empty()) {
            EXPECT_EQ(found, versions.end()) << c.Why;
        } else {
            ASSERT_NE(found, versions.end()) << c.Why;
            // The ASSERT above must hold first, because found is dereferenced from here on.
            EXPECT_EQ(found->jar, game / ("versions/" + c.JarOf + "/" + c.JarOf + ".jar")) << c.Why;
            EXPECT_EQ(found->assetIndexId, "5") << c.Why;
            // runsOn names the version whose jar is used, not the direct parent: for c in the
            // first case it is a, although c inherits from b.
            EXPECT_EQ(found->runsOn, c.JarOf) << c.Why;
        }
        const std::vector<std::string>& messages = reports.Messages();
        // An empty Report would be found in any message, so this result is looked at only for rows
        // that expect a report.
        const bool reported = std::any_of(messages.begin(), messages.end(), [&c](const std::string& m) {
            return m.find(c.Report) != std::string::npos;
        });
        // Counts only messages about the version looked at, as others in the folder, such as y in
        // the loop with x, may have reports of their own. The colon keeps "version v1:" from
        // matching v10.
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&c](const std::string& m) { return m.find("version " + c.Id + ":") != std::string::npos; }),
                  c.Report.empty() ? 0 : 1)
            << c.Why;
        if (!c.Report.empty()) {
            EXPECT_TRUE(reported) << c.Why << ": " << (messages.empty() ? "" : messages.front());
        }
    }
}

// A selected profile decides; without one, the profile with the latest lastUsed does. A profile
// lacking lastVersionId can give its type instead.
TEST(GameVersionList, LauncherProfilesNameTheLastVersion)
{
    struct Case {
        const char* Why;
        std::string Json, Expected;
    };
    // In the second row the profile used in March 2024 beats the one from January 2023. In the
    // third the order is reversed, and the later profile has only a type to offer.
    const Case cases[] = {
        {"the selected profile", R"({"selectedProfile": "b", "profiles": {"a": {"lastVersionId": "1.8.9"},
            "b": {"lastVersionId": "1.20.1"}}})",
         "1.20.1"},
        {"the profile used last", R"({"profiles": {
            "a": {"lastVersionId": "1.8.9", "lastUsed": "2024-03-01T10:00:00.000Z"},
            "b": {"lastVersionId": "latest-release", "lastUsed": "2023-01-01T10:00:00.000Z"}}})",
         "1.8.9"},
        {"the launcher's own profile may name only its type", R"({"profiles": {
            "a": {"lastVersionId": "1.8.9", "lastUsed": "2023-03-01T10:00:00.000Z"},
            "b": {"type": "latest-release", "lastUsed": "2024-01-01T10:00:00.000Z"}}})",
         "latest-release"},
        {"a damaged file names none", R"({"profiles": {"a": )", ""},
    };
    for (const Case& c : cases) {
        CapturedReports reports;
        TempDir game;
        WriteTestFile(game / "launcher_profiles.json", c.Json);
        EXPECT_EQ(launcherLastVersion(game.Path()), c.Expected) << c.Why;
        // Ties the two together: a row that yields a version must log nothing, and the damaged
        // file, which yields none, must log something.
        EXPECT_EQ(reports.Messages().empty(), !c.Expected.empty()) << c.Why;
    }
}

// The damaged text leaves the version without a type, so it cannot count as a release, yet as the
// only one with a jar it is still chosen.
TEST(GameVersionList, AnOnlyVersionWithADamagedDescriptionIsStillUsed)
{
    CapturedReports reports;
    TempDir game;
    WriteVersion(game, "1.20.1", "{\"type\": ");
    GameVersion chosen;
    ASSERT_TRUE(usesVersionLayout(game.Path(), "", chosen));
    EXPECT_EQ(chosen.id, "1.20.1");
    EXPECT_EQ(chosen.jar, game / "versions/1.20.1/1.20.1.jar");
}

// A jar without a description makes the folder valid, while a description without a jar does not.
TEST(GameVersionList, AFolderWithAnInstalledVersionIsAValidGameFolder)
{
    TempDir game, describedOnly;
    WriteVersion(game, "1.20.1", "");
    WriteVersion(describedOnly, "1.20.1", Description("release", "2023-06-12T13:25:51+00:00"), false);
    EXPECT_TRUE(isMinecraftDirValid(game.Path()));
    EXPECT_FALSE(isMinecraftDirValid(describedOnly.Path()));

    // Both layouts present: the old jar wins.
    GameVersion chosen;
    // This has to be asked before bin/minecraft.jar is written: the same folder changes its answer
    // once the old jar is there.
    EXPECT_TRUE(usesVersionLayout(game.Path(), "", chosen));
    WriteTestFile(game / "bin/minecraft.jar", "PK");
    EXPECT_FALSE(usesVersionLayout(game.Path(), "", chosen));
}

// An index maps song names to hashes, and each file is stored under its hash in a folder named
// after the first two characters. Names come back without the leading "minecraft/sounds/" or
// "sounds/".
TEST(IndexedSongs, SongsByTheirIndexNamesFromTheHashedStore)
{
    CapturedReports reports;
    TempDir game;
    // Forty hex digits, the length of a SHA-1 hash. One repeated letter makes the store folder
    // easy to see: calm lies in assets/objects/aa/.
    const std::string calm(40, 'a'), menu(40, 'b'), cave(40, 'c'), record(40, 'd'), missing(40, 'e');
    // The hash called missing is left out on purpose, so its index entry points to a file that
    // does not exist.
    for (const std::string& hash : {calm, menu, cave, record})
        WriteTestFile(game / ("assets/objects/" + hash.substr(0, 2) + "/" + hash), "OggS");
    // Of the six entries three are songs to be found. The cave sound is neither music nor a
    // record, hal1 has no stored file, and the last entry's hash is a path and not hex digits.
    WriteTestFile(game / "assets/indexes/5.json", R"({"objects": {
        "minecraft/sounds/music/game/calm1.ogg": {"hash": ")" +
                                                      calm + R"(", "size": 4},
        "minecraft/sounds/music/menu/menu1.ogg": {"hash": ")" +
                                                      menu + R"(", "size": 4},
        "minecraft/sounds/ambient/cave/cave1.ogg": {"hash": ")" +
                                                      cave + R"(", "size": 4},
        "minecraft/sounds/records/cat.ogg": {"hash": ")" +
                                                      record + R"(", "size": 4},
        "minecraft/sounds/music/game/hal1.ogg": {"hash": ")" +
                                                      missing + R"(", "size": 4},
        "minecraft/sounds/music/game/odd.ogg": {"hash": "../../../etc/passwd", "size": 4}}})");
    // An old index (marked virtual) names its songs without "minecraft/".
    WriteTestFile(game / "assets/indexes/legacy.json", R"({"virtual": true, "objects": {
        "sounds/music/calm1.ogg": {"hash": ")" + calm + R"(", "size": 4}}})");
    // The text breaks off inside a key, so the index cannot be parsed at all.
    WriteTestFile(game / "assets/indexes/broken.json", R"({"objects": {"minecraft/sounds/)");

    const std::vector<IndexedSong> songs = readIndexedSongs(game.Path(), "5");
    ASSERT_EQ(songs.size(), 3u);
    EXPECT_EQ(songs[0].name, "music/game/calm1.ogg");
    EXPECT_EQ(songs[0].path, game / ("assets/objects/aa/" + calm));
    EXPECT_EQ(songs[1].name, "music/menu/menu1.ogg");
    EXPECT_EQ(songs[2].name, "records/cat.ogg");
    // The unusable hash is the only thing logged; the cave sound and the song without a stored
    // file are skipped silently.
    ASSERT_EQ(reports.Messages().size(), 1u) << "the entry with a bad hash";

    const std::vector<IndexedSong> legacy = readIndexedSongs(game.Path(), "legacy");
    ASSERT_EQ(legacy.size(), 1u);
    EXPECT_EQ(legacy[0].name, "music/calm1.ogg");

    EXPECT_TRUE(readIndexedSongs(game.Path(), "broken").empty());
    // One more than before, from the broken index, so reading the legacy index added no report.
    EXPECT_EQ(reports.Messages().size(), 2u);
    EXPECT_TRUE(readIndexedSongs(game.Path(), "absent").empty());
    EXPECT_EQ(reports.Messages().size(), 2u) << "a missing index is no fault";
}

// Each unusable index must give no songs and exactly one message that names the file and the
// cause.
TEST(IndexedSongs, AnIndexThatCannotBeUsedIsReportedWithTheRealReason)
{
    struct Case {
        const char* What;
        std::function<void(const std::string&)> Write;
        std::string Reason;
    };
    // Every Reason starts with the ">" that closes the path in the message, so the cause is
    // checked right where the path ends.
    const Case cases[] = {
        {"not JSON", [](const std::string& path) { WriteTestFile(path, "{\"objects\": {"); },
         "> unterminated"},
        {"no objects", [](const std::string& path) { WriteTestFile(path, R"({"virtual": true})"); },
         "> (no \"objects\" list of files)"},
        {"objects not a list", [](const std::string& path) { WriteTestFile(path, R"({"objects": 5})"); },
         "> (no \"objects\" list of files)"},
        {"too large",
         [](const std::string& path) {
             WriteTestFile(path, "{}");
             // The limit is 64 * 1024 * 1024 = 67108864 bytes, and this is one byte more.
             // resize_file needs an existing file, which is why a small one is written first.
             std::filesystem::resize_file(path, 64ull * 1024 * 1024 + 1); // sparse: no disk is used
         },
         "> (larger than 67108864 bytes)"},
    };
    for (const Case& c : cases) {
        CapturedReports reports;
        TempDir game;
        const std::string path = game / "assets/indexes/5.json";
        c.Write(path);
        EXPECT_TRUE(readIndexedSongs(game.Path(), "5").empty()) << c.What;
        ASSERT_EQ(reports.Messages().size(), 1u) << c.What;
        // rfind with position 0 can match only at the start, so this is a prefix test. The parser
        // may add detail after "unterminated" without failing the row.
        EXPECT_EQ(reports.Messages()[0].rfind("Unable to read: <" + path + c.Reason, 0), 0u)
            << c.What << ": " << reports.Messages()[0];
    }
}
