#pragma once
#include "e2e/lumbra_process.h"
#include "e2e/test_x_server.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace lumbra {

// The settings value of a colour (0x00BBGGRR).
inline int ColourValue(ScreenPixel c)
{
    return c.R | (c.G << 8) | (c.B << 16);
}

// Side faces of a block are drawn 100/255 darker than the top, so a face
// shows its tile's colours times a factor between that and 1.
constexpr double SideFactor = 1.0 - 100.0 / 255.0;

// p is the flat colour (r, g, b) darkened by one factor (within rounding).
inline bool IsShadeOf(ScreenPixel p, ScreenPixel c)
{
    const int strongest = std::max({c.R, c.G, c.B});
    const int seen = c.R == strongest ? p.R : c.G == strongest ? p.G : p.B;
    const double factor = static_cast<double>(seen) / strongest;
    if (factor < SideFactor - 0.05 || factor > 1.02)
        return false;
    return NearColour(p,
                      ScreenPixel{static_cast<int>(c.R * factor), static_cast<int>(c.G * factor),
                                   static_cast<int>(c.B * factor)},
                      6);
}

// The loudest 16-bit sample of a wave file written by the audio library's
// wave output (header skipped); 0 for silence.
inline int LoudestSample(const std::string& wave)
{
    int loudest = 0;
    for (std::size_t at = 128; at + 1 < wave.size(); at += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(wave[at]) |
                                                      (static_cast<unsigned char>(wave[at + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

inline const ScreenPixel Red{255, 0, 0};
inline const ScreenPixel Green{0, 255, 0};
inline const ScreenPixel Blue{0, 0, 255};
inline const ScreenPixel Black{0, 0, 0};

// Every test here gets a private X server (640 x 480 unless the test asks
// for another size) and a private sandbox whose saver runs on it.
class SaverTest : public ::testing::Test
{
protected:
    explicit SaverTest(int serverWidth = 640, int serverHeight = 480)
        : ServerWidth(serverWidth), ServerHeight(serverHeight)
    {
    }

    // Start-up of the whole program under a loaded llvmpipe can take long;
    // nothing waits this long unless something is broken.
    static constexpr double StartSeconds = 90;
    // How long a dismissed saver may take to end.
    static constexpr double EndSeconds = 20;

    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "needs an X display";
        X = std::make_unique<TestXServer>(ServerWidth, ServerHeight);
        ASSERT_TRUE(X->Ok()) << X->Error();
        Box.Env["DISPLAY"] = X->Name();
    }

    // A settings file for the cube scene over a flat clear colour, with no
    // background picture, no music and no game folder unless extra names one.
    std::string CubeSettings(ScreenPixel clear, const std::string& extraMain = "",
                             const std::string& extraSections = "") const
    {
        return "[Main]\nMode=1\nBgColour=" + std::to_string(ColourValue(clear)) +
               "\nEnableBackground=0\nMinecraftDir=" + Box.Root() + "nogame/\n" + extraMain +
               "[General]\nMusic=0\n" + extraSections;
    }

    bool CornersAre(ScreenPixel colour)
    {
        const int w = X->Width(), h = X->Height();
        for (auto [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}})
            if (!NearColour(X->Pixel(x, y), colour))
                return false;
        return true;
    }

    // Starts show mode and waits until its first frame is on the screen:
    // every corner shows the clear colour.
    std::unique_ptr<LumbraChild> StartShowMode(ScreenPixel clear)
    {
        auto saver = Box.Start({"/s"});
        bool shown = WaitUntil([&] { return CornersAre(clear) || !saver->Running(); }, StartSeconds);
        EXPECT_TRUE(shown && saver->Running()) << "no first frame; stderr: " << saver->Wait(1).Stderr;
        return saver;
    }

    const int ServerWidth, ServerHeight;
    LumbraSandbox Box;
    std::unique_ptr<TestXServer> X;
};

} // namespace lumbra
