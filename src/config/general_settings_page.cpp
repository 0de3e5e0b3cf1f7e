// The "General Settings" page of the dialog: background colour, game
// folder, the three miscellaneous switches and their defaults.
#include "config/general_settings_page.h"

#include "config/browse_dialog.h"
#include "config/setting_colour.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
const QColor ValidFolderColour(100, 255, 100);
const QColor InvalidFolderColour(255, 100, 100);

} // namespace

GeneralSettingsPage::GeneralSettingsPage(TOptions& settings, bool& optimisedTextures, bool& safeMipmaps)
    : Settings(settings), OptimisedTexturesSetting(optimisedTextures), SafeMipmapsSetting(safeMipmaps)
{
    QWidget* page = this;
    page->setObjectName("GeneralSettingsPage");

    auto* colourBox = new QGroupBox("Background Color", page);
    colourBox->setGeometry(8, 8, 569, 60);
    ColourPanel = new QPushButton(colourBox);
    ColourPanel->setObjectName("ColourPanel");
    ColourPanel->setAccessibleName("Background colour");
    ColourPanel->setGeometry(12, 24, 64, 24);
    ColourPanel->setAutoDefault(false);
    connect(ColourPanel, &QPushButton::clicked, this, &GeneralSettingsPage::ColourPanelClick);

    auto* folderBox = new QGroupBox("Minecraft Directory", page);
    folderBox->setGeometry(8, 76, 569, 60);
    MinecraftDir = new QLineEdit(folderBox);
    MinecraftDir->setObjectName("MinecraftDir");
    MinecraftDir->setAccessibleName("Minecraft Directory");
    MinecraftDir->setFrame(false);
    MinecraftDir->setGeometry(12, 26, 401, 22);
    connect(MinecraftDir, &QLineEdit::textEdited, this, &GeneralSettingsPage::MinecraftDirChange);
    BrowseButton = new QPushButton("Browse", folderBox);
    BrowseButton->setGeometry(421, 24, 75, 25);
    BrowseButton->setAutoDefault(false);
    connect(BrowseButton, &QPushButton::clicked, this, &GeneralSettingsPage::BrowseButtonClick);

    auto* miscBox = new QGroupBox("Misc Settings", page);
    miscBox->setGeometry(8, 144, 569, 100);
    IgnoreMouseMovement = new QCheckBox("Ignore Mouse Movement", miscBox);
    IgnoreMouseMovement->setObjectName("IgnoreMouseMovement");
    IgnoreMouseMovement->setGeometry(12, 22, 540, 20);
    connect(IgnoreMouseMovement, &QCheckBox::clicked, this, [this] { emit actionDone(); });
    OptimisedTextures = new QCheckBox("Optimised Texture Updates", miscBox);
    OptimisedTextures->setObjectName("OptimisedTextures");
    OptimisedTextures->setGeometry(12, 46, 540, 20);
    SafeMipmaps = new QCheckBox("Safe Mipmaping (OpenGL 1.0 calls instead of 1.4 calls)", miscBox);
    SafeMipmaps->setObjectName("SafeMipmaps");
    SafeMipmaps->setGeometry(12, 70, 540, 20);

    GeneralSettingsDefaults = new QPushButton("Default", page);
    GeneralSettingsDefaults->setObjectName("GeneralSettingsDefaults");
    GeneralSettingsDefaults->setGeometry(502, 322, 75, 25);
    GeneralSettingsDefaults->setAutoDefault(false);
    connect(GeneralSettingsDefaults, &QPushButton::clicked, this,
            &GeneralSettingsPage::GeneralSettingsDefaultsClick);
    FrmBrowse = new TFrmBrowse(this);
}

void GeneralSettingsPage::load(const TOptions& settings)
{
    // The field's change handler colours it.
    MinecraftDir->setText(QString::fromStdString(settings.MinecraftDir));
    MinecraftDirChange();
    IgnoreMouseMovement->setChecked(settings.IgnoreMouseMovement);
    SetPanelColour(settings.BgColour);
    OptimisedTextures->setChecked(OptimisedTexturesSetting);
    SafeMipmaps->setChecked(SafeMipmapsSetting);
}

void GeneralSettingsPage::save(TOptions& settings) const
{
    settings.IgnoreMouseMovement = IgnoreMouseMovement->isChecked();
    settings.BgColour = ColourValue;
    settings.MinecraftDir = WithTrailingSlash(MinecraftDir->text().toStdString());
    OptimisedTexturesSetting = OptimisedTextures->isChecked();
    SafeMipmapsSetting = SafeMipmaps->isChecked();
}

void GeneralSettingsPage::SetPanelColour(std::int32_t colour)
{
    ColourValue = colour;
    ColourPanel->setStyleSheet(QString("QPushButton#ColourPanel { background: %1; border: 2px inset gray; }")
                                   .arg(toQColor(colour).name()));
}

void GeneralSettingsPage::ColourPanelClick()
{
    const QColor chosen = QColorDialog::getColor(toQColor(ColourValue), this, "Color");
    if (chosen.isValid())
        SetPanelColour(fromQColor(chosen));
    emit actionDone();
}

void GeneralSettingsPage::MinecraftDirChange()
{
    const std::string typed = MinecraftDir->text().toStdString();
    const bool valid = IsMinecraftDirValid(typed);
    QPalette palette = MinecraftDir->palette();
    palette.setColor(QPalette::Base, valid ? ValidFolderColour : InvalidFolderColour);
    palette.setColor(QPalette::Text, Qt::black);
    MinecraftDir->setPalette(palette);
    MinecraftDir->setAutoFillBackground(true);
    if (!valid)
        return;
    Settings.MinecraftDir = typed;
    emit gameFolderChanged();
}

void GeneralSettingsPage::BrowseButtonClick()
{
    FrmBrowse->move(window()->frameGeometry().center() - FrmBrowse->rect().center());
    FrmBrowse->StartAt(MinecraftDir->text());
    FrmBrowse->exec();
    if (FrmBrowse->Selected() && !FrmBrowse->SelectedPath().isEmpty()) {
        MinecraftDir->setText(FrmBrowse->SelectedPath());
        MinecraftDirChange();
    }
    emit actionDone();
}

void GeneralSettingsPage::GeneralSettingsDefaultsClick()
{
    SetPanelColour(0);
    IgnoreMouseMovement->setChecked(false);
    MinecraftDir->setText(QString::fromStdString(DefaultMinecraftDir()));
    MinecraftDirChange();
    emit defaultsRestored();
    emit actionDone();
}
