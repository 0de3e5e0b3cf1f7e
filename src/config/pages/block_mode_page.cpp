/*
 * Builds the general options that two modes share and moves them between the controls and the
 * settings; the index picks the array slot and the block type field. load fills the controls and
 * save writes them back, while the number fields also store into the page's own settings whenever
 * they change. Row 0 of the block type list is Random and row n is type n. The list has to be
 * filled before load, because a saved row it doesn't have yet is not selected.
 */
#include "config/pages/block_mode_page.h"

#include "config/widgets/numeric_field.h"
#include "config/preview_control.h"
#include "config/setting_values.h"
#include "scene/block_types.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace lumbra::inline config {

BlockModePage::BlockModePage(int index, const char* objectName, Settings& settings, PreviewControl* preview)
    : m_index(index), m_settings(settings), m_preview(preview)
{
    setObjectName(objectName);
    // Index 0 gives names such as Mode1BlockType and index 1 Mode2BlockType, so the two pages'
    // controls can be told apart.
    const QString prefix = QString("Mode%1").arg(index + 1);
    auto* group = new QGroupBox("General", this);
    group->setGeometry(8, 6, 393, 160);
    blockTypeCombo = new QComboBox(group);
    blockTypeCombo->setObjectName(prefix + "BlockType");
    blockTypeCombo->setGeometry(12, 40, 145, 24);
    blockTypeCombo->setMaxVisibleItems(16);
    caption("Block Type*", blockTypeCombo, group, 12, 22);

    // qPrintable's text lives only until the end of this statement, which is enough because field
    // copies it into the object name.
    changeIntervalField = field(0, 65535, false, qPrintable(prefix + "RandomDuration"), group);
    changeIntervalField->setGeometry(180, 40, 70, 22);
    changeIntervalField->setToolTip("Duration to wait before picking next random block");
    caption("Next Random Duration*", changeIntervalField, group, 180, 22)->setFixedWidth(200);
    (new QLabel("Seconds", group))->setGeometry(256, 43, 70, 16);

    angleField = field(0, 359, false, qPrintable(prefix + "AngleEdit"), group);
    angleField->setGeometry(12, 90, 70, 22);
    caption("Angle*", angleField, group, 12, 72);

    scaleField = field(0, 359, true, qPrintable(prefix + "Scale"), group);
    scaleField->setGeometry(180, 90, 70, 22);
    caption("Scale*", scaleField, group, 180, 72);

    mipmapsCheck = new QCheckBox("Use MipMaps", group);
    mipmapsCheck->setObjectName(prefix + "MipMaps");
    mipmapsCheck->setGeometry(12, 124, 150, 20);
    menuBackgroundCheck = new QCheckBox("Use Menu Background", group);
    menuBackgroundCheck->setObjectName(prefix + "MenuBackground");
    menuBackgroundCheck->setGeometry(180, 124, 200, 20);

    const auto slot = static_cast<std::size_t>(index);
    connect(blockTypeCombo, &QComboBox::currentIndexChanged, this, &BlockModePage::blockTypeChange);
    connect(changeIntervalField, &NumericField::valueChanged, this,
            [this, slot] { storeFieldValue(*changeIntervalField, m_settings.randomDuration[slot]); });
    connect(angleField, &NumericField::valueChanged, this,
            [this, slot] { storeFieldValue(*angleField, m_settings.angles[slot]); });
    connect(scaleField, &NumericField::valueChanged, this,
            [this, slot] { storeFieldValue(*scaleField, m_settings.scale[slot]); });
}

QLabel* BlockModePage::caption(const QString& text, QWidget* control, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, 140, 16);
    label->setBuddy(control);
    control->setAccessibleName(text);
    return label;
}

NumericField* BlockModePage::field(double minimum, double maximum, bool real, const char* name,
                                    QWidget* parent)
{
    auto* numeric = new NumericField(minimum, maximum, real, parent);
    numeric->setObjectName(name);
    return numeric;
}

