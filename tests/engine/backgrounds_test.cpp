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
#include "render/ogl_helper.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"
#include "support/test_support.h"

namespace
{

// Collects the reports of the code under test and writes no file.
class CollectedErrors
{
public:
    CollectedErrors() : Previous(ErrorLog)
    {
        Log = std::make_unique<TSOFT_ErrorLog>("Lumbra Engine Tests", Folder.Path(), "EngineTests", "1");
        ErrorLog = Log.get();
    }
    ~CollectedErrors()
    {
        Log->ClearErrors();
        ErrorLog = Previous;
    }
    const std::vector<std::string>& Errors() const { return Log->GetErrors(); }

private:
    TempDir Folder;
    std::unique_ptr<TSOFT_ErrorLog> Log;
    TSOFT_ErrorLog* Previous;
};

// A 24-bit picture, every pixel coloured by colour(x, y) with y = 0 the bottom row.
template <typename F> TBitmapPtr MakeBitmap(int width, int height, unsigned bpp, F colour)
{
    TBitmapPtr bitmap(FreeImage_Allocate(width, height, static_cast<int>(bpp)));
    const unsigned bytes = bpp / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (int x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 3> rgb = colour(x, y);
            row[x * bytes + FI_RGBA_RED] = rgb[0];
            row[x * bytes + FI_RGBA_GREEN] = rgb[1];
            row[x * bytes + FI_RGBA_BLUE] = rgb[2];
            if (bytes == 4)
                row[x * bytes + FI_RGBA_ALPHA] = 255;
        }
    }
    return bitmap;
}

TBitmapPtr SolidBitmap(int width, int height, unsigned bpp = 24)
{
    return MakeBitmap(width, height, bpp, [](int, int) { return std::array<std::uint8_t, 3>{200, 100, 50}; });
}

void SavePng(const std::string& path, int width, int height)
{
    WriteTestFile(path, ""); // makes the folders
    TBitmapPtr bitmap = SolidBitmap(width, height);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap.get(), path.c_str(), 0));
}

std::array<std::uint8_t, 3> PixelOf(FIBITMAP* bitmap, int x, int y)
{
    RGBQUAD colour{};
    FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x), static_cast<unsigned>(y), &colour);
    return {colour.rgbRed, colour.rgbGreen, colour.rgbBlue};
}

TEST(NextPowerOfTwoTest, Table)
{
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {-5, 2},      {0, 2},       {1, 2},       {2, 2},       {3, 4},
        {1024, 1024}, {1025, 2048}, {4096, 4096}, {4097, 4096}, {5000, 4096},
    };
    for (auto [n, expected] : cases)
        EXPECT_EQ(NextPowerOfTwo(n), expected) << n;
}

TEST(ResizeToPowerOfTwoTest, SizesAndDepth)
{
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
        FIBITMAP* bitmap = SolidBitmap(c.Width, c.Height, c.Bpp == 8 ? 24 : c.Bpp).release();
        if (c.Bpp == 8) {
            FIBITMAP* grey = FreeImage_ConvertTo8Bits(bitmap);
            FreeImage_Unload(bitmap);
            bitmap = grey;
        }
        ResizeToPowerOfTwo(bitmap, c.W, c.H);
        TBitmapPtr owned(bitmap);
        ASSERT_NE(bitmap, nullptr);
        std::ostringstream what;
        what << c.Width << "x" << c.Height << "@" << c.Bpp << " to " << c.W << "x" << c.H;
        EXPECT_EQ(FreeImage_GetWidth(bitmap), static_cast<unsigned>(c.ExpectedWidth)) << what.str();
        EXPECT_EQ(FreeImage_GetHeight(bitmap), static_cast<unsigned>(c.ExpectedHeight)) << what.str();
        EXPECT_EQ(FreeImage_GetBPP(bitmap), 24u) << what.str();
        if (c.Bpp != 8) {
            // A plain colour stays that colour through the filter.
            const auto centre = PixelOf(bitmap, c.ExpectedWidth / 2, c.ExpectedHeight / 2);
            EXPECT_NEAR(centre[0], 200, 2) << what.str();
            EXPECT_NEAR(centre[1], 100, 2) << what.str();
            EXPECT_NEAR(centre[2], 50, 2) << what.str();
        }
    }
    FIBITMAP* none = nullptr;
    ResizeToPowerOfTwo(none, 0, 0);
    EXPECT_EQ(none, nullptr);
}

