// The general pages of the rotating cube and of the logo (with the logo's
// subtitle options): block type, its change interval, angle, scale, mipmaps
// and menu background.
#include "config/config_dialog.h"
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

namespace
{
// References to the dialog's own pointer members, so that BuildGeneralGroup can create the
// controls for either page and set the right members. It takes the struct as const, which still
// allows this: the references are fixed, not the pointers they refer to.
struct TBlockModeControls {
    QComboBox*& BlockType;
    TNumericField*& Duration;
    TNumericField*& Angle;
    TNumericField*& Scale;
    QCheckBox*& MipMaps;
    QCheckBox*& MenuBackground;
};

// Labels a control: the caption beside it names it for screen readers too.
QLabel* Caption(const QString& text, QWidget* control, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, 140, 16);
    label->setBuddy(control);
    control->setAccessibleName(text);
    // Returned so that the caller can widen it, as the duration captions need.
    return label;
}

// setObjectName copies the name, so a caller may pass the text of a temporary string, as
// qPrintable gives.
TNumericField* Field(double minimum, double maximum, bool real, const char* name, QWidget* parent)
{
    auto* field = new TNumericField(minimum, maximum, real, parent);
    field->setObjectName(name);
    return field;
}

// Creates the controls both pages share, told apart by mode in their object names, such as
// Mode1Scale and Mode2Scale. It connects no signals and leaves the block type list empty; the page
// builders make the connections once the pointers are set.
QGroupBox* BuildGeneralGroup(QWidget* page, int mode, const TBlockModeControls& c)
{
    const QString prefix = QString("Mode%1").arg(mode);
    auto* group = new QGroupBox("General", page);
    group->setGeometry(8, 6, 393, 160);
    c.BlockType = new QComboBox(group);
    c.BlockType->setObjectName(prefix + "BlockType");
    c.BlockType->setGeometry(12, 40, 145, 24);
    c.BlockType->setMaxVisibleItems(16);
    Caption("Block Type*", c.BlockType, group, 12, 22);

    c.Duration = Field(0, 65535, false, qPrintable(prefix + "RandomDuration"), group);
    c.Duration->setGeometry(180, 40, 70, 22);
    c.Duration->setToolTip("Duration to wait before picking next random block");
    Caption("Next Random Duration*", c.Duration, group, 180, 22)->setFixedWidth(200);
    (new QLabel("Seconds", group))->setGeometry(256, 43, 70, 16);

    c.Angle = Field(0, 359, false, qPrintable(prefix + "AngleEdit"), group);
    c.Angle->setGeometry(12, 90, 70, 22);
    Caption("Angle*", c.Angle, group, 12, 72);

    c.Scale = Field(0, 359, true, qPrintable(prefix + "Scale"), group);
    c.Scale->setGeometry(180, 90, 70, 22);
    Caption("Scale*", c.Scale, group, 180, 72);

    c.MipMaps = new QCheckBox("Use MipMaps", group);
    c.MipMaps->setObjectName(prefix + "MipMaps");
    c.MipMaps->setGeometry(12, 124, 150, 20);
    c.MenuBackground = new QCheckBox("Use Menu Background", group);
    c.MenuBackground->setObjectName(prefix + "MenuBackground");
    c.MenuBackground->setGeometry(180, 124, 200, 20);
    return group;
}

// The click is left unconnected, as each page has its own defaults. Auto default is off so that
// Enter in the dialog does not press the button.
QPushButton* DefaultButton(const char* name, QWidget* page)
{
    auto* button = new QPushButton("Default", page);
    button->setObjectName(name);
    button->setGeometry(326, 258, 75, 25);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The page is created without a parent, so the caller has to take it over; its controls then go
// with it. The cube uses slot 0 of the settings arrays, though its control names carry a 1.
QWidget* TFrmConfig::BuildCubePage()
{
    auto* page = new QWidget();
    page->setObjectName("RotatingCubePage");
    BuildGeneralGroup(page, 1,
                      {Mode1BlockType, Mode1RandomDuration, Mode1AngleEdit, Mode1Scale, Mode1MipMaps,
                       Mode1MenuBackground});
    // These connections need the members BuildGeneralGroup has just set. The number fields store
    // into Settings on each change, while the block type handler stores only during a preview.
    connect(Mode1BlockType, &QComboBox::currentIndexChanged, this, &TFrmConfig::Mode1BlockTypeChange);
    connect(Mode1RandomDuration, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*Mode1RandomDuration, Settings.RandomDuration[0]); });
    connect(Mode1AngleEdit, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*Mode1AngleEdit, Settings.Angles[0]); });
    connect(Mode1Scale, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*Mode1Scale, Settings.Scale[0]); });
    RotatingCubeDefaults = DefaultButton("RotatingCubeDefaults", page);
    connect(RotatingCubeDefaults, &QPushButton::clicked, this, &TFrmConfig::RotatingCubeDefaultsClick);
    return page;
}

