/*
 * Adds the subtitle options to the controls that the base mode page provides, and keeps them in
 * step with the settings and a running preview. Edits go into the shared settings as they are
 * made, while load and save copy between the controls and the record they are handed, each running
 * the base page's part first. Both subtitle colours pass through one setter, which updates the
 * page's copy, the swatch, the settings and the preview together. The preview may be null and is
 * tested before use.
 */
#include "config/logo_page.h"

#include "config/numeric_field.h"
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

LogoPage::LogoPage(TOptions& settings, TPreviewControl* preview)
    : BlockModePage(1, "MinecraftLogoPage", settings, preview)
{
    auto* subtitle = new QGroupBox("Subtitle", this);
    subtitle->setGeometry(8, 172, 393, 80);
    STEnabled = new QCheckBox("Enabled*", subtitle);
    STEnabled->setObjectName("STEnabled");
    STEnabled->setGeometry(12, 22, 100, 20);
    // toggled also fires when setChecked changes the state, so load and the defaults reach
    // Settings through here too.
    connect(STEnabled, &QCheckBox::toggled, this, [this](bool on) { Settings.STEnabled = on; });
    auto* colours = new QLabel("Text Colours*", subtitle);
    colours->setGeometry(12, 50, 90, 16);
    STTC1 = new QPushButton(subtitle);
    STTC2 = new QPushButton(subtitle);
    for (int i = 0; i < 2; ++i) {
        QPushButton* swatch = i == 0 ? STTC1 : STTC2;
        swatch->setObjectName(i == 0 ? "STTC1" : "STTC2");
        swatch->setAccessibleName(QString("Subtitle colour %1").arg(i + 1));
        swatch->setAccessibleDescription(i == 0 ? "Text colour" : "Shadow colour");
        swatch->setGeometry(104 + i * 31, 46, 25, 25);
        swatch->setAutoDefault(false);
        // The index is captured by value, which gives each swatch its own number although both
        // share one handler.
        connect(swatch, &QPushButton::clicked, this, [this, i] { STTCClick(i); });
    }
    Button2 = new QPushButton("Set Subtitles", subtitle);
    Button2->setObjectName("Button2");
    Button2->setGeometry(120, 19, 100, 25);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &LogoPage::Button2Click);
    STDuration = field(0, 65535, false, "STDuration", subtitle);
    STDuration->setGeometry(236, 48, 70, 22);
    caption("Next Subtitle Duration*", STDuration, subtitle, 236, 24)->setFixedWidth(150);
    (new QLabel("Seconds", subtitle))->setGeometry(312, 51, 70, 16);
    connect(STDuration, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*STDuration, Settings.STDuration); });

    MCLogoDefaults = addDefaultButton("MCLogoDefaults");
    connect(MCLogoDefaults, &QPushButton::clicked, this, &LogoPage::MCLogoDefaultsClick);
}

void LogoPage::load(const TOptions& settings)
{
    BlockModePage::load(settings);
    STEnabled->setChecked(settings.STEnabled);
    // Besides painting the swatch, this writes the colour to Settings and passes it to a preview,
    // so loading has those effects as well.
    SetSubtitleColour(0, settings.STColours[0]);
    SetSubtitleColour(1, settings.STColours[1]);
    STDuration->SetValue(settings.STDuration);
}

void LogoPage::save(TOptions& settings) const
{
    BlockModePage::save(settings);
    settings.STEnabled = STEnabled->isChecked();
    // Taken from the page's own copy because the record being saved need not be the one the page
    // was built with.
    settings.STColours[0] = SubtitleColours[0];
    settings.STColours[1] = SubtitleColours[1];
    storeFieldValue(*STDuration, settings.STDuration);
}

void LogoPage::MCLogoDefaultsClick()
{
    MipMaps->setChecked(true);
    AngleEdit->SetValue(60);
    {
        // Holds back the combo box's signals while its row changes. The blocker ends with this
        // inner scope, and BlockTypeChange is called once at the end, when the other defaults are
        // in place.
        const QSignalBlocker blocker(BlockType);
        BlockType->setCurrentIndex(1);
    }
    RandomDuration->SetValue(60);
    Scale->SetValue(1.0);
    STEnabled->setChecked(true);
    // Red is in the lowest byte: 0x00FFFF is red 255 and green 255, yellow. The 16191 below is
    // 0x003F3F, red 63 and green 63, a dark yellow for the shadow.
    SetSubtitleColour(0, 0x00FFFF);
    SetSubtitleColour(1, 16191);
    STDuration->SetValue(10);
    MenuBackground->setChecked(true);
    emit defaultsRestored();
    BlockTypeChange();
}

void LogoPage::STTCClick(int which)
{
    const QColor chosen = QColorDialog::getColor(toQColor(SubtitleColours[which]), this, "Color");
    if (chosen.isValid())
        SetSubtitleColour(which, fromQColor(chosen));
    emit actionDone();
}

// which must be 0 or 1, as it indexes both colour arrays unchecked. Settings is written before the
// preview is told, because the preview is handed that record.
void LogoPage::SetSubtitleColour(int which, std::int32_t colour)
{
    SubtitleColours[which] = colour;
    QPushButton* swatch = which == 0 ? STTC1 : STTC2;
    swatch->setStyleSheet(QString("QPushButton#%1 { background: %2; border: 2px inset gray; }")
                              .arg(swatch->objectName(), toQColor(colour).name()));
    Settings.STColours[static_cast<size_t>(which)] = colour;
    if (Preview)
        Preview->applySetting(Settings, PreviewSetting::SubtitleColours);
}

void LogoPage::Button2Click()
{
    // A running preview shows the new lines at once.
    if (EditSubtitles(window(), Settings.Subtitles) && Preview)
        Preview->reloadSubtitles();
}
