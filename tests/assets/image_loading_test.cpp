/*
 * Checks how pictures are loaded from a picture file, from the .stf cache beside it and from
 * mounted archives, and what is reported when a load fails. Most tests build their input in a
 * TempDir, call loadImageFile or loadGameImage, and compare the result with the starting
 * TestPicture through ExpectPicture, or look for the exact message in a CapturedLog. Some look
 * into the cache itself, with LE32 for its two sizes and Inflate for its zlib stream. Tests that
 * depend on the executable folder set LUMBRA_APP_DIR before loading anything.
 */
#include "assets/image_loading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>

#include "assets/archive_stack.h"
#include "assets_test_helpers.h"

using namespace lumbra;

namespace
{

// Puts four bytes together with the lowest first: 10 02 00 00 gives 0x210, or 528. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended over the higher bits. The caller
// must make sure that at + 4 bytes exist.
std::uint32_t LE32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Calls zlib directly instead of inflatePictureCache, so the cache format is checked against
// something other than the code that reads it. The size must be at least that of the unpacked
// data, or uncompress fails. A failure comes back as a text that differs from any PNG, so the
// caller's comparison fails.
std::string Inflate(const std::string& packed, std::size_t size)
{
    std::string out(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) != Z_OK)
        return "<bad stream>";
    // uncompress sets length to what it really wrote; without the resize a short stream would be
    // hidden behind zero padding.
    out.resize(length);
    return out;
}

// A failed ASSERT here leaves only this helper, and the calling test runs on. The null and size
// checks come first because the pixel loop relies on them.
void ExpectPicture(const QImage& bitmap, const TestPicture& expected)
{
    ASSERT_FALSE(bitmap.isNull());
    ASSERT_EQ(bitmap.width(), expected.Width);
    ASSERT_EQ(bitmap.height(), expected.Height);
    for (int y = 0; y < expected.Height; ++y)
        for (int x = 0; x < expected.Width; ++x)
            ASSERT_EQ(PixelFromTop(bitmap, x, y), expected.At(x, y)) << x << "," << y;
}

} // namespace

TEST(ImageCache, LoadingAPictureWritesItsCacheAsSizesAndOneZlibStream)
{
    TempDir dir;
    TestPicture picture = Gradient(5, 3);
    ASSERT_TRUE(WritePng(dir / "pic.png", picture));
    std::string png = ReadTestFile(dir / "pic.png");

    std::string name = dir / "pic.png";
    QImage bitmap = loadImageFile(name);
    ExpectPicture(bitmap, picture);

    // Bytes 0 to 3 hold the size of the PNG file, bytes 4 to 7 the size of the packed data, and
    // the zlib stream starts at byte 8.
    std::string cache = ReadTestFile(dir / "pic.stf");
    ASSERT_GE(cache.size(), 8u);
    EXPECT_EQ(LE32(cache, 0), png.size());
    EXPECT_EQ(LE32(cache, 4), cache.size() - 8);           // nothing follows the data
    EXPECT_EQ(static_cast<unsigned char>(cache[8]), 0x78); // zlib header...
    EXPECT_EQ(static_cast<unsigned char>(cache[9]), 0xDA); // ...of level 9
    // What is packed is the picture file as it stood on disk, not its decoded pixels.
    EXPECT_EQ(Inflate(cache.substr(8), png.size()), png);
}

TEST(ImageCache, OnlyTheCachePresentStillLoadsAndWritesNothing)
{
    TempDir dir;
    TestPicture picture = Gradient(4, 4, 128);
    WriteTestFile(dir / "pic.stf", compressPictureCache(EncodePng(picture)));
    std::string before = ReadTestFile(dir / "pic.stf");

    // All three names lead to pic.stf, since the cache is found by the name without its extension.
    // Neither pic.png nor pic.jpg exists.
    for (const std::string asked : {"pic.png", "pic.jpg", "pic.stf"}) {
        std::string name = dir / asked;
        QImage bitmap = loadImageFile(name);
        ExpectPicture(bitmap, picture);
    }
    EXPECT_EQ(ReadTestFile(dir / "pic.stf"), before);
    EXPECT_FALSE(TestFileExists(dir / "pic.png"));
}

TEST(ImageCache, BothPresentDecodesThePictureAndRewritesTheCache)
{
    TempDir dir;
    TestPicture fresh = Gradient(3, 2);
    ASSERT_TRUE(WritePng(dir / "pic.png", fresh));
    // The old cache holds an 8 x 8 picture of one colour, so a load that used it would fail on the
    // size alone.
    WriteTestFile(dir / "pic.stf", compressPictureCache(EncodePng(TestPicture(8, 8, Rgba{1, 2, 3, 255}))));

    std::string name = dir / "pic.png";
    QImage bitmap = loadImageFile(name);
    ExpectPicture(bitmap, fresh);
    std::string rewritten;
    ASSERT_TRUE(inflatePictureCache(ReadTestFile(dir / "pic.stf"), rewritten));
    EXPECT_EQ(rewritten, ReadTestFile(dir / "pic.png"));
}

