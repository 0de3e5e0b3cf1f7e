/*
 * Checks how a pack list turns mounted archives into rows of caption, file name and icon, for both
 * game folder layouts, and where it stops reading a pack. Most tests share a fixture: they write
 * zips, PNGs and folders to a temporary directory, mount them by hand or through List.build, then
 * compare the rows, the archives' disabled flags and the captured log. List works on the same
 * archive stack the tests change, so an archive has to be mounted before its text or icon is asked
 * for by index. The last test needs no fixture and feeds JSON straight to the description parser.
 */
#include "assets/texture_pack_list.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cstdlib>
#include <filesystem>

#include "assets/folder_archive.h"
#include "assets/game_mount.h"
#include "assets/archive_stack.h"
#include "assets_test_helpers.h"
#include "modern_install.h"

using namespace lumbra;

namespace
{

const Rgba DataIconColour{10, 200, 30, 255};
const Rgba Red{255, 0, 0, 255};

QColor Colour(const Rgba& c)
{
    return QColor(c.R, c.G, c.B, c.A);
}

// The tolerance applies to each channel on its own and absorbs rounding from scaling: 200 against
// 198 passes, 200 against 197 does not.
bool Near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// A data folder ("Images/" with our own pack icon unless told otherwise) and
// the archive file system rooted there.
class TexturePackListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Members are built before SetUp runs, so Zips already has this path when the picture is
        // written. A failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(WritePng(Dir / "data/Images/pack.png", TestPicture(16, 16, DataIconColour)));
    }

    std::string Images() const { return Dir / "data/Images/"; }

    // The order of these members matters: Zips takes its path from Dir and List is built on Zips.
    // Destruction runs the other way, so Dir outlives the rest.
    TempDir Dir;
    CapturedLog Log;
    ArchiveStack Zips{Dir / "data/Images/"};
    TexturePackList List{Zips};
};

} // namespace

TEST_F(TexturePackListTest, PackTextStopsAtTheFirstZeroByteAndKeepsLineBreaks)
{
    // HasText tells an empty pack.txt from a missing one. Both give the fallback name, while a
    // text that starts with a zero byte counts as present and gives an empty string. The explicit
    // lengths keep the zero bytes, at which a plain literal would end.
    struct TestCase {
        const char* What;
        bool HasText;
        std::string Text;
        std::string Expected;
    } cases[] = {
        {"zero byte", true, std::string("A\0B", 3), "A"},
        {"line breaks", true, "First line\r\nSecond line\n", "First line\r\nSecond line\n"},
        {"empty", true, "", "fallback.zip"},
        {"leading zero byte", true, std::string("\0B", 2), ""},
        {"none", false, "", "fallback.zip"},
    };
    for (const TestCase& c : cases) {
        // Without this the next p.zip would be mounted behind the last one, and index 0 would
        // still mean the old archive.
        Zips.clear();
        std::vector<ZipEntry> entries = {{"terrain.png", "x"}};
        if (c.HasText)
            entries.push_back({"pack.txt", c.Text});
        ASSERT_TRUE(WriteZip(Dir / "p.zip", entries));
        Zips.mount(Dir / "p.zip");
        EXPECT_EQ(List.readPackText(0, "fallback.zip"), c.Expected) << c.What;
    }
    // The data folder's "pack.txt" stands in for an archive without one.
    WriteTestFile(Images() + "pack.txt", "Our own words");
    // The loop's last archive, the one without a pack.txt, is still mounted at index 0, so these
    // words can only come from the data folder.
    EXPECT_EQ(List.readPackText(0, "fallback.zip"), "Our own words");
}

