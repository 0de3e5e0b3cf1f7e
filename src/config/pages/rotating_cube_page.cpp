/*
 * Adds a Default button to the shared block mode page and fills in the cube's default values when
 * it is clicked; loading and saving stay with BlockModePage.
 */
#include "config/pages/rotating_cube_page.h"

#include "config/widgets/numeric_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace lumbra::inline config {

RotatingCubePage::RotatingCubePage(Settings& settings, PreviewControl* preview)
    : BlockModePage(0, "RotatingCubePage", settings, preview)
{
    defaultsButton = addDefaultButton("RotatingCubeDefaults");
    connect(defaultsButton, &QPushButton::clicked, this, &RotatingCubePage::onDefaultsClicked);
}

void RotatingCubePage::onDefaultsClicked()
{
    mipmapsCheck->setChecked(true);
    {
        // Silent inside these braces only; blockTypeChange is called below, after the other
        // controls are set.
        const QSignalBlocker blocker(blockTypeCombo);
        blockTypeCombo->setCurrentIndex(2);
    }
    angleField->setValue(0);
    changeIntervalField->setValue(60);
    scaleField->setValue(1.0);
    menuBackgroundCheck->setChecked(false);
    emit defaultsRestored();
    blockTypeChange();
}

} // namespace lumbra::inline config