// Same general group as the cube's, with mode 2 and slot 1 of the settings arrays. The subtitle
// group is added below it, and its controls also store straight into Settings.
QWidget* TFrmConfig::BuildLogoPage()
{
    auto* page = new QWidget();
    page->setObjectName("MinecraftLogoPage");
    BuildGeneralGroup(page, 2,
                      {Mode2BlockType, Mode2RandomDuration, Mode2AngleEdit, Mode2Scale, Mode2MipMaps,
                       Mode2MenuBackground});
    connect(Mode2BlockType, &QComboBox::currentIndexChanged, this, &TFrmConfig::Mode2BlockTypeChange);
    connect(Mode2RandomDuration, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*Mode2RandomDuration, Settings.RandomDuration[1]); });
    connect(Mode2AngleEdit, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*Mode2AngleEdit, Settings.Angles[1]); });
    connect(Mode2Scale, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*Mode2Scale, Settings.Scale[1]); });

    auto* subtitle = new QGroupBox("Subtitle", page);
    subtitle->setGeometry(8, 172, 393, 80);
    STEnabled = new QCheckBox("Enabled*", subtitle);
    STEnabled->setObjectName("STEnabled");
    STEnabled->setGeometry(12, 22, 100, 20);
    // Runs whenever the box changes state, also when MCLogoDefaultsClick checks it.
    connect(STEnabled, &QCheckBox::toggled, this, [this](bool on) { Settings.STEnabled = on; });
    auto* colours = new QLabel("Text Colours*", subtitle);
    colours->setGeometry(12, 50, 90, 16);
    STTC1 = new QPushButton(subtitle);
    STTC2 = new QPushButton(subtitle);
    // Index 0 is the text colour and 1 the shadow colour, at x 104 and 135. The same index is
    // passed to STTCClick and on to SubtitleColours.
    for (int i = 0; i < 2; ++i) {
        QPushButton* swatch = i == 0 ? STTC1 : STTC2;
        // The name must be set before SetSubtitleColour runs, because its style sheet selects the
        // button by it.
        swatch->setObjectName(i == 0 ? "STTC1" : "STTC2");
        swatch->setAccessibleName(QString("Subtitle colour %1").arg(i + 1));
        swatch->setAccessibleDescription(i == 0 ? "Text colour" : "Shadow colour");
        swatch->setGeometry(104 + i * 31, 46, 25, 25);
        swatch->setAutoDefault(false);
        // i is captured by value, since the loop variable is gone when a click arrives.
        connect(swatch, &QPushButton::clicked, this, [this, i] { STTCClick(i); });
    }
    Button2 = new QPushButton("Set Subtitles", subtitle);
    Button2->setObjectName("Button2");
    Button2->setGeometry(120, 19, 100, 25);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &TFrmConfig::Button2Click);
    STDuration = Field(0, 65535, false, "STDuration", subtitle);
    STDuration->setGeometry(236, 48, 70, 22);
    Caption("Next Subtitle Duration*", STDuration, subtitle, 236, 24)->setFixedWidth(150);
    (new QLabel("Seconds", subtitle))->setGeometry(312, 51, 70, 16);
    connect(STDuration, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*STDuration, Settings.STDuration); });

    MCLogoDefaults = DefaultButton("MCLogoDefaults", page);
    connect(MCLogoDefaults, &QPushButton::clicked, this, &TFrmConfig::MCLogoDefaultsClick);
    return page;
}