TEST_F(TexturePackListTest, IconsAre64By64WithAlphaAndFallBackInTurn)
{
    struct TestCase {
        const char* What;
        std::vector<ZipEntry> Entries;
        bool DataIcon; // the data folder keeps its pack.png
        QColor Expected;
        bool Logged;
    };
    TestPicture half(64, 64, Rgba{200, 10, 10, 255});
    // Clear above row 32 and opaque from there on, so the probe at (40, 50) meets colour and the
    // later one at (5, 5) meets the clear half.
    half.FillRect(0, 0, 64, 32, Rgba{0, 0, 0, 0});
    // The order of choice is the pack's picture, then the data folder's, then a clear one. A
    // message is expected just where pack.png holds bytes that are no picture; a missing or empty
    // file falls back silently.
    const std::vector<TestCase> cases{
        {"64 x 64, unchanged", {{"pack.png", EncodePng(half)}}, true, QColor(200, 10, 10), false},
        {"128 x 128, scaled",
         {{"pack.png", EncodePng(TestPicture(128, 128, PackIconColour(0)))}},
         true,
         Colour(PackIconColour(0)),
         false},
        {"no alpha, 20 x 30",
         {{"pack.png", EncodePng(TestPicture(20, 30, PackIconColour(1)), false)}},
         true,
         Colour(PackIconColour(1)),
         false},
        {"missing: the data folder's", {}, true, Colour(DataIconColour), false},
        {"empty: the data folder's", {{"pack.png", ""}}, true, Colour(DataIconColour), false},
        {"no picture: the data folder's",
         {{"pack.png", "not a picture at all"}},
         true,
         Colour(DataIconColour),
         true},
        {"missing everywhere: clear", {}, false, QColor(0, 0, 0, 0), false},
        {"no picture, no data icon: clear", {{"pack.png", "garbage"}}, false, QColor(0, 0, 0, 0), true},
    };
    for (const TestCase& c : cases) {
        // The log and the icon list both grow from case to case, so each check compares with the
        // count taken before.
        const std::size_t logged = Log.Messages().size();
        if (!c.DataIcon)
            std::filesystem::remove(Images() + "pack.png");
        Zips.clear();
        // A case without entries still gets one unrelated file, so that a readable archive is
        // mounted and pack.png alone is missing.
        ASSERT_TRUE(
            WriteZip(Dir / "p.zip", c.Entries.empty() ? std::vector<ZipEntry>{{"other", "x"}} : c.Entries));
        Zips.mount(Dir / "p.zip");
        const std::size_t before = List.packIcons().size();
        List.loadPackIcon(0);
        ASSERT_EQ(List.packIcons().size(), before + 1) << c.What;
        const QImage& icon = List.packIcons().back();
        EXPECT_EQ(icon.size(), QSize(64, 64)) << c.What;
        EXPECT_TRUE(icon.hasAlphaChannel()) << c.What;
        const QColor at = icon.pixelColor(40, 50);
        // A clear pixel is judged by its alpha alone, as its colour is invisible: (9, 9, 9, 0)
        // passes here, though Near would refuse it against (0, 0, 0, 0).
        EXPECT_TRUE(c.Expected.alpha() == 0 ? at.alpha() == 0 : Near(at, c.Expected))
            << c.What << ": " << at.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(Log.Messages().size() > logged, c.Logged) << c.What << "\n" << Log.All();
        // Puts the data icon back for the cases that follow.
        if (!c.DataIcon) {
            ASSERT_TRUE(WritePng(Images() + "pack.png", TestPicture(16, 16, DataIconColour)));
        }
    }
    // The 64 x 64 picture is taken pixel for pixel: its clear half stays clear.
    EXPECT_EQ(List.packIcons().front().pixelColor(5, 5).alpha(), 0);
    // Compared exactly rather than with Near, because a picture that already has the right size
    // must not be resampled.
    EXPECT_EQ(List.packIcons().front().pixelColor(5, 40), QColor(200, 10, 10));
}

