#include <gtest/gtest.h>

#include "platform/random.h"
#include "scene/logo.h"
#include "scene_test_support.h"
#include "settings/settings.h"

namespace
{

constexpr double Tick = 1.0 / 60.0;

class LogoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Settings.FallChance = 5;
        Settings.FallSpread = 100;
        Settings.FallSpeed = 700;
        RandSeed(2024);
    }

    // Released blocks in array order.
    static std::vector<int> Released(const TMC_Logo& logo)
    {
        std::vector<int> result;
        for (std::size_t i = 0; i < logo.Places.size(); ++i)
            if (logo.Places[i].Falling || logo.Places[i].Height < logo.StartHeight)
                result.push_back(static_cast<int>(i));
        return result;
    }

    // The settings the logo reads.
    TOptions Settings;
};

// A 3 x 2 map, black at (0, 0), (2, 0), (1, 1) seen from the top left.
Bitmap SmallMap()
{
    Bitmap map = MakeBitmap(3, 2, 255, 255, 255);
    SetPixel(map.get(), 0, 0, 0, 0, 0);
    SetPixel(map.get(), 2, 0, 0, 0, 0);
    SetPixel(map.get(), 1, 1, 0, 0, 0);
    return map;
}

} // namespace

TEST_F(LogoTest, BlackPixelsBecomeBlocksColumnByColumnFromTheBottomUp)
{
    TMC_Logo logo(Settings, nullptr);
    Bitmap map = MakeBitmap(3, 10, 255, 255, 255);
    SetPixel(map.get(), 0, 0, 0, 0, 0);    // top left: x 0, row 0
    SetPixel(map.get(), 0, 9, 0, 0, 0);    // bottom left: x 0, row 9
    SetPixel(map.get(), 1, 4, 0, 0, 0, 0); // black with alpha 0 still counts
    SetPixel(map.get(), 2, 5, 1, 0, 0);    // almost black is no block
    SetPixel(map.get(), 2, 6, 0, 0, 1);
    SetPixel(map.get(), 2, 2, 0, 0, 0, 128); // any alpha
    logo.LoadFromBitmap(map.get(), 448);

    EXPECT_EQ(logo.MapWidth, 3);
    EXPECT_EQ(logo.MapHeight, 10);
    EXPECT_EQ(logo.StartHeight, 448);
    const std::vector<std::pair<int, int>> expected = {{0, 9}, {0, 0}, {1, 4}, {2, 2}};
    ASSERT_EQ(logo.Places.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(logo.Places[i].X, expected[i].first) << i;
        EXPECT_EQ(logo.Places[i].Row, expected[i].second) << i;
        EXPECT_EQ(logo.Places[i].Height, 448);
        EXPECT_FALSE(logo.Places[i].Falling);
    }
    // Drawn at z = 16 * row: the bottom left pixel of a 10-high map lies at z = 144.
    EXPECT_EQ(16 * logo.Places[0].Row, 144);
}

TEST_F(LogoTest, PalettedMapsAreReadByColour)
{
    Bitmap rgb = SmallMap();
    Bitmap rgb24(FreeImage_ConvertTo24Bits(rgb.get()));
    FIBITMAP* paletted = FreeImage_ColorQuantize(rgb24.get(), FIQ_WUQUANT);
    ASSERT_NE(paletted, nullptr);
    ASSERT_EQ(FreeImage_GetBPP(paletted), 8u);
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(paletted, 10);
    FreeImage_Unload(paletted);
    EXPECT_EQ(logo.Places.size(), 3u);
}

TEST_F(LogoTest, NoBitmapOrNoBlackPixelsDrawNothing)
{
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(nullptr, 448);
    EXPECT_EQ(logo.MapWidth, 0);
    EXPECT_EQ(logo.Advance(1.0), 0);
    EXPECT_EQ(logo.StepTime, 0);

    Bitmap white = MakeBitmap(4, 4, 255, 255, 255);
    logo.LoadFromBitmap(white.get(), 448);
    EXPECT_TRUE(logo.Places.empty());
    Settings.FallChance = 2; // every step attempts
    EXPECT_EQ(logo.Advance(Tick), 2);
}

TEST_F(LogoTest, OversizedMapIsCroppedToItsTopLeftAndReported)
{
    CapturedErrorLog log;
    Bitmap map = MakeBitmap(300, 260, 255, 255, 255);
    SetPixel(map.get(), 0, 0, 0, 0, 0);     // kept: top left
    SetPixel(map.get(), 254, 254, 0, 0, 0); // kept: last pixel inside the crop
    SetPixel(map.get(), 255, 0, 0, 0, 0);   // cut: column 255
    SetPixel(map.get(), 0, 259, 0, 0, 0);   // cut: bottom row
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(map.get(), 448);
    EXPECT_EQ(logo.MapWidth, 255);
    EXPECT_EQ(logo.MapHeight, 255);
    ASSERT_EQ(logo.Places.size(), 2u);
    EXPECT_EQ(logo.Places[0].X, 0);
    EXPECT_EQ(logo.Places[0].Row, 0);
    EXPECT_EQ(logo.Places[1].X, 254);
    EXPECT_EQ(logo.Places[1].Row, 254);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("300 x 260"), std::string::npos);
}

