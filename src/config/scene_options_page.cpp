/*
 * Builds a settings page from a scene's option table, with a check box or a numeric field for each
 * option, stacked in table order. Each control is kept in Fields together with its option, and
 * loading, storing and the lookups by key all go through that list. A change is written to the
 * settings at once, and a live option is also handed to a preview that is showing. The signal
 * handlers refer to the table's options by address, so the table must outlive the page.
 */
#include "config/scene_options_page.h"

#include "config/numeric_field.h"
#include "config/preview_control.h"
#include "engine/scene_table.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <cstring>

namespace
{
// Each option takes a label over its field; a check box takes the same height.
constexpr int RowHeight = 46;

// Drops brackets and spaces, so a text like "[Old Mode]" becomes "OldMode".
QString ObjectName(const char* text)
{
    QString name = QString::fromLatin1(text);
    name.remove('[').remove(']').remove(' ');
    return name;
}

QString Caption(const SceneOption& option)
{
    // The star stands for the note on the modes page that such a setting updates the preview
    // window.
    return QString::fromUtf8(option.caption) + (option.live ? "*" : "");
}
} // namespace

SceneOptionsPage::SceneOptionsPage(const TSceneKind& scene, TOptions& settings, TPreviewControl* preview)
    : Settings(settings), Preview(preview)
{
    setObjectName(ObjectName(scene.Name) + "Page");
    auto* group = new QGroupBox("General", this);
    // With three options the box is 34 + 3 * 46 = 172 high. The last option starts at 22 + 2 * 46
    // = 114 and its number field ends at 114 + 18 + 22 = 154, inside the box.
    group->setGeometry(8, 6, 393, 34 + RowHeight * static_cast<int>(scene.Options.size()));
    int top = 22;
    for (const SceneOption& option : scene.Options) {
        Field field{option};
        QWidget* control = nullptr;
        if (option.kind == OptionKind::Boolean) {
            field.check = new QCheckBox(Caption(option), group);
            field.check->setGeometry(12, top, 200, 20);
            // Qt sends clicked for the user's action but not for setChecked, so loading the page
            // stores nothing through this handler.
            connect(field.check, &QCheckBox::clicked, this, [this, &option] { optionChanged(option); });
            control = field.check;
        } else {
            auto* label = new QLabel(Caption(option), group);
            label->setGeometry(12, top, 140, 16);
            field.number =
                new TNumericField(option.minimum, option.maximum, option.kind == OptionKind::Decimal, group);
            field.number->setGeometry(12, top + 18, 70, 22);
            label->setBuddy(field.number);
            connect(field.number, &TNumericField::ValueChanged, this,
                    [this, &option] { optionChanged(option); });
            control = field.number;
        }
        control->setObjectName(ObjectName(option.key));
        control->setAccessibleName(Caption(option));
        control->setToolTip(QString::fromUtf8(option.toolTip));
        Fields.push_back(field);
        top += RowHeight;
    }
}

void SceneOptionsPage::load(const TOptions& settings)
{
    for (const Field& field : Fields) {
        const double value = settings.SceneValues.value(field.option);
        if (field.check)
            field.check->setChecked(value != 0);
        else
            field.number->SetValue(value);
    }
}

void SceneOptionsPage::save(TOptions& settings) const
{
    for (const Field& field : Fields)
        store(field, settings);
}

void SceneOptionsPage::store(const Field& field, TOptions& settings)
{
    // A check box is stored as 1 or 0, while load takes any value other than 0 as checked.
    if (field.check)
        settings.SceneValues.set(field.option, field.check->isChecked() ? 1 : 0);
    else if (field.number->InRange()) // a red field keeps the last valid value
        settings.SceneValues.set(field.option, field.option.kind == OptionKind::Decimal
                                                   ? field.number->Value()
                                                   : static_cast<double>(field.number->IntValue()));
}

// Null is returned for an unknown key and also for the key of a check box option, whose number
// field was not made.
TNumericField* SceneOptionsPage::numericField(const char* key) const
{
    for (const Field& field : Fields)
        if (std::strcmp(field.option.key, key) == 0)
            return field.number;
    return nullptr;
}

QCheckBox* SceneOptionsPage::checkBox(const char* key) const
{
    for (const Field& field : Fields)
        if (std::strcmp(field.option.key, key) == 0)
            return field.check;
    return nullptr;
}

void SceneOptionsPage::optionChanged(const SceneOption& option)
{
    // Only this field: the others may not show their values yet while the page loads.
    for (const Field& field : Fields)
        if (&field.option == &option)
            store(field, Settings);
    // The value is stored before the preview is told, since the preview reads it from the
    // settings. A field out of range stores nothing, and the preview then gets the last valid
    // value again.
    if (option.live && Preview && Preview->Showing())
        Preview->applySetting(Settings, PreviewSetting::SceneOptions);
}
