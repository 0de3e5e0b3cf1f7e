/*
 * Checks how a background picture is sized, coloured, chosen and drawn. The first tests call the
 * conversion functions on pictures in memory and need no GL window. The others share a fixture
 * that opens a small GL view and builds an engine state on it; they register textures, set the
 * options, call chooseBackground, drawBackground or desktopTexture, and then look at reference
 * counts, reported errors or pixels read back. Pictures are built and read with y counted from the
 * bottom, as GL does, although QImage counts from the top.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "assets/image_loading.h"
#include "assets/picture_conversion.h"
#include "assets/texture_loading.h"
#include "diag/error_log.h"
#include "engine/app_context.h"
#include "engine/backgrounds.h"
#include "engine/engine_state.h"
#include "engine/system_colours.h"
#include "render/gl_view.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"
#include "support/test_support.h"

using namespace lumbra;

namespace
{

// Collects the reports of the code under test and writes no file.
class CollectedErrors
{
public:
    // Swaps the global errorLog for one of its own and remembers the old pointer, so instances
    // must end in the reverse order of their making.
    CollectedErrors() : Previous(errorLog)
    {
        Log = std::make_unique<ErrorLog>("Lumbra Engine Tests", Folder.Path(), "EngineTests", "1");
        errorLog = Log.get();
    }
    ~CollectedErrors()
    {
        // The global pointer is put back here, in the body, because the log itself is destroyed
        // only afterwards with the members.
        Log->clearErrors();
        errorLog = Previous;
    }
    std::vector<std::string> Errors() const { return Log->errors(); }

private:
    // Declared before Log, so the folder is removed only after the log that refers to it is gone.
    TempDir Folder;
    std::unique_ptr<ErrorLog> Log;
    ErrorLog* Previous;
};

// A picture without alpha (bpp 24) or with it (32), every pixel coloured by
// colour(x, y) with y = 0 the bottom row.
template <typename F> QImage MakeBitmap(int width, int height, unsigned bpp, F colour)
{
    // Only 32 gives an alpha channel; any other depth becomes plain 24-bit colour.
    QImage picture(width, height, bpp == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 3> rgb = colour(x, y);
            // Turns the row round for QImage: y = 0 goes to row height - 1. qRgb sets alpha to
            // 255, so a 32-bit picture has an alpha channel although all its pixels are opaque.
            picture.setPixel(x, height - 1 - y, qRgb(rgb[0], rgb[1], rgb[2]));
        }
    return picture;
}

// Three different channel values, so swapped channels would show.
QImage SolidBitmap(int width, int height, unsigned bpp = 24)
{
    return MakeBitmap(width, height, bpp, [](int, int) { return std::array<std::uint8_t, 3>{200, 100, 50}; });
}

// An ASSERT leaves only this helper, which must return void for it; the calling test goes on after
// a failure.
void SavePng(const std::string& path, int width, int height)
{
    WriteTestFile(path, ""); // makes the folders
    ASSERT_TRUE(SolidBitmap(width, height).save(QString::fromStdString(path), "PNG"));
}

// The colour at (x, y), y counted from the bottom row.
std::array<std::uint8_t, 3> PixelOf(const QImage& picture, int x, int y)
{
    // Undoes the row flip of MakeBitmap, so both use the same coordinates.
    const QRgb colour = picture.pixel(x, picture.height() - 1 - y);
    return {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
            static_cast<std::uint8_t>(qBlue(colour))};
}

// The result is the next power of two at or above n, held between 2 and 4096. Beyond 4096 it is
// therefore smaller than n, as 5000 giving 4096 shows, and a caller has to shrink the picture.
TEST(NextPowerOfTwoTest, Table)
{
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {-5, 2},      {0, 2},       {1, 2},       {2, 2},       {3, 4},
        {1024, 1024}, {1025, 2048}, {4096, 4096}, {4097, 4096}, {5000, 4096},
    };
    for (auto [n, expected] : cases)
        EXPECT_EQ(nextPowerOfTwo(n), expected) << n;
}

TEST(ResizeToPowerOfTwoTest, SizesAndDepth)
{
    // W and H are the size asked for. It counts only when both are given, and is then used as it
    // is, without rounding: 100 x 50 stays 100 x 50. Otherwise each side is rounded by itself, so
    // 3 x 5 becomes 4 x 8.
    struct Case {
        int Width, Height;
        unsigned Bpp;
        std::int32_t W, H;
        int ExpectedWidth, ExpectedHeight;
    };
    const std::vector<Case> cases = {
        {1920, 1080, 24, 0, 0, 2048, 2048}, // background pictures
        {3, 5, 24, 0, 0, 4, 8},
        {1, 1, 24, 0, 0, 2, 2},
        {64, 64, 32, 0, 0, 64, 64},       // already square: only the depth changes
        {5000, 10, 24, 0, 0, 4096, 16},   // capped at the largest texture
        {300, 300, 24, 100, 50, 100, 50}, // a smaller size asked for
        {300, 300, 24, 512, 512, 512, 512},
        {300, 300, 24, 100, 0, 512, 512}, // both sizes are needed
        {300, 300, 8, 0, 0, 512, 512},
    };
    for (const Case& c : cases) {
        // The helper makes no 8-bit picture, so that case starts with 24 bits and is converted to
        // grey.
        QImage bitmap = SolidBitmap(c.Width, c.Height, c.Bpp == 8 ? 24 : c.Bpp);
        if (c.Bpp == 8)
            bitmap = bitmap.convertToFormat(QImage::Format_Grayscale8);
        resizeToPowerOfTwo(bitmap, c.W, c.H);
        ASSERT_FALSE(bitmap.isNull());
        std::ostringstream what;
        what << c.Width << "x" << c.Height << "@" << c.Bpp << " to " << c.W << "x" << c.H;
        EXPECT_EQ(bitmap.width(), c.ExpectedWidth) << what.str();
        EXPECT_EQ(bitmap.height(), c.ExpectedHeight) << what.str();
        // Alpha is dropped for the 32-bit input too, even though its size does not change.
        EXPECT_FALSE(bitmap.hasAlphaChannel()) << what.str();
        // The grey picture has lost its colour, so only its size and depth are checked. For the
        // others a difference of 2 is allowed for rounding in the filter.
        if (c.Bpp != 8) {
            // A plain colour stays that colour through the filter.
            const auto centre = PixelOf(bitmap, c.ExpectedWidth / 2, c.ExpectedHeight / 2);
            EXPECT_NEAR(centre[0], 200, 2) << what.str();
            EXPECT_NEAR(centre[1], 100, 2) << what.str();
            EXPECT_NEAR(centre[2], 50, 2) << what.str();
        }
    }
    QImage none;
    // A null picture must pass through unchanged.
    resizeToPowerOfTwo(none, 0, 0);
    EXPECT_TRUE(none.isNull());
}

TEST(SystemColourTest, ResolvesCodesAndPlainColours)
{
    // Red is in the lowest byte: the desktop colour 58, 110, 165 is 3A, 6E, A5 in hex and so reads
    // 0x00A56E3A. With the top bit set, the low byte selects a system colour, and an unknown one
    // gives black. The casts are needed because such codes are negative as signed numbers.
    const std::vector<std::pair<std::int32_t, std::uint32_t>> cases = {
        {0x00112233, 0x00112233u},
        {0x1FFFFFFF, 0x00FFFFFFu},                             // the high byte of a plain value is not colour
        {static_cast<std::int32_t>(0x80000000u), 0x00C8D0D4u}, // scroll bar 212, 208, 200
        {static_cast<std::int32_t>(0x80000001u), 0x00A56E3Au}, // desktop 58, 110, 165
        {static_cast<std::int32_t>(0x80000008u), 0x00000000u}, // window text
        {static_cast<std::int32_t>(0x80000018u), 0x00E1FFFFu}, // tooltip background 255, 255, 225
        {static_cast<std::int32_t>(0x8000001Eu), 0x00C8D0D4u}, // menu bar
        {static_cast<std::int32_t>(0x8000001Fu), 0x00000000u}, // no such system colour
        {static_cast<std::int32_t>(0xFF00000Fu), 0x00C8D0D4u}, // any top-bit code: the low byte counts
    };
    for (auto [colour, rgb] : cases)
        EXPECT_EQ(colourToRgb(colour), rgb) << std::hex << colour;
}

TEST(ApplyBackgroundColourTest, SetsTheClearColour)
{
    Settings settings;
    GlView helper;
    // The low byte is red, so the clear colour must come out as 0x11, 0x22, 0x33 with full alpha.
    // The second value is a system colour code, which has to be resolved before it is split.
    settings.bgColour = 0x00332211;
    applyBackgroundColour(helper, settings);
    EXPECT_EQ(helper.clearColour(), (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 255}));
    settings.bgColour = static_cast<std::int32_t>(0x80000001u);
    applyBackgroundColour(helper, settings);
    EXPECT_EQ(helper.clearColour(), (std::array<std::uint8_t, 4>{58, 110, 165, 255}));
}

TEST(DesktopBitmapTest, CaptureSitsTopLeftOfAPowerOfTwoBitmap)
{
    // 3 x 3 capture, each pixel a colour of its own.
    QImage capture(3, 3, QImage::Format_RGB32);
    // Red grows with x and green with y (10, 50, 90 and 20, 60, 100), so a mirrored or turned
    // picture cannot pass.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            capture.setPixel(x, y, qRgb(10 + x * 40, 20 + y * 40, 77));
    const QImage bitmap = desktopPictureFromImage(capture);
    ASSERT_FALSE(bitmap.isNull());
    ASSERT_EQ(bitmap.size(), QSize(4, 4));
    EXPECT_FALSE(bitmap.hasAlphaChannel());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Row 3 from the bottom is the top row of the picture.
            const std::array<std::uint8_t, 3> expected{static_cast<std::uint8_t>(10 + x * 40),
                                                       static_cast<std::uint8_t>(20 + y * 40), 77};
            // Capture row 0 is row 3 from the bottom and row 2 is row 1, which leaves row 0 for
            // the added area.
            EXPECT_EQ(PixelOf(bitmap, x, 3 - y), expected) << x << ", " << y;
        }
    const std::array<std::uint8_t, 3> black{0, 0, 0};
    // The 4 x 4 picture has one row and one column more than the capture, and both must be black.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelOf(bitmap, i, 0), black) << "added bottom row, column " << i;
        EXPECT_EQ(PixelOf(bitmap, 3, i), black) << "added right column, row " << i;
    }
}

TEST(DesktopBitmapTest, OversizedCaptureIsScaledToFitAndEmptyGivesNone)
{
    QImage wide(5000, 100, QImage::Format_RGB32);
    wide.fill(qRgb(1, 2, 3));
    const QImage bitmap = desktopPictureFromImage(wide);
    ASSERT_FALSE(bitmap.isNull());
    // The width is limited to 4096, which scales the height to 81 rows, and 81 rounds up to 128.
    EXPECT_EQ(bitmap.size(), QSize(4096, 128));
    // 100 rows scaled by 4096/5000 are 81 rows; the one below them is added area.
    EXPECT_EQ(PixelOf(bitmap, 10, 127 - 80), (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(PixelOf(bitmap, 10, 127 - 81), (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_TRUE(desktopPictureFromImage(QImage()).isNull());
}

// Engine state with a GL view, a texture registry and a data folder of its own.
class BackgroundGLTest : public GLWindowFixture<>
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        // The settings are reset before the window and the state are made, and again in TearDown,
        // so one test's options do not carry over.
        resetSettings(Context.settings);
        OpenWindow(ViewSize, ViewSize);
        if (!WindowReady())
            return;
        // The state needs the window's view, so it can only be made once the window is ready.
        State = std::make_unique<EngineState>(Context, Window->Helper());
        // Starting values only; many tests set their own run mode, scene or options over them.
        State->runMode = 2;
        State->currentScene = SceneFallingBlocks;
        Context.settings.mode = 4;
    }

    // Order matters: the state lets go of its picture first, then the registry frees the textures
    // while the window's GL context still exists, and only then is the window closed.
    void TearDown() override
    {
        State->backgroundTexture = nullptr;
        Context.textures->clear();
        Window.reset();
        resetSettings(Context.settings);
    }

    // A name that is not registered counts as 0, so freed and never loaded look the same here.
    std::int32_t RefCountOf(const std::string& name) const
    {
        const std::int32_t index = Context.textures->find(name);
        return index < 0 ? 0 : Context.textures->entry(index).refCount;
    }

    std::string BackgroundName() const
    {
        return State->backgroundTexture ? State->backgroundTexture->name() : "<none>";
    }

    // A stand-in for the desktop capture, so the choice does not grab the screen.
    Texture* RegisterFakeCapture()
    {
        // Registered under "Screenshot", the name that desktopTexture gives the real capture. The
        // texture starts with one reference, which the counts in the tests below include.
        const QImage bitmap = SolidBitmap(4, 4);
        return textureFromPicture(*Context.textures, "Screenshot", bitmap, false, false, true);
    }

    // Twice the side of the 64 x 64 test picture, so at natural size the picture repeats twice
    // each way.
    static constexpr int ViewSize = 128;
    // The order of these members is their order of making. The folder exists before the variable
    // names it, and both the variable and the error collector are in place before the context is
    // made and until it is gone. List refers to an object that Context owns, so it has to come
    // after it.
    TempDir AppDir;
    ScopedEnv AppDirEnv{"LUMBRA_APP_DIR", AppDir.Path()};
    CollectedErrors Errors;
    AppContext Context{partsWithoutMusic()};
    // Made on the window's view once it is open.
    std::unique_ptr<EngineState> State;
    // The context's background list, which the choice reads.
    CheckedList& List = *(Context.lists.backgrounds = std::make_unique<CheckedList>());
};

// One row of the choice table: the scene, the options and the list go in, the kind of background
// comes out.
struct ChoiceCase {
    const char* Name;
    std::uint8_t Scene;
    std::uint8_t Mode;
    // Menu0 and Menu1 fill the two entries of menuBackground. In the table, scene 0 follows the
    // first and scene 1 the second.
    bool Enable, Desktop, Menu0, Menu1;
    // 0 no list, 1 a checked picture that exists, 2 checked pictures all missing and an unchecked one
    // present.
    int ListKind;
    // "menu", "screenshot", "picture" or "" for none.
    std::string Expected;
};

class BackgroundChoiceTest : public BackgroundGLTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

// The menu picture, a capture and a list picture on disk are all there in each case, so what is
// chosen depends on the scene, the options and the list's entries, not on what happens to exist.
TEST_P(BackgroundChoiceTest, FirstApplicableRuleWins)
{
    const ChoiceCase& c = GetParam();
    SavePng(AppDir / "Lumbra_Data/Backgrounds/Menu.png", 8, 8);
    const std::string picture = AppDir / "pictures/one.png";
    // Neither side is a power of two, so the enlargement to 8 x 4 can be seen below.
    SavePng(picture, 6, 3);
    if (c.ListKind == 1) {
        // The missing file is unchecked and comes first; it must be passed over without a report.
        List.add(AppDir / "pictures/missing.png", false);
        List.add(picture, true);
    } else if (c.ListKind == 2) {
        List.add(AppDir / "pictures/gone.png", true);
        // The one file that exists is unchecked, so it must not be used as a fallback for the
        // missing ones.
        List.add(picture, false);
        List.add(AppDir / "pictures/also-gone.png", true);
    }
    Texture* capture = RegisterFakeCapture();
    ASSERT_NE(capture, nullptr);
    State->currentScene = c.Scene;
    Context.settings.mode = c.Mode;
    Context.settings.enableBackground = c.Enable;
    Context.settings.desktopBackground = c.Desktop;
    Context.settings.menuBackground = {c.Menu0, c.Menu1};

    // The argument false means that a capture already in use is not to be kept.
    chooseBackground(*State, false);

    // The menu picture's texture is named by its path relative to the program folder, a list
    // picture's by the path stored in the list.
    std::string expected = "<none>";
    if (c.Expected == "menu")
        expected = "Lumbra_Data/Backgrounds/Menu.png";
    else if (c.Expected == "screenshot")
        expected = "Screenshot";
    else if (c.Expected == "picture")
        expected = picture;
    EXPECT_EQ(BackgroundName(), expected);
    // Missing list files are not errors. The message is evaluated only on failure, when front()
    // has something to return.
    EXPECT_TRUE(Errors.Errors().empty()) << Errors.Errors().front();
    if (c.Expected == "picture") {
        // Enlarged to powers of two for the upload.
        EXPECT_EQ(State->backgroundTexture->width, 8);
        EXPECT_EQ(State->backgroundTexture->height, 4);
    }
    if (c.Expected == "screenshot") {
        // One reference from RegisterFakeCapture and one taken by the choice.
        EXPECT_EQ(RefCountOf("Screenshot"), 2);
    }
}

// The rows give the order of the rules. The menu picture comes first and does not need
// enableBackground; the desktop comes next and the list last, and both of these need it. With
// enableBackground off, the desktop option alone gives nothing, and the list does not step in for
// it.
INSTANTIATE_TEST_SUITE_P(
    Rules, BackgroundChoiceTest,
    ::testing::Values(
        ChoiceCase{"MenuForLogoEvenWhenBackgroundsAreOff", 1, 2, false, false, false, true, 0, "menu"},
        ChoiceCase{"CubeWithoutMenuAndBackgroundsOffHasNone", 0, 1, false, false, false, true, 0, ""},
        ChoiceCase{"MenuWinsOverDesktop", 0, 1, true, true, true, false, 1, "menu"},
        ChoiceCase{"DesktopWhenEnabled", 3, 4, true, true, false, false, 1, "screenshot"},
        ChoiceCase{"DesktopNeedsEnableBackground", 3, 4, false, true, false, false, 1, ""},
        ChoiceCase{"PictureFromTheList", 3, 4, true, false, false, false, 1, "picture"},
        ChoiceCase{"ListWithAllCheckedFilesMissing", 4, 5, true, false, false, false, 2, ""},
        ChoiceCase{"EmptyList", 5, 6, true, false, false, false, 0, ""}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.Name); });

TEST_F(BackgroundGLTest, KeepScreenshotKeepsOnlyTheCapture)
{
    Texture* capture = RegisterFakeCapture(); // the engine's own reference
    Context.settings.enableBackground = false;     // no rule applies afterwards
    State->currentScene = SceneRotatingCube;

    // Keep is the argument of chooseBackground, PreviousIsCapture says what the state shows before
    // the call, and Kept whether it must still show it afterwards.
    struct Case {
        bool Keep;
        bool PreviousIsCapture;
        bool Kept;
    };
    // Only the first case keeps the picture: the second does not ask for it, and the third asks
    // but shows something other than the capture.
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        const QImage bitmap = SolidBitmap(2, 2);
        // acquire raises the capture's count to 2, while "other" starts with a single reference
        // that the state alone holds.
        State->backgroundTexture = c.PreviousIsCapture ? Context.textures->acquire("Screenshot")
                                                       : textureFromPicture(*Context.textures, "other",
                                                                           bitmap, false, false, false);
        const Texture* previous = State->backgroundTexture;
        chooseBackground(*State, c.Keep);
        if (c.Kept) {
            EXPECT_EQ(State->backgroundTexture, previous);
            EXPECT_EQ(RefCountOf("Screenshot"), 2);
        } else {
            EXPECT_EQ(State->backgroundTexture, nullptr);
            // What remains is the reference taken at the top of the test, so the choice must have
            // given back exactly the one that the state held.
            EXPECT_EQ(RefCountOf("Screenshot"), 1);
            EXPECT_EQ(Context.textures->find("other"), -1) << "the released picture is freed";
        }
        // Gives back the kept reference, so that the next case starts with a count of 1 again.
        if (State->backgroundTexture)
            State->backgroundTexture->release();
        State->backgroundTexture = nullptr;
    }

    // A kept capture chosen again is not counted twice.
    Context.settings.enableBackground = true;
    Context.settings.desktopBackground = true;
    State->currentScene = SceneFallingBlocks;
    State->backgroundTexture = Context.textures->acquire("Screenshot");
    // Here the rules would choose the capture anyway. A choice that took a new reference without
    // releasing the old one would bring the count to 5 after three rounds.
    for (int i = 0; i < 3; ++i)
        chooseBackground(*State, true);
    EXPECT_EQ(State->backgroundTexture, capture);
    EXPECT_EQ(RefCountOf("Screenshot"), 2);
}

TEST_F(BackgroundGLTest, MissingMenuPictureIsReportedAndGivesNone)
{
    // No Menu.png is written in this test. Unlike a missing list file, which is passed over
    // silently, a missing menu picture must be reported.
    State->currentScene = SceneLogo;
    Context.settings.menuBackground = {false, true};
    chooseBackground(*State, false);
    EXPECT_EQ(State->backgroundTexture, nullptr);
    ASSERT_FALSE(Errors.Errors().empty());
    EXPECT_NE(Errors.Errors().front().find("Menu.png"), std::string::npos) << Errors.Errors().front();
}

TEST_F(BackgroundGLTest, DamagedListPictureIsReportedAndGivesNone)
{
    const std::string path = AppDir / "pictures/damaged.png";
    // The file exists and begins with the PNG signature, so it gets past a mere check for presence
    // and fails only when it is decoded.
    WriteTestFile(path, "\x89PNG\r\n\x1a\n not really a picture");
    List.add(path, true);
    Context.settings.enableBackground = true;
    chooseBackground(*State, false);
    EXPECT_EQ(State->backgroundTexture, nullptr);
    EXPECT_FALSE(Errors.Errors().empty());
}

// The drawing rules, read back from a 128 x 128 view. The picture is 64 x 64
// in four plain quarters, sampled without filtering.
const std::array<std::array<std::uint8_t, 3>, 4> Quarters = {{
    {255, 0, 0},   // bottom left
    {0, 255, 0},   // bottom right
    {0, 0, 255},   // top left
    {255, 255, 0}, // top right
}};

// The top half adds 2 and the right half adds 1 to the index: texel (40, 10) is quarter 1, green,
// and (40, 40) is quarter 3, yellow. Both arguments must already lie in 0 to 63.
std::array<std::uint8_t, 3> QuarterOf(int texelX, int texelY)
{
    return Quarters[static_cast<std::size_t>((texelY >= 32 ? 2 : 0) + (texelX >= 32 ? 1 : 0))];
}

// Repeats the 64-texel picture as GL_REPEAT does. The remainder of a negative number is negative
// in C++, so 64 is added before the second remainder: -1 gives 63, and 130 gives 2.
int Wrap(double texel)
{
    return ((static_cast<int>(std::floor(texel)) % 64) + 64) % 64;
}

// The options for one draw and the part of the picture that it must show, measured in texels. A
// part larger than 64 x 64 repeats the picture.
struct DrawCase {
    const char* Name;
    bool Desktop, Stretch;
    std::uint8_t RunMode;
    std::uint8_t Scene;
    bool Menu;
    // The source rectangle the rule must show: 'v' view size, 's' screen size, 't' texture size.
    char Size;
    // Set when the source rectangle must end at the picture's top edge instead of starting at its
    // bottom, because a capture sits at the top left of its enlarged picture.
    bool DesktopOffset;
};

class BackgroundDrawTest : public BackgroundGLTest, public ::testing::WithParamInterface<DrawCase>
{
};

// Works out for a grid of pixels which texel the rule puts there and compares its quarter's colour
// with what was drawn. A wrong scale, offset or wrap gives a wrong colour somewhere on the grid.
TEST_P(BackgroundDrawTest, ShowsTheRulesSourceRectangle)
{
    const DrawCase& c = GetParam();
    const QImage bitmap = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    State->backgroundTexture =
        textureFromPicture(*Context.textures, "quarters", bitmap, false, false, true);
    ASSERT_NE(State->backgroundTexture, nullptr);
    Context.settings.desktopBackground = c.Desktop;
    Context.settings.stretchBg = c.Stretch;
    Context.settings.menuBackground = {c.Menu, c.Menu};
    State->runMode = c.RunMode;
    State->currentScene = c.Scene;

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Qt gives the size in logical units; the ratio turns it into device pixels.
    const QSize screenSize = screen->size() * screen->devicePixelRatio();
    // These values are the 't' case: the whole picture once over the view.
    double srcW = 64, srcH = 64, srcY = 0;
    if (c.Size == 'v') {
        // One texel for each view pixel, so the picture keeps its natural size.
        srcW = ViewSize;
        srcH = ViewSize;
    } else if (c.Size == 's') {
        srcW = screenSize.width();
        srcH = screenSize.height();
    }
    // A screen 1080 rows high gives 64 - 1080 = -1016, so the source runs from -1016 up to 64, the
    // top of the picture. Wrap deals with the negative part.
    if (c.DesktopOffset)
        srcY = 64 - srcH;

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // White leaves the texture's colours unchanged when they are multiplied with the current
    // colour.
    glColor4f(1, 1, 1, 1);
    drawBackground(*State);

    const std::vector<std::uint8_t> pixels = Window->ReadPixels(0, 0, ViewSize, ViewSize);
    int checked = 0;
    // Steps of 6 from 1 to 127 give 22 positions each way, 484 samples in all.
    for (int j = 1; j < ViewSize; j += 6)
        for (int i = 1; i < ViewSize; i += 6) {
            // Half a pixel is added because a pixel is sampled at its centre. With the whole
            // picture over the view, pixel 1 reads texel position 1.5 * 64 / 128 = 0.75.
            const double u = (i + 0.5) * srcW / ViewSize;
            const double v = srcY + (j + 0.5) * srcH / ViewSize;
            // Leave out pixels whose centre falls too near a quarter's edge to say.
            auto nearEdge = [](double t) { return std::abs(t / 32 - std::round(t / 32)) * 32 < 0.05; };
            if (nearEdge(u) || nearEdge(v))
                continue;
            const std::array<std::uint8_t, 3> expected = QuarterOf(Wrap(u), Wrap(v));
            // Four bytes for each pixel, rows from the bottom up; alpha is not compared.
            const std::size_t at = (static_cast<std::size_t>(j) * ViewSize + static_cast<std::size_t>(i)) * 4;
            const std::array<std::uint8_t, 3> got{pixels[at], pixels[at + 1], pixels[at + 2]};
            ASSERT_EQ(got, expected) << "pixel (" << i << ", " << j << ")";
            ++checked;
        }
    // Guards against a test that passes because nearly all samples were left out as too near an
    // edge.
    EXPECT_GT(checked, 300);
}

// The desktop rule applies although stretching is also on. Run modes 0 and 1 shrink a screen-sized
// area into the view, whereas mode 2 shows natural size. A menu picture is drawn at natural size
// even with both other options on.
INSTANTIATE_TEST_SUITE_P(
    Rules, BackgroundDrawTest,
    ::testing::Values(DrawCase{"Desktop", true, true, 2, 3, false, 's', true},
                      DrawCase{"Stretched", false, true, 2, 3, false, 't', false},
                      DrawCase{"PreviewShowsWhatTheScreenWould", false, false, 0, 3, false, 's', false},
                      DrawCase{"HostPreview", false, false, 1, 4, false, 's', false},
                      DrawCase{"NaturalSizeRepeatsFromLowerLeft", false, false, 2, 5, false, 'v', false},
                      DrawCase{"MenuIgnoresDesktopAndStretch", true, true, 2, 1, true, 'v', false}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.Name); });

// The full-screen draw samples nearest for speed; the picture keeps its own
// filters for the draws that shrink it (the previews).
TEST_F(BackgroundGLTest, TheBackgroundKeepsItsFiltersAfterADraw)
{
    // The second flag asks for mipmaps here, which is why the minifying filter expected below is
    // the mipmapped one.
    const QImage bitmap = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    State->backgroundTexture =
        textureFromPicture(*Context.textures, "quarters", bitmap, false, true, false);
    ASSERT_NE(State->backgroundTexture, nullptr);
    Context.settings.desktopBackground = false;
    Context.settings.stretchBg = false;
    State->currentScene = 3;
    // Run mode 2 draws at natural size and 0 as a preview; neither may leave the texture's own
    // filters changed.
    for (std::uint8_t runMode : {2, 0}) {
        State->runMode = runMode;
        drawBackground(*State);
        // Bound by its id because the filters are read from whichever texture is bound at the
        // time.
        glBindTexture(GL_TEXTURE_2D, State->backgroundTexture->textureId);
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR) << int(runMode);
        EXPECT_EQ(magFilter, GL_LINEAR) << int(runMode);
    }
}

// A stretched picture is drawn once across the view: its edge rows and
// columns must not blend with the opposite edge, as repeat wrapping would.
// A tiled picture keeps wrapping.
TEST_F(BackgroundGLTest, StretchedPictureKeepsEachCornersColourToTheEdge)
{
    const std::array<std::array<std::uint8_t, 3>, 4> corners{
        {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}};
    // Each texel covers 64 view pixels, with its centre near pixel 32 or 96. Linear filtering
    // blends between the centres, so outside them the colour stays plain only if the edges are
    // clamped. With repeat, pixel 0 would be mixed with the opposite side.
    const QImage bitmap = MakeBitmap(2, 2, 24, [&](int x, int y) { return corners[y * 2 + x]; });
    // As a list picture is made: linear filtering, no mipmaps.
    State->backgroundTexture =
        textureFromPicture(*Context.textures, "two-by-two", bitmap, false, false, false);
    ASSERT_NE(State->backgroundTexture, nullptr);
    Context.settings.stretchBg = true;
    Context.settings.desktopBackground = false;
    State->currentScene = SceneFallingBlocks;

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    drawBackground(*State);

    const int last = ViewSize - 1;
    // Position and index of the corner colour, in the order bottom left, bottom right, top left,
    // top right.
    for (auto [x, y, corner] : {std::tuple{0, 0, 0}, {last, 0, 1}, {0, last, 2}, {last, last, 3}}) {
        EXPECT_EQ(Window->RGB(x, y), corners[corner]) << "pixel (" << x << ", " << y << ")";
        // Along the edge rows and columns, an eighth of the way in,
        // still inside the corner texel's own half.
        const int inX = x == 0 ? ViewSize / 8 : last - ViewSize / 8;
        const int inY = y == 0 ? ViewSize / 8 : last - ViewSize / 8;
        EXPECT_EQ(Window->RGB(inX, y), corners[corner]) << "row pixel (" << inX << ", " << y << ")";
        EXPECT_EQ(Window->RGB(x, inY), corners[corner]) << "column pixel (" << x << ", " << inY << ")";
    }

    // The same picture tiled at its natural size wraps: its texels repeat
    // across the view, so the wrap mode must be back to repeat.
    Context.settings.stretchBg = false;
    State->runMode = 2;
    glClear(GL_COLOR_BUFFER_BIT);
    drawBackground(*State);
    GLint wrap = 0;
    // Binds the texture again so that the wrap mode read next is certainly this texture's.
    State->backgroundTexture->bind(GL_TEXTURE_2D, -1);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
}

TEST_F(BackgroundGLTest, NothingIsDrawnForTheRemovedScene)
{
    const QImage bitmap = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    State->backgroundTexture =
        textureFromPicture(*Context.textures, "quarters", bitmap, false, false, true);
    State->currentScene = SceneRemoved;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawBackground(*State);
    // The bottom left quarter is red and would cover this pixel, so black means that nothing was
    // drawn.
    EXPECT_EQ(Window->RGB(10, 10), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST_F(BackgroundGLTest, DesktopCaptureIsShownWholeAndTheRightWayUp)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // In device pixels, as in the draw test above, so that the made-up capture has the size of a
    // real one.
    const QSize size = screen->size() * screen->devicePixelRatio();
    // A screen-sized capture: a blue band along the top, red left half, green right half.
    QImage capture(size, QImage::Format_RGB32);
    // Rows count from the top here, as in a captured QImage; the band must therefore appear at the
    // high y values of the view.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            capture.setPixel(x, y,
                             y < size.height() / 8  ? qRgb(0, 0, 255)
                             : x < size.width() / 2 ? qRgb(255, 0, 0)
                                                    : qRgb(0, 255, 0));
    // Goes through the same conversion as a real capture, so the added black area is there too and
    // would show if more than the screen's part were drawn.
    const QImage bitmap = desktopPictureFromImage(capture);
    State->backgroundTexture =
        textureFromPicture(*Context.textures, "Screenshot", bitmap, false, false, true);
    ASSERT_NE(State->backgroundTexture, nullptr);
    Context.settings.desktopBackground = true;
    Context.settings.enableBackground = true;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    drawBackground(*State);
    // The band takes an eighth of the height, view rows 112 to 127, so row 125 is blue. Row 96, in
    // the last check, lies just under it and must be red already.
    EXPECT_EQ(Window->RGB(10, ViewSize - 3), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(Window->RGB(ViewSize - 10, ViewSize - 3), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(Window->RGB(10, 3), (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(Window->RGB(ViewSize - 10, 3), (std::array<std::uint8_t, 3>{0, 255, 0}));
    EXPECT_EQ(Window->RGB(10, ViewSize * 3 / 4), (std::array<std::uint8_t, 3>{255, 0, 0}));
}

TEST_F(BackgroundGLTest, DesktopTextureCapturesOnceAndFillsTheClipboard)
{
    // Emptied first, so that a picture found there afterwards comes from this capture.
    QGuiApplication::clipboard()->clear();
    Texture* first = desktopTexture(Context);
    ASSERT_NE(first, nullptr) << (Errors.Errors().empty() ? "" : Errors.Errors().front());
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen->size() * screen->devicePixelRatio();
    EXPECT_EQ(first->name(), "Screenshot");
    // The texture has the enlarged size, while the clipboard gets the picture at the screen's own
    // size.
    EXPECT_EQ(first->width, nextPowerOfTwo(size.width()));
    EXPECT_EQ(first->height, nextPowerOfTwo(size.height()));
    EXPECT_TRUE(first->nearest);
    EXPECT_FALSE(first->mipmaps);

    const QImage onClipboard = QGuiApplication::clipboard()->image();
    EXPECT_EQ(onClipboard.size(), size);

    // The second call hands out the same texture and adds a reference, so each call needs its own
    // release.
    Texture* second = desktopTexture(Context);
    EXPECT_EQ(second, first);
    EXPECT_EQ(RefCountOf("Screenshot"), 2);
    EXPECT_TRUE(Errors.Errors().empty());
}

// A run that knows its screen better than Qt's primary screen (a Wayland
// output's saver, with the copy it took before covering its output) gives
// its own source: the background is that picture, drawn at that screen's
// size; a source that failed says why once and leaves the background colour.
TEST_F(BackgroundGLTest, TheContextsDesktopSourceIsWhatTheDesktopBackgroundShows)
{
    // 96 x 40 is enlarged to 128 x 64, which leaves 32 added columns and 24 added rows that must
    // not be seen.
    QImage copied(96, 40, QImage::Format_RGB32);
    copied.fill(QColor(51, 102, 204));
    Context.desktop.capture = [&copied](std::string&) { return copied; };
    Context.desktop.pixels = [] { return std::make_pair(96, 40); };
    Texture* texture = desktopTexture(Context);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 128);
    EXPECT_EQ(texture->height, 64);
    // Gives back the only reference, which frees the texture, so the call further down has to
    // build it from the source again.
    Context.textures->release(texture);

    Context.settings.desktopBackground = true;
    Context.settings.enableBackground = true;
    State->backgroundTexture = desktopTexture(Context);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    drawBackground(*State);
    EXPECT_EQ(Window->RGB(ViewSize / 2, ViewSize / 2), (std::array<std::uint8_t, 3>{51, 102, 204}));
    // Close to the bottom right corner, where the black added area would show if the draw used the
    // texture's size instead of the 96 x 40 that the source reports.
    EXPECT_EQ(Window->RGB(ViewSize - 2, 1), (std::array<std::uint8_t, 3>{51, 102, 204}));
    EXPECT_TRUE(Errors.Errors().empty());
}

TEST_F(BackgroundGLTest, ADesktopSourceThatFailedIsReportedAndGivesNoPicture)
{
    // The source signals failure by an empty image and puts the reason into its argument, and that
    // text must reach the error log.
    Context.desktop.capture = [](std::string& problem) {
        problem = "Unable to capture the desktop: the Wayland compositor offers no screen copy";
        return QImage();
    };
    EXPECT_EQ(desktopTexture(Context), nullptr);
    // Exactly one report, so the failure is not logged again on the way up.
    ASSERT_EQ(Errors.Errors().size(), 1u);
    EXPECT_NE(Errors.Errors().front().find("offers no screen copy"), std::string::npos);
}

} // namespace

// A picture without alpha drawn over the whole view hides whatever the
// colour buffer held, so the frame may skip clearing it; a picture with an
// alpha channel, or none drawn, does not.
TEST_F(BackgroundGLTest, OnlyAnOpaquePictureOverTheWholeViewHidesTheClearColour)
{
    // Both pictures have the same fully opaque pixels and differ only in having an alpha channel.
    // The answer thus depends on the channel, not on the alpha values in it.
    const QImage opaque = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    const QImage withAlpha = MakeBitmap(64, 64, 32, [](int x, int y) { return QuarterOf(x, y); });
    Texture* opaqueTexture =
        textureFromPicture(*Context.textures, "opaque", opaque, false, false, true);
    Texture* alphaTexture =
        textureFromPicture(*Context.textures, "with alpha", withAlpha, false, false, true);
    // Only the first case may hide the clear colour. The last one has an opaque picture but a
    // scene for which no background is drawn.
    const struct {
        const char* Name;
        Texture* Picture;
        std::uint8_t Scene;
        bool Hides;
    } cases[] = {
        {"opaque picture", opaqueTexture, SceneFallingBlocks, true},
        {"picture with alpha", alphaTexture, SceneFallingBlocks, false},
        {"no picture", nullptr, SceneFallingBlocks, false},
        {"removed scene", opaqueTexture, SceneRemoved, false},
    };
    Context.settings.desktopBackground = false;
    Context.settings.stretchBg = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        State->backgroundTexture = c.Picture;
        State->currentScene = c.Scene;
        EXPECT_EQ(backgroundHidesClearColour(*State), c.Hides);
    }

    // Drawn over a colour buffer full of something else, it shows nothing of
    // it, and the state it changed for the draw is back afterwards.
    State->backgroundTexture = opaqueTexture;
    State->currentScene = SceneFallingBlocks;
    // Magenta is none of the four quarter colours, so a magenta pixel after the draw can only be
    // left from the clear.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    drawBackground(*State);
    const std::vector<std::uint8_t> pixels = Window->ReadPixels(0, 0, ViewSize, ViewSize);
    int magenta = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255)
            ++magenta;
    EXPECT_EQ(magenta, 0);
    EXPECT_EQ(Window->RGB(0, 0), QuarterOf(0, 0));
    // Multisampling on and the modulate mode are GL's defaults, which later drawing must find
    // again.
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    // The state must drop its pointer before the textures are released, since each release gives
    // up the last reference.
    State->backgroundTexture = nullptr;
    opaqueTexture->release();
    alphaTexture->release();
}
