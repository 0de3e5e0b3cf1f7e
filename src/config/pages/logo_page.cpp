/*
 * Adds the subtitle options to the shared block mode page: an on/off box, two colour swatches, a
 * duration and the way into the subtitle editor. Subtitle edits go into the m_settings record as
 * they are made, while save copies the same controls into whichever record it is given. The
 * swatches hold no number of their own, so the page keeps the colours in m_subtitleColours, and
 * setSubtitleColour is the one place that changes them, together with the swatch, the record and
 * the preview.
 */
#include "config/pages/logo_page.h"

#include "config/widgets/numeric_field.h"
#include "config/preview_control.h"
#include "config/setting_colour.h"
#include "config/setting_values.h"
#include "config/subtitle_editor.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace lumbra::inline config {

LogoPage::LogoPage(Settings& settings, PreviewControl* preview)
    : BlockModePage(1, "MinecraftLogoPage", settings, preview)
{
    auto* subtitle = new QGroupBox("Subtitle", this);
    subtitle->setGeometry(8, 172, 393, 80);
    subtitlesEnabledCheck = new QCheckBox("Enabled*", subtitle);
    subtitlesEnabledCheck->setObjectName("STEnabled");
    subtitlesEnabledCheck->setGeometry(12, 22, 100, 20);
    // toggled also fires when setChecked changes the state, so load and the Default button store
    // the value through this connection too.
    connect(subtitlesEnabledCheck, &QCheckBox::toggled, this, [this](bool on) { m_settings.stEnabled = on; });
    auto* colours = new QLabel("Text Colours*", subtitle);
    colours->setGeometry(12, 50, 90, 16);
    sttC1 = new QPushButton(subtitle);
    sttC2 = new QPushButton(subtitle);
    for (int i = 0; i < 2; ++i) {
        QPushButton* swatch = i == 0 ? sttC1 : sttC2;
        swatch->setObjectName(i == 0 ? "STTC1" : "STTC2");
        swatch->setAccessibleName(QString("Subtitle colour %1").arg(i + 1));
        swatch->setAccessibleDescription(i == 0 ? "Text colour" : "Shadow colour");
        swatch->setGeometry(104 + i * 31, 46, 25, 25);
        swatch->setAutoDefault(false);
        connect(swatch, &QPushButton::clicked, this, [this, i] { onSubtitleColourClicked(i); });
    }
    setSubtitlesButton = new QPushButton("Set Subtitles", subtitle);
    setSubtitlesButton->setObjectName("SetSubtitlesButton");
    setSubtitlesButton->setGeometry(120, 19, 100, 25);
    setSubtitlesButton->setAutoDefault(false);
    connect(setSubtitlesButton, &QPushButton::clicked, this, &LogoPage::onSetSubtitlesClicked);
    subtitleDurationField = field(0, 65535, false, "STDuration", subtitle);
    subtitleDurationField->setGeometry(236, 48, 70, 22);
    caption("Next Subtitle Duration*", subtitleDurationField, subtitle, 236, 24)->setFixedWidth(150);
    (new QLabel("Seconds", subtitle))->setGeometry(312, 51, 70, 16);
    connect(subtitleDurationField, &NumericField::valueChanged, this,
            [this] { storeFieldValue(*subtitleDurationField, m_settings.stDuration); });

    defaultsButton = addDefaultButton("MCLogoDefaults");
    connect(defaultsButton, &QPushButton::clicked, this, &LogoPage::onDefaultsClicked);
}

void LogoPage::load(const Settings& settings)
{
    BlockModePage::load(settings);
    subtitlesEnabledCheck->setChecked(settings.stEnabled);
    setSubtitleColour(0, settings.stColours[0]);
    setSubtitleColour(1, settings.stColours[1]);
    subtitleDurationField->setValue(settings.stDuration);
}

void LogoPage::save(Settings& settings) const
{
    BlockModePage::save(settings);
    settings.stEnabled = subtitlesEnabledCheck->isChecked();
    settings.stColours[0] = m_subtitleColours[0];
    settings.stColours[1] = m_subtitleColours[1];
    storeFieldValue(*subtitleDurationField, settings.stDuration);
}

void LogoPage::onDefaultsClicked()
{
    mipmapsCheck->setChecked(true);
    angleField->setValue(60);
    {
        // Only the combo box is silenced, and only inside these braces; the block type is handled
        // by the blockTypeChange call at the end, when the other controls already hold their
        // defaults.
        const QSignalBlocker blocker(blockTypeCombo);
        blockTypeCombo->setCurrentIndex(1);
    }
    changeIntervalField->setValue(60);
    scaleField->setValue(1.0);
    subtitlesEnabledCheck->setChecked(true);
    // Colours are 0x00BBGGRR: 0x00FFFF has green and red at 255, a bright yellow, and 16191 is
    // 0x003F3F, the same hue at 63 for the shadow.
    setSubtitleColour(0, 0x00FFFF);
    setSubtitleColour(1, 16191);
    subtitleDurationField->setValue(10);
    menuBackgroundCheck->setChecked(true);
    emit defaultsRestored();
    blockTypeChange();
}

void LogoPage::onSubtitleColourClicked(int which)
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_subtitleColours[which]), this, "Color");
    // A cancelled dialog returns an invalid colour, and the swatch then keeps its old one;
    // actionDone follows in both cases.
    if (chosen.isValid())
        setSubtitleColour(which, fromQColor(chosen));
    emit actionDone();
}

void LogoPage::setSubtitleColour(int which, std::int32_t colour)
{
    m_subtitleColours[which] = colour;
    QPushButton* swatch = which == 0 ? sttC1 : sttC2;
    // The selector names this one button, so its object name must be set before the first call;
    // the default 0x00FFFF gives STTC1 the background #ffff00.
    swatch->setStyleSheet(QString("QPushButton#%1 { background: %2; border: 2px inset gray; }")
                              .arg(swatch->objectName(), toQColor(colour).name()));
    m_settings.stColours[static_cast<size_t>(which)] = colour;
    if (m_preview)
        m_preview->applySetting(m_settings, PreviewSetting::SubtitleColours);
}

// The editor is given the record's own subtitles, which is why load and save pass over them.
void LogoPage::onSetSubtitlesClicked()
{
    // A running preview shows the new lines at once.
    if (editSubtitles(window(), m_settings.subtitles) && m_preview)
        m_preview->reloadSubtitles();
}

} // namespace lumbra::inline config