// Only builds and places the button; a click does nothing until the caller connects it.
QPushButton* BlockModePage::addDefaultButton(const char* objectName)
{
    auto* button = new QPushButton("Default", this);
    button->setObjectName(objectName);
    button->setGeometry(326, 258, 75, 25);
    button->setAutoDefault(false);
    return button;
}

// The block types are two separate fields, unlike the other options, which are arrays. Returning a
// reference lets save write to the record it is given and blockTypeChange to the page's own.
std::int32_t& BlockModePage::blockTypeSetting(Settings& settings) const
{
    return m_index == 0 ? settings.mode1BlockType : settings.mode2BlockType;
}

void BlockModePage::load(const Settings& settings)
{
    const auto slot = static_cast<std::size_t>(m_index);
    {
        const int setting = m_index == 0 ? settings.mode1BlockType : settings.mode2BlockType;
        // Blocked so that blockTypeChange runs exactly once, by the call below, even when the row
        // doesn't change. With 256 rows a setting of 300 or -1 selects row 0, Random.
        const QSignalBlocker blocker(blockTypeCombo);
        blockTypeCombo->setCurrentIndex(setting >= 0 && setting < blockTypeCombo->count() ? setting : 0);
    }
    blockTypeChange();
    angleField->setValue(settings.angles[slot]);
    mipmapsCheck->setChecked(settings.mipMaps[slot]);
    changeIntervalField->setValue(settings.randomDuration[slot]);
    scaleField->setValue(settings.scale[slot]);
    menuBackgroundCheck->setChecked(settings.menuBackground[slot]);
}

void BlockModePage::save(Settings& settings) const
{
    const auto slot = static_cast<std::size_t>(m_index);
    blockTypeSetting(settings) = blockTypeCombo->currentIndex();
    storeFieldValue(*angleField, settings.angles[slot]);
    settings.mipMaps[slot] = mipmapsCheck->isChecked();
    storeFieldValue(*changeIntervalField, settings.randomDuration[slot]);
    storeFieldValue(*scaleField, settings.scale[slot]);
    settings.menuBackground[slot] = menuBackgroundCheck->isChecked();
}

// Keeps the selection by row number: clear drops it, so it is read before and set again after,
// with signals blocked to keep blockTypeChange from running. Random takes icons[1] and type 255
// icons[256]; rows beyond the end of icons get an empty icon, so the list can be filled before the
// icons exist.
void BlockModePage::fillBlockTypes(const BlockTypeTable& types, const std::vector<QIcon>& icons)
{
    const QSignalBlocker blocker(blockTypeCombo);
    const int kept = blockTypeCombo->currentIndex();
    blockTypeCombo->clear();
    auto iconOf = [&icons](int index) {
        return index < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(index)] : QIcon();
    };
    blockTypeCombo->addItem(iconOf(1), "Random");
    for (int n = 1; n <= kBlockTypeCount; ++n)
        blockTypeCombo->addItem(iconOf(n + 1),
                           QString("(%1) %2").arg(n).arg(QString::fromStdString(types[n].name)));
    blockTypeCombo->setCurrentIndex(kept);
}

void BlockModePage::setBlockIcons(const std::vector<QIcon>& icons)
{
    // Uses the same offset of one as fillBlockTypes and stops at the shorter of the two, leaving
    // the remaining rows' icons as they are.
    for (int row = 0; row < blockTypeCombo->count() && row + 1 < static_cast<int>(icons.size()); ++row)
        blockTypeCombo->setItemIcon(row, icons[static_cast<size_t>(row + 1)]);
}

void BlockModePage::blockTypeChange()
{
    emit actionDone();
    changeIntervalField->setEnabled(blockTypeCombo->currentIndex() == 0);
    // Without a running preview the choice stays in the list until save. With one, it has to be in
    // the settings before pickBlocks is called.
    if (m_preview && m_preview->showing()) {
        blockTypeSetting(m_settings) = blockTypeCombo->currentIndex();
        m_preview->pickBlocks();
    }
}

} // namespace lumbra::inline config
