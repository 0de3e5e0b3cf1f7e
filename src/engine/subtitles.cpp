#include "engine/subtitles.h"

#include <GL/gl.h>

#include <cstddef>

#include "engine/engine_state.h"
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

bool HasCurrentSubtitle()
{
    return CurrentSubtitle >= 0 && static_cast<std::size_t>(CurrentSubtitle) < SubtitleLines.size();
}

double FrameTime()
{
    return GlobalTimer ? static_cast<double>(GlobalTimer->FrameTime) : 0.0;
}

} // namespace

void LoadSubtitleLines()
{
    SubtitleLines.clear();
    for (const std::string& line : SaverSettings.Subtitles) {
        std::string text = Trimmed(line);
        if (!text.empty())
            SubtitleLines.push_back(std::move(text));
    }
    NextSubtitle();
}

void NextSubtitle()
{
    SubtitleTime = 0;
    const auto count = static_cast<std::int32_t>(SubtitleLines.size());
    if (count >= 2) {
        std::int32_t next;
        do
            next = Random(count);
        while (next == CurrentSubtitle);
        CurrentSubtitle = next;
        FitSubtitle();
    } else if (count == 1) {
        CurrentSubtitle = 0;
        FitSubtitle();
    } else {
        CurrentSubtitle = -1;
    }
}

void FitSubtitle()
{
    SubtitleScale = 1.0;
    if (!SplashFont || !HasCurrentSubtitle())
        return;
    const double width = SplashFont->TextWidth(
        FontTextFromUtf8(SubtitleLines[static_cast<std::size_t>(CurrentSubtitle)]), 1.0f);
    const double reference = SplashFont->TextWidth(FontTextFromUtf8(ReferenceText), 1.0f);
    if (reference < width)
        SubtitleScale = reference / width;
}

void DrawSplashText(const std::string& text, bool centreVertically)
{
    if (SplashFont && OGLHelper) {
        const std::u16string line = FontTextFromUtf8(text);
        const double k = OGLHelper->Height / 240.0;
        const auto size = static_cast<float>(PulseScale / 2 * k * SubtitleScale);
        const auto offset = static_cast<float>(k * SubtitleScale);
        float d = 0;
        if (centreVertically)
            d = SplashFont->TextHeight(u"Text", size) / 2;
        glColor3f(SubtitleShadowColour.X, SubtitleShadowColour.Y, SubtitleShadowColour.Z);
        SplashFont->DrawText(line, true, offset, d - offset, 0, size);
        glColor3f(SubtitleColour.X, SubtitleColour.Y, SubtitleColour.Z);
        SplashFont->DrawText(line, true, 0, d, 0, size);
    }

    // The pulse runs whether or not anything was drawn, so it never stalls.
    if (PulseShrinking)
        PulseScale -= FrameTime() / 4;
    else
        PulseScale += FrameTime() / 4;
    if (PulseScale > PulseMax) {
        PulseScale = PulseMax;
        PulseShrinking = !PulseShrinking;
    } else if (PulseScale < PulseMin) {
        PulseScale = PulseMin;
        PulseShrinking = !PulseShrinking;
    }
}

void DrawSubtitle()
{
    if (!SaverSettings.STEnabled || !HasCurrentSubtitle() || !OGLHelper)
        return;
    const double width = OGLHelper->Width;
    const double height = OGLHelper->Height;
    glLoadIdentity();
    OGLHelper->Begin2D(OGLHelper->Width, OGLHelper->Height);
    glTranslated(width * 260 / 360, height * 120 / 240, 0);
    glRotated(20, 0, 0, 1);
    DrawSplashText(SubtitleLines[static_cast<std::size_t>(CurrentSubtitle)], false);
    OGLHelper->End2D();
}

void DrawCentredMessage(const std::string& text)
{
    if (!OGLHelper)
        return;
    glLoadIdentity();
    OGLHelper->Begin2D(OGLHelper->Width, OGLHelper->Height);
    glTranslated(OGLHelper->Width / 2.0, OGLHelper->Height / 2.0, 0);
    DrawSplashText(text, true);
    OGLHelper->End2D();
}
