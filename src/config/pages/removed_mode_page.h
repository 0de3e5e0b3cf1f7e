#pragma once
#include "config/pages/settings_page.h"

class QCheckBox;

namespace lumbra::inline config {

// The page of a mode that is no longer offered; it is never shown and keeps its setting.
class RemovedModePage : public SettingsPage
{
    Q_OBJECT
public:
    RemovedModePage();

    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    QCheckBox* mipmapsCheck = nullptr;
};

} // namespace lumbra::inline config
