/*
 * Builds and runs the settings page of one mode, whose index chooses both the object name prefix
 * and the slot in the settings arrays. load and save copy between the controls and the settings
 * they are handed. Edits in the number fields go into m_settings at once, while a new block type
 * goes there only when the preview is showing and otherwise waits for save. fillBlockTypes has to
 * fill the list before load can select a row in it.
 */
#include "config/block_mode_page.h"

#include "config/numeric_field.h"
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

// Index 0 gives names starting with Mode1, index 1 with Mode2. The controls are children of the
// group box, so Qt deletes them with the page.
BlockModePage::BlockModePage(int index, const char* objectName, Settings& settings, PreviewControl* preview)
    : m_index(index), m_settings(settings), m_preview(preview)
{
    setObjectName(objectName);
    const QString prefix = QString("Mode%1").arg(index + 1);
    auto* group = new QGroupBox("General", this);
    group->setGeometry(8, 6, 393, 160);
    blockType = new QComboBox(group);
    blockType->setObjectName(prefix + "BlockType");
    blockType->setGeometry(12, 40, 145, 24);
    blockType->setMaxVisibleItems(16);
    caption("Block Type*", blockType, group, 12, 22);

    // qPrintable points into a temporary string that lasts until the end of this statement, long
    // enough for field to copy it into the object name.
    randomDuration = field(0, 65535, false, qPrintable(prefix + "RandomDuration"), group);
    randomDuration->setGeometry(180, 40, 70, 22);
    randomDuration->setToolTip("Duration to wait before picking next random block");
    caption("Next Random Duration*", randomDuration, group, 180, 22)->setFixedWidth(200);
    (new QLabel("Seconds", group))->setGeometry(256, 43, 70, 16);

    angleEdit = field(0, 359, false, qPrintable(prefix + "AngleEdit"), group);
    angleEdit->setGeometry(12, 90, 70, 22);
    caption("Angle*", angleEdit, group, 12, 72);

    scale = field(0, 359, true, qPrintable(prefix + "Scale"), group);
    scale->setGeometry(180, 90, 70, 22);
    caption("Scale*", scale, group, 180, 72);

    mipMaps = new QCheckBox("Use MipMaps", group);
    mipMaps->setObjectName(prefix + "MipMaps");
    mipMaps->setGeometry(12, 124, 150, 20);
    menuBackground = new QCheckBox("Use Menu Background", group);
    menuBackground->setObjectName(prefix + "MenuBackground");
    menuBackground->setGeometry(180, 124, 200, 20);

    // Captured by value in the lambdas below, which run after the constructor's locals are gone.
    const auto slot = static_cast<std::size_t>(index);
    connect(blockType, &QComboBox::currentIndexChanged, this, &BlockModePage::blockTypeChange);
    connect(randomDuration, &NumericField::valueChanged, this,
            [this, slot] { storeFieldValue(*randomDuration, m_settings.randomDuration[slot]); });
    connect(angleEdit, &NumericField::valueChanged, this,
            [this, slot] { storeFieldValue(*angleEdit, m_settings.angles[slot]); });
    connect(scale, &NumericField::valueChanged, this,
            [this, slot] { storeFieldValue(*scale, m_settings.scale[slot]); });
}

// Returns the label so that the caller can change it: the width of 140 set here becomes 200 for
// the long duration caption.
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

QPushButton* BlockModePage::addDefaultButton(const char* objectName)
{
    auto* button = new QPushButton("Default", this);
    button->setObjectName(objectName);
    button->setGeometry(326, 258, 75, 25);
    // In a dialog, a push button can become the one that Enter presses; this turns that off.
    button->setAutoDefault(false);
    return button;
}

// The block types are two separate fields, not an array like the other settings, so the index is
// resolved here.
std::int32_t& BlockModePage::blockTypeSetting(Settings& settings) const
{
    return m_index == 0 ? settings.mode1BlockType : settings.mode2BlockType;
}

void BlockModePage::load(const Settings& settings)
{
    const auto slot = static_cast<std::size_t>(m_index);
    {
        const int setting = m_index == 0 ? settings.mode1BlockType : settings.mode2BlockType;
        // Silences the list so that setCurrentIndex does not run blockTypeChange. The call below
        // runs it once, also when the row stays the same and no signal would come.
        const QSignalBlocker blocker(blockType);
        // A setting outside the list falls back to row 0, Random.
        blockType->setCurrentIndex(setting >= 0 && setting < blockType->count() ? setting : 0);
    }
    blockTypeChange();
    angleEdit->setValue(settings.angles[slot]);
    mipMaps->setChecked(settings.mipMaps[slot]);
    randomDuration->setValue(settings.randomDuration[slot]);
    scale->setValue(settings.scale[slot]);
    menuBackground->setChecked(settings.menuBackground[slot]);
}

void BlockModePage::save(Settings& settings) const
{
    const auto slot = static_cast<std::size_t>(m_index);
    blockTypeSetting(settings) = blockType->currentIndex();
    storeFieldValue(*angleEdit, settings.angles[slot]);
    settings.mipMaps[slot] = mipMaps->isChecked();
    storeFieldValue(*randomDuration, settings.randomDuration[slot]);
    storeFieldValue(*scale, settings.scale[slot]);
    settings.menuBackground[slot] = menuBackground->isChecked();
}

// Row 0 is Random and row n is block type n, so the row number is the value stored in the
// settings. Icons are one further on: type 3 sits in row 3 and takes icons[4]. A short icon list
// leaves the later rows without a picture.
void BlockModePage::fillBlockTypes(const BlockTypeTable& types, const std::vector<QIcon>& icons)
{
    const QSignalBlocker blocker(blockType);
    // Clearing and refilling change the current row by themselves, so the choice is set aside and
    // put back at the end. The blocker hides these changes from blockTypeChange.
    const int kept = blockType->currentIndex();
    blockType->clear();
    auto iconOf = [&icons](int index) {
        return index < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(index)] : QIcon();
    };
    blockType->addItem(iconOf(1), "Random");
    for (int n = 1; n <= kBlockTypeCount; ++n)
        blockType->addItem(iconOf(n + 1),
                           QString("(%1) %2").arg(n).arg(QString::fromStdString(types[n].name)));
    blockType->setCurrentIndex(kept);
}

void BlockModePage::setBlockIcons(const std::vector<QIcon>& icons)
{
    // Stops at the shorter of the two lists; rows beyond it keep the icon they have.
    for (int row = 0; row < blockType->count() && row + 1 < static_cast<int>(icons.size()); ++row)
        blockType->setItemIcon(row, icons[static_cast<size_t>(row + 1)]);
}

void BlockModePage::blockTypeChange()
{
    emit actionDone();
    // The duration can be edited only while Random, row 0, is chosen.
    randomDuration->setEnabled(blockType->currentIndex() == 0);
    if (m_preview && m_preview->showing()) {
        // The new type is stored before pickBlocks is called; with no preview showing, m_settings
        // is left alone.
        blockTypeSetting(m_settings) = blockType->currentIndex();
        m_preview->pickBlocks();
    }
}