TEST_F(LogoTest, WithSpreadOneAndChanceTwoOneBlockDropsPerStepInMapOrder)
{
    Settings.FallChance = 2;
    Settings.FallSpread = 1;
    Settings.FallSpeed = 1; // slow, so nothing lands during the test
    Bitmap map = MakeBitmap(4, 4, 0, 0, 0);
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(map.get(), 448);
    ASSERT_EQ(logo.Places.size(), 16u);
    for (int frame = 1; frame <= 16; ++frame) {
        EXPECT_EQ(logo.Advance(Tick), 1);
        std::vector<int> expected;
        for (int i = 0; i < frame; ++i)
            expected.push_back(i);
        EXPECT_EQ(Released(logo), expected) << "frame " << frame;
    }
    // Nothing waits any more, but blocks are still falling.
    EXPECT_EQ(logo.Advance(Tick), 1);
}

TEST_F(LogoTest, AFrameRunsAtMostOneSecondOfSteps)
{
    Settings.FallChance = 2;
    Settings.FallSpread = 1;
    Settings.FallSpeed = 1;
    Bitmap map = MakeBitmap(20, 10, 0, 0, 0); // 200 blocks
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(map.get(), 448);

    logo.Advance(3.0);
    EXPECT_EQ(Released(logo).size(), 60u);
    EXPECT_NEAR(logo.StepTime, 0, 1e-9);

    // Half a step is kept for the next frame.
    logo.Advance(Tick / 2);
    EXPECT_EQ(Released(logo).size(), 60u);
    logo.Advance(Tick / 2);
    EXPECT_EQ(Released(logo).size(), 61u);
}

TEST_F(LogoTest, BlocksFallAtFallSpeedAndStopOnTheGround)
{
    Settings.FallChance = 2;
    Settings.FallSpread = 1;
    Settings.FallSpeed = 700;
    Bitmap map = MakeBitmap(1, 1, 0, 0, 0);
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(map.get(), 448);

    EXPECT_EQ(logo.Advance(Tick), 1); // released, not moved yet
    EXPECT_TRUE(logo.Places[0].Falling);
    EXPECT_EQ(logo.Places[0].Height, 448);
    logo.Advance(0.1); // falls 70 units
    EXPECT_NEAR(logo.Places[0].Height, 378, 1e-3);
    logo.Advance(1.0);
    EXPECT_EQ(logo.Places[0].Height, 0);
    EXPECT_FALSE(logo.Places[0].Falling);
    EXPECT_EQ(logo.Advance(Tick), 2);
}

TEST_F(LogoTest, TooSmallChanceAndSpreadAreReadAsTheSmallestThatReleaseAndStayStored)
{
    Settings.FallChance = 1;
    Settings.FallSpread = 0;
    Bitmap map = MakeBitmap(2, 2, 0, 0, 0);
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(map.get(), 448);
    // An attempt in every step, and it always releases the next block.
    EXPECT_EQ(logo.Advance(Tick), 1);
    EXPECT_EQ(Released(logo), (std::vector<int>{0}));
    EXPECT_EQ(logo.Advance(Tick), 1);
    EXPECT_EQ(Released(logo), (std::vector<int>{0, 1}));
    // What the user stored is what the settings file and the dialog still see.
    EXPECT_EQ(Settings.FallChance, 1);
    EXPECT_EQ(Settings.FallSpread, 0);
}

TEST_F(LogoTest, StepsDrawTheRandomNumbersInOrder)
{
    // Chance 5: a step attempts when the draw is 0 or 1. Spread 3: each
    // waiting block in turn is released when its draw is 0.
    Settings.FallChance = 5;
    Settings.FallSpread = 3;
    Settings.FallSpeed = 1;
    Bitmap map = MakeBitmap(3, 1, 0, 0, 0);
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(map.get(), 448);
    RandSeed(99);
    TRandomGenerator model(99);
    std::vector<bool> released(3, false);
    for (int step = 0; step < 120; ++step) {
        int expected = 0;
        if (model.Next(5) < 2) {
            expected = 2;
            bool done = false;
            while (!done) {
                bool candidate = false;
                for (int i = 0; i < 3 && !done; ++i) {
                    if (released[i]) {
                        expected = 1;
                    } else if (model.Next(3) == 0) {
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
        ASSERT_EQ(logo.Advance(Tick), expected) << "step " << step;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(logo.Places[i].Falling, released[i]) << "step " << step << " block " << i;
    }
    EXPECT_EQ(SharedRandom().GetSeed(), model.GetSeed());
}

TEST_F(LogoTest, ResetPutsEveryBlockBackUp)
{
    Settings.FallChance = 2;
    Settings.FallSpread = 1;
    Bitmap map = SmallMap();
    TMC_Logo logo(Settings, nullptr);
    logo.LoadFromBitmap(map.get(), 448);
    for (int i = 0; i < 5; ++i)
        logo.Advance(1.0);
    EXPECT_EQ(logo.Advance(Tick), 2);
    logo.Reset();
    for (const TLogoPlace& place : logo.Places) {
        EXPECT_EQ(place.Height, 448);
        EXPECT_FALSE(place.Falling);
    }
    EXPECT_EQ(logo.Advance(Tick), 1);
}
