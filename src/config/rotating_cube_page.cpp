/*
 * Adds a "Default" button to the block mode page it derives from, and resets that page's fields to
 * fixed values.
 */
#include "config/rotating_cube_page.h"

#include "config/numeric_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

RotatingCubePage::RotatingCubePage(Settings& settings, PreviewControl* preview)
    : BlockModePage(0, "RotatingCubePage", settings, preview)
{
    rotatingCubeDefaults = addDefaultButton("RotatingCubeDefaults");
    connect(rotatingCubeDefaults, &QPushButton::clicked, this, &RotatingCubePage::rotatingCubeDefaultsClick);
}

void RotatingCubePage::rotatingCubeDefaultsClick()
{
    mipMaps->setChecked(true);
    {
        // The block changes silently here; blockTypeChange is called once at the end, when the
        // other fields hold their defaults too.
        const QSignalBlocker blocker(blockType);
        blockType->setCurrentIndex(2);
    }
    angleEdit->setValue(0);
    randomDuration->setValue(60);
    scale->setValue(1.0);
    menuBackground->setChecked(false);
    emit defaultsRestored();
    blockTypeChange();
}
