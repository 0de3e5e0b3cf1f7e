#include <gtest/gtest.h>

#include "platform/random.h"
#include "scene/logo.h"
#include "scene_test_support.h"
#include "settings/settings.h"

using namespace lumbra;

namespace
{

constexpr double Tick = 1.0 / 60.0;

class LogoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Options.fallChance = 5;
        Options.fallSpread = 100;
        Options.fallSpeed = 700;
        seedRandom(2024);
    }

    // Released blocks in array order.
    static std::vector<int> Released(const Logo& logo)
    {
        std::vector<int> result;
        for (std::size_t i = 0; i < logo.places.size(); ++i)
            if (logo.places[i].falling || logo.places[i].height < logo.startHeight)
                result.push_back(static_cast<int>(i));
        return result;
    }

    // The settings the logo reads.
    Settings Options;
};

// A 3 x 2 map, black at (0, 0), (2, 0), (1, 1) seen from the top left.
QImage SmallMap()
{
    QImage map = MakePicture(3, 2, 255, 255, 255);
    SetPixel(map, 0, 0, 0, 0, 0);
    SetPixel(map, 2, 0, 0, 0, 0);
    SetPixel(map, 1, 1, 0, 0, 0);
    return map;
}

} // namespace

TEST_F(LogoTest, BlackPixelsBecomeBlocksColumnByColumnFromTheBottomUp)
{
    Logo logo(Options, nullptr);
    QImage map = MakePicture(3, 10, 255, 255, 255);
    SetPixel(map, 0, 0, 0, 0, 0);    // top left: x 0, row 0
    SetPixel(map, 0, 9, 0, 0, 0);    // bottom left: x 0, row 9
    SetPixel(map, 1, 4, 0, 0, 0, 0); // black with alpha 0 still counts
    SetPixel(map, 2, 5, 1, 0, 0);    // almost black is no block
    SetPixel(map, 2, 6, 0, 0, 1);
    SetPixel(map, 2, 2, 0, 0, 0, 128); // any alpha
    logo.loadFromPicture(map, 448);

    EXPECT_EQ(logo.mapWidth, 3);
    EXPECT_EQ(logo.mapHeight, 10);
    EXPECT_EQ(logo.startHeight, 448);
    const std::vector<std::pair<int, int>> expected = {{0, 9}, {0, 0}, {1, 4}, {2, 2}};
    ASSERT_EQ(logo.places.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(logo.places[i].x, expected[i].first) << i;
        EXPECT_EQ(logo.places[i].row, expected[i].second) << i;
        EXPECT_EQ(logo.places[i].height, 448);
        EXPECT_FALSE(logo.places[i].falling);
    }
    // Drawn at z = 16 * row: the bottom left pixel of a 10-high map lies at z = 144.
    EXPECT_EQ(16 * logo.places[0].row, 144);
}

TEST_F(LogoTest, PalettedMapsAreReadByColour)
{
    const QImage paletted = SmallMap().convertToFormat(QImage::Format_Indexed8);
    ASSERT_EQ(paletted.format(), QImage::Format_Indexed8);
    Logo logo(Options, nullptr);
    logo.loadFromPicture(paletted, 10);
    EXPECT_EQ(logo.places.size(), 3u);
}

TEST_F(LogoTest, NoBitmapOrNoBlackPixelsDrawNothing)
{
    Logo logo(Options, nullptr);
    logo.loadFromPicture(QImage(), 448);
    EXPECT_EQ(logo.mapWidth, 0);
    EXPECT_EQ(logo.advance(1.0), 0);
    EXPECT_EQ(logo.stepTime, 0);

    QImage white = MakePicture(4, 4, 255, 255, 255);
    logo.loadFromPicture(white, 448);
    EXPECT_TRUE(logo.places.empty());
    Options.fallChance = 2; // every step attempts
    EXPECT_EQ(logo.advance(Tick), 2);
}

TEST_F(LogoTest, OversizedMapIsCroppedToItsTopLeftAndReported)
{
    CapturedErrorLog log;
    QImage map = MakePicture(300, 260, 255, 255, 255);
    SetPixel(map, 0, 0, 0, 0, 0);     // kept: top left
    SetPixel(map, 254, 254, 0, 0, 0); // kept: last pixel inside the crop
    SetPixel(map, 255, 0, 0, 0, 0);   // cut: column 255
    SetPixel(map, 0, 259, 0, 0, 0);   // cut: bottom row
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 448);
    EXPECT_EQ(logo.mapWidth, 255);
    EXPECT_EQ(logo.mapHeight, 255);
    ASSERT_EQ(logo.places.size(), 2u);
    EXPECT_EQ(logo.places[0].x, 0);
    EXPECT_EQ(logo.places[0].row, 0);
    EXPECT_EQ(logo.places[1].x, 254);
    EXPECT_EQ(logo.places[1].row, 254);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("300 x 260"), std::string::npos);
}