TEST(SystemColourTest, ResolvesCodesAndPlainColours)
{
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
        EXPECT_EQ(ColourToRGB(colour), rgb) << std::hex << colour;
}

TEST(ApplyBackgroundColourTest, SetsTheClearColour)
{
    TOptions settings;
    TOGL_Helper helper;
    settings.BgColour = 0x00332211;
    ApplyBackgroundColour(helper, settings);
    EXPECT_EQ(helper.clearColour(), (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 255}));
    settings.BgColour = static_cast<std::int32_t>(0x80000001u);
    ApplyBackgroundColour(helper, settings);
    EXPECT_EQ(helper.clearColour(), (std::array<std::uint8_t, 4>{58, 110, 165, 255}));
}

TEST(DesktopBitmapTest, CaptureSitsTopLeftOfAPowerOfTwoBitmap)
{
    // 3 x 3 capture, each pixel a colour of its own.
    QImage capture(3, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            capture.setPixel(x, y, qRgb(10 + x * 40, 20 + y * 40, 77));
    TBitmapPtr bitmap(DesktopBitmapFromImage(capture));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(bitmap.get()), 4u);
    ASSERT_EQ(FreeImage_GetHeight(bitmap.get()), 4u);
    EXPECT_EQ(FreeImage_GetBPP(bitmap.get()), 24u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Scan line 3 is the top row of the bitmap.
            const std::array<std::uint8_t, 3> expected{static_cast<std::uint8_t>(10 + x * 40),
                                                       static_cast<std::uint8_t>(20 + y * 40), 77};
            EXPECT_EQ(PixelOf(bitmap.get(), x, 3 - y), expected) << x << ", " << y;
        }
    const std::array<std::uint8_t, 3> black{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PixelOf(bitmap.get(), i, 0), black) << "added bottom row, column " << i;
        EXPECT_EQ(PixelOf(bitmap.get(), 3, i), black) << "added right column, row " << i;
    }
}

