#pragma once
#include "config/settings_page.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class TNumericField;
class TPreviewControl;

// The "Mob Profile" mode page: which creature is shown and the player's skin.
class MobProfilePage : public SettingsPage
{
    Q_OBJECT
public:
    // The page keeps the creature and skin choices in settings as they are
    // made; preview may be null.
    MobProfilePage(TOptions& settings, TPreviewControl* preview);

    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    void BuildMobTypeCombo(const TOptions& settings);
    // The row whose text is name ignoring case, or -1.
    int FindMobType(const QString& name) const;
    void MobTypeComboChange();
    void Mob_DefaultRadioClick();
    void SteveSkinButtonClick();

    QComboBox* MobTypeCombo = nullptr;
    TNumericField* MobProfileRandomDuration = nullptr;
    QRadioButton* Mob_DefaultRadio = nullptr;
    QRadioButton* Mob_CustomRadio = nullptr;
    QPushButton* SteveSkinButton = nullptr;

private:
    TOptions& Settings;
    TPreviewControl* Preview;
};
