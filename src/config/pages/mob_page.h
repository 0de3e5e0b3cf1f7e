#pragma once
#include "config/pages/settings_page.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace lumbra::inline config {

class NumericField;
class PreviewControl;

// The "Mob Profile" mode page: which creature is shown and the player's skin.
class MobProfilePage : public SettingsPage
{
    Q_OBJECT
public:
    // The page keeps the creature and skin choices in settings as they are
    // made; preview may be null.
    MobProfilePage(Settings& settings, PreviewControl* preview);

    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    void fillCreatureCombo(const Settings& settings);
    // The row whose text is name ignoring case, or -1.
    int findCreatureRow(const QString& name) const;
    void onCreatureChosen();
    void onSkinChoiceClicked();
    void onPlayerSkinClicked();

    QComboBox* creatureCombo = nullptr;
    NumericField* creatureDurationField = nullptr;
    QRadioButton* defaultSkinRadio = nullptr;
    QRadioButton* ownSkinRadio = nullptr;
    QPushButton* playerSkinButton = nullptr;

private:
    Settings& m_settings;
    PreviewControl* m_preview;
};

} // namespace lumbra::inline config
