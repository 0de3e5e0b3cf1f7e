/*
 * Builds a settings page from a scene's option table, one control for each entry, and moves values
 * between the controls and sceneValues. The Field records tie each option to its control, and
 * load, save and the key lookups walk them. An edit takes a shorter path: the control's signal
 * reaches optionChanged, which stores that one option and, if it is live, updates a showing
 * preview. Fields and signal handlers hold references into the table, so the scene must outlive
 * the page.
 */
#include "config/pages/scene_options_page.h"

#include "config/widgets/numeric_field.h"
#include "config/preview_control.h"
#include "engine/scene_table.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <cstring>

namespace lumbra::inline config {

namespace
{
// Each option takes a label over its field; a check box takes the same height.
constexpr int kRowHeight = 46;

QString objectNameFor(const char* text)
{
    QString name = QString::fromLatin1(text);
    name.remove('[').remove(']').remove(' ');
    return name;
}

QString caption(const SceneOption& option)
{
    return QString::fromUtf8(option.caption) + (option.live ? "*" : "");
}
} // namespace

SceneOptionsPage::SceneOptionsPage(const SceneKind& scene, Settings& settings, PreviewControl* preview)
    : m_settings(settings), m_preview(preview)
{
    setObjectName(objectNameFor(scene.name) + "Page");
    auto* group = new QGroupBox("General", this);
    // With three options the group is 34 + 46 * 3 = 172 high and the rows start at 22, 68 and 114.
    group->setGeometry(8, 6, 393, 34 + kRowHeight * static_cast<int>(scene.options.size()));
    int top = 22;
    for (const SceneOption& option : scene.options) {
        Field field{option};
        QWidget* control = nullptr;
        if (option.kind == OptionKind::Boolean) {
            field.check = new QCheckBox(caption(option), group);
            field.check->setGeometry(12, top, 200, 20);
            // clicked stays silent when load calls setChecked; toggled would not.
            connect(field.check, &QCheckBox::clicked, this, [this, &option] { optionChanged(option); });
            control = field.check;
        } else {
            auto* label = new QLabel(caption(option), group);
            label->setGeometry(12, top, 140, 16);
            field.number =
                new NumericField(option.minimum, option.maximum, option.kind == OptionKind::Decimal, group);
            field.number->setGeometry(12, top + 18, 70, 22);
            label->setBuddy(field.number);
            connect(field.number, &NumericField::valueChanged, this,
                    [this, &option] { optionChanged(option); });
            control = field.number;
        }
        control->setObjectName(objectNameFor(option.key));
        control->setAccessibleName(caption(option));
        control->setToolTip(QString::fromUtf8(option.toolTip));
        m_fields.push_back(field);
        top += kRowHeight;
    }
}

void SceneOptionsPage::load(const Settings& settings)
{
    for (const Field& field : m_fields) {
        const double value = settings.sceneValues.value(field.option);
        // Any nonzero value ticks the box, but store writes back exactly 1 or 0.
        if (field.check)
            field.check->setChecked(value != 0);
        else
            field.number->setValue(value);
    }
}

void SceneOptionsPage::save(Settings& settings) const
{
    for (const Field& field : m_fields)
        store(field, settings);
}

void SceneOptionsPage::store(const Field& field, Settings& settings)
{
    if (field.check)
        settings.sceneValues.set(field.option, field.check->isChecked() ? 1 : 0);
    else if (field.number->inRange()) // a red field keeps the last valid value
        settings.sceneValues.set(field.option, field.option.kind == OptionKind::Decimal
                                                   ? field.number->value()
                                                   : static_cast<double>(field.number->intValue()));
}

// The key is compared in the table's spelling, so "WakeRate[0]" can match where the object name
// "WakeRate0" does not. An option shown as a check box also gives null, because its number is
// unset.
NumericField* SceneOptionsPage::numericField(const char* key) const
{
    for (const Field& field : m_fields)
        if (std::strcmp(field.option.key, key) == 0)
            return field.number;
    return nullptr;
}

QCheckBox* SceneOptionsPage::checkBox(const char* key) const
{
    for (const Field& field : m_fields)
        if (std::strcmp(field.option.key, key) == 0)
            return field.check;
    return nullptr;
}

// Finds the field by the option's address, which works because Field and the signal handler refer
// to the same table entry; a copied option would match nothing and store nothing.
void SceneOptionsPage::optionChanged(const SceneOption& option)
{
    // Only this field: the others may not show their values yet while the page loads.
    for (const Field& field : m_fields)
        if (&field.option == &option)
            store(field, m_settings);
    if (option.live && m_preview && m_preview->showing())
        m_preview->applySetting(m_settings, PreviewSetting::SceneOptions);
}

} // namespace lumbra::inline config
