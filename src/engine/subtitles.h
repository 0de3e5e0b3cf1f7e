#pragma once
#include <string>

namespace lumbra::inline engine {

struct EngineState;

// The logo's splash subtitles and the centred scene messages, kept in the
// engine's subtitle state and drawn with its splash font.

// The subtitle setting's lines without blank ones, trimmed; chooses the first.
void loadSubtitleLines(EngineState& engine);
// Another line at random (never the one shown while there are two or more), fitted.
void nextSubtitle(EngineState& engine);
// Shrinks the shown line so that it is no wider than the reference text.
void fitSubtitle(EngineState& engine);
// Draws text with its shadow at the pulse's size and moves the pulse on.
void drawSplashText(EngineState& engine, const std::string& text, bool centreVertically);
void drawSubtitle(EngineState& engine);
void drawCentredMessage(EngineState& engine, const std::string& text);

} // namespace lumbra::inline engine
