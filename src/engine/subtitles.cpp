#include "engine/subtitles.h"

#include <GL/gl.h>

#include <cstddef>

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "platform/random.h"
#include "render/font.h"
#include "render/ogl_helper.h"
#include "render/soft_timer.h"
#include "settings/settings.h"

namespace
{

// A subtitle wider than this text at scale 1.0 is shrunk to its width.
constexpr std::string_view ReferenceText = "This is a very long line to test the";

constexpr double PulseMin = 1.0;
constexpr double PulseMax = 1.07;

bool IsBlankOrControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

std::string Trimmed(const std::string& line)
{
    std::size_t first = 0;
    std::size_t last = line.size();
    while (first < last && IsBlankOrControl(line[first]))
        ++first;
    while (last > first && IsBlankOrControl(line[last - 1]))
        --last;
    return line.substr(first, last - first);
}

bool HasCurrentSubtitle(const TSubtitleState& subtitle)
{
    return subtitle.Current >= 0 && static_cast<std::size_t>(subtitle.Current) < subtitle.Lines.size();
}

} // namespace

void LoadSubtitleLines(TEngineState& engine)
{
    std::vector<std::string>& lines = engine.Subtitle.Lines;
    lines.clear();
    for (const std::string& line : engine.context.settings.Subtitles) {
        std::string text = Trimmed(line);
        if (!text.empty())
            lines.push_back(std::move(text));
    }
    NextSubtitle(engine);
}

void NextSubtitle(TEngineState& engine)
{
    TSubtitleState& subtitle = engine.Subtitle;
    subtitle.Time = 0;
    const auto count = static_cast<std::int32_t>(subtitle.Lines.size());
    if (count >= 2) {
        std::int32_t next;
        do
            next = Random(count);
        while (next == subtitle.Current);
        subtitle.Current = next;
        FitSubtitle(engine);
    } else if (count == 1) {
        subtitle.Current = 0;
        FitSubtitle(engine);
    } else {
        subtitle.Current = -1;
    }
}

void FitSubtitle(TEngineState& engine)
{
    TSubtitleState& subtitle = engine.Subtitle;
    subtitle.Scale = 1.0;
    if (!engine.SplashFont || !HasCurrentSubtitle(subtitle))
        return;
    const double width = engine.SplashFont->TextWidth(
        FontTextFromUtf8(subtitle.Lines[static_cast<std::size_t>(subtitle.Current)]), 1.0f);
    const double reference = engine.SplashFont->TextWidth(FontTextFromUtf8(ReferenceText), 1.0f);
    if (reference < width)
        subtitle.Scale = reference / width;
}

void DrawSplashText(TEngineState& engine, const std::string& text, bool centreVertically)
{
    TSubtitleState& subtitle = engine.Subtitle;
    TOGL_Font* font = engine.SplashFont;
    if (font && engine.view.initialised()) {
        const std::u16string line = FontTextFromUtf8(text);
        const double k = engine.view.height() / 240.0;
        const auto size = static_cast<float>(subtitle.PulseScale / 2 * k * subtitle.Scale);
        const auto offset = static_cast<float>(k * subtitle.Scale);
        float d = 0;
        if (centreVertically)
            d = font->TextHeight(u"Text", size) / 2;
        glColor3f(subtitle.ShadowColour.X, subtitle.ShadowColour.Y, subtitle.ShadowColour.Z);
        font->DrawText(line, true, offset, d - offset, 0, size);
        glColor3f(subtitle.Colour.X, subtitle.Colour.Y, subtitle.Colour.Z);
        font->DrawText(line, true, 0, d, 0, size);
    }

    // The pulse runs whether or not anything was drawn, so it never stalls.
    if (subtitle.PulseShrinking)
        subtitle.PulseScale -= FrameTime(engine) / 4;
    else
        subtitle.PulseScale += FrameTime(engine) / 4;
    if (subtitle.PulseScale > PulseMax) {
        subtitle.PulseScale = PulseMax;
        subtitle.PulseShrinking = !subtitle.PulseShrinking;
    } else if (subtitle.PulseScale < PulseMin) {
        subtitle.PulseScale = PulseMin;
        subtitle.PulseShrinking = !subtitle.PulseShrinking;
    }
}

void DrawSubtitle(TEngineState& engine)
{
    const TSubtitleState& subtitle = engine.Subtitle;
    TOGL_Helper& view = engine.view;
    if (!engine.context.settings.STEnabled || !HasCurrentSubtitle(subtitle) || !view.initialised())
        return;
    const double width = view.width();
    const double height = view.height();
    glLoadIdentity();
    view.Begin2D(view.width(), view.height());
    glTranslated(width * 260 / 360, height * 120 / 240, 0);
    glRotated(20, 0, 0, 1);
    DrawSplashText(engine, subtitle.Lines[static_cast<std::size_t>(subtitle.Current)], false);
    view.End2D();
}

void DrawCentredMessage(TEngineState& engine, const std::string& text)
{
    TOGL_Helper& view = engine.view;
    if (!view.initialised())
        return;
    glLoadIdentity();
    view.Begin2D(view.width(), view.height());
    glTranslated(view.width() / 2.0, view.height() / 2.0, 0);
    DrawSplashText(engine, text, true);
    view.End2D();
}
