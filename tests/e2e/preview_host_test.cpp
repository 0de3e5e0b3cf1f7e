/*
 * Runs the saver with "/p" and the id of a window the test made, as a settings panel would. Each
 * run first waits for the scene to appear in that window, then compares screen grabs taken before
 * and after to find stray drawing. Last it hides or destroys the window and expects the saver to
 * end by itself with code 0.
 */
#include "e2e/saver_fixture.h"

using namespace lumbra;

namespace
{
// The host's window: 320 x 240 at (100, 80), in a colour the saver never draws.
constexpr int HostX = 100, HostY = 80, HostW = 320, HostH = 240;
const ScreenPixel HostColour{20, 40, 200};

struct PreviewEnd {
    const char* Name;
    bool Destroy; // else hide
};

class PreviewHostTest : public SaverTest, public ::testing::WithParamInterface<PreviewEnd>
{
};

TEST_P(PreviewHostTest, DrawsOnlyInsideTheHostAndEndsWhenItGoes)
{
    Box.WriteSettings(CubeSettings(Green));
    const std::uint64_t host = X->CreateWindow(HostX, HostY, HostW, HostH, HostColour);
    ASSERT_NE(host, 0u);
    ASSERT_TRUE(WaitUntil([&] { return NearColour(X->Pixel(HostX + 5, HostY + 5), HostColour); }, 10));
    const ScreenGrab before = X->GrabScreen();

    auto preview = Box.Start({"/p", std::to_string(host)});
    // The scene fills the host: the clear colour in its corners, the cube in its middle.
    auto cubeInMiddle = [&] {
        const ScreenPixel middle = X->Pixel(HostX + HostW / 2, HostY + HostH / 2);
        // The flat clear colour, the untouched host and a black, undrawn window each fail one of
        // these, so only a drawn cube passes.
        return !NearColour(middle, Green, 40) && !NearColour(middle, HostColour, 40) &&
               !NearColour(middle, Black, 20);
    };
    const bool drawn = WaitUntil(
        [&] {
            // Samples (102, 82) and (417, 317), each two pixels in from the host's corner. A
            // preview that has exited also stops the wait, so a crash need not use up
            // StartSeconds; the assertion below tells the two apart.
            return (NearColour(X->Pixel(HostX + 2, HostY + 2), Green) &&
                    NearColour(X->Pixel(HostX + HostW - 3, HostY + HostH - 3), Green) && cubeInMiddle()) ||
                   !preview->Running();
        },
        StartSeconds);
    ASSERT_TRUE(drawn && preview->Running()) << preview->Wait(1).Stderr;

    // Nothing outside the host's window changed.
    const ScreenGrab after = X->GrabScreen();
    int changedOutside = 0;
    for (int y = 0; y < after.Height; ++y)
        for (int x = 0; x < after.Width; ++x) {
            // Half-open ranges: columns 100 to 419 and rows 80 to 319 belong to the host.
            const bool inside = x >= HostX && x < HostX + HostW && y >= HostY && y < HostY + HostH;
            if (!inside && !(after.At(x, y) == before.At(x, y)))
                ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_TRUE(preview->Running());

    // An unmapped window still exists, so the preview has to notice both cases.
    if (GetParam().Destroy)
        X->DestroyWindow(host);
    else
        X->UnmapWindow(host);
    LumbraRun run = preview->Wait(EndSeconds);
    EXPECT_FALSE(run.TimedOut) << "the preview did not end when its host went";
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(Box.ProcessesLeft().empty());
    // The host's preview keeps no error log.
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty());
}

// The names become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(HostGoes, PreviewHostTest,
                         ::testing::Values(PreviewEnd{"Hidden", false}, PreviewEnd{"Destroyed", true}),
                         [](const auto& info) { return std::string(info.param.Name); });
} // namespace
