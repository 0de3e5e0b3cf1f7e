#include "e2e/saver_fixture.h"

#include "game_folder.h"
#include "modern_install.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace lumbra;

namespace
{
struct ColourRange {
    ScreenPixel Low{255, 255, 255};
    ScreenPixel High{0, 0, 0};
};

// The darkest and brightest value of each channel in one 16-pixel tile of a
// terrain picture (column and row from the top left).
ColourRange TileColours(const std::string& path, int column, int row)
{
    ColourRange range;
    const QImage picture(QString::fromStdString(path));
    if (picture.isNull())
        return range;
    for (int y = row * 16; y < row * 16 + 16; ++y)
        for (int x = column * 16; x < column * 16 + 16; ++x) {
            const QRgb c = picture.pixel(x, y);
            range.Low = {std::min(range.Low.R, qRed(c)), std::min(range.Low.G, qGreen(c)),
                         std::min(range.Low.B, qBlue(c))};
            range.High = {std::max(range.High.R, qRed(c)), std::max(range.High.G, qGreen(c)),
                          std::max(range.High.B, qBlue(c))};
        }
    return range;
}


bool WithinShadedRange(ScreenPixel p, const ColourRange& range)
{
    auto inside = [](int value, int low, int high) {
        return value >= static_cast<int>(low * SideFactor) - 6 && value <= high + 6;
    };
    return inside(p.R, range.Low.R, range.High.R) && inside(p.G, range.Low.G, range.High.G) &&
           inside(p.B, range.Low.B, range.High.B);
}

using ShowSceneTest = SaverTest;

TEST_F(ShowSceneTest, CubeOfTheDataFolderTerrainTurnsOverTheClearColour)
{
    // Type 2 is stone, tile (1, 0) on every side.
    Box.WriteSettings(CubeSettings(Red, "Mode1BlockType=2\n"));
    auto saver = StartShowMode(Red);
    ASSERT_TRUE(saver->Running());

    // The cube is centred on the view, so its middle always shows one of its faces.
    EXPECT_TRUE(WaitUntil([&] { return !NearColour(X->Pixel(320, 240), Red, 40); }, 10)) << "no cube";
    const ScreenPixel centre = X->Pixel(320, 240);
    EXPECT_FALSE(NearColour(centre, Black, 20));
    EXPECT_TRUE(WithinShadedRange(centre, TileColours(Box.DataDir() + "Images/terrain.png", 1, 0)))
        << centre.R << "," << centre.G << "," << centre.B;

    // It keeps drawing: the turning cube changes the picture.
    ScreenGrab before = X->GrabScreen();
    bool changed = WaitUntil([&] { return X->GrabScreen().Pixels != before.Pixels; }, 10);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(CornersAre(Red));
    EXPECT_TRUE(saver->Running());
}

// At a desktop's scale factor of 2 the saver draws at the screen's full
// pixel size: the turning cube's slanted edges step by one pixel. A view
// sized in Qt's logical pixels would draw a quarter of the screen, and a
// picture of half the size scaled up would show every 2 x 2 block in one colour.
TEST_F(ShowSceneTest, AtAScaleFactorOfTwoTheCubeIsDrawnAtTheScreensFullPixelSize)
{
    Box.Env["QT_SCALE_FACTOR"] = "2";
    Box.WriteSettings(CubeSettings(Red, "Mode1BlockType=2\n"));
    auto saver = StartShowMode(Red);
    ASSERT_TRUE(saver->Running());
    EXPECT_TRUE(WaitUntil([&] { return !NearColour(X->Pixel(320, 240), Red, 40); }, 10)) << "no cube in the middle";
    int mixedBlocks = 0;
    const ScreenGrab grab = X->GrabScreen();
    for (int y = 0; y + 1 < grab.Height; y += 2)
        for (int x = 0; x + 1 < grab.Width; x += 2) {
            const ScreenPixel p = grab.At(x, y);
            if (grab.At(x + 1, y) != p || grab.At(x, y + 1) != p || grab.At(x + 1, y + 1) != p)
                ++mixedBlocks;
        }
    EXPECT_GT(mixedBlocks, 50);
}

struct GameBlockCase {
    int BlockType;
    int Column, Row; // its tile on every side
};

class GameFolderCubeTest : public SaverTest, public ::testing::WithParamInterface<GameBlockCase>
{
};

TEST_P(GameFolderCubeTest, ChosenBlockTypeShowsTheGameFoldersTile)
{
    const GameBlockCase c = GetParam();
    const std::string game = Box.Root() + "game/";
    GameFolderOptions options;
    options.Music = false;
    ASSERT_TRUE(MakeGameFolder(game, options));
    Box.WriteSettings("[Main]\nMode=1\nBgColour=" + std::to_string(ColourValue(Blue)) +
                      "\nEnableBackground=0\nMinecraftDir=" + game +
                      "\nMode1BlockType=" + std::to_string(c.BlockType) + "\n[General]\nMusic=0\n");
    auto saver = StartShowMode(Blue);
    ASSERT_TRUE(saver->Running());

    const Rgba tile = GameTileColour(c.Column, c.Row);
    EXPECT_TRUE(WaitUntil([&] { return !NearColour(X->Pixel(320, 240), Blue, 40); }, 10)) << "no cube";
    for (int look = 0; look < 3; ++look) {
        const ScreenPixel centre = X->Pixel(320, 240);
        EXPECT_TRUE(IsShadeOf(centre, {tile.R, tile.G, tile.B}))
            << "look " << look << ": " << centre.R << "," << centre.G << "," << centre.B << " is no shade of "
            << int{tile.R} << "," << int{tile.G} << "," << int{tile.B};
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_TRUE(saver->Running());
}

// Today's layout: no terrain picture, one picture per block in the version's
// jar, under the names of the jar's era.
class ModernInstallCubeTest : public SaverTest, public ::testing::WithParamInterface<JarEra>
{
};

TEST_P(ModernInstallCubeTest, StoneShowsTheJarsStonePicture)
{
    const std::string game = Box.Root() + "game/";
    ModernInstallOptions options;
    options.Versions[0].Era = GetParam();
    options.Music = false;
    ASSERT_TRUE(MakeModernInstall(game, options));
    Box.WriteSettings("[Main]\nMode=1\nBgColour=" + std::to_string(ColourValue(Blue)) +
                      "\nEnableBackground=0\nMinecraftDir=" + game +
                      "\nMode1BlockType=2\n[General]\nMusic=0\n");
    auto saver = StartShowMode(Blue);
    ASSERT_TRUE(saver->Running());

    // Type 2 is stone, tile (1, 0) on every side; the generated jar's stone.png has that tile's colour.
    const Rgba stone = GameTileColour(1, 0);
    EXPECT_TRUE(WaitUntil([&] { return !NearColour(X->Pixel(320, 240), Blue, 40); }, 10)) << "no cube";
    for (int look = 0; look < 3; ++look) {
        const ScreenPixel centre = X->Pixel(320, 240);
        EXPECT_TRUE(IsShadeOf(centre, {stone.R, stone.G, stone.B}))
            << "look " << look << ": " << centre.R << "," << centre.G << "," << centre.B;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_TRUE(saver->Running());
}

std::string EraName(const ::testing::TestParamInfo<JarEra>& info)
{
    switch (info.param) {
    case JarEra::Flat:
        return "FirstSinglePictures";
    case JarEra::Blocks:
        return "BlocksFolder";
    case JarEra::Block:
        break;
    }
    return "BlockFolder";
}

INSTANTIATE_TEST_SUITE_P(Eras, ModernInstallCubeTest,
                         ::testing::Values(JarEra::Block, JarEra::Blocks, JarEra::Flat), EraName);

INSTANTIATE_TEST_SUITE_P(BlockTypes, GameFolderCubeTest,
                         ::testing::Values(GameBlockCase{17, 0, 10}, // lapis lazuli ore
                                           GameBlockCase{19, 6, 1}), // iron block
                         [](const auto& info) { return "Type" + std::to_string(info.param.BlockType); });
} // namespace