TEST_F(TexturePackListTest, ResizeGivesTheSizeAskedForWithAlpha)
{
    // The source has no alpha channel, so the resize must add one. Its shape is not kept either:
    // 100 x 20 has to fill 64 x 64, where keeping proportions would give about 64 x 13.
    QImage picture = decodeImage(EncodePng(TestPicture(100, 20, Rgba{1, 2, 250, 255}), false));
    ASSERT_FALSE(picture.isNull());
    ASSERT_FALSE(picture.hasAlphaChannel());
    QImage resized = resizePng(picture, 64, 64);
    ASSERT_FALSE(resized.isNull());
    EXPECT_EQ(unsigned(resized.width()), 64u);
    EXPECT_EQ(unsigned(resized.height()), 64u);
    EXPECT_EQ(resized.format(), QImage::Format_ARGB32);
    EXPECT_EQ(PixelFromTop(resized, 30, 30), (Rgba{1, 2, 250, 255}));
    // A null picture comes back as a null picture, not as a blank one of the size asked for.
    EXPECT_TRUE(resizePng(QImage(), 64, 64).isNull());
}

TEST_F(TexturePackListTest, TheOldLayoutListsTheJarThenEveryZipDisabled)
{
    GameFolderOptions options;
    options.Music = false;
    TexturePackOptions plain;
    plain.FileName = "b-plain.zip";
    plain.PackText = false;
    plain.PackIcon = false;
    TexturePackOptions described;
    described.FileName = "a-Described.ZIP";
    // The length 19 is 12 for "Red\nand bold", 1 for the zero byte and 6 for "hidden". Without it
    // the string would end at the zero byte and the cut in the caption would go untested.
    described.Description = std::string("Red\nand bold\0hidden", 19);
    options.Packs = {described, plain};
    ASSERT_TRUE(MakeGameFolder(Dir / "game", options));
    WriteTestFile(Dir / "game/texturepacks/c-damaged.zip", "no zip archive");
    WriteTestFile(Dir / "game/texturepacks/notes.txt", "not a pack");
    // The old layout knows zips only, not folders.
    std::filesystem::create_directories(Dir / "game/texturepacks/folder.zip");

    List.build(Dir / "game", "");
    // A pack without words is captioned with its file name. The damaged zip keeps its row too, so
    // captions, icons and mounted archives share one index; notes.txt and the folder named like a
    // zip get no row.
    const std::vector<std::string> captions = {"The default look", "Red\nand bold", "b-plain.zip",
                                               "c-damaged.zip"};
    ASSERT_EQ(List.rowCaptions(), captions);
    ASSERT_EQ(Zips.count(), 4);
    ASSERT_EQ(List.packIcons().size(), 4u);
    const std::vector<std::string> files = {"minecraft.jar", "a-Described.ZIP", "b-plain.zip",
                                            "c-damaged.zip"};
    for (int row = 0; row < 4; ++row) {
        const MountedArchive zip = Zips.mounted(row);
        // After a build the jar in row 0 is enabled and each pack below it is disabled until one
        // is chosen.
        EXPECT_EQ(zip.disabled, row > 0) << row;
        EXPECT_EQ(List.packFileName(row), files[static_cast<size_t>(row)]);
    }
    // PackIconColour counts packs, not rows: -1 is the jar's picture and 0 the first pack's, which
    // stands in row 1.
    EXPECT_EQ(List.packIcons()[0].pixelColor(3, 3), Colour(PackIconColour(-1)));
    EXPECT_EQ(List.packIcons()[1].pixelColor(3, 3), Colour(PackIconColour(0)));
    // Without a picture of its own, or damaged, a pack shows our icon.
    EXPECT_EQ(List.packIcons()[2].pixelColor(3, 3), Colour(DataIconColour));
    EXPECT_EQ(List.packIcons()[3].pixelColor(3, 3), Colour(DataIconColour));
    EXPECT_FALSE(Zips.mountedGame.modern);
    const std::string packs = Dir / "game/texturepacks/";
    // Only the pack that cannot be read is a fault; one without words or picture is ordinary.
    EXPECT_NE(Log.All().find("Unable to open archive: <" + packs + "c-damaged.zip>"), std::string::npos)
        << Log.All();
    EXPECT_EQ(Log.Messages().size(), 1u) << Log.All();
}

