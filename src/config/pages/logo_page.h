#pragma once
#include "config/pages/block_mode_page.h"

namespace lumbra::inline config {

// The logo's general mode page, with the options of its subtitles.
class LogoPage : public BlockModePage
{
    Q_OBJECT
public:
    LogoPage(Settings& settings, PreviewControl* preview);

    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    void onDefaultsClicked();
    // A subtitle colour swatch clicked (0 first colour, 1 shadow colour).
    void onSubtitleColourClicked(int which);
    // Shows colour (0x00BBGGRR) in swatch 0 or 1, stores it and colours the running subtitle.
    void setSubtitleColour(int which, std::int32_t colour);
    // "Set Subtitles": the subtitle editor.
    void onSetSubtitlesClicked();

    QCheckBox* subtitlesEnabledCheck = nullptr;
    QPushButton* sttC1 = nullptr;
    QPushButton* sttC2 = nullptr;
    QPushButton* setSubtitlesButton = nullptr; // "Set Subtitles"
    NumericField* subtitleDurationField = nullptr;
    QPushButton* defaultsButton = nullptr;

private:
    std::int32_t m_subtitleColours[2] = {0, 0};
};

} // namespace lumbra::inline config
