#pragma once
#include "config/settings_page.h"

#include <memory>

class QListWidget;
class QPushButton;
class TCheckedFileList;
class TNumericField;

// The "Random" mode page: which modes random mode picks among, and how long each runs.
class RandomScreensPage : public SettingsPage
{
    Q_OBJECT
public:
    // randomScreens is the slot of the list the page's rows are kept in (it may hold null).
    RandomScreensPage(TOptions& settings, std::unique_ptr<TCheckedFileList>& randomScreens);

    // The default rows, checked as the list says, and the duration.
    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    // Every listed mode but "Random" itself; falling blocks stays out.
    void DefaultRandomScreens();
    // Checks the rows as the list says, then writes the rows back to it.
    void BuildRandomScreens();
    // Writes the rows into the list.
    void SetRandomScreens();
    void ScreensaverRandomDurationChange();
    void Button6Click(); // "Default"

    QListWidget* RandomScreensaversCheckList = nullptr;
    TNumericField* ScreensaverRandomDuration = nullptr;
    QPushButton* RandomDefaults = nullptr;

private:
    TOptions& Settings;
    std::unique_ptr<TCheckedFileList>& RandomScreens;
};
