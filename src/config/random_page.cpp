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

RandomScreensPage::RandomScreensPage(TOptions& settings, std::unique_ptr<TCheckedFileList>& randomScreens)
    : Settings(settings), RandomScreens(randomScreens)
{
    QWidget* page = this;
    page->setObjectName("RandomPage");
    auto* caption = new QLabel("Random Screensavers", page);
    caption->setGeometry(8, 6, 300, 16);
    RandomScreensaversCheckList = new QListWidget(page);
    RandomScreensaversCheckList->setObjectName("RandomScreensaversCheckList");
    RandomScreensaversCheckList->setAccessibleName("Random Screensavers");
    RandomScreensaversCheckList->setGeometry(8, 24, 393, 121);
    caption->setBuddy(RandomScreensaversCheckList);
    connect(RandomScreensaversCheckList, &QListWidget::itemClicked, this, [this] { emit actionDone(); });

    auto* durationLabel = new QLabel("Next Random Screensaver Duration*", page);
    durationLabel->setGeometry(8, 156, 260, 16);
    ScreensaverRandomDuration = new TNumericField(0, 65535, false, page);
    ScreensaverRandomDuration->setObjectName("ScreensaverRandomDuration");
    ScreensaverRandomDuration->setAccessibleName("Next Random Screensaver Duration*");
    ScreensaverRandomDuration->setToolTip("Duration to wait before picking next random screensaver");
    ScreensaverRandomDuration->setGeometry(8, 174, 80, 22);
    durationLabel->setBuddy(ScreensaverRandomDuration);
    connect(ScreensaverRandomDuration, &TNumericField::ValueChanged, this,
            &RandomScreensPage::ScreensaverRandomDurationChange);
    auto* unit = new QLabel("Minutes", page);
    unit->setGeometry(96, 177, 80, 16);

    RandomDefaults = new QPushButton("Default", page);
    RandomDefaults->setObjectName("RandomDefaults");
    RandomDefaults->setGeometry(326, 258, 75, 25);
    RandomDefaults->setAutoDefault(false);
    connect(RandomDefaults, &QPushButton::clicked, this, &RandomScreensPage::Button6Click);
}

void RandomScreensPage::load(const TOptions& settings)
{
    DefaultRandomScreens();
    BuildRandomScreens();
    ScreensaverRandomDuration->SetValue(settings.ScrRandomDuration);
}

void RandomScreensPage::save(TOptions& settings) const
{
    storeFieldValue(*ScreensaverRandomDuration, settings.ScrRandomDuration);
}

void RandomScreensPage::DefaultRandomScreens()
{
    RandomScreensaversCheckList->clear();
    // Every listed mode but "Random" itself; falling blocks stays out by default.
    const QStringList names = ListedModeNames();
    for (int row = 1; row < names.size(); ++row) {
        auto* item = new QListWidgetItem(names[row], RandomScreensaversCheckList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(row == 3 ? Qt::Unchecked : Qt::Checked);
    }
}

void RandomScreensPage::BuildRandomScreens()
{
    if (RandomScreens) {
        for (int row = 0; row < RandomScreensaversCheckList->count(); ++row) {
            QListWidgetItem* item = RandomScreensaversCheckList->item(row);
            const int found = RandomScreens->IndexOf(item->text().toStdString());
            if (found >= 0)
                item->setCheckState(RandomScreens->GetChecked(found) ? Qt::Checked : Qt::Unchecked);
        }
    }
    SetRandomScreens();
}

void RandomScreensPage::SetRandomScreens()
{
    if (!RandomScreens)
        return;
    RandomScreens->Clear();
    for (int row = 0; row < RandomScreensaversCheckList->count(); ++row) {
        QListWidgetItem* item = RandomScreensaversCheckList->item(row);
        RandomScreens->Add(item->text().toStdString(), item->checkState() == Qt::Checked);
    }
}

void RandomScreensPage::ScreensaverRandomDurationChange()
{
    storeFieldValue(*ScreensaverRandomDuration, Settings.ScrRandomDuration);
}

void RandomScreensPage::Button6Click()
{
    DefaultRandomScreens();
    SetRandomScreens();
    ScreensaverRandomDuration->SetValue(0);
    emit defaultsRestored();
    emit actionDone();
}
