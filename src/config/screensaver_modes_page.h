#pragma once
#include "config/settings_page.h"

class QListWidget;
class QTabWidget;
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
    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    // Shows the tabs of the mode's page set and makes its first page active.
    void ShowModePages(int mode);
    void ScreensaverModesListBoxClick();

    QListWidget* ScreensaverModesListBox = nullptr;
    QTabWidget* SSModePageControl = nullptr;
};
