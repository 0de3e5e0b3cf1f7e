#pragma once
#include <string>

// The logo's splash subtitles and the centred scene messages.
void LoadSubtitleLines();
void NextSubtitle();
void FitSubtitle();
void DrawSplashText(const std::string& text, bool centreVertically);
void DrawSubtitle();
void DrawCentredMessage(const std::string& text);
