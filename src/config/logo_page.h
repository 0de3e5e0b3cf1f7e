#pragma once
#include "config/block_mode_page.h"

// The logo's general mode page, with the options of its subtitles.
class LogoPage : public BlockModePage
{
    Q_OBJECT
public:
    LogoPage(TOptions& settings, TPreviewControl* preview);

    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    void MCLogoDefaultsClick();
    // A subtitle colour swatch clicked (0 first colour, 1 shadow colour).
    void STTCClick(int which);
    // Shows colour (0x00BBGGRR) in swatch 0 or 1, stores it and colours the running subtitle.
    void SetSubtitleColour(int which, std::int32_t colour);
    // "Set Subtitles": the subtitle editor.
    void Button2Click();

    QCheckBox* STEnabled = nullptr;
    QPushButton* STTC1 = nullptr;
    QPushButton* STTC2 = nullptr;
    QPushButton* Button2 = nullptr; // "Set Subtitles"
    TNumericField* STDuration = nullptr;
    QPushButton* MCLogoDefaults = nullptr;

private:
    std::int32_t SubtitleColours[2] = {0, 0};
};
