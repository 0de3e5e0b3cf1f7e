/*
 * Carries mipMaps[2] from the settings into a check box and back, so that collecting all pages
 * writes the same value that was loaded.
 */
#include "config/removed_mode_page.h"

#include "settings/settings.h"

#include <QCheckBox>

RemovedModePage::RemovedModePage()
{
    setObjectName("RemovedModePage");
    mode3MipMaps = new QCheckBox("Use MipMaps", this);
    mode3MipMaps->setObjectName("Mode3MipMaps");
    mode3MipMaps->setGeometry(12, 12, 150, 20);
}

void RemovedModePage::load(const Settings& settings)
{
    mode3MipMaps->setChecked(settings.mipMaps[2]);
}

void RemovedModePage::save(Settings& settings) const
{
    settings.mipMaps[2] = mode3MipMaps->isChecked();
}
