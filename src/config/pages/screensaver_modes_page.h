#pragma once
#include "config/pages/settings_page.h"

class QListWidget;
class QTabWidget;

namespace lumbra::inline config {

struct ModePageRow;

// The "Screensaver Modes" page: the list of modes beside the pages of the
// chosen mode. The frame makes the mode pages and adds them here.
class ScreensaverModesPage : public SettingsPage
{
    Q_OBJECT
public:
    ScreensaverModesPage();

    // Adds the page of row as the next tab.
    void addModePage(QWidget* page, const ModePageRow& row);

    // Lists the modes and shows the first one's pages; the settings hold nothing of this page.
    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // Shows the tabs of the mode's page set and makes its first page active.
    void showModePages(int mode);
    void onModeRowClicked();

    QListWidget* modeList = nullptr;
    QTabWidget* modePageTabs = nullptr;
};

} // namespace lumbra::inline config
