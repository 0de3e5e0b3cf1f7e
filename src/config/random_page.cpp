// The "Random" mode page: which modes random mode picks among, and how long each runs.
#include "config/random_page.h"

#include "config/mode_list.h"
#include "config/numeric_field.h"
#include "config/setting_values.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// The page keeps a reference to the slot, not to the list in it, so a list that is put there,
// replaced or cleared later is the one used by the next call. The constructor only builds the
// widgets; the rows come with load.
RandomScreensPage::RandomScreensPage(Settings& settings, std::unique_ptr<CheckedList>& randomScreens)
    : m_settings(settings), m_randomScreens(randomScreens)
{
    QWidget* page = this;
    page->setObjectName("RandomPage");
    auto* caption = new QLabel("Random Screensavers", page);
    caption->setGeometry(8, 6, 300, 16);
    randomScreensaversCheckList = new QListWidget(page);
    randomScreensaversCheckList->setObjectName("RandomScreensaversCheckList");
    randomScreensaversCheckList->setAccessibleName("Random Screensavers");
    randomScreensaversCheckList->setGeometry(8, 24, 393, 121);
    caption->setBuddy(randomScreensaversCheckList);
    connect(randomScreensaversCheckList, &QListWidget::itemClicked, this, [this] { emit actionDone(); });

    auto* durationLabel = new QLabel("Next Random Screensaver Duration*", page);
    durationLabel->setGeometry(8, 156, 260, 16);
    // Whole minutes from 0 to 65535; the third argument is false because no decimals are wanted.
    screensaverRandomDuration = new NumericField(0, 65535, false, page);
    screensaverRandomDuration->setObjectName("ScreensaverRandomDuration");
    screensaverRandomDuration->setAccessibleName("Next Random Screensaver Duration*");
    screensaverRandomDuration->setToolTip("Duration to wait before picking next random screensaver");
    screensaverRandomDuration->setGeometry(8, 174, 80, 22);
    durationLabel->setBuddy(screensaverRandomDuration);
    connect(screensaverRandomDuration, &NumericField::valueChanged, this,
            &RandomScreensPage::screensaverRandomDurationChange);
    auto* unit = new QLabel("Minutes", page);
    unit->setGeometry(96, 177, 80, 16);

    randomDefaults = new QPushButton("Default", page);
    randomDefaults->setObjectName("RandomDefaults");
    randomDefaults->setGeometry(326, 258, 75, 25);
    randomDefaults->setAutoDefault(false);
    connect(randomDefaults, &QPushButton::clicked, this, &RandomScreensPage::button6Click);
}

void RandomScreensPage::load(const Settings& settings)
{
    // The rows must exist first, because buildRandomScreens only changes the check marks of rows
    // that are already there.
    defaultRandomScreens();
    buildRandomScreens();
    screensaverRandomDuration->setValue(settings.scrRandomDuration);
}

void RandomScreensPage::save(Settings& settings) const
{
    storeFieldValue(*screensaverRandomDuration, settings.scrRandomDuration);
}

void RandomScreensPage::defaultRandomScreens()
{
    randomScreensaversCheckList->clear();
    // Every listed mode but "Random" itself; falling blocks stays out by default.
    const QStringList names = listedModeNames();
    for (int row = 1; row < names.size(); ++row) {
        auto* item = new QListWidgetItem(names[row], randomScreensaversCheckList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // The row counts in names, where "Random" is 0, so the unchecked mode is names[3], the
        // third row on the page with list box index 2.
        item->setCheckState(row == 3 ? Qt::Unchecked : Qt::Checked);
    }
}

void RandomScreensPage::buildRandomScreens()
{
    // Rows are matched by their text, not by position, so a stored list in another order still
    // checks the right modes. A mode the list does not know keeps its default mark.
    if (m_randomScreens) {
        for (int row = 0; row < randomScreensaversCheckList->count(); ++row) {
            QListWidgetItem* item = randomScreensaversCheckList->item(row);
            const int found = m_randomScreens->indexOf(item->text().toStdString());
            if (found >= 0)
                item->setCheckState(m_randomScreens->getChecked(found) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Writing back leaves the list with exactly the page's rows in page order: stored names that
    // match no row drop out and new modes are added.
    setRandomScreens();
}

void RandomScreensPage::setRandomScreens()
{
    if (!m_randomScreens)
        return;
    // The list is rebuilt from nothing, otherwise each call would append the rows again. Ticking a
    // row changes only the widget, so this has to run before the list is saved or a preview
    // starts.
    m_randomScreens->clear();
    for (int row = 0; row < randomScreensaversCheckList->count(); ++row) {
        QListWidgetItem* item = randomScreensaversCheckList->item(row);
        m_randomScreens->add(item->text().toStdString(), item->checkState() == Qt::Checked);
    }
}

void RandomScreensPage::screensaverRandomDurationChange()
{
    // Written to the shared settings at once, without waiting for save. An entry out of range,
    // such as 70000, leaves the last valid duration in place.
    storeFieldValue(*screensaverRandomDuration, m_settings.scrRandomDuration);
}

void RandomScreensPage::button6Click()
{
    defaultRandomScreens();
    setRandomScreens();
    // The fields get their defaults before the signals go out, because defaultsRestored makes the
    // dialog collect the settings from its pages.
    screensaverRandomDuration->setValue(0);
    emit defaultsRestored();
    emit actionDone();
}