// Called by the list's signal and directly by RotatingCubeDefaultsClick. The duration can be
// edited only for row 0. During a preview the type is put into Settings first and PickBlocks is
// called after it.
void TFrmConfig::Mode1BlockTypeChange()
{
    RemoveFocus();
    Mode1RandomDuration->setEnabled(Mode1BlockType->currentIndex() == 0);
    if (Preview && Preview->Showing()) {
        Settings.Mode1BlockType = Mode1BlockType->currentIndex();
        Preview->PickBlocks();
    }
}

void TFrmConfig::Mode2BlockTypeChange()
{
    RemoveFocus();
    Mode2RandomDuration->setEnabled(Mode2BlockType->currentIndex() == 0);
    // Preview can be null, hence the test before Showing. Without a preview the new type stays in
    // the control and is not stored here.
    if (Preview && Preview->Showing()) {
        Settings.Mode2BlockType = Mode2BlockType->currentIndex();
        Preview->PickBlocks();
    }
}

// Puts the defaults into the controls, calls CollectSettings and runs the change handler last, so
// PickBlocks is reached once at most and after the other values are set.
void TFrmConfig::RotatingCubeDefaultsClick()
{
    Mode1MipMaps->setChecked(true);
    {
        // Without the blocker a changed row would call Mode1BlockTypeChange here, while the fields
        // below still hold their old values.
        const QSignalBlocker blocker(Mode1BlockType);
        Mode1BlockType->setCurrentIndex(2);
    }
    Mode1AngleEdit->SetValue(0);
    // Row 2 leaves this field disabled, but it gets its value all the same, ready for a later
    // switch to row 0.
    Mode1RandomDuration->SetValue(60);
    Mode1Scale->SetValue(1.0);
    Mode1MenuBackground->setChecked(false);
    CollectSettings();
    Mode1BlockTypeChange();
}

// Keeps the cube's order: list silenced, CollectSettings, then the handler. SetSubtitleColour does
// not wait for that and updates Settings and the preview as it is called.
void TFrmConfig::MCLogoDefaultsClick()
{
    Mode2MipMaps->setChecked(true);
    Mode2AngleEdit->SetValue(60);
    {
        const QSignalBlocker blocker(Mode2BlockType);
        Mode2BlockType->setCurrentIndex(1);
    }
    Mode2RandomDuration->SetValue(60);
    Mode2Scale->SetValue(1.0);
    STEnabled->setChecked(true);
    SetSubtitleColour(0, 0x00FFFF);
    SetSubtitleColour(1, 16191);
    STDuration->SetValue(10);
    Mode2MenuBackground->setChecked(true);
    CollectSettings();
    Mode2BlockTypeChange();
}

// The picker opens on the current colour. Cancelling it returns an invalid colour, which leaves
// the old one in place; RemoveFocus runs in both cases.
void TFrmConfig::STTCClick(int which)
{
    const QColor chosen = QColorDialog::getColor(toQColor(SubtitleColours[which]), this, "Color");
    if (chosen.isValid())
        SetSubtitleColour(which, fromQColor(chosen));
    RemoveFocus();
}

// Keeps the holders of a colour in step: SubtitleColours, from which the picker starts, the swatch
// and Settings.STColours. which must be 0 or 1, as it indexes the arrays. The preview is told
// last, when Settings already holds the new colour.
void TFrmConfig::SetSubtitleColour(int which, std::int32_t colour)
{
    SubtitleColours[which] = colour;
    QPushButton* swatch = which == 0 ? STTC1 : STTC2;
    // Selecting by object name keeps the rule to this one button; %2 becomes a colour name of the
    // form #rrggbb.
    swatch->setStyleSheet(QString("QPushButton#%1 { background: %2; border: 2px inset gray; }")
                              .arg(swatch->objectName(), toQColor(colour).name()));
    Settings.STColours[static_cast<size_t>(which)] = colour;
    if (Preview)
        Preview->applySetting(Settings, PreviewSetting::SubtitleColours);
}

// EditSubtitles stands first in the test, so the editor opens even when there is no preview; only
// the reload depends on both.
void TFrmConfig::Button2Click()
{
    // A running preview shows the new lines at once.
    if (EditSubtitles(this, Settings.Subtitles) && Preview)
        Preview->reloadSubtitles();
}
