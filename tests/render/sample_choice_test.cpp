/*
 * Follows one decision from the renderer's name to the log: whether drawing is done in software,
 * how many samples that or an explicit setting gives, and how the outcome is worded when the view
 * gives fewer. The tests are tables of inputs and expected results, with no window or GL context.
 */
#include "render/sample_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace lumbra;

namespace
{

// An empty Accelerated leaves the name to decide. A telling name or a plain false is enough for
// software, and true does not overrule llvmpipe, as the last row shows. The Radeon row has LLVM in
// its name and still counts as hardware, so that word alone cannot be the test.
TEST(SampleChoice, RenderersThatDrawOnTheProcessorAreToldApart)
{
    const struct {
        const char* Renderer;
        std::optional<bool> Accelerated;
        bool Software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", std::nullopt, true},
        {"softpipe", std::nullopt, true},
        {"Software Rasterizer", std::nullopt, true},
        {"swrast", std::nullopt, true},
        {"Google SwiftShader", std::nullopt, true},
        {"SwiftShader Device (Subzero) (0x0000C0DE)", std::nullopt, true},
        {"GDI Generic", std::nullopt, true},
        {"D3D12 (Microsoft Basic Render Driver)", std::nullopt, true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", std::nullopt, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", std::nullopt, false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", std::nullopt, false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", std::nullopt, false},
        {"virgl (Mesa Intel(R) Xe Graphics)", std::nullopt, false},
        // The window system's own word wins over a name that does not give it away.
        {"Mystery renderer", false, true},
        {"Mystery renderer", true, false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSoftwareRenderer(c.Renderer, c.Accelerated), c.Software) << c.Renderer;
}

// The automatic setting turns Software into 0 or 4; an explicit 2 stays 2 even on a software
// renderer.
TEST(SampleChoice, AutomaticGivesSamplesToHardwareOnlyAndACountAskedForStands)
{
    const struct {
        std::int32_t Asked;
        bool Software;
        std::int32_t Count;
        const char* Reason;
    } cases[] = {
        {kAutomaticSamples, true, 0, "automatic: a software renderer"},
        {kAutomaticSamples, false, 4, "automatic: a hardware renderer"},
        {0, false, 0, "turned off"},
        {2, true, 2, "asked for"},
        {8, false, 8, "asked for"},
    };
    for (const auto& c : cases) {
        const SampleChoice choice = chooseSamples(c.Asked, c.Software);
        EXPECT_EQ(choice.count, c.Count) << c.Asked << " " << c.Software;
        EXPECT_EQ(choice.reason, c.Reason) << c.Asked << " " << c.Software;
    }
}

TEST(SampleChoice, SettingsOutsideTheOfferedCountsAreRefused)
{
    for (std::int32_t count : {-1, 0, 2, 4, 8})
        EXPECT_TRUE(isSampleSetting(count)) << count;
    // 1, 3 and 6 lie between accepted counts and are still refused, so a range check would not do.
    for (std::int32_t count : {-2, 1, 3, 6, 16, 255})
        EXPECT_FALSE(isSampleSetting(count)) << count;
}

TEST(SampleChoice, TheLogLineSaysWhenTheViewFellShort)
{
    EXPECT_EQ(describeSamples({4, "asked for"}, 4), "4 samples (asked for)");
    // The second argument is what the view gave. The wanted count is mentioned when the two
    // differ; equal counts, even 0 and 0, leave just the reason.
    EXPECT_EQ(describeSamples({8, "asked for"}, 4),
              "4 samples (asked for; 8 samples wanted, the view offers 4)");
    EXPECT_EQ(describeSamples({4, "automatic: a hardware renderer"}, 0),
              "None (automatic: a hardware renderer; 4 samples wanted, the view offers none)");
    EXPECT_EQ(describeSamples({0, "automatic: a software renderer"}, 0),
              "None (automatic: a software renderer)");
}

} // namespace
