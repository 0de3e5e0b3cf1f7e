#include "config/removed_mode_page.h"

#include "settings/settings.h"

#include <QCheckBox>

RemovedModePage::RemovedModePage()
{
    setObjectName("RemovedModePage");
    Mode3MipMaps = new QCheckBox("Use MipMaps", this);
    Mode3MipMaps->setObjectName("Mode3MipMaps");
    Mode3MipMaps->setGeometry(12, 12, 150, 20);
}

void RemovedModePage::load(const TOptions& settings)
{
    Mode3MipMaps->setChecked(settings.MipMaps[2]);
}

void RemovedModePage::save(TOptions& settings) const
{
    settings.MipMaps[2] = Mode3MipMaps->isChecked();
}