TEST_F(TexturePackListTest, ChoosingARowEnablesThatPackAloneAndNamesMatchExactlyFirst)
{
    GameFolderOptions options;
    options.Music = false;
    // Two of the names differ in case alone, so this test needs a file system that tells them
    // apart; otherwise the count of 4 below fails.
    for (const char* name : {"Pack.zip", "pack.zip", "Zed.zip"}) {
        TexturePackOptions pack;
        pack.FileName = name;
        options.Packs.push_back(pack);
    }
    ASSERT_TRUE(MakeGameFolder(Dir / "game", options));
    // The folder is given with a closing slash here and without one in the other tests; both forms
    // have to work.
    List.build(Dir / "game/", "");
    ASSERT_EQ(List.count(), 4);
    // An exact name wins over one that differs in case: "pack.zip" finds row 2 although row 1
    // would match loosely. "PACK.ZIP" has no exact match and takes the first loose one, row 1. The
    // extension is part of the name, so "Zed" finds nothing and gives 0, the jar's row.
    struct TestCase {
        std::string Name;
        std::int32_t Row;
    } cases[] = {{"Pack.zip", 1}, {"pack.zip", 2}, {"PACK.ZIP", 1}, {"zed.zip", 3},
                 {"Zed", 0},      {"gone.zip", 0}, {"", 0}};
    for (const TestCase& c : cases)
        EXPECT_EQ(List.findPack(c.Name), c.Row) << c.Name;

    EXPECT_EQ(List.packFileName(2), "pack.zip");
    // Both 0 and -1 leave the jar alone enabled. Row 2 has to come last, since the terrain check
    // after the loop reads from whatever was chosen last.
    for (std::int32_t chosen : {3, 0, -1, 2}) {
        List.enableOnly(chosen);
        for (std::int32_t k = 0; k < Zips.count(); ++k) {
            const MountedArchive zip = Zips.mounted(k);
            // The jar at index 0 stays enabled whatever is chosen. With 3 chosen, archives 0 and 3
            // are enabled and 1 and 2 are disabled.
            EXPECT_EQ(zip.disabled, k > 0 && k != chosen) << "chosen " << chosen << " archive " << k;
        }
    }
    // The chosen pack's terrain wins over the game's.
    std::string terrain;
    ASSERT_TRUE(Zips.readFile("terrain.png", terrain));
    QImage picture = decodeImage(terrain);
    EXPECT_EQ(PixelFromTop(picture, 3, 3), PackTileColour(1, 0, 0)); // "pack.zip", the second made
}

TEST_F(TexturePackListTest, TodaysLayoutListsTheVersionsJarAndEveryResourcePack)
{
    ModernInstallOptions options;
    options.Music = false;
    ResourcePackOptions folder;
    folder.FileName = "Unpacked Pack";
    folder.Unpacked = true;
    ResourcePackOptions zip;
    zip.FileName = "Zipped.zip";
    options.Packs = {folder, zip};
    ASSERT_TRUE(MakeModernInstall(Dir / "game", options));
    // Holds both kinds of description; the words in pack.txt must win over those in pack.mcmeta.
    ASSERT_TRUE(WriteZip(
        Dir / "game/resourcepacks/Texted.zip",
        {{"pack.txt", "Words of its own"}, {"pack.mcmeta", R"({"pack": {"description": "not shown"}})"}}));
    ASSERT_TRUE(WriteZip(Dir / "game/resourcepacks/Silent.zip", {{"pack.mcmeta", "{broken"}}));
    WriteTestFile(Dir / "game/resourcepacks/readme.txt", "not a pack");

    List.build(Dir / "game", "");
    // Rows follow the file names, not the captions, with the unpacked folder sorted in among the
    // zips. Silent.zip has no readable description and shows its file name.
    const std::vector<std::string> captions = {"Default", "Silent.zip", "Words of its own", "A test pack",
                                               "A test pack"};
    ASSERT_EQ(List.rowCaptions(), captions);
    EXPECT_TRUE(Zips.mountedGame.modern);
    const std::vector<std::string> files = {"1.20.1.jar", "Silent.zip", "Texted.zip", "Unpacked Pack",
                                            "Zipped.zip"};
    for (std::int32_t row = 0; row < List.count(); ++row)
        EXPECT_EQ(List.packFileName(row), files[static_cast<size_t>(row)]);
    // The unpacked pack's own icon is read like a zip's.
    EXPECT_EQ(List.packIcons()[3].pixelColor(3, 3), Colour(PackIconColour(0)));
    // The icon number is the pack's place in options.Packs, so rows 3 and 4 show pictures 0 and 1.
    EXPECT_EQ(List.packIcons()[4].pixelColor(3, 3), Colour(PackIconColour(1)));
    // A damaged description is told as such; a pack without one is not told at all.
    EXPECT_TRUE(Log.Has("Damaged pack description, not a JSON object: <" +
                        Dir / "game/resourcepacks/Silent.zip:pack.mcmeta>"))
        << Log.All();
    EXPECT_EQ(Log.Messages().size(), 1u) << Log.All();
}

