// The "Random" mode page: which modes random mode picks among, and how long each runs.
#include "config/config_dialog.h"
#include "config/numeric_field.h"
#include "config/setting_values.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

QWidget* TFrmConfig::BuildRandomPage()
{
    auto* page = new QWidget();
    page->setObjectName("RandomPage");
    auto* caption = new QLabel("Random Screensavers", page);
    caption->setGeometry(8, 6, 300, 16);
    RandomScreensaversCheckList = new QListWidget(page);
    RandomScreensaversCheckList->setObjectName("RandomScreensaversCheckList");
    RandomScreensaversCheckList->setAccessibleName("Random Screensavers");
    RandomScreensaversCheckList->setGeometry(8, 24, 393, 121);
    caption->setBuddy(RandomScreensaversCheckList);
    connect(RandomScreensaversCheckList, &QListWidget::itemClicked, this, [this] { RemoveFocus(); });

    auto* durationLabel = new QLabel("Next Random Screensaver Duration*", page);
    durationLabel->setGeometry(8, 156, 260, 16);
    ScreensaverRandomDuration = new TNumericField(0, 65535, false, page);
    ScreensaverRandomDuration->setObjectName("ScreensaverRandomDuration");
    ScreensaverRandomDuration->setAccessibleName("Next Random Screensaver Duration*");
    ScreensaverRandomDuration->setToolTip("Duration to wait before picking next random screensaver");
    ScreensaverRandomDuration->setGeometry(8, 174, 80, 22);
    durationLabel->setBuddy(ScreensaverRandomDuration);
    connect(ScreensaverRandomDuration, &TNumericField::ValueChanged, this,
            &TFrmConfig::ScreensaverRandomDurationChange);
    auto* unit = new QLabel("Minutes", page);
    unit->setGeometry(96, 177, 80, 16);

    RandomDefaults = new QPushButton("Default", page);
    RandomDefaults->setObjectName("RandomDefaults");
    RandomDefaults->setGeometry(326, 258, 75, 25);
    RandomDefaults->setAutoDefault(false);
    connect(RandomDefaults, &QPushButton::clicked, this, &TFrmConfig::Button6Click);
    return page;
}

void TFrmConfig::DefaultRandomScreens()
{
    RandomScreensaversCheckList->clear();
    // Every listed mode but "Random" itself; falling blocks stays out by default.
    for (int row = 1; row < ScreenSaverType->count(); ++row) {
        auto* item = new QListWidgetItem(ScreenSaverType->itemText(row), RandomScreensaversCheckList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(row == 3 ? Qt::Unchecked : Qt::Checked);
    }
}

void TFrmConfig::BuildRandomScreens()
{
    if (Services.lists.randomScreens) {
        for (int row = 0; row < RandomScreensaversCheckList->count(); ++row) {
            QListWidgetItem* item = RandomScreensaversCheckList->item(row);
            const int found = Services.lists.randomScreens->IndexOf(item->text().toStdString());
            if (found >= 0)
                item->setCheckState(Services.lists.randomScreens->GetChecked(found) ? Qt::Checked
                                                                                    : Qt::Unchecked);
        }
    }
    SetRandomScreens();
}

void TFrmConfig::SetRandomScreens()
{
    if (!Services.lists.randomScreens)
        return;
    Services.lists.randomScreens->Clear();
    for (int row = 0; row < RandomScreensaversCheckList->count(); ++row) {
        QListWidgetItem* item = RandomScreensaversCheckList->item(row);
        Services.lists.randomScreens->Add(item->text().toStdString(), item->checkState() == Qt::Checked);
    }
}

void TFrmConfig::ScreensaverRandomDurationChange()
{
    storeFieldValue(*ScreensaverRandomDuration, Settings.ScrRandomDuration);
}

void TFrmConfig::Button6Click()
{
    DefaultRandomScreens();
    SetRandomScreens();
    ScreensaverRandomDuration->SetValue(0);
    CollectSettings();
    RemoveFocus();
}
