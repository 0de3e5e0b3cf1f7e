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

BlockModePage::BlockModePage(int index, const char* objectName, TOptions& settings, TPreviewControl* preview)
    : Index(index), Settings(settings), Preview(preview)
{
    setObjectName(objectName);
    const QString prefix = QString("Mode%1").arg(index + 1);
    auto* group = new QGroupBox("General", this);
    group->setGeometry(8, 6, 393, 160);
    BlockType = new QComboBox(group);
    BlockType->setObjectName(prefix + "BlockType");
    BlockType->setGeometry(12, 40, 145, 24);
    BlockType->setMaxVisibleItems(16);
    caption("Block Type*", BlockType, group, 12, 22);

    RandomDuration = field(0, 65535, false, qPrintable(prefix + "RandomDuration"), group);
    RandomDuration->setGeometry(180, 40, 70, 22);
    RandomDuration->setToolTip("Duration to wait before picking next random block");
    caption("Next Random Duration*", RandomDuration, group, 180, 22)->setFixedWidth(200);
    (new QLabel("Seconds", group))->setGeometry(256, 43, 70, 16);

    AngleEdit = field(0, 359, false, qPrintable(prefix + "AngleEdit"), group);
    AngleEdit->setGeometry(12, 90, 70, 22);
    caption("Angle*", AngleEdit, group, 12, 72);

    Scale = field(0, 359, true, qPrintable(prefix + "Scale"), group);
    Scale->setGeometry(180, 90, 70, 22);
    caption("Scale*", Scale, group, 180, 72);

    MipMaps = new QCheckBox("Use MipMaps", group);
    MipMaps->setObjectName(prefix + "MipMaps");
    MipMaps->setGeometry(12, 124, 150, 20);
    MenuBackground = new QCheckBox("Use Menu Background", group);
    MenuBackground->setObjectName(prefix + "MenuBackground");
    MenuBackground->setGeometry(180, 124, 200, 20);

    const auto slot = static_cast<std::size_t>(index);
    connect(BlockType, &QComboBox::currentIndexChanged, this, &BlockModePage::BlockTypeChange);
    connect(RandomDuration, &TNumericField::ValueChanged, this,
            [this, slot] { storeFieldValue(*RandomDuration, Settings.RandomDuration[slot]); });
    connect(AngleEdit, &TNumericField::ValueChanged, this,
            [this, slot] { storeFieldValue(*AngleEdit, Settings.Angles[slot]); });
    connect(Scale, &TNumericField::ValueChanged, this,
            [this, slot] { storeFieldValue(*Scale, Settings.Scale[slot]); });
}

QLabel* BlockModePage::caption(const QString& text, QWidget* control, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, 140, 16);
    label->setBuddy(control);
    control->setAccessibleName(text);
    return label;
}

TNumericField* BlockModePage::field(double minimum, double maximum, bool real, const char* name,
                                    QWidget* parent)
{
    auto* numeric = new TNumericField(minimum, maximum, real, parent);
    numeric->setObjectName(name);
    return numeric;
}

QPushButton* BlockModePage::addDefaultButton(const char* objectName)
{
    auto* button = new QPushButton("Default", this);
    button->setObjectName(objectName);
    button->setGeometry(326, 258, 75, 25);
    button->setAutoDefault(false);
    return button;
}

std::int32_t& BlockModePage::blockTypeSetting(TOptions& settings) const
{
    return Index == 0 ? settings.Mode1BlockType : settings.Mode2BlockType;
}

void BlockModePage::load(const TOptions& settings)
{
    const auto slot = static_cast<std::size_t>(Index);
    {
        const int setting = Index == 0 ? settings.Mode1BlockType : settings.Mode2BlockType;
        const QSignalBlocker blocker(BlockType);
        BlockType->setCurrentIndex(setting >= 0 && setting < BlockType->count() ? setting : 0);
    }
    BlockTypeChange();
    AngleEdit->SetValue(settings.Angles[slot]);
    MipMaps->setChecked(settings.MipMaps[slot]);
    RandomDuration->SetValue(settings.RandomDuration[slot]);
    Scale->SetValue(settings.Scale[slot]);
    MenuBackground->setChecked(settings.MenuBackground[slot]);
}

void BlockModePage::save(TOptions& settings) const
{
    const auto slot = static_cast<std::size_t>(Index);
    blockTypeSetting(settings) = BlockType->currentIndex();
    storeFieldValue(*AngleEdit, settings.Angles[slot]);
    settings.MipMaps[slot] = MipMaps->isChecked();
    storeFieldValue(*RandomDuration, settings.RandomDuration[slot]);
    storeFieldValue(*Scale, settings.Scale[slot]);
    settings.MenuBackground[slot] = MenuBackground->isChecked();
}

void BlockModePage::fillBlockTypes(const BlockTypeTable& types, const std::vector<QIcon>& icons)
{
    const QSignalBlocker blocker(BlockType);
    const int kept = BlockType->currentIndex();
    BlockType->clear();
    auto iconOf = [&icons](int index) {
        return index < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(index)] : QIcon();
    };
    BlockType->addItem(iconOf(1), "Random");
    for (int n = 1; n <= BlockTypeCount; ++n)
        BlockType->addItem(iconOf(n + 1),
                           QString("(%1) %2").arg(n).arg(QString::fromStdString(types[n].Name)));
    BlockType->setCurrentIndex(kept);
}

void BlockModePage::setBlockIcons(const std::vector<QIcon>& icons)
{
    for (int row = 0; row < BlockType->count() && row + 1 < static_cast<int>(icons.size()); ++row)
        BlockType->setItemIcon(row, icons[static_cast<size_t>(row + 1)]);
}

void BlockModePage::BlockTypeChange()
{
    emit actionDone();
    RandomDuration->setEnabled(BlockType->currentIndex() == 0);
    if (Preview && Preview->Showing()) {
        blockTypeSetting(Settings) = BlockType->currentIndex();
        Preview->PickBlocks();
    }
}