TEST_F(TexturePackListTest, WhatIsReadOfAPackIsBounded)
{
    // Each case is one pack (besides the jar); what its row shows and whether it is reported.
    struct TestCase {
        const char* What;
        std::vector<ZipEntry> Entries;
        std::string Caption;
        QColor Icon;
        std::string Report; // part of the one message, or empty for none
    };
    // One byte past the limit, 65,537 in all, is the smallest text that must be refused.
    const std::string big(kMaxPackDescriptionSize + 1, 'x');
    // The row's caption is tidied where readPackText keeps the text whole: leading spaces, the
    // carriage return and the third line go. A file past its size limit is reported, while a
    // picture whose header claims too many pixels falls back to the data icon without a message.
    const std::vector<TestCase> cases{
        {"a description of three lines shows two",
         {{"pack.txt", "  First\r\nSecond\nThird\n"}, {"pack.png", EncodePng(TestPicture(16, 16, Red))}},
         "First\nSecond",
         QColor(255, 0, 0),
         ""},
        {"a description too long to be one is not read",
         {{"pack.txt", big}},
         "p.zip",
         Colour(DataIconColour),
         ":pack.txt> (larger than 65536 bytes)"},
        {"an icon of 1024 x 1024 is decoded",
         {{"pack.png", EncodePng(TestPicture(1024, 1024, Red))}},
         "p.zip",
         QColor(255, 0, 0),
         ""},
        {"a picture bigger than an icon is never decoded",
         {{"pack.png", PngClaimingSize(kMaxPackIconSide + 1, 16)}},
         "p.zip",
         Colour(DataIconColour),
         ""},
        {"an icon file too large is not read",
         {{"pack.png", std::string(kMaxPackIconFileSize + 1, '\0'), true}},
         "p.zip",
         Colour(DataIconColour),
         ":pack.png> (larger than 8388608 bytes)"},
    };
    for (const TestCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(Dir / "game");
        GameFolderOptions options;
        options.Music = false;
        ASSERT_TRUE(MakeGameFolder(Dir / "game", options));
        ASSERT_TRUE(WriteZip(Dir / "game/texturepacks/p.zip", c.Entries));
        const std::size_t before = Log.Messages().size();
        List.build(Dir / "game", "");
        // The same List is built again for each case, so a count of 2 also shows that build
        // replaces the earlier rows instead of adding to them.
        ASSERT_EQ(List.count(), 2);
        EXPECT_EQ(List.rowCaptions()[1], c.Caption);
        // Pictures are scaled to the icon size, hence Near; each is a single colour, so the place
        // of the probe does not matter.
        EXPECT_TRUE(Near(List.packIcons()[1].pixelColor(40, 40), c.Icon))
            << List.packIcons()[1].pixelColor(40, 40).name().toStdString();
        if (c.Report.empty()) {
            EXPECT_EQ(Log.Messages().size(), before) << Log.All();
        } else {
            ASSERT_EQ(Log.Messages().size(), before + 1) << Log.All();
            EXPECT_NE(Log.Messages().back().find(c.Report), std::string::npos) << Log.All();
        }
    }
}

