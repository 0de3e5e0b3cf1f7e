#pragma once
#include "config/pages/settings_page.h"

#include <vector>

class QCheckBox;

namespace lumbra::inline settings { struct SceneOption; }
namespace lumbra::inline engine { struct SceneKind; }

namespace lumbra::inline config {

class NumericField;
class PreviewControl;

// A mode page made from a scene's table of options: a numeric field for each
// number, a check box for each yes-or-no option, in table order. A change to
// a live option goes to a running preview at once.
class SceneOptionsPage : public SettingsPage
{
    Q_OBJECT
public:
    // preview may be null.
    SceneOptionsPage(const SceneKind& scene, Settings& settings, PreviewControl* preview);

    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // The field of the option with key, or null: the table's key without its brackets
    // ("WakeRate[0]" is "WakeRate0") is also the field's object name.
    NumericField* numericField(const char* key) const;
    QCheckBox* checkBox(const char* key) const;

private:
    struct Field {
        const SceneOption& option;
        NumericField* number = nullptr;
        QCheckBox* check = nullptr;
    };
    static void store(const Field& field, Settings& settings);
    void optionChanged(const SceneOption& option);

    std::vector<Field> m_fields;
    Settings& m_settings;
    PreviewControl* m_preview;
};

} // namespace lumbra::inline config