TEST(ImageCache, AnUpToDateCacheIsLeftAsItIs)
{
    TempDir dir;
    ASSERT_TRUE(WritePng(dir / "pic.png", Gradient(6, 6)));
    std::string name = dir / "pic.png";
    QImage first = loadImageFile(name);
    ASSERT_FALSE(first.isNull());
    // Comparing the contents would prove nothing here, because a rewrite would produce the same
    // bytes.
    struct stat before {};
    ASSERT_EQ(stat((dir / "pic.stf").c_str(), &before), 0);

    // A rewrite would rename a new file over the cache and so change its inode.
    QImage second = loadImageFile(name);
    ASSERT_FALSE(second.isNull());
    struct stat after {};
    ASSERT_EQ(stat((dir / "pic.stf").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(ImageCache, RelativeNamesAreMadeAbsoluteAgainstTheExecutableFolder)
{
    TempDir app;
    ScopedEnv appDir("LUMBRA_APP_DIR", app.Path());
    ASSERT_TRUE(WritePng(app / "Lumbra_Data/Images/a.png", Gradient(2, 2)));
    // loadImageFile changes the string it is given: the relative name comes back as the absolute
    // path that was loaded. That is why these tests pass a named variable and not a temporary.
    std::string name = "Lumbra_Data/Images/a.png";
    QImage bitmap = loadImageFile(name);
    EXPECT_FALSE(bitmap.isNull());
    EXPECT_EQ(name, app / "Lumbra_Data/Images/a.png");
}

TEST(ImageCache, FailuresAreReportedWithTheirMessages)
{
    TempDir dir;
    WriteTestFile(dir / "text.png", "not a picture");
    struct Case {
        std::string File;
        std::string Message;
    };
    const Case cases[] = {
        {dir / "missing.png", "Unable to find: <" + dir / "missing.png" + ">"},
        {dir / "text.png", "Unable to read: <" + dir / "text.png" + ">"},
    };
    for (const Case& c : cases) {
        // Each case gets a log of its own, so a message from an earlier case cannot satisfy a
        // later one. Two of these logs must not overlap, since the destructor of either sets the
        // global errorLog to null.
        CapturedLog log;
        std::string name = c.File;
        EXPECT_TRUE(loadImageFile(name).isNull()) << c.File;
        EXPECT_TRUE(log.Has(c.Message)) << log.All();
    }
    // A file that does not decode leaves no cache behind.
    EXPECT_FALSE(TestFileExists(dir / "text.stf"));
}

TEST(ImageCache, DamagedCacheIsReportedNotFatal)
{
    std::string good = compressPictureCache(EncodePng(Gradient(4, 4)));
    // Replaces both size fields. Read lowest byte first they claim 4294967295 bytes unpacked and
    // 2147483647 packed, while the stream behind them is intact.
    std::string hugeSizes = HexBytes("FF FF FF FF FF FF FF 7F") + good.substr(8);
    std::string hugeGuess = HexBytes("FF FF FF FF") + good.substr(4); // only the first guess is absurd
    std::string packedNoPicture = compressPictureCache("just some text, no picture");
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"short header", HexBytes("10 00 00")},
        {"truncated data", good.substr(0, good.size() - 6)},
        {"not a zlib stream", good.substr(0, 8) + std::string(good.size() - 8, 'x')},
        {"stated sizes beyond the file", hugeSizes},
        {"no picture inside", packedNoPicture},
    };
    TempDir dir;
    for (const auto& [what, bytes] : cases) {
        WriteTestFile(dir / "pic.stf", bytes);
        CapturedLog log;
        std::string name = dir / "pic.png";
        // There is no pic.png in the folder, so every load falls to the cache, and the message
        // names the .stf file rather than the picture asked for.
        EXPECT_TRUE(loadImageFile(name).isNull()) << what;
        EXPECT_TRUE(log.Has("Unable to read: <" + dir / "pic.stf" + ">")) << what << ": " << log.All();
    }
    // An absurd first guess of the size alone does no harm: the real stream decides.
    WriteTestFile(dir / "pic.stf", hugeGuess);
    std::string name = dir / "pic.png";
    QImage bitmap = loadImageFile(name);
    EXPECT_FALSE(bitmap.isNull());
}

TEST(ImageCache, InflateRefusesOutputBeyondTheCap)
{
    // A small cache that inflates to far more bytes than it holds.
    std::string bomb = compressPictureCache(std::string(1 << 20, '\0'));
    // Shows that the packed data is tiny beside the 1048576 bytes it unpacks to, so a limit on the
    // input size could not stop it.
    ASSERT_LT(bomb.size(), 4096u);
    std::string out = "untouched";
    // The cap of 65536 bytes is passed long before the stream ends. The refusal must also leave
    // the output string as it was, with no partial data in it.
    EXPECT_FALSE(inflatePictureCache(bomb, out, 64 * 1024));
    EXPECT_EQ(out, "untouched");
    // A cap of exactly the unpacked size is enough, so the limit itself is still allowed.
    EXPECT_TRUE(inflatePictureCache(bomb, out, 1 << 20));
    EXPECT_EQ(out.size(), std::size_t(1) << 20);
}

TEST(ImageCache, WriteSTFFailsQuietlyWhereItCannotWrite)
{
    TempDir dir;
    CapturedLog log;
    // With no picture to read there is nothing to cache; the call returns false.
    EXPECT_FALSE(writePictureCache(dir / "missing.png"));
    ASSERT_TRUE(WritePng(dir / "sub/pic.png", Gradient(2, 2)));
    // The cache's place is taken by a folder: the load still succeeds.
    std::filesystem::create_directories(dir / "sub/pic.stf/x");
    std::string name = dir / "sub/pic.png";
    QImage bitmap = loadImageFile(name);
    EXPECT_FALSE(bitmap.isNull());
    // The log was open from the start, so this covers both the direct call and the load whose
    // cache could not be written.
    EXPECT_TRUE(log.Messages().empty()) << log.All();
}

TEST(GameImage, LooksInArchivesThenTheDataFolderThenItsCache)
{
    TempDir app;
    ScopedEnv appDir("LUMBRA_APP_DIR", app.Path());
    ArchiveStack fs(app / "Lumbra_Data/Images/");

    TestPicture folderPicture(2, 2, Rgba{10, 20, 30, 255});
    TestPicture jarPicture(2, 2, Rgba{40, 50, 60, 255});
    TestPicture cachedPicture(3, 3, Rgba{70, 80, 90, 255});
    ASSERT_TRUE(WritePng(app / "Lumbra_Data/Images/x.png", folderPicture));
    WriteTestFile(app / "Lumbra_Data/Images/cached.stf", compressPictureCache(EncodePng(cachedPicture)));
    // The entry is stored as X.PNG and asked for as x.png, so this also checks that archive names
    // are matched without regard to case.
    ASSERT_TRUE(WriteZip(app / "game.jar", {{"X.PNG", EncodePng(jarPicture)}, {"bad.png", "no picture"}}));

    // Nothing is mounted yet, so the data folder answers. After the mount the same name gives the
    // jar's picture, which shows that archives come first.
    QImage fromFolder = loadGameImage(&fs, "x.png");
    ExpectPicture(fromFolder, folderPicture);
    fs.mount(app / "game.jar");
    QImage fromJar = loadGameImage(&fs, "x.png");
    ExpectPicture(fromJar, jarPicture);
    // No cached.png exists in the jar or the folder; only cached.stf can supply it, and its 3 x 3
    // size tells it from the other two pictures.
    QImage fromCache = loadGameImage(&fs, "cached.png");
    ExpectPicture(fromCache, cachedPicture);

    CapturedLog log;
    EXPECT_TRUE(loadGameImage(&fs, "bad.png").isNull());
    EXPECT_TRUE(log.Messages().empty()) << log.All(); // an undecodable archive entry is not reported here
    // An absolute path goes past the archives: the mounted jar has an x.png too, yet the folder's
    // colours must come back.
    QImage absolute = loadGameImage(&fs, app / "Lumbra_Data/Images/x.png");
    ExpectPicture(absolute, folderPicture);
}

TEST(PictureBounds, SidesAndPixelCountHaveLimits)
{
    struct Case {
        unsigned Width, Height;
        bool Allowed;
    };
    // A side may be at most 16384, and the area at most 16384 * 4096 = 67108864 pixels. 8193 x
    // 8193 has both sides in range but 67125249 pixels, so only the area refuses it. The last case
    // would wrap to a product of 1 in 32 bits and seem tiny.
    const Case cases[] = {
        {16384, 1, true},     {1, 16384, true},    {16385, 1, false},       {1, 16385, false},
        {16384, 4096, true},  {4096, 16384, true}, {16384, 4097, false},    {8193, 8193, false},
        {30000, 30000, false}, {1, 1, true},       {0xFFFFFFFF, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureSizeAllowed(c.Width, c.Height), c.Allowed) << c.Width << " x " << c.Height;
}

TEST(PictureBounds, APictureClaimingAHugeSizeIsRefusedOnEveryPath)
{
    const std::string huge = PngClaimingSize(30000, 30000);
    // The file is far too short to hold such a picture, so the refusal has to come from the size
    // its header claims.
    ASSERT_LT(huge.size(), 100u);

    bool tooLarge = false;
    EXPECT_TRUE(decodeImage(huge, &tooLarge).isNull());
    EXPECT_TRUE(tooLarge);
    // One side alone over the limit, the pixel count alone over it.
    for (const auto& [w, h] : {std::pair{16385u, 1u}, std::pair{8193u, 8193u}}) {
        // Cleared each time so that a true left by the case before cannot pass for this one.
        tooLarge = false;
        EXPECT_TRUE(decodeImage(PngClaimingSize(w, h), &tooLarge).isNull());
        EXPECT_TRUE(tooLarge) << w << " x " << h;
    }
    // A small picture decodes, and a picture that is no picture is not "too large".
    QImage small = decodeImage(EncodePng(Gradient(3, 3)), &tooLarge);
    // The flag is still true from the loop above, so finding it false shows that decodeImage also
    // clears it.
    EXPECT_FALSE(small.isNull());
    EXPECT_FALSE(tooLarge);
    EXPECT_TRUE(decodeImage("no picture", &tooLarge).isNull());
    EXPECT_FALSE(tooLarge);

    TempDir dir;
    // A picture file: reported, and no cache of it is written.
    WriteTestFile(dir / "big.png", huge);
    {
        CapturedLog log;
        std::string name = dir / "big.png";
        EXPECT_TRUE(loadImageFile(name).isNull());
        EXPECT_TRUE(log.Has("Unable to read: <" + dir / "big.png" + ">")) << log.All();
        EXPECT_FALSE(TestFileExists(dir / "big.stf"));
    }
    // A cache holding it.
    WriteTestFile(dir / "cached.stf", compressPictureCache(huge));
    {
        CapturedLog log;
        std::string name = dir / "cached.png";
        EXPECT_TRUE(loadImageFile(name).isNull());
        EXPECT_TRUE(log.Has("Unable to read: <" + dir / "cached.stf" + ">")) << log.All();
    }
}

TEST(GameImage, AnArchivePictureOfARefusedSizeGivesWayToTheDataFolders)
{
    TempDir app;
    ScopedEnv appDir("LUMBRA_APP_DIR", app.Path());
    ArchiveStack fs(app / "Lumbra_Data/Images/");

    TestPicture ours(2, 2, Rgba{10, 20, 30, 255});
    TestPicture jarSkin(64, 32, Rgba{40, 50, 60, 255});
    ASSERT_TRUE(WritePng(app / "Lumbra_Data/Images/terrain.png", ours));
    ASSERT_TRUE(WritePng(app / "Lumbra_Data/Images/mob/char.png", ours));
    const std::string huge = PngClaimingSize(30000, 30000);
    // The pack is mounted after the jar and wins for mob/char.png. The jar's own skin is valid and
    // has another size and colour, so the test can tell which source was used.
    ASSERT_TRUE(WriteZip(app / "game.jar", {{"terrain.png", huge}, {"mob/char.png", EncodePng(jarSkin)}}));
    ASSERT_TRUE(WriteZip(app / "pack.zip", {{"mob/char.png", huge}}));
    ASSERT_TRUE(fs.mount(app / "game.jar"));
    ASSERT_TRUE(fs.mount(app / "pack.zip"));

    struct Case {
        std::string Name;
        std::string Source;
    };
    const Case cases[] = {
        {"terrain.png", app / "game.jar:terrain.png"},
        {"mob/char.png", app / "pack.zip:mob/char.png"},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        QImage bitmap = loadGameImage(&fs, c.Name);
        // For mob/char.png the refused pack picture gives way straight to the data folder: the
        // jar's good skin is not tried in between.
        ExpectPicture(bitmap, ours);
        EXPECT_TRUE(log.Has("Unable to read: <" + c.Source + ">")) << log.All();
    }
    // Without the refused pack the game archive's picture is back.
    fs.setDisabled(1, true);
    // Archive 1 is the pack, so disabling it leaves the jar as the first to have the name.
    QImage skin = loadGameImage(&fs, "mob/char.png");
    ExpectPicture(skin, jarSkin);

    // A refused picture in the data folder itself has nothing behind it.
    WriteTestFile(app / "Lumbra_Data/Images/menu.png", huge);
    CapturedLog log;
    // With neither an archive entry nor a cache to turn to, the result is null, and the message
    // holds the plain file path without an entry name.
    EXPECT_TRUE(loadGameImage(&fs, "menu.png").isNull());
    EXPECT_TRUE(log.Has("Unable to read: <" + app / "Lumbra_Data/Images/menu.png" + ">")) << log.All();
}
