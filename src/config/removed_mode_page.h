#pragma once
#include "config/settings_page.h"

class QCheckBox;

// The page of a mode that is no longer offered; it is never shown and keeps its setting.
class RemovedModePage : public SettingsPage
{
    Q_OBJECT
public:
    RemovedModePage();

    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    QCheckBox* Mode3MipMaps = nullptr;
};
