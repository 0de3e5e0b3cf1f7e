/*
 * Keeps the splash lines, picks one at random, fits its width and draws it at a pulsing size.
 * Loading the lines leads on to nextSubtitle and from there to fitSubtitle, so a line gets its
 * scale as soon as it is chosen. The subtitle and the centred message each enter a 2D view and
 * hand their text to drawSplashText, which also moves on the one pulse they share. All of this
 * state lives in engine.subtitle.
 */
#include "engine/subtitles.h"

#include <GL/gl.h>

#include <cstddef>

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "platform/random.h"
#include "render/font.h"
#include "render/gl_view.h"
#include "render/frame_clock.h"
#include "settings/settings.h"

namespace lumbra::inline engine {

namespace
{

// A subtitle wider than this text at scale 1.0 is shrunk to its width.
constexpr std::string_view kReferenceText = "This is a very long line to test the";

constexpr double kPulseMin = 1.0;
constexpr double kPulseMax = 1.07;

bool isBlankOrControl(char c)
{
    // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative and would pass
    // the test for 0x20 or less; the cast keeps them in the text.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

std::string trimmed(const std::string& line)
{
    // The text kept is the range from first up to but not including last. In a blank line the two
    // meet, giving an empty string that loadSubtitleLines drops.
    std::size_t first = 0;
    std::size_t last = line.size();
    while (first < last && isBlankOrControl(line[first]))
        ++first;
    while (last > first && isBlankOrControl(line[last - 1]))
        --last;
    return line.substr(first, last - first);
}

bool hasCurrentSubtitle(const SubtitleState& subtitle)
{
    // The index is -1 when there are no lines, so the sign is tested before the cast to an
    // unsigned type.
    return subtitle.current >= 0 && static_cast<std::size_t>(subtitle.current) < subtitle.lines.size();
}

} // namespace

void loadSubtitleLines(EngineState& engine)
{
    std::vector<std::string>& lines = engine.subtitle.lines;
    lines.clear();
    for (const std::string& line : engine.context.settings.subtitles) {
        std::string text = trimmed(line);
        if (!text.empty())
            lines.push_back(std::move(text));
    }
    // The old index may not fit the new list, so a line is chosen afresh.
    nextSubtitle(engine);
}

void nextSubtitle(EngineState& engine)
{
    SubtitleState& subtitle = engine.subtitle;
    subtitle.time = 0;
    const auto count = static_cast<std::int32_t>(subtitle.lines.size());
    if (count >= 2) {
        std::int32_t next;
        // Drawing again until the index differs ends only because there are at least two lines.
        do
            next = randomBelow(count);
        while (next == subtitle.current);
        subtitle.current = next;
        fitSubtitle(engine);
    } else if (count == 1) {
        subtitle.current = 0;
        fitSubtitle(engine);
    } else {
        subtitle.current = -1;
    }
}

void fitSubtitle(EngineState& engine)
{
    SubtitleState& subtitle = engine.subtitle;
    subtitle.scale = 1.0;
    if (!engine.splashFont || !hasCurrentSubtitle(subtitle))
        return;
    const double width = engine.splashFont->textWidth(
        fontTextFromUtf8(subtitle.lines[static_cast<std::size_t>(subtitle.current)]), 1.0f);
    // Both widths are measured at scale 1.0, so their ratio is the scale needed: a reference of
    // 200 and a line of 250 give 0.8. Shorter lines are not enlarged.
    const double reference = engine.splashFont->textWidth(fontTextFromUtf8(kReferenceText), 1.0f);
    if (reference < width)
        subtitle.scale = reference / width;
}

void drawSplashText(EngineState& engine, const std::string& text, bool centreVertically)
{
    SubtitleState& subtitle = engine.subtitle;
    Font* font = engine.splashFont;
    if (font && engine.view.initialised()) {
        const std::u16string line = fontTextFromUtf8(text);
        // Sizes are relative to a view 240 high. At a height of 1080, k is 4.5, so a pulse and
        // scale of 1.0 give a size of 2.25 and a shadow offset of 4.5.
        const double k = engine.view.height() / 240.0;
        const auto size = static_cast<float>(subtitle.pulseScale / 2 * k * subtitle.scale);
        const auto offset = static_cast<float>(k * subtitle.scale);
        float d = 0;
        if (centreVertically)
            d = font->textHeight(u"Text", size) / 2;
        // The shadow goes first so that the text covers it.
        glColor3f(subtitle.shadowColour.x, subtitle.shadowColour.y, subtitle.shadowColour.z);
        font->drawText(line, true, offset, d - offset, 0, size);
        glColor3f(subtitle.colour.x, subtitle.colour.y, subtitle.colour.z);
        font->drawText(line, true, 0, d, 0, size);
    }

    // The pulse runs whether or not anything was drawn, so it never stalls.
    if (subtitle.pulseShrinking)
        subtitle.pulseScale -= frameTime(engine) / 4;
    else
        subtitle.pulseScale += frameTime(engine) / 4;
    // The size moves by a quarter per second, so one way takes about 0.28 s. Clamping at the limit
    // stops a long frame from leaving it outside the range, where it could turn round again on the
    // next frame.
    if (subtitle.pulseScale > kPulseMax) {
        subtitle.pulseScale = kPulseMax;
        subtitle.pulseShrinking = !subtitle.pulseShrinking;
    } else if (subtitle.pulseScale < kPulseMin) {
        subtitle.pulseScale = kPulseMin;
        subtitle.pulseShrinking = !subtitle.pulseShrinking;
    }
}

void drawSubtitle(EngineState& engine)
{
    const SubtitleState& subtitle = engine.subtitle;
    GlView& view = engine.view;
    if (!engine.context.settings.stEnabled || !hasCurrentSubtitle(subtitle) || !view.initialised())
        return;
    const double width = view.width();
    const double height = view.height();
    glLoadIdentity();
    view.begin2d(view.width(), view.height());
    // The anchor is a fraction of the view: at 1280 by 720 it lies at about 924, 360.
    glTranslated(width * 260 / 360, height * 120 / 240, 0);
    glRotated(20, 0, 0, 1);
    drawSplashText(engine, subtitle.lines[static_cast<std::size_t>(subtitle.current)], false);
    view.end2d();
}

void drawCentredMessage(EngineState& engine, const std::string& text)
{
    GlView& view = engine.view;
    if (!view.initialised())
        return;
    glLoadIdentity();
    view.begin2d(view.width(), view.height());
    glTranslated(view.width() / 2.0, view.height() / 2.0, 0);
    drawSplashText(engine, text, true);
    view.end2d();
}

} // namespace lumbra::inline engine
