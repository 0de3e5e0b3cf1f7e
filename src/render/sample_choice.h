#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lumbra::inline render {

// Samples per pixel asked of the view when the renderer decides: a hardware
// renderer gets HardwareSamples, one that draws on the processor none, since
// there combining the samples and clearing them costs several times an
// empty frame.
constexpr std::int32_t kAutomaticSamples = -1;
constexpr std::int32_t kHardwareSamples = 4;

// True for a count a setting may ask for: AutomaticSamples, 0, 2, 4 or 8.
bool isSampleSetting(std::int32_t count);

// True for a renderer that draws on the processor (llvmpipe, softpipe,
// swrast, SwiftShader and the like), told by its GL_RENDERER text or by the
// window system's accelerated flag where it has one.
bool isSoftwareRenderer(const std::string& renderer, std::optional<bool> accelerated);

// The samples to ask for and why, for the error log.
struct SampleChoice {
    std::int32_t count = 0;
    std::string reason;
};

// What the view asks for: the count given, or with AutomaticSamples the
// one that fits the renderer.
SampleChoice chooseSamples(std::int32_t asked, bool softwareRenderer);

// The error log's line for the samples granted: "4 samples (...)" or
// "None (...)", the reason saying how the count was chosen and whether the
// view fell short of it.
std::string describeSamples(const SampleChoice& choice, std::int32_t granted);

} // namespace lumbra::inline render