TEST_F(TexturePackListTest, AFolderPackKeepsItsNamesAsWrittenAndIsReadWithinBounds)
{
    const std::string pack = Dir / "pack/";
    ASSERT_TRUE(WritePng(Dir / "elsewhere/icon.png", TestPicture(16, 16, Red)));
    std::filesystem::create_directories(pack);
    // A linked file keeps the name it has in the pack.
    std::filesystem::create_symlink(Dir / "elsewhere/icon.png", pack + "pack.png");
    // "assets/" is the first level and the loop adds d2 to d15, which makes 15 folders. The file
    // inside d16 is thus the first one out of reach.
    std::string deep = "assets/";
    for (int level = 2; level < 16; ++level)
        deep += "d" + std::to_string(level) + "/";
    WriteTestFile(pack + deep + "within.txt", "15 folders down");
    WriteTestFile(pack + deep + "d16/beyond.txt", "16 folders down");
    {
        FolderArchive folder(pack);
        std::string bytes;
        ASSERT_GE(folder.findEntry("pack.png"), 0);
        EXPECT_TRUE(folder.extract(folder.findEntry("pack.png"), bytes, kMaxAssetFileSize));
        EXPECT_EQ(bytes, ReadTestFile(Dir / "elsewhere/icon.png"));
        // A pack list asks for the top's files only: nothing below is walked for them.
        EXPECT_TRUE(Log.Messages().empty()) << Log.All();
        // Asking for a path below the top sets off the deeper walk and its report, so the check
        // for an empty log has to come before this.
        EXPECT_GE(folder.findEntry(deep + "within.txt"), 0);
        EXPECT_EQ(folder.findEntry(deep + "d16/beyond.txt"), -1);
        // One message after two deep lookups: the report is not repeated for each question.
        EXPECT_EQ(Log.Messages(),
                  std::vector<std::string>{"Folders more than 16 levels deep in a texture pack "
                                           "folder are not read: <" +
                                           pack + ">"});
    }
    // Too many entries (a link to a big tree, say): the listing stops and says so.
    for (int i = 0; i < 5; ++i)
        WriteTestFile(Dir / ("wide/file" + std::to_string(i)), "x");
    FolderArchive wide(Dir / "wide", 3);
    // Counts the hits instead of naming files, because a directory is listed in no fixed order and
    // any three may be kept.
    int found = 0;
    for (int i = 0; i < 5; ++i)
        found += wide.findEntry("file" + std::to_string(i)) >= 0;
    EXPECT_EQ(found, 3);
    ASSERT_EQ(Log.Messages().size(), 2u);
    // The path was given without a closing slash, but the message shows one.
    EXPECT_EQ(Log.Messages()[1],
              "Only the first 3 entries of a texture pack folder are read: <" + Dir / "wide/>");
}

TEST(PackMetaDescription, TakesThePlainTextOfTheDescription)
{
    struct TestCase {
        std::string Json;
        std::string Expected;
    } cases[] = {
        {R"({"pack": {"pack_format": 15, "description": "Plain words"}})", "Plain words"},
        {R"({"pack": {"description": "\u00a76Gold \u00a7rand plain"}})", "Gold and plain"},
        {R"({"pack": {"description": {"text": "Obj", "extra": [" more", {"text": " still"}]}}})",
         "Obj more still"},
        {R"({"pack": {"description": ["", {"text": "A", "color": "red"}, "B"]}})", "AB"},
        {R"({"pack": {"description": "Two\nlines"}})", "Two\nlines"},
        {R"({"pack": {"description": 15}})", ""},
        {R"({"pack": {}})", ""},
        {R"(["pack"])", ""},
        {"{not json", ""},
        {"", ""},
    };
    for (const TestCase& c : cases)
        EXPECT_EQ(packMetaDescription(c.Json), c.Expected) << c.Json;
    // Only a file that is no JSON object at all is damaged.
    EXPECT_EQ(parsePackMeta(R"({"pack": {}})"), std::optional<std::string>(""));
    for (const char* damaged : {"{not json", "", R"(["pack"])"})
        EXPECT_EQ(parsePackMeta(damaged), std::nullopt) << damaged;
}
