/*
 * Holds one setting, mipMaps[2], in a check box between load and save, so that writing every page
 * into the settings returns the loaded value unchanged.
 */
#include "config/pages/removed_mode_page.h"

#include "settings/settings.h"

#include <QCheckBox>

namespace lumbra::inline config {

RemovedModePage::RemovedModePage()
{
    setObjectName("RemovedModePage");
    mipmapsCheck = new QCheckBox("Use MipMaps", this);
    mipmapsCheck->setObjectName("Mode3MipMaps");
    mipmapsCheck->setGeometry(12, 12, 150, 20);
}

void RemovedModePage::load(const Settings& settings)
{
    mipmapsCheck->setChecked(settings.mipMaps[2]);
}

void RemovedModePage::save(Settings& settings) const
{
    settings.mipMaps[2] = mipmapsCheck->isChecked();
}

} // namespace lumbra::inline config
