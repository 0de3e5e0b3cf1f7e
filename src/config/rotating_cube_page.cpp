#include "config/rotating_cube_page.h"

#include "config/numeric_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

RotatingCubePage::RotatingCubePage(TOptions& settings, TPreviewControl* preview)
    : BlockModePage(0, "RotatingCubePage", settings, preview)
{
    RotatingCubeDefaults = addDefaultButton("RotatingCubeDefaults");
    connect(RotatingCubeDefaults, &QPushButton::clicked, this, &RotatingCubePage::RotatingCubeDefaultsClick);
}

void RotatingCubePage::RotatingCubeDefaultsClick()
{
    MipMaps->setChecked(true);
    {
        const QSignalBlocker blocker(BlockType);
        BlockType->setCurrentIndex(2);
    }
    AngleEdit->SetValue(0);
    RandomDuration->SetValue(60);
    Scale->SetValue(1.0);
    MenuBackground->setChecked(false);
    emit defaultsRestored();
    BlockTypeChange();
}
