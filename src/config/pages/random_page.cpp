// The "Random" mode page: which modes random mode picks among, and how long each runs.
#include "config/pages/random_page.h"

#include "config/mode_list.h"
#include "config/widgets/numeric_field.h"
#include "config/setting_values.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace lumbra::inline config {

// Both arguments are kept as references and must outlive the page. Because m_randomScreens refers
// to the owner's pointer and not to the list, a list put there or replaced later is found at the
// next use, and each use has to test for null.
RandomScreensPage::RandomScreensPage(Settings& settings, std::unique_ptr<CheckedList>& randomScreens)
    : m_settings(settings), m_randomScreens(randomScreens)
{
    QWidget* page = this;
    page->setObjectName("RandomPage");
    auto* caption = new QLabel("Random Screensavers", page);
    caption->setGeometry(8, 6, 300, 16);
    randomModesList = new QListWidget(page);
    randomModesList->setObjectName("RandomScreensaversCheckList");
    randomModesList->setAccessibleName("Random Screensavers");
    randomModesList->setGeometry(8, 24, 393, 121);
    caption->setBuddy(randomModesList);
    connect(randomModesList, &QListWidget::itemClicked, this, [this] { emit actionDone(); });

    auto* durationLabel = new QLabel("Next Random Screensaver Duration*", page);
    durationLabel->setGeometry(8, 156, 260, 16);
    modeDurationField = new NumericField(0, 65535, false, page);
    modeDurationField->setObjectName("ScreensaverRandomDuration");
    modeDurationField->setAccessibleName("Next Random Screensaver Duration*");
    modeDurationField->setToolTip("Duration to wait before picking next random screensaver");
    modeDurationField->setGeometry(8, 174, 80, 22);
    durationLabel->setBuddy(modeDurationField);
    connect(modeDurationField, &NumericField::valueChanged, this,
            &RandomScreensPage::onModeDurationEdited);
    auto* unit = new QLabel("Minutes", page);
    unit->setGeometry(96, 177, 80, 16);

    defaultsButton = new QPushButton("Default", page);
    defaultsButton->setObjectName("RandomDefaults");
    defaultsButton->setGeometry(326, 258, 75, 25);
    defaultsButton->setAutoDefault(false);
    connect(defaultsButton, &QPushButton::clicked, this, &RandomScreensPage::onDefaultsClicked);
}

void RandomScreensPage::load(const Settings& settings)
{
    // The order matters: the default rows must exist before buildRandomScreens can set their check
    // marks, and a mode the list lacks keeps its default mark.
    defaultRandomScreens();
    buildRandomScreens();
    modeDurationField->setValue(settings.scrRandomDuration);
}

void RandomScreensPage::save(Settings& settings) const
{
    // Only the duration is written here; the check marks reach the CheckedList through
    // setRandomScreens.
    storeFieldValue(*modeDurationField, settings.scrRandomDuration);
}

void RandomScreensPage::defaultRandomScreens()
{
    randomModesList->clear();
    // Every listed mode but "Random" itself; falling blocks stays out by default.
    const QStringList names = listedModeNames();
    // row counts positions in names, so the unticked row 3 ends up as row 2 of the widget, because
    // names[0] is skipped. Each item adds itself to the list widget, which owns it and deletes it
    // on clear.
    for (int row = 1; row < names.size(); ++row) {
        auto* item = new QListWidgetItem(names[row], randomModesList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(row == 3 ? Qt::Unchecked : Qt::Checked);
    }
}

void RandomScreensPage::buildRandomScreens()
{
    // Modes are matched by name, not by position, so the list may be in another order or lack
    // some; a missing one gives a negative index and its row is left alone.
    if (m_randomScreens) {
        for (int row = 0; row < randomModesList->count(); ++row) {
            QListWidgetItem* item = randomModesList->item(row);
            const int found = m_randomScreens->indexOf(item->text().toStdString());
            if (found >= 0)
                item->setCheckState(m_randomScreens->isChecked(found) ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Writing back brings the list to the rows shown: missing modes are added with their default
    // mark, and names without a row drop out.
    setRandomScreens();
}

void RandomScreensPage::setRandomScreens()
{
    if (!m_randomScreens)
        return;
    m_randomScreens->clear();
    for (int row = 0; row < randomModesList->count(); ++row) {
        QListWidgetItem* item = randomModesList->item(row);
        m_randomScreens->add(item->text().toStdString(), item->checkState() == Qt::Checked);
    }
}

void RandomScreensPage::onModeDurationEdited()
{
    storeFieldValue(*modeDurationField, m_settings.scrRandomDuration);
}

void RandomScreensPage::onDefaultsClicked()
{
    defaultRandomScreens();
    // Stored at once, as save does not write the check marks, and before defaultsRestored, so its
    // listeners find the list already reset.
    setRandomScreens();
    modeDurationField->setValue(0);
    emit defaultsRestored();
    emit actionDone();
}

} // namespace lumbra::inline config
