#pragma once
#include "config/pages/settings_page.h"
#include "scene/block_types.h"

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QIcon;
class QLabel;
class QPushButton;

namespace lumbra::inline config {

class NumericField;
class PreviewControl;

// What the rotating cube's and the logo's general pages share: the block
// type, its change interval, angle, scale, mipmaps and menu background.
class BlockModePage : public SettingsPage
{
    Q_OBJECT
public:
    // index 0 is the rotating cube's options, 1 the logo's. The page keeps its
    // numbers in settings as they are typed; preview may be null.
    BlockModePage(int index, const char* objectName, Settings& settings, PreviewControl* preview);

    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // The block type list's rows again from the block types, with icons[n + 1] for type n; the row stays.
    void fillBlockTypes(const BlockTypeTable& types, const std::vector<QIcon>& icons);
    // The rows' pictures, once the icons are cut.
    void setBlockIcons(const std::vector<QIcon>& icons);
    // The duration is for random blocks only; a running preview takes the new block.
    void blockTypeChange();

    QComboBox* blockTypeCombo = nullptr;
    NumericField* changeIntervalField = nullptr;
    NumericField* angleField = nullptr;
    NumericField* scaleField = nullptr;
    QCheckBox* mipmapsCheck = nullptr;
    QCheckBox* menuBackgroundCheck = nullptr;

protected:
    // The "Default" button at the page's foot.
    QPushButton* addDefaultButton(const char* objectName);
    // Labels a control: the caption beside it names it for screen readers too.
    static QLabel* caption(const QString& text, QWidget* control, QWidget* parent, int x, int y);
    static NumericField* field(double minimum, double maximum, bool real, const char* name, QWidget* parent);

    const int m_index;
    Settings& m_settings;
    PreviewControl* m_preview;

private:
    std::int32_t& blockTypeSetting(Settings& settings) const;
};

} // namespace lumbra::inline config