TEST(DesktopBitmapTest, OversizedCaptureIsScaledToFitAndEmptyGivesNone)
{
    QImage wide(5000, 100, QImage::Format_RGB32);
    wide.fill(qRgb(1, 2, 3));
    TBitmapPtr bitmap(DesktopBitmapFromImage(wide));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bitmap.get()), 4096u);
    EXPECT_EQ(FreeImage_GetHeight(bitmap.get()), 128u);
    // 100 rows scaled by 4096/5000 are 81 rows; the one below them is added area.
    EXPECT_EQ(PixelOf(bitmap.get(), 10, 127 - 80), (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(PixelOf(bitmap.get(), 10, 127 - 81), (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(DesktopBitmapFromImage(QImage()), nullptr);
}

// Engine state with a GL view, a texture registry and a data folder of its own.
class BackgroundGLTest : public GLWindowFixture<>
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        ResetSettings(Context.settings);
        OpenWindow(ViewSize, ViewSize);
        if (!WindowReady())
            return;
        State = std::make_unique<TEngineState>(Context, Window->Helper());
        State->RunMode = 2;
        State->CurrentScene = SceneFallingBlocks;
        Context.settings.Mode = 4;
    }

    void TearDown() override
    {
        State->BackgroundTexture = nullptr;
        Context.textures->Clear();
        Window.reset();
        ResetSettings(Context.settings);
    }

    std::int32_t RefCountOf(const std::string& name) const
    {
        const std::int32_t index = Context.textures->Find(name);
        return index < 0 ? 0 : Context.textures->GetItem(index).RefCount;
    }

    std::string BackgroundName() const
    {
        return State->BackgroundTexture ? State->BackgroundTexture->GetName() : "<none>";
    }

    // A stand-in for the desktop capture, so the choice does not grab the screen.
    TOGL_Texture* RegisterFakeCapture()
    {
        TBitmapPtr bitmap = SolidBitmap(4, 4);
        return TextureFromBitmap(*Context.textures, "Screenshot", bitmap.get(), false, false, true);
    }

    static constexpr int ViewSize = 128;
    TempDir AppDir;
    ScopedEnv AppDirEnv{"LUMBRA_APP_DIR", AppDir.Path()};
    CollectedErrors Errors;
    AppContext Context{partsWithoutMusic()};
    // Made on the window's view once it is open.
    std::unique_ptr<TEngineState> State;
    // The context's background list, which the choice reads.
    TCheckedFileList& List = *(Context.lists.backgrounds = std::make_unique<TCheckedFileList>());
};

struct ChoiceCase {
    const char* Name;
    std::uint8_t Scene;
    std::uint8_t Mode;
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

TEST_P(BackgroundChoiceTest, FirstApplicableRuleWins)
{
    const ChoiceCase& c = GetParam();
    SavePng(AppDir / "Lumbra_Data/Backgrounds/Menu.png", 8, 8);
    const std::string picture = AppDir / "pictures/one.png";
    SavePng(picture, 6, 3);
    if (c.ListKind == 1) {
        List.Add(AppDir / "pictures/missing.png", false);
        List.Add(picture, true);
    } else if (c.ListKind == 2) {
        List.Add(AppDir / "pictures/gone.png", true);
        List.Add(picture, false);
        List.Add(AppDir / "pictures/also-gone.png", true);
    }
    TOGL_Texture* capture = RegisterFakeCapture();
    ASSERT_NE(capture, nullptr);
    State->CurrentScene = c.Scene;
    Context.settings.Mode = c.Mode;
    Context.settings.EnableBackground = c.Enable;
    Context.settings.DesktopBackground = c.Desktop;
    Context.settings.MenuBackground = {c.Menu0, c.Menu1};

    ChooseBackground(*State, false);

    std::string expected = "<none>";
    if (c.Expected == "menu")
        expected = "Lumbra_Data/Backgrounds/Menu.png";
    else if (c.Expected == "screenshot")
        expected = "Screenshot";
    else if (c.Expected == "picture")
        expected = picture;
    EXPECT_EQ(BackgroundName(), expected);
    EXPECT_TRUE(Errors.Errors().empty()) << Errors.Errors().front();
    if (c.Expected == "picture") {
        // Enlarged to powers of two for the upload.
        EXPECT_EQ(State->BackgroundTexture->Width, 8);
        EXPECT_EQ(State->BackgroundTexture->Height, 4);
    }
    if (c.Expected == "screenshot") {
        EXPECT_EQ(RefCountOf("Screenshot"), 2);
    }
}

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
    TOGL_Texture* capture = RegisterFakeCapture(); // the engine's own reference
    Context.settings.EnableBackground = false;     // no rule applies afterwards
    State->CurrentScene = SceneRotatingCube;

    struct Case {
        bool Keep;
        bool PreviousIsCapture;
        bool Kept;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        TBitmapPtr bitmap = SolidBitmap(2, 2);
        State->BackgroundTexture = c.PreviousIsCapture ? Context.textures->AddTexture("Screenshot")
                                                       : TextureFromBitmap(*Context.textures, "other",
                                                                           bitmap.get(), false, false, false);
        const TOGL_Texture* previous = State->BackgroundTexture;
        ChooseBackground(*State, c.Keep);
        if (c.Kept) {
            EXPECT_EQ(State->BackgroundTexture, previous);
            EXPECT_EQ(RefCountOf("Screenshot"), 2);
        } else {
            EXPECT_EQ(State->BackgroundTexture, nullptr);
            EXPECT_EQ(RefCountOf("Screenshot"), 1);
            EXPECT_EQ(Context.textures->Find("other"), -1) << "the released picture is freed";
        }
        if (State->BackgroundTexture)
            State->BackgroundTexture->Release();
        State->BackgroundTexture = nullptr;
    }

    // A kept capture chosen again is not counted twice.
    Context.settings.EnableBackground = true;
    Context.settings.DesktopBackground = true;
    State->CurrentScene = SceneFallingBlocks;
    State->BackgroundTexture = Context.textures->AddTexture("Screenshot");
    for (int i = 0; i < 3; ++i)
        ChooseBackground(*State, true);
    EXPECT_EQ(State->BackgroundTexture, capture);
    EXPECT_EQ(RefCountOf("Screenshot"), 2);
}

TEST_F(BackgroundGLTest, MissingMenuPictureIsReportedAndGivesNone)
{
    State->CurrentScene = SceneLogo;
    Context.settings.MenuBackground = {false, true};
    ChooseBackground(*State, false);
    EXPECT_EQ(State->BackgroundTexture, nullptr);
    ASSERT_FALSE(Errors.Errors().empty());
    EXPECT_NE(Errors.Errors().front().find("Menu.png"), std::string::npos) << Errors.Errors().front();
}

TEST_F(BackgroundGLTest, DamagedListPictureIsReportedAndGivesNone)
{
    const std::string path = AppDir / "pictures/damaged.png";
    WriteTestFile(path, "\x89PNG\r\n\x1a\n not really a picture");
    List.Add(path, true);
    Context.settings.EnableBackground = true;
    ChooseBackground(*State, false);
    EXPECT_EQ(State->BackgroundTexture, nullptr);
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

std::array<std::uint8_t, 3> QuarterOf(int texelX, int texelY)
{
    return Quarters[static_cast<std::size_t>((texelY >= 32 ? 2 : 0) + (texelX >= 32 ? 1 : 0))];
}

int Wrap(double texel)
{
    return ((static_cast<int>(std::floor(texel)) % 64) + 64) % 64;
}

struct DrawCase {
    const char* Name;
    bool Desktop, Stretch;
    std::uint8_t RunMode;
    std::uint8_t Scene;
    bool Menu;
    // The source rectangle the rule must show: 'v' view size, 's' screen size, 't' texture size.
    char Size;
    bool DesktopOffset;
};

class BackgroundDrawTest : public BackgroundGLTest, public ::testing::WithParamInterface<DrawCase>
{
};

TEST_P(BackgroundDrawTest, ShowsTheRulesSourceRectangle)
{
    const DrawCase& c = GetParam();
    TBitmapPtr bitmap = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    State->BackgroundTexture =
        TextureFromBitmap(*Context.textures, "quarters", bitmap.get(), false, false, true);
    ASSERT_NE(State->BackgroundTexture, nullptr);
    Context.settings.DesktopBackground = c.Desktop;
    Context.settings.StretchBg = c.Stretch;
    Context.settings.MenuBackground = {c.Menu, c.Menu};
    State->RunMode = c.RunMode;
    State->CurrentScene = c.Scene;

    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize screenSize = screen->size() * screen->devicePixelRatio();
    double srcW = 64, srcH = 64, srcY = 0;
    if (c.Size == 'v') {
        srcW = ViewSize;
        srcH = ViewSize;
    } else if (c.Size == 's') {
        srcW = screenSize.width();
        srcH = screenSize.height();
    }
    if (c.DesktopOffset)
        srcY = 64 - srcH;

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    DrawBackground(*State);

    const std::vector<std::uint8_t> pixels = Window->ReadPixels(0, 0, ViewSize, ViewSize);
    int checked = 0;
    for (int j = 1; j < ViewSize; j += 6)
        for (int i = 1; i < ViewSize; i += 6) {
            const double u = (i + 0.5) * srcW / ViewSize;
            const double v = srcY + (j + 0.5) * srcH / ViewSize;
            // Leave out pixels whose centre falls too near a quarter's edge to say.
            auto nearEdge = [](double t) { return std::abs(t / 32 - std::round(t / 32)) * 32 < 0.05; };
            if (nearEdge(u) || nearEdge(v))
                continue;
            const std::array<std::uint8_t, 3> expected = QuarterOf(Wrap(u), Wrap(v));
            const std::size_t at = (static_cast<std::size_t>(j) * ViewSize + static_cast<std::size_t>(i)) * 4;
            const std::array<std::uint8_t, 3> got{pixels[at], pixels[at + 1], pixels[at + 2]};
            ASSERT_EQ(got, expected) << "pixel (" << i << ", " << j << ")";
            ++checked;
        }
    EXPECT_GT(checked, 300);
}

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
    TBitmapPtr bitmap = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    State->BackgroundTexture =
        TextureFromBitmap(*Context.textures, "quarters", bitmap.get(), false, true, false);
    ASSERT_NE(State->BackgroundTexture, nullptr);
    Context.settings.DesktopBackground = false;
    Context.settings.StretchBg = false;
    State->CurrentScene = 3;
    for (std::uint8_t runMode : {2, 0}) {
        State->RunMode = runMode;
        DrawBackground(*State);
        glBindTexture(GL_TEXTURE_2D, State->BackgroundTexture->TextureID);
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
    TBitmapPtr bitmap = MakeBitmap(2, 2, 24, [&](int x, int y) { return corners[y * 2 + x]; });
    // As a list picture is made: linear filtering, no mipmaps.
    State->BackgroundTexture =
        TextureFromBitmap(*Context.textures, "two-by-two", bitmap.get(), false, false, false);
    ASSERT_NE(State->BackgroundTexture, nullptr);
    Context.settings.StretchBg = true;
    Context.settings.DesktopBackground = false;
    State->CurrentScene = SceneFallingBlocks;

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    DrawBackground(*State);

    const int last = ViewSize - 1;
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
    Context.settings.StretchBg = false;
    State->RunMode = 2;
    glClear(GL_COLOR_BUFFER_BIT);
    DrawBackground(*State);
    GLint wrap = 0;
    State->BackgroundTexture->Bind(GL_TEXTURE_2D, -1);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_REPEAT);
}

TEST_F(BackgroundGLTest, NothingIsDrawnForTheRemovedScene)
{
    TBitmapPtr bitmap = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    State->BackgroundTexture =
        TextureFromBitmap(*Context.textures, "quarters", bitmap.get(), false, false, true);
    State->CurrentScene = SceneRemoved;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawBackground(*State);
    EXPECT_EQ(Window->RGB(10, 10), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST_F(BackgroundGLTest, DesktopCaptureIsShownWholeAndTheRightWayUp)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QSize size = screen->size() * screen->devicePixelRatio();
    // A screen-sized capture: a blue band along the top, red left half, green right half.
    QImage capture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            capture.setPixel(x, y,
                             y < size.height() / 8  ? qRgb(0, 0, 255)
                             : x < size.width() / 2 ? qRgb(255, 0, 0)
                                                    : qRgb(0, 255, 0));
    TBitmapPtr bitmap(DesktopBitmapFromImage(capture));
    State->BackgroundTexture =
        TextureFromBitmap(*Context.textures, "Screenshot", bitmap.get(), false, false, true);
    ASSERT_NE(State->BackgroundTexture, nullptr);
    Context.settings.DesktopBackground = true;
    Context.settings.EnableBackground = true;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    DrawBackground(*State);
    EXPECT_EQ(Window->RGB(10, ViewSize - 3), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(Window->RGB(ViewSize - 10, ViewSize - 3), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(Window->RGB(10, 3), (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(Window->RGB(ViewSize - 10, 3), (std::array<std::uint8_t, 3>{0, 255, 0}));
    EXPECT_EQ(Window->RGB(10, ViewSize * 3 / 4), (std::array<std::uint8_t, 3>{255, 0, 0}));
}

TEST_F(BackgroundGLTest, DesktopTextureCapturesOnceAndFillsTheClipboard)
{
    QGuiApplication::clipboard()->clear();
    TOGL_Texture* first = DesktopTexture(*Context.textures);
    ASSERT_NE(first, nullptr) << (Errors.Errors().empty() ? "" : Errors.Errors().front());
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen->size() * screen->devicePixelRatio();
    EXPECT_EQ(first->GetName(), "Screenshot");
    EXPECT_EQ(first->Width, NextPowerOfTwo(size.width()));
    EXPECT_EQ(first->Height, NextPowerOfTwo(size.height()));
    EXPECT_TRUE(first->Nearest);
    EXPECT_FALSE(first->Mipmaps);

    const QImage onClipboard = QGuiApplication::clipboard()->image();
    EXPECT_EQ(onClipboard.size(), size);

    TOGL_Texture* second = DesktopTexture(*Context.textures);
    EXPECT_EQ(second, first);
    EXPECT_EQ(RefCountOf("Screenshot"), 2);
    EXPECT_TRUE(Errors.Errors().empty());
}

} // namespace

// A picture without alpha drawn over the whole view hides whatever the
// colour buffer held, so the frame may skip clearing it; a picture with an
// alpha channel, or none drawn, does not.
TEST_F(BackgroundGLTest, OnlyAnOpaquePictureOverTheWholeViewHidesTheClearColour)
{
    TBitmapPtr opaque = MakeBitmap(64, 64, 24, [](int x, int y) { return QuarterOf(x, y); });
    TBitmapPtr withAlpha = MakeBitmap(64, 64, 32, [](int x, int y) { return QuarterOf(x, y); });
    TOGL_Texture* opaqueTexture =
        TextureFromBitmap(*Context.textures, "opaque", opaque.get(), false, false, true);
    TOGL_Texture* alphaTexture =
        TextureFromBitmap(*Context.textures, "with alpha", withAlpha.get(), false, false, true);
    const struct {
        const char* Name;
        TOGL_Texture* Texture;
        std::uint8_t Scene;
        bool Hides;
    } cases[] = {
        {"opaque picture", opaqueTexture, SceneFallingBlocks, true},
        {"picture with alpha", alphaTexture, SceneFallingBlocks, false},
        {"no picture", nullptr, SceneFallingBlocks, false},
        {"removed scene", opaqueTexture, SceneRemoved, false},
    };
    Context.settings.DesktopBackground = false;
    Context.settings.StretchBg = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        State->BackgroundTexture = c.Texture;
        State->CurrentScene = c.Scene;
        EXPECT_EQ(BackgroundHidesClearColour(*State), c.Hides);
    }

    // Drawn over a colour buffer full of something else, it shows nothing of
    // it, and the state it changed for the draw is back afterwards.
    State->BackgroundTexture = opaqueTexture;
    State->CurrentScene = SceneFallingBlocks;
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    DrawBackground(*State);
    const std::vector<std::uint8_t> pixels = Window->ReadPixels(0, 0, ViewSize, ViewSize);
    int magenta = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 255)
            ++magenta;
    EXPECT_EQ(magenta, 0);
    EXPECT_EQ(Window->RGB(0, 0), QuarterOf(0, 0));
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    State->BackgroundTexture = nullptr;
    opaqueTexture->Release();
    alphaTexture->Release();
}
