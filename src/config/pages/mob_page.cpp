// The "Mob Profile" mode page: which creature is shown and the player's skin.
#include "config/pages/mob_page.h"

#include "config/widgets/numeric_field.h"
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

namespace lumbra::inline config {

// Builds the controls without values; load fills them. activated and clicked do not fire when code
// sets an index or a check mark, so filling the page runs no creature or skin handler by itself.
// settings is kept by reference and must outlive the page.
MobProfilePage::MobProfilePage(Settings& settings, PreviewControl* preview)
    : m_settings(settings), m_preview(preview)
{
    QWidget* page = this;
    page->setObjectName("MobProfilePage");
    auto* group = new QGroupBox("General", page);
    group->setGeometry(8, 6, 393, 160);

    auto* typeLabel = new QLabel("Mob Type*", group);
    typeLabel->setGeometry(12, 22, 140, 16);
    creatureCombo = new QComboBox(group);
    creatureCombo->setObjectName("MobTypeCombo");
    creatureCombo->setAccessibleName("Mob Type*");
    creatureCombo->setGeometry(12, 40, 145, 24);
    typeLabel->setBuddy(creatureCombo);
    connect(creatureCombo, &QComboBox::activated, this, &MobProfilePage::onCreatureChosen);

    auto* durationLabel = new QLabel("Next Random Duration*", group);
    durationLabel->setGeometry(180, 22, 200, 16);
    creatureDurationField = new NumericField(0, 65535, false, group);
    creatureDurationField->setObjectName("MobProfileRandomDuration");
    creatureDurationField->setAccessibleName("Next Random Duration*");
    creatureDurationField->setToolTip("Duration to wait before picking next random mob");
    creatureDurationField->setGeometry(180, 40, 70, 22);
    durationLabel->setBuddy(creatureDurationField);
    (new QLabel("Seconds", group))->setGeometry(256, 43, 70, 16);
    // Slot 5 is this page's duration; load and save use the same index, so all three must change
    // together.
    connect(creatureDurationField, &NumericField::valueChanged, this,
            [this] { storeFieldValue(*creatureDurationField, m_settings.randomDuration[5]); });

    auto* skin = new QGroupBox("Steve Skin", group);
    skin->setGeometry(12, 74, 369, 74);
    defaultSkinRadio = new QRadioButton("Default", skin);
    defaultSkinRadio->setObjectName("Mob_DefaultRadio");
    defaultSkinRadio->setGeometry(12, 22, 120, 20);
    ownSkinRadio = new QRadioButton("Custom", skin);
    ownSkinRadio->setObjectName("Mob_CustomRadio");
    ownSkinRadio->setGeometry(12, 46, 120, 20);
    for (QRadioButton* radio : {defaultSkinRadio, ownSkinRadio})
        connect(radio, &QRadioButton::clicked, this, &MobProfilePage::onSkinChoiceClicked);
    playerSkinButton = new QPushButton("Set Skin", skin);
    playerSkinButton->setObjectName("SteveSkinButton");
    playerSkinButton->setGeometry(150, 30, 90, 25);
    playerSkinButton->setAutoDefault(false);
    connect(playerSkinButton, &QPushButton::clicked, this, &MobProfilePage::onPlayerSkinClicked);
}

void MobProfilePage::load(const Settings& settings)
{
    fillCreatureCombo(settings);
    creatureDurationField->setValue(settings.randomDuration[5]);
    (settings.useCustomSteveSkin ? ownSkinRadio : defaultSkinRadio)->setChecked(true);
    // setChecked sends no clicked signal, so the handler is called here to bring the Set Skin
    // button in line with the choice. It also writes the choice to m_settings and emits
    // actionDone, on a load as on a click.
    onSkinChoiceClicked();
}

// Covers the creature and the duration only: the skin choice and path go into m_settings in their
// handlers. A combo box with no current row, index -1, also gives the empty name.
void MobProfilePage::save(Settings& settings) const
{
    // Row 0 is the player, whose name the settings leave empty.
    settings.mobName = creatureCombo->currentIndex() > 0 ? creatureCombo->currentText().toStdString() : "";
    storeFieldValue(*creatureDurationField, settings.randomDuration[5]);
}

int MobProfilePage::findCreatureRow(const QString& name) const
{
    for (int row = 0; row < creatureCombo->count(); ++row)
        if (creatureCombo->itemText(row).compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Refills the rows and selects the one named in settings. With mobName "creeper" findCreatureRow
// gives 2; an empty or unknown name gives -1 and falls back to row 0, Steve, so a later save
// writes the empty name.
void MobProfilePage::fillCreatureCombo(const Settings& settings)
{
    creatureCombo->setCurrentIndex(-1);
    creatureCombo->clear();
    creatureCombo->addItems({"Steve", "Zombie", "Creeper"});
    const int row = findCreatureRow(QString::fromStdString(settings.mobName));
    creatureCombo->setCurrentIndex(row < 0 ? 0 : row);
}

void MobProfilePage::onCreatureChosen()
{
    // Emitted before the early return, so the action is reported even without a showing preview;
    // in that case the choice waits in the combo box until save.
    emit actionDone();
    if (!m_preview || !m_preview->showing() || creatureCombo->currentIndex() < 0)
        return;
    m_settings.mobName = creatureCombo->currentText().toStdString();
    m_preview->applySetting(m_settings, PreviewSetting::ShownCreature);
}

void MobProfilePage::onSkinChoiceClicked()
{
    // Going back to Default only disables the button; customSteveSkin keeps its path for the next
    // time Custom is chosen.
    playerSkinButton->setEnabled(ownSkinRadio->isChecked());
    m_settings.useCustomSteveSkin = ownSkinRadio->isChecked();
    emit actionDone();
}

void MobProfilePage::onPlayerSkinClicked()
{
    const QString chosen = QFileDialog::getOpenFileName(this, "Set Skin", QString(), "PNG (*.png)");
    // Cancelling returns an empty string and leaves the old path. The absolute path keeps the
    // setting independent of the working directory.
    if (!chosen.isEmpty())
        m_settings.customSteveSkin = QFileInfo(chosen).absoluteFilePath().toStdString();
    emit actionDone();
}

} // namespace lumbra::inline config
