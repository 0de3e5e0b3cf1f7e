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

// Builds the controls without filling them; the list of creatures and the values arrive with load.
MobProfilePage::MobProfilePage(Settings& settings, PreviewControl* preview)
    : m_settings(settings), m_preview(preview)
{
    QWidget* page = this;
    page->setObjectName("MobProfilePage");
    auto* group = new QGroupBox("General", page);
    group->setGeometry(8, 6, 393, 160);

    auto* typeLabel = new QLabel("Mob Type*", group);
    typeLabel->setGeometry(12, 22, 140, 16);
    mobTypeCombo = new QComboBox(group);
    mobTypeCombo->setObjectName("MobTypeCombo");
    mobTypeCombo->setAccessibleName("Mob Type*");
    mobTypeCombo->setGeometry(12, 40, 145, 24);
    typeLabel->setBuddy(mobTypeCombo);
    // activated reports only the user's own choices, so rebuilding the list in load does not run
    // the handler.
    connect(mobTypeCombo, &QComboBox::activated, this, &MobProfilePage::mobTypeComboChange);

    auto* durationLabel = new QLabel("Next Random Duration*", group);
    durationLabel->setGeometry(180, 22, 200, 16);
    mobProfileRandomDuration = new NumericField(0, 65535, false, group);
    mobProfileRandomDuration->setObjectName("MobProfileRandomDuration");
    mobProfileRandomDuration->setAccessibleName("Next Random Duration*");
    mobProfileRandomDuration->setToolTip("Duration to wait before picking next random mob");
    mobProfileRandomDuration->setGeometry(180, 40, 70, 22);
    durationLabel->setBuddy(mobProfileRandomDuration);
    (new QLabel("Seconds", group))->setGeometry(256, 43, 70, 16);
    // Slot 5 of randomDuration belongs to this page; load and save use the same index.
    connect(mobProfileRandomDuration, &NumericField::valueChanged, this,
            [this] { storeFieldValue(*mobProfileRandomDuration, m_settings.randomDuration[5]); });

    auto* skin = new QGroupBox("Steve Skin", group);
    skin->setGeometry(12, 74, 369, 74);
    mobDefaultRadio = new QRadioButton("Default", skin);
    mobDefaultRadio->setObjectName("Mob_DefaultRadio");
    mobDefaultRadio->setGeometry(12, 22, 120, 20);
    mobCustomRadio = new QRadioButton("Custom", skin);
    mobCustomRadio->setObjectName("Mob_CustomRadio");
    mobCustomRadio->setGeometry(12, 46, 120, 20);
    // Both buttons share one handler, which looks only at whether "Custom" is checked and so need
    // not know which was clicked.
    for (QRadioButton* radio : {mobDefaultRadio, mobCustomRadio})
        connect(radio, &QRadioButton::clicked, this, &MobProfilePage::mobDefaultRadioClick);
    steveSkinButton = new QPushButton("Set Skin", skin);
    steveSkinButton->setObjectName("SteveSkinButton");
    steveSkinButton->setGeometry(150, 30, 90, 25);
    steveSkinButton->setAutoDefault(false);
    connect(steveSkinButton, &QPushButton::clicked, this, &MobProfilePage::steveSkinButtonClick);
}

void MobProfilePage::load(const Settings& settings)
{
    buildMobTypeCombo(settings);
    mobProfileRandomDuration->setValue(settings.randomDuration[5]);
    (settings.useCustomSteveSkin ? mobCustomRadio : mobDefaultRadio)->setChecked(true);
    // setChecked does not emit clicked, so the handler is run by hand to enable or disable "Set
    // Skin". It also writes the choice to m_settings and emits actionDone.
    mobDefaultRadioClick();
}

// Writes the creature and the duration only. The skin choice and its file went into m_settings
// when they were made, so a different record passed here does not receive them.
void MobProfilePage::save(Settings& settings) const
{
    // Row 0 is the player, whose name the settings leave empty.
    settings.mobName = mobTypeCombo->currentIndex() > 0 ? mobTypeCombo->currentText().toStdString() : "";
    storeFieldValue(*mobProfileRandomDuration, settings.randomDuration[5]);
}

// Returns the first match: with the list built below, "creeper" gives 2 and an empty name gives
// -1.
int MobProfilePage::findMobType(const QString& name) const
{
    for (int row = 0; row < mobTypeCombo->count(); ++row)
        if (mobTypeCombo->itemText(row).compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

void MobProfilePage::buildMobTypeCombo(const Settings& settings)
{
    mobTypeCombo->setCurrentIndex(-1);
    mobTypeCombo->clear();
    // "Steve" has to stay in row 0, since save treats that row as the player and stores an empty
    // name for it.
    mobTypeCombo->addItems({"Steve", "Zombie", "Creeper"});
    const int row = findMobType(QString::fromStdString(settings.mobName));
    // A name that is not listed falls back to the player. That covers the empty name save writes
    // for row 0: findMobType gives -1, and row 0 is selected again.
    mobTypeCombo->setCurrentIndex(row < 0 ? 0 : row);
}

void MobProfilePage::mobTypeComboChange()
{
    emit actionDone();
    // Without a showing preview the choice stays in the combo box until save reads it.
    if (!m_preview || !m_preview->showing() || mobTypeCombo->currentIndex() < 0)
        return;
    // Here the player is stored as "Steve", not as the empty name save uses; buildMobTypeCombo
    // selects row 0 for both.
    m_settings.mobName = mobTypeCombo->currentText().toStdString();
    m_preview->applySetting(m_settings, PreviewSetting::ShownCreature);
}

void MobProfilePage::mobDefaultRadioClick()
{
    steveSkinButton->setEnabled(mobCustomRadio->isChecked());
    // Kept at once, because save does not write it.
    m_settings.useCustomSteveSkin = mobCustomRadio->isChecked();
    emit actionDone();
}

void MobProfilePage::steveSkinButtonClick()
{
    const QString chosen = QFileDialog::getOpenFileName(this, "Set Skin", QString(), "PNG (*.png)");
    // A cancelled file dialog returns an empty path, and the earlier skin is kept. The path is
    // made absolute so that it does not depend on the working directory.
    if (!chosen.isEmpty())
        m_settings.customSteveSkin = QFileInfo(chosen).absoluteFilePath().toStdString();
    emit actionDone();
}
