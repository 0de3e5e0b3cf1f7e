// The "Mob Profile" mode page: which creature is shown and the player's skin.
#include "config/mob_page.h"

#include "config/numeric_field.h"
#include "config/preview_control.h"
#include "config/setting_values.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

MobProfilePage::MobProfilePage(TOptions& settings, TPreviewControl* preview)
    : Settings(settings), Preview(preview)
{
    QWidget* page = this;
    page->setObjectName("MobProfilePage");
    auto* group = new QGroupBox("General", page);
    group->setGeometry(8, 6, 393, 160);

    auto* typeLabel = new QLabel("Mob Type*", group);
    typeLabel->setGeometry(12, 22, 140, 16);
    MobTypeCombo = new QComboBox(group);
    MobTypeCombo->setObjectName("MobTypeCombo");
    MobTypeCombo->setAccessibleName("Mob Type*");
    MobTypeCombo->setGeometry(12, 40, 145, 24);
    typeLabel->setBuddy(MobTypeCombo);
    connect(MobTypeCombo, &QComboBox::activated, this, &MobProfilePage::MobTypeComboChange);

    auto* durationLabel = new QLabel("Next Random Duration*", group);
    durationLabel->setGeometry(180, 22, 200, 16);
    MobProfileRandomDuration = new TNumericField(0, 65535, false, group);
    MobProfileRandomDuration->setObjectName("MobProfileRandomDuration");
    MobProfileRandomDuration->setAccessibleName("Next Random Duration*");
    MobProfileRandomDuration->setToolTip("Duration to wait before picking next random mob");
    MobProfileRandomDuration->setGeometry(180, 40, 70, 22);
    durationLabel->setBuddy(MobProfileRandomDuration);
    (new QLabel("Seconds", group))->setGeometry(256, 43, 70, 16);
    connect(MobProfileRandomDuration, &TNumericField::ValueChanged, this,
            [this] { storeFieldValue(*MobProfileRandomDuration, Settings.RandomDuration[5]); });

    auto* skin = new QGroupBox("Steve Skin", group);
    skin->setGeometry(12, 74, 369, 74);
    Mob_DefaultRadio = new QRadioButton("Default", skin);
    Mob_DefaultRadio->setObjectName("Mob_DefaultRadio");
    Mob_DefaultRadio->setGeometry(12, 22, 120, 20);
    Mob_CustomRadio = new QRadioButton("Custom", skin);
    Mob_CustomRadio->setObjectName("Mob_CustomRadio");
    Mob_CustomRadio->setGeometry(12, 46, 120, 20);
    for (QRadioButton* radio : {Mob_DefaultRadio, Mob_CustomRadio})
        connect(radio, &QRadioButton::clicked, this, &MobProfilePage::Mob_DefaultRadioClick);
    SteveSkinButton = new QPushButton("Set Skin", skin);
    SteveSkinButton->setObjectName("SteveSkinButton");
    SteveSkinButton->setGeometry(150, 30, 90, 25);
    SteveSkinButton->setAutoDefault(false);
    connect(SteveSkinButton, &QPushButton::clicked, this, &MobProfilePage::SteveSkinButtonClick);
}

void MobProfilePage::load(const TOptions& settings)
{
    BuildMobTypeCombo(settings);
    MobProfileRandomDuration->SetValue(settings.RandomDuration[5]);
    (settings.UseCustomSteveSkin ? Mob_CustomRadio : Mob_DefaultRadio)->setChecked(true);
    Mob_DefaultRadioClick();
}

void MobProfilePage::save(TOptions& settings) const
{
    // Row 0 is the player, whose name the settings leave empty.
    settings.MobName = MobTypeCombo->currentIndex() > 0 ? MobTypeCombo->currentText().toStdString() : "";
    storeFieldValue(*MobProfileRandomDuration, settings.RandomDuration[5]);
}

int MobProfilePage::FindMobType(const QString& name) const
{
    for (int row = 0; row < MobTypeCombo->count(); ++row)
        if (MobTypeCombo->itemText(row).compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

void MobProfilePage::BuildMobTypeCombo(const TOptions& settings)
{
    MobTypeCombo->setCurrentIndex(-1);
    MobTypeCombo->clear();
    MobTypeCombo->addItems({"Steve", "Zombie", "Creeper"});
    const int row = FindMobType(QString::fromStdString(settings.MobName));
    MobTypeCombo->setCurrentIndex(row < 0 ? 0 : row);
}

void MobProfilePage::MobTypeComboChange()
{
    emit actionDone();
    if (!Preview || !Preview->Showing() || MobTypeCombo->currentIndex() < 0)
        return;
    Settings.MobName = MobTypeCombo->currentText().toStdString();
    Preview->applySetting(Settings, PreviewSetting::ShownCreature);
}

void MobProfilePage::Mob_DefaultRadioClick()
{
    SteveSkinButton->setEnabled(Mob_CustomRadio->isChecked());
    Settings.UseCustomSteveSkin = Mob_CustomRadio->isChecked();
    emit actionDone();
}

void MobProfilePage::SteveSkinButtonClick()
{
    const QString chosen = QFileDialog::getOpenFileName(this, "Set Skin", QString(), "PNG (*.png)");
    if (!chosen.isEmpty())
        Settings.CustomSteveSkin = QFileInfo(chosen).absoluteFilePath().toStdString();
    emit actionDone();
}
