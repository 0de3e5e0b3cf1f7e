/*
 * Checks how subtitle lines are loaded, chosen, fitted to a width, pulsed and drawn. The tests
 * work on an EngineState whose subtitle part carries the lines, current index, time, scales and
 * colours from call to call, while the settings supply the raw lines and the drawing switch. The
 * text tests need no window and measure with a font built in memory; the drawing tests open a GL
 * window, load a font from a file they have just written and read pixels back. Each test gets a
 * fresh state, so it sets up lines, index and font before the call it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/subtitles.h"
#include "platform/random.h"
#include "render/font.h"
#include "render/font_file.h"
#include "render/frame_clock.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"
#include "support/test_support.h"

using namespace lumbra;

namespace
{

// Every glyph of the test fonts is this wide and tall in font units.
constexpr std::uint32_t GlyphSize = 240;
constexpr std::uint32_t SpaceAdvance = 100;

FontGlyph SquareGlyph(char16_t ch)
{
    FontGlyph glyph;
    glyph.character = ch;
    glyph.xAdvance = static_cast<std::int32_t>(GlyphSize);
    glyph.width = GlyphSize;
    glyph.height = GlyphSize;
    // The texture range 0 to 1 takes in the whole picture, so with a white picture a letter
    // becomes a filled square without holes, and a drawing test can sample any point inside it.
    glyph.u0 = 0;
    glyph.v0 = 0;
    glyph.u1 = 1;
    glyph.v1 = 1;
    return glyph;
}

// A font held in memory (no picture): every letter of letters has a square
// glyph, so widths are easy to work out.
std::unique_ptr<Font> MeasuringFont(const std::u16string& letters)
{
    auto font = std::make_unique<Font>(0);
    font->spaceWidth = SpaceAdvance;
    for (char16_t ch : letters) {
        // The size before push_back is the index the new glyph will get, so the map entry has to
        // come first: for "Th", T maps to 0 and h to 1.
        font->charMap[ch] = static_cast<std::int32_t>(font->glyphs.size());
        font->glyphs.push_back(SquareGlyph(ch));
    }
    font->glyphCount = static_cast<std::uint32_t>(font->glyphs.size());
    return font;
}

class SubtitleTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // Runs before and after a test body, so a body may change subtitles or stEnabled without
    // putting them back.
    void Reset() { resetSettings(Context.settings); }

    AppContext Context{partsWithoutMusic()};
    // A view without a context; the drawing tests give the state their window's view.
    GlView NoView;
    // Built from Context and NoView, so it must stay declared after both: members are constructed
    // in this order and destroyed in reverse.
    std::unique_ptr<EngineState> State = std::make_unique<EngineState>(Context, NoView);
};

struct TrimCase {
    // Becomes part of the test's name, so it must be unique in the list and hold no blanks or
    // punctuation.
    const char* Name;
    std::vector<std::string> Input;
    std::vector<std::string> Expected;
};

// SubtitleTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SubtitleLoadTest : public SubtitleTest, public ::testing::WithParamInterface<TrimCase>
{
};

TEST_P(SubtitleLoadTest, KeepsTrimmedNonEmptyLinesInOrder)
{
    Context.settings.subtitles = GetParam().Input;
    loadSubtitleLines(*State);
    EXPECT_EQ(State->subtitle.lines, GetParam().Expected);
    // Which line comes first is left open: an index from 0 to size - 1 passes, and -1 is required
    // when no line survived trimming.
    if (GetParam().Expected.empty())
        EXPECT_EQ(State->subtitle.current, -1);
    else
        EXPECT_LT(State->subtitle.current, static_cast<std::int32_t>(GetParam().Expected.size()));
    EXPECT_GE(State->subtitle.current, GetParam().Expected.empty() ? -1 : 0);
}

// Control characters are removed, but "[x]" after the escape character stays. The Utf8Kept bytes
// lie above 0x7f and are negative where char is signed, so a plain "less than space" comparison
// would wrongly strip them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubtitleLoadTest,
    ::testing::Values(TrimCase{"Blanks", {"  Hello  ", "\tWorld\t"}, {"Hello", "World"}},
                      TrimCase{"ControlCharacters", {"\x01\x02Line\r", "\x1b[x]\x7f"}, {"Line", "[x]"}},
                      TrimCase{"EmptyLineInTheMiddle",
                               {"First", "", "   ", "Second", "Third"},
                               {"First", "Second", "Third"}},
                      TrimCase{"InnerBlanksKept", {" two  words "}, {"two  words"}},
                      TrimCase{"Utf8Kept", {" Caf\xc3\xa9 \xe2\x98\x95 "}, {"Caf\xc3\xa9 \xe2\x98\x95"}},
                      TrimCase{"NothingLeft", {"", " \t\r\n", "\x01"}, {}}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.Name); });

TEST_F(SubtitleTest, OneLineIsAlwaysTheCurrentOne)
{
    Context.settings.subtitles = {"Only"};
    loadSubtitleLines(*State);
    EXPECT_EQ(State->subtitle.current, 0);
    // A time other than 0 shows that nextSubtitle restarts the clock even though the line cannot
    // change.
    State->subtitle.time = 3;
    nextSubtitle(*State);
    EXPECT_EQ(State->subtitle.current, 0);
    EXPECT_EQ(State->subtitle.time, 0);
}

TEST_F(SubtitleTest, NextSubtitleNeverRepeatsAndReachesEveryLine)
{
    seedRandom(1234);
    for (std::size_t count : {2u, 3u, 7u}) {
        State->subtitle.lines.clear();
        for (std::size_t i = 0; i < count; ++i)
            State->subtitle.lines.push_back("Line " + std::to_string(i));
        State->subtitle.current = -1;
        std::set<std::int32_t> seen;
        // With 400 draws for at most 7 lines, missing one by chance is practically impossible, and
        // the fixed seed keeps the run repeatable.
        for (int step = 0; step < 400; ++step) {
            const std::int32_t before = State->subtitle.current;
            State->subtitle.time = 2.5;
            nextSubtitle(*State);
            ASSERT_NE(State->subtitle.current, before) << count << " lines, step " << step;
            ASSERT_GE(State->subtitle.current, 0);
            ASSERT_LT(State->subtitle.current, static_cast<std::int32_t>(count));
            EXPECT_EQ(State->subtitle.time, 0);
            seen.insert(State->subtitle.current);
        }
        // The indices were checked to lie in 0 to count - 1, so a set of this size means that
        // every line came up.
        EXPECT_EQ(seen.size(), count);
    }
}

TEST_F(SubtitleTest, NoLinesMeansNoSubtitle)
{
    State->subtitle.current = 4;
    nextSubtitle(*State);
    EXPECT_EQ(State->subtitle.current, -1);
}

TEST_F(SubtitleTest, FitSubtitleShrinksOnlyLinesWiderThanTheReference)
{
    const std::string reference = "This is a very long line to test the";
    // Holds every letter of the reference, of "Tiny" and the extra x, so each measured character
    // has a known advance. The state gets a plain pointer; the local variable keeps ownership and
    // must outlive the calls below.
    auto font = MeasuringFont(u"Thisavrylongtexw");
    State->splashFont = font.get();
    const float referenceWidth = font->textWidth(fontTextFromUtf8(reference), 1.0f);
    ASSERT_GT(referenceWidth, 0);

    struct Case {
        std::string Line;
        bool Shrunk;
    };
    // By advances alone the reference is 28 letters and 8 spaces, 28 * 240 + 8 * 100 = 7520 units.
    // One more x makes 7760, a scale of about 0.97; three copies with two spaces make 22760, about
    // 0.33. The reference itself sits on the limit and must keep exactly 1.0.
    const std::vector<Case> cases = {
        {"Tiny", false},
        {reference, false},
        {reference + "x", true},
        {reference + " " + reference + " " + reference, true},
    };
    for (const Case& c : cases) {
        State->subtitle.lines = {c.Line};
        State->subtitle.current = 0;
        State->subtitle.scale = 0.25; // a stale value must not survive
        fitSubtitle(*State);
        const double width = font->textWidth(fontTextFromUtf8(c.Line), 1.0f);
        if (c.Shrunk) {
            EXPECT_LT(State->subtitle.scale, 1.0) << c.Line;
            EXPECT_NEAR(width * State->subtitle.scale, referenceWidth, 1e-3) << c.Line;
        } else {
            EXPECT_EQ(State->subtitle.scale, 1.0) << c.Line;
        }
    }
}

TEST_F(SubtitleTest, FitSubtitleWithoutFontOrLineKeepsFullSize)
{
    State->subtitle.lines = {"A line"};
    State->subtitle.current = 0;
    // Starting from 0.5 shows that the early way out writes 1.0 and does not just leave the scale
    // alone.
    State->subtitle.scale = 0.5;
    fitSubtitle(*State);
    EXPECT_EQ(State->subtitle.scale, 1.0);

    auto font = MeasuringFont(u"A");
    State->splashFont = font.get();
    State->subtitle.current = 5; // outside the list
    State->subtitle.scale = 0.5;
    fitSubtitle(*State);
    EXPECT_EQ(State->subtitle.scale, 1.0);
}

TEST_F(SubtitleTest, PulseGrowsShrinksAndStaysWithinItsRange)
{
    FrameClock& timer = *Context.frameClock;
    timer.frameTime = 0.1;
    // Without a font nothing is drawn, but the pulse still moves.
    struct Step {
        double Scale;
        bool Shrinking;
    };
    // The steps fit a change of 0.25 per second, 0.025 per frame here. The third would reach
    // 1.075, so it stops at 1.07 and turns; the sixth would reach 0.995, so it stops at 1.0 and
    // turns again.
    const std::vector<Step> expected = {
        {1.025, false}, {1.05, false}, {1.07, true},   {1.045, true},
        {1.02, true},   {1.0, false},  {1.025, false}, {1.05, false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        drawSplashText(*State, "Pulse", false);
        EXPECT_NEAR(State->subtitle.pulseScale, expected[i].Scale, 1e-9) << "step " << i;
        EXPECT_EQ(State->subtitle.pulseShrinking, expected[i].Shrinking) << "step " << i;
    }

    int flips = 0;
    bool direction = State->subtitle.pulseShrinking;
    // At 0.001 s a sweep through the range takes 280 calls. At 1.0 s one step of 0.25 is larger
    // than the whole range of 0.07, so only the limits keep the scale inside.
    for (double frameTime : {0.001, 0.017, 0.25, 1.0}) {
        timer.frameTime = frameTime;
        for (int i = 0; i < 500; ++i) {
            drawSplashText(*State, "Pulse", true);
            ASSERT_GE(State->subtitle.pulseScale, 1.0);
            ASSERT_LE(State->subtitle.pulseScale, 1.07);
            if (State->subtitle.pulseShrinking != direction) {
                ++flips;
                direction = State->subtitle.pulseShrinking;
            }
        }
    }
    EXPECT_GT(flips, 10);
}

// Drawing: a font whose glyph picture is white, so the text takes the colour set.
class SubtitleDrawTest : public GLWindowFixture<SubtitleTest>
{
protected:
    void SetUp() override
    {
        SubtitleTest::SetUp();
        OpenWindow(ViewSize, ViewSize);
        if (!WindowReady())
            return;
        // Needs the open window for its helper. The state made by the base fixture is dropped
        // here, so colours and font must be set afterwards.
        State = std::make_unique<EngineState>(Context, Window->Helper());

        FontPicture picture;
        picture.width = 8;
        picture.height = 8;
        picture.bytesPerPixel = 3;
        picture.pixels.assign(8 * 8 * 3, 255);
        GlyphTable block;
        block.spaceWidth = SpaceAdvance;
        for (char16_t ch : std::u16string(u"XTtex"))
            block.glyphs.push_back(SquareGlyph(ch));
        const std::string path = Folder / "Test.fnt";
        WriteTestFile(path, writeFontFile(picture, block, false));
        TestFont = std::make_unique<Font>(0);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no drawing test runs
        // with a font that failed to load; TearDown still runs.
        ASSERT_TRUE(TestFont->loadFromFile(path, false));

        State->subtitle.colour = Vector3f{1, 0, 0};
        State->subtitle.shadowColour = Vector3f{0, 0, 1};
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        // The order matters: the state lets go of its plain pointer before the font is freed, and
        // the font goes while the window's context still exists. Without a window these resets act
        // on empty pointers and do nothing.
        State->splashFont = nullptr;
        TestFont.reset();
        Window.reset();
        SubtitleTest::TearDown();
    }

    int CountPixels(std::array<std::uint8_t, 3> colour) const
    {
        const std::vector<std::uint8_t> pixels = Window->ReadPixels(0, 0, ViewSize, ViewSize);
        int count = 0;
        // Pixels are four bytes each and alpha is ignored. The match is exact, so a blended edge
        // pixel counts for no colour.
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i] == colour[0] && pixels[i + 1] == colour[1] && pixels[i + 2] == colour[2])
                ++count;
        return count;
    }

    // With a view 240 pixels high one reference pixel is one pixel, and a
    // glyph of 240 units is drawn 120 pixels tall at pulse 1.0.
    static constexpr int ViewSize = 240;
    TempDir Folder;
    std::unique_ptr<Font> TestFont;
};

// These match the text, shadow and clear colours set in SetUp, where a component of 1 reads back
// as 255.
constexpr std::array<std::uint8_t, 3> Red{255, 0, 0};
constexpr std::array<std::uint8_t, 3> Blue{0, 0, 255};
constexpr std::array<std::uint8_t, 3> Black{0, 0, 0};

TEST_F(SubtitleDrawTest, CentredMessageWithShadowOnePixelRightAndBelow)
{
    State->splashFont = TestFont.get();
    drawCentredMessage(*State, "X");
    // The glyph covers x 60..180 and y 60..180; the shadow is moved by (1, -1).
    EXPECT_EQ(Window->RGB(120, 120), Red);
    // The shadow covers x 61..181 and y 59..179, so this point lies in both squares; red here
    // means the text is drawn over its shadow.
    EXPECT_EQ(Window->RGB(61, 61), Red);
    EXPECT_EQ(Window->RGB(179, 179), Red);
    EXPECT_EQ(Window->RGB(180, 100), Blue);
    EXPECT_EQ(Window->RGB(100, 59), Blue);
    EXPECT_EQ(Window->RGB(59, 100), Black);
    EXPECT_EQ(Window->RGB(100, 181), Black);
    EXPECT_EQ(Window->RGB(20, 20), Black);
}

TEST_F(SubtitleDrawTest, NoFontDrawsNothing)
{
    State->splashFont = nullptr;
    drawCentredMessage(*State, "X");
    // Drawing is enabled and the index is valid, which leaves the missing font as the only reason
    // for an empty view.
    Context.settings.stEnabled = true;
    State->subtitle.lines = {"X"};
    State->subtitle.current = 0;
    drawSubtitle(*State);
    EXPECT_EQ(CountPixels(Black), ViewSize * ViewSize);
}

TEST_F(SubtitleDrawTest, SubtitleIsDrawnTiltedRightOfCentreOnlyWhenEnabled)
{
    State->splashFont = TestFont.get();
    State->subtitle.lines = {"X"};
    State->subtitle.current = 0;

    // This pass leaves the view black, so the enabled pass can draw into it without another clear.
    Context.settings.stEnabled = false;
    drawSubtitle(*State);
    EXPECT_EQ(CountPixels(Black), ViewSize * ViewSize);

    Context.settings.stEnabled = true;
    drawSubtitle(*State);
    // Anchor (173.3, 120), turned 20 degrees; the text hangs below its anchor.
    const double angle = 20 * 3.14159265358979 / 180;
    // Turns a point counterclockwise about the anchor and cuts it to a whole pixel: local (0, -60)
    // gives x = 173.3 + 20.5 and y = 120 - 56.4, so pixel (193, 63).
    auto toView = [&](double x, double y) {
        return std::array<int, 2>{
            static_cast<int>(173.333 + x * std::cos(angle) - y * std::sin(angle)),
            static_cast<int>(120.0 + x * std::sin(angle) + y * std::cos(angle)),
        };
    };
    // These points keep at least 20 units from the edges of a square spanning x -60..60 and y
    // -120..0. The right side is not sampled: local (60, -60) would land near x 250, past the
    // 240-pixel view.
    for (auto [x, y] : {std::array<double, 2>{0, -60}, {-40, -20}, {-30, -100}}) {
        const auto p = toView(x, y);
        EXPECT_EQ(Window->RGB(p[0], p[1]), Red) << "local (" << x << ", " << y << ")";
    }
    // Local (0, 30) lies above the anchor and would be red if the text were centred on it
    // vertically.
    for (auto [x, y] : {std::array<double, 2>{0, 30}, {-90, -60}, {0, -140}}) {
        const auto p = toView(x, y);
        EXPECT_EQ(Window->RGB(p[0], p[1]), Black) << "local (" << x << ", " << y << ")";
    }
    EXPECT_GT(CountPixels(Blue), 0);
}

} // namespace
