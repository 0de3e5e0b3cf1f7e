/*
 * Damages one thing in an otherwise good set of files, runs the saver on it and checks that it
 * still draws a cube, ends with status 0 and names the trouble in its error log. A single test
 * body serves a table of cases, each of which brings its own damage, settings and expected report.
 * The damage is done after the folders are complete and before the saver starts.
 */
#include "e2e/saver_fixture.h"

#include "game_folder.h"

#include <QImage>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace lumbra;

namespace
{

// The lines of the one error log the run left, with CR LF line ends.
std::string OnlyErrorLog(const LumbraSandbox& box)
{
    // Any other number of logs gives a text such as "<2 logs>", which contains no report, so the
    // failed search shows the count.
    const std::vector<std::string> files = ListFiles(box.ErrorLogDir());
    return files.size() == 1 ? ReadTestFile(box.ErrorLogDir() + files[0]) : "<" + std::to_string(files.size()) + " logs>";
}

// The darkest and brightest value of each channel in the data folder's tile
// (1, 0), stone, which the cube shows when the game's terrain is not used.
std::pair<ScreenPixel, ScreenPixel> DataFolderStone(const std::string& terrainPath)
{
    // The limits start crossed so that the first pixel replaces both. If the picture cannot be
    // read they stay crossed, and ShadeWithin then accepts no colour at all.
    ScreenPixel low{255, 255, 255}, high{0, 0, 0};
    const QImage picture(QString::fromStdString(terrainPath));
    if (!picture.isNull()) {
        // Tiles are 16 pixels wide and high, so tile (1, 0) covers columns 16 to 31 of rows 0 to
        // 15.
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < 32; ++x) {
                const QRgb c = picture.pixel(x, y);
                low = {std::min(low.R, qRed(c)), std::min(low.G, qGreen(c)), std::min(low.B, qBlue(c))};
                high = {std::max(high.R, qRed(c)), std::max(high.G, qGreen(c)), std::max(high.B, qBlue(c))};
            }
    }
    return {low, high};
}

// Side faces are drawn 100/255 darker than the top.
bool ShadeWithin(ScreenPixel p, const std::pair<ScreenPixel, ScreenPixel>& range)
{
    constexpr double side = 1.0 - 100.0 / 255.0;
    // The lower limit is that of a side face and the upper one that of the top, each widened by 6.
    // A channel that runs from 100 to 140 in the tile accepts 54 to 146.
    auto inside = [](int value, int low, int high) { return value >= int(low * side) - 6 && value <= high + 6; };
    return inside(p.R, range.first.R, range.second.R) && inside(p.G, range.first.G, range.second.G) &&
           inside(p.B, range.first.B, range.second.B);
}

// One row of the table. TexturePack and ExtraSettings are copied into the settings file as they
// stand, so ExtraSettings has to bring its own section heading and line end. DataFolderTerrain is
// set where the cube must show the data folder's stone.
struct HostileCase {
    const char* Name;
    // Damages the synthetic game folder at game (or the sandbox's data folder).
    std::function<void(const std::string& game, const std::string& data)> Damage;
    std::string TexturePack;
    std::string ExtraSettings;
    std::string Report; // "game:" and "data:" stand for the game folder and the data folder
    bool DataFolderTerrain;
};

// GoogleTest finds this overload by the type of its argument and prints the case's name in place
// of the bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.Name;
}

class HostileFilesTest : public SaverTest, public ::testing::WithParamInterface<HostileCase>
{
};