TEST_F(LogoTest, WithSpreadOneAndChanceTwoOneBlockDropsPerStepInMapOrder)
{
    Options.fallChance = 2;
    Options.fallSpread = 1;
    Options.fallSpeed = 1; // slow, so nothing lands during the test
    QImage map = MakePicture(4, 4, 0, 0, 0);
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 448);
    ASSERT_EQ(logo.places.size(), 16u);
    for (int frame = 1; frame <= 16; ++frame) {
        EXPECT_EQ(logo.advance(Tick), 1);
        std::vector<int> expected;
        for (int i = 0; i < frame; ++i)
            expected.push_back(i);
        EXPECT_EQ(Released(logo), expected) << "frame " << frame;
    }
    // Nothing waits any more, but blocks are still falling.
    EXPECT_EQ(logo.advance(Tick), 1);
}

TEST_F(LogoTest, AFrameRunsAtMostOneSecondOfSteps)
{
    Options.fallChance = 2;
    Options.fallSpread = 1;
    Options.fallSpeed = 1;
    QImage map = MakePicture(20, 10, 0, 0, 0); // 200 blocks
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 448);

    logo.advance(3.0);
    EXPECT_EQ(Released(logo).size(), 60u);
    EXPECT_NEAR(logo.stepTime, 0, 1e-9);

    // Half a step is kept for the next frame.
    logo.advance(Tick / 2);
    EXPECT_EQ(Released(logo).size(), 60u);
    logo.advance(Tick / 2);
    EXPECT_EQ(Released(logo).size(), 61u);
}

TEST_F(LogoTest, BlocksFallAtFallSpeedAndStopOnTheGround)
{
    Options.fallChance = 2;
    Options.fallSpread = 1;
    Options.fallSpeed = 700;
    QImage map = MakePicture(1, 1, 0, 0, 0);
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 448);

    EXPECT_EQ(logo.advance(Tick), 1); // released, not moved yet
    EXPECT_TRUE(logo.places[0].falling);
    EXPECT_EQ(logo.places[0].height, 448);
    logo.advance(0.1); // falls 70 units
    EXPECT_NEAR(logo.places[0].height, 378, 1e-3);
    logo.advance(1.0);
    EXPECT_EQ(logo.places[0].height, 0);
    EXPECT_FALSE(logo.places[0].falling);
    EXPECT_EQ(logo.advance(Tick), 2);
}

TEST_F(LogoTest, TooSmallChanceAndSpreadAreReadAsTheSmallestThatReleaseAndStayStored)
{
    Options.fallChance = 1;
    Options.fallSpread = 0;
    QImage map = MakePicture(2, 2, 0, 0, 0);
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 448);
    // An attempt in every step, and it always releases the next block.
    EXPECT_EQ(logo.advance(Tick), 1);
    EXPECT_EQ(Released(logo), (std::vector<int>{0}));
    EXPECT_EQ(logo.advance(Tick), 1);
    EXPECT_EQ(Released(logo), (std::vector<int>{0, 1}));
    // What the user stored is what the settings file and the dialog still see.
    EXPECT_EQ(Options.fallChance, 1);
    EXPECT_EQ(Options.fallSpread, 0);
}

TEST_F(LogoTest, StepsDrawTheRandomNumbersInOrder)
{
    // Chance 5: a step attempts when the draw is 0 or 1. Spread 3: each
    // waiting block in turn is released when its draw is 0.
    Options.fallChance = 5;
    Options.fallSpread = 3;
    Options.fallSpeed = 1;
    QImage map = MakePicture(3, 1, 0, 0, 0);
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 448);
    seedRandom(99);
    RandomGenerator model(99);
    std::vector<bool> released(3, false);
    for (int step = 0; step < 120; ++step) {
        int expected = 0;
        if (model.next(5) < 2) {
            expected = 2;
            bool done = false;
            while (!done) {
                bool candidate = false;
                for (int i = 0; i < 3 && !done; ++i) {
                    if (released[i]) {
                        expected = 1;
                    } else if (model.next(3) == 0) {
                        released[i] = true;
                        expected = 1;
                        done = true;
                    } else {
                        candidate = true;
                    }
                }
                if (!candidate)
                    done = true;
            }
        }
        ASSERT_EQ(logo.advance(Tick), expected) << "step " << step;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(logo.places[i].falling, released[i]) << "step " << step << " block " << i;
    }
    EXPECT_EQ(sharedRandom().seed(), model.seed());
}

TEST_F(LogoTest, ResetPutsEveryBlockBackUp)
{
    Options.fallChance = 2;
    Options.fallSpread = 1;
    QImage map = SmallMap();
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 448);
    for (int i = 0; i < 5; ++i)
        logo.advance(1.0);
    EXPECT_EQ(logo.advance(Tick), 2);
    logo.reset();
    for (const LogoBlock& place : logo.places) {
        EXPECT_EQ(place.height, 448);
        EXPECT_FALSE(place.falling);
    }
    EXPECT_EQ(logo.advance(Tick), 1);
}
