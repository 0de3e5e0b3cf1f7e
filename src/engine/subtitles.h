#pragma once
#include <string>

struct TEngineState;

// The logo's splash subtitles and the centred scene messages, kept in the
// engine's subtitle state and drawn with its splash font.

// The subtitle setting's lines without blank ones, trimmed; chooses the first.
void LoadSubtitleLines(TEngineState& engine);
// Another line at random (never the one shown while there are two or more), fitted.
void NextSubtitle(TEngineState& engine);
// Shrinks the shown line so that it is no wider than the reference text.
void FitSubtitle(TEngineState& engine);
// Draws text with its shadow at the pulse's size and moves the pulse on.
void DrawSplashText(TEngineState& engine, const std::string& text, bool centreVertically);
void DrawSubtitle(TEngineState& engine);
void DrawCentredMessage(TEngineState& engine, const std::string& text);
