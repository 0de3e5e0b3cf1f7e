/*
 * Decides how many samples per pixel to ask for and words the outcome for the error log. The
 * renderer's class goes into chooseSamples, and the choice it returns goes into describeSamples
 * together with the count granted. No state is kept and no OpenGL call is made.
 */
#include "render/sample_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace lumbra::inline render {

namespace
{
// Words in the GL_RENDERER texts of renderers that draw on the processor.
constexpr std::array<std::string_view, 7> kSoftwareRendererWords = {
    "llvmpipe",
    "softpipe",
    "swrast",
    "software rasterizer",
    "swiftshader",
    "gdi generic",
    "basic render driver",
};

std::string lowerCase(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string countText(std::int32_t count)
{
    return count > 1 ? std::to_string(count) + " samples" : std::string("None");
}
} // namespace

bool isSampleSetting(std::int32_t count)
{
    return count == kAutomaticSamples || count == 0 || count == 2 || count == 4 || count == 8;
}

bool isSoftwareRenderer(const std::string& renderer, std::optional<bool> accelerated)
{
    // Only a false flag settles it; a true or absent one leaves the decision to the text.
    if (accelerated && !*accelerated)
        return true;
    const std::string name = lowerCase(renderer);
    return std::any_of(kSoftwareRendererWords.begin(), kSoftwareRendererWords.end(),
                       [&name](std::string_view word) { return name.find(word) != std::string::npos; });
}

SampleChoice chooseSamples(std::int32_t asked, bool softwareRenderer)
{
    // A fixed count passes through without an isSampleSetting check; other negatives become 0.
    if (asked != kAutomaticSamples)
        return {std::max(asked, 0), asked > 0 ? "asked for" : "turned off"};
    if (softwareRenderer)
        return {0, "automatic: a software renderer"};
    return {kHardwareSamples, "automatic: a hardware renderer"};
}

std::string describeSamples(const SampleChoice& choice, std::int32_t granted)
{
    std::string reason = choice.reason;
    // With 4 chosen and 0 granted, the reason gains "; 4 samples wanted, the view offers none".
    if (choice.count > 1 && granted != choice.count)
        reason += "; " + countText(choice.count) + " wanted, the view offers " +
                  (granted > 1 ? std::to_string(granted) : std::string("none"));
    return countText(granted) + " (" + reason + ")";
}

} // namespace lumbra::inline render