// Each damaged or hostile file is reported in the error log while the saver
// runs on what remains and ends as usual.
TEST_P(HostileFilesTest, SaverRunsOnWhatRemainsAndReports)
{
    const HostileCase& c = GetParam();
    const std::string game = Box.Root() + "game/";
    GameFolderOptions options;
    options.Music = false;
    options.Packs.push_back(TexturePackOptions{});
    ASSERT_TRUE(MakeGameFolder(game, options));
    // Runs on the finished folder, so the damaged file takes the place of a good one and
    // everything else stays usable.
    c.Damage(game, Box.DataDir());
    Box.WriteSettings("[Main]\nMode=1\nMode1BlockType=2\nBgColour=" + std::to_string(ColourValue(Blue)) +
                      "\nEnableBackground=0\nMinecraftDir=" + game + "\n[General]\nMusic=0\nTexturePack=" +
                      c.TexturePack + "\n" + c.ExtraSettings);
    auto saver = StartShowMode(Blue);
    ASSERT_TRUE(saver->Running());
    // The centre keeps the blue clear colour for as long as no cube is drawn over it.
    EXPECT_TRUE(WaitUntil([&] { return !NearColour(X->Pixel(320, 240), Blue, 40); }, 10)) << "no cube";
    if (c.DataFolderTerrain) {
        // Stone of the data folder's terrain, never the game's dark blue-violet tile (1, 0).
        const ScreenPixel centre = X->Pixel(320, 240);
        EXPECT_TRUE(ShadeWithin(centre, DataFolderStone(Box.DataDir() + "Images/terrain.png")))
            << centre.R << "," << centre.G << "," << centre.B << " is not the data folder's stone";
    }

    // In this mode a click ends the saver, and the damaged file must not change the exit status.
    ASSERT_TRUE(X->Xdotool({"click", "1"}));
    LumbraRun run = saver->Wait(EndSeconds);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string report = c.Report;
    // The sandbox's path is known only at run time, so the table uses tokens. With the game folder
    // at /tmp/x/game/, "<game:bin/minecraft.jar>" becomes "</tmp/x/game/bin/minecraft.jar>". Only
    // the first place of each token is replaced.
    for (const auto& [token, folder] : {std::pair{std::string("game:"), game}, {"data:", Box.DataDir()}})
        if (std::size_t at = report.find(token); at != std::string::npos)
            report.replace(at, token.size(), folder);
    const std::string log = OnlyErrorLog(Box);
    EXPECT_NE(log.find(report), std::string::npos) << "no \"" << report << "\" in\n" << log;
    // The notice names the file by its full path, and a build without an address names none.
    const std::vector<std::string> files = ListFiles(Box.ErrorLogDir());
    ASSERT_EQ(files.size(), 1u);
    // The line break after the name makes sure that nothing follows the path.
    EXPECT_NE(run.Stderr.find("    The error log was written to  " + Box.ErrorLogDir() + files[0] + "\n"),
              std::string::npos)
        << run.Stderr;
    EXPECT_EQ(run.Stderr.find("Please send"), std::string::npos) << run.Stderr;
}

void WriteJar(const std::string& game, const std::vector<ZipEntry>& entries)
{
    ASSERT_TRUE(WriteZip(game + "bin/minecraft.jar", entries));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFilesTest,
    ::testing::Values(
        HostileCase{"HugeTerrainInTheGameArchive",
                     [](const std::string& game, const std::string&) {
                         // At four bytes a pixel, 30000 by 30000 pixels would take 3.6 billion
                         // bytes. The skin beside it is good, so the report can only be about the
                         // terrain.
                         WriteJar(game, {{"terrain.png", PngClaimingSize(30000, 30000)},
                                         {"mob/char.png", EncodePng(Skin("char"))}});
                     },
                     "", "", "Unable to read: <game:bin/minecraft.jar:terrain.png>", true},
        HostileCase{"HugeTerrainInTheTexturePack",
                     [](const std::string& game, const std::string&) {
                         // The game's own archive stays intact, yet the data folder's stone is
                         // expected: a chosen pack that fails does not fall back on the game's
                         // terrain.
                         ASSERT_TRUE(WriteZip(game + "texturepacks/pack.zip",
                                              {{"terrain.png", PngClaimingSize(30000, 30000)}}));
                     },
                     "pack.zip", "", "Unable to read: <game:texturepacks/pack.zip:terrain.png>", true},
        HostileCase{"HugeSkin",
                     [](const std::string& game, const std::string&) {
                         // Here the terrain is good and only the skin is damaged, so the data
                         // folder's stone is not required.
                         WriteJar(game, {{"terrain.png", EncodePng(GameTerrain())},
                                         {"mob/char.png", PngClaimingSize(30000, 30000)}});
                     },
                     "", "", "Unable to read: <game:bin/minecraft.jar:mob/char.png>", false},
        HostileCase{"HugeBackgroundPicture",
                     [](const std::string&, const std::string& data) {
                         // The one case that damages the data folder; its extra setting concerns
                         // the menu background, whose picture is replaced here.
                         WriteTestFile(data + "Backgrounds/Menu.png", PngClaimingSize(30000, 30000));
                     },
                     "", "[Modes]\nMenuBackground[0]=1\n", "Unable to read: <data:Backgrounds/Menu.png>", false},
        HostileCase{"EmptyGameArchive",
                     [](const std::string& game, const std::string&) {
                         // The archive as a whole cannot be opened, so the report names no entry
                         // inside it.
                         WriteTestFile(game + "bin/minecraft.jar", "");
                     },
                     "", "", "Unable to open archive: <game:bin/minecraft.jar>", true},
        HostileCase{"RandomBytesGameArchive",
                     [](const std::string& game, const std::string&) {
                         WriteTestFile(game + "bin/minecraft.jar",
                                       HexBytes("C3 11 8F 00 2A 50 4B 9E 77 01 FE 3D 5C 88 40 12 00 B7 6A 21"));
                     },
                     "", "", "Unable to open archive: <game:bin/minecraft.jar>", true},
        HostileCase{"TexturePackNamedByAPath", [](const std::string&, const std::string&) {},
                     "../bin/minecraft.jar", "", "Texture pack is not a file name: <../bin/minecraft.jar>", false}),
    [](const auto& info) { return std::string(info.param.Name); });
} // namespace
