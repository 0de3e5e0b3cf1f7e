#pragma once
#include "config/pages/settings_page.h"

#include <memory>

class QListWidget;
class QPushButton;

namespace lumbra::inline settings { class CheckedList; }

namespace lumbra::inline config {

class NumericField;

// The "Random" mode page: which modes random mode picks among, and how long each runs.
class RandomScreensPage : public SettingsPage
{
    Q_OBJECT
public:
    // randomScreens is the slot of the list the page's rows are kept in (it may hold null).
    RandomScreensPage(Settings& settings, std::unique_ptr<CheckedList>& randomScreens);

    // The default rows, checked as the list says, and the duration.
    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // Every listed mode but "Random" itself; falling blocks stays out.
    void defaultRandomScreens();
    // Checks the rows as the list says, then writes the rows back to it.
    void buildRandomScreens();
    // Writes the rows into the list.
    void setRandomScreens();
    void onModeDurationEdited();
    void onDefaultsClicked(); // "Default"

    QListWidget* randomModesList = nullptr;
    NumericField* modeDurationField = nullptr;
    QPushButton* defaultsButton = nullptr;

private:
    Settings& m_settings;
    std::unique_ptr<CheckedList>& m_randomScreens;
};

} // namespace lumbra::inline config
