// The "General Settings" page of the dialog: background colour, game
// folder and version, the three miscellaneous switches and their defaults.
#include "config/pages/general_settings_page.h"

#include "config/folder_browser.h"
#include "config/game_version_choice.h"
#include "config/setting_colour.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumbra::inline config {

namespace
{
const QColor kValidFolderColour(100, 255, 100);
const QColor kInvalidFolderColour(255, 100, 100);

} // namespace

// Lays out the controls as children of the page. The settings and both switches are kept by
// reference, so they must outlive it.
GeneralSettingsPage::GeneralSettingsPage(Settings& settings, bool& optimisedTexturesSetting, bool& safeMipmapsSetting)
    : m_settings(settings), m_optimisedTexturesSetting(optimisedTexturesSetting), m_safeMipmapsSetting(safeMipmapsSetting)
{
    QWidget* page = this;
    page->setObjectName("GeneralSettingsPage");

    auto* colourBox = new QGroupBox("Background Color", page);
    colourBox->setGeometry(8, 8, 569, 60);
    backgroundColourButton = new QPushButton(colourBox);
    backgroundColourButton->setObjectName("ColourPanel");
    backgroundColourButton->setAccessibleName("Background colour");
    backgroundColourButton->setGeometry(12, 24, 64, 24);
    backgroundColourButton->setAutoDefault(false);
    connect(backgroundColourButton, &QPushButton::clicked, this, &GeneralSettingsPage::onBackgroundColourClicked);

    auto* folderBox = new QGroupBox("Minecraft Directory", page);
    folderBox->setGeometry(8, 76, 569, 60);
    gameFolderEdit = new QLineEdit(folderBox);
    gameFolderEdit->setObjectName("MinecraftDir");
    gameFolderEdit->setAccessibleName("Minecraft Directory");
    gameFolderEdit->setFrame(false);
    gameFolderEdit->setGeometry(12, 26, 401, 22);
    // Only typing emits textEdited. Code that calls setText on this field has to call
    // onGameFolderEdited afterwards, as load, the browse button and the defaults do.
    connect(gameFolderEdit, &QLineEdit::textEdited, this, &GeneralSettingsPage::onGameFolderEdited);
    browseButton = new QPushButton("Browse", folderBox);
    browseButton->setGeometry(421, 24, 75, 25);
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &GeneralSettingsPage::browseButtonClick);

    auto* miscBox = new QGroupBox("Misc Settings", page);
    miscBox->setGeometry(8, 144, 569, 100);
    ignoreMouseMovementCheck = new QCheckBox("Ignore Mouse Movement", miscBox);
    ignoreMouseMovementCheck->setObjectName("IgnoreMouseMovement");
    ignoreMouseMovementCheck->setGeometry(12, 22, 540, 20);
    // clicked is emitted for the user's clicks and not for setChecked, so load doesn't report an
    // action here.
    connect(ignoreMouseMovementCheck, &QCheckBox::clicked, this, [this] { emit actionDone(); });
    optimisedTexturesCheck = new QCheckBox("Optimised Texture Updates", miscBox);
    optimisedTexturesCheck->setObjectName("OptimisedTextures");
    optimisedTexturesCheck->setGeometry(12, 46, 540, 20);
    safeMipmapsCheck = new QCheckBox("Safe Mipmaping (OpenGL 1.0 calls instead of 1.4 calls)", miscBox);
    safeMipmapsCheck->setObjectName("SafeMipmaps");
    safeMipmapsCheck->setGeometry(12, 70, 540, 20);

    auto* versionBox = new QGroupBox("Game Version", page);
    versionBox->setGeometry(8, 252, 569, 60);
    gameVersionBox = new QComboBox(versionBox);
    gameVersionBox->setObjectName("GameVersion");
    gameVersionBox->setAccessibleName("Game Version");
    gameVersionBox->setGeometry(12, 24, 401, 24);

    defaultsButton = new QPushButton("Default", page);
    defaultsButton->setObjectName("GeneralSettingsDefaults");
    defaultsButton->setGeometry(502, 322, 75, 25);
    defaultsButton->setAutoDefault(false);
    connect(defaultsButton, &QPushButton::clicked, this,
            &GeneralSettingsPage::onDefaultsClicked);
    // One browser serves every click on Browse and is deleted with the page.
    folderBrowser = new FolderBrowser(this);
}

void GeneralSettingsPage::load(const Settings& settings)
{
    // The field's change handler colours it.
    gameFolderEdit->setText(QString::fromStdString(settings.minecraftDir));
    onGameFolderEdited();
    // Has to follow onGameFolderEdited, which for a valid folder fills the box with the choice it
    // held before. This second fill selects the saved version, and it also fills the box when the
    // folder is invalid.
    fillGameVersionBox(*gameVersionBox, settings.minecraftDir, settings.gameVersion);
    ignoreMouseMovementCheck->setChecked(settings.ignoreMouseMovement);
    setBackgroundColour(settings.bgColour);
    optimisedTexturesCheck->setChecked(m_optimisedTexturesSetting);
    safeMipmapsCheck->setChecked(m_safeMipmapsSetting);
}

// The method is const, yet it may write the two switches, since they are references to values
// outside the page. The folder is taken from the field whether it is valid or not and passes
// through withTrailingSlash, unlike the text stored while typing.
void GeneralSettingsPage::save(Settings& settings) const
{
    settings.ignoreMouseMovement = ignoreMouseMovementCheck->isChecked();
    settings.bgColour = m_colourValue;
    settings.minecraftDir = withTrailingSlash(gameFolderEdit->text().toStdString());
    settings.gameVersion = chosenGameVersion(*gameVersionBox);
    m_optimisedTexturesSetting = optimisedTexturesCheck->isChecked();
    m_safeMipmapsSetting = safeMipmapsCheck->isChecked();
}

// Keeps the number for save and paints the button with it. 0x000000FF is red in this byte order
// and reaches the stylesheet as #ff0000. The selector must match the button's object name.
void GeneralSettingsPage::setBackgroundColour(std::int32_t colour)
{
    m_colourValue = colour;
    backgroundColourButton->setStyleSheet(QString("QPushButton#ColourPanel { background: %1; border: 2px inset gray; }")
                                   .arg(toQColor(colour).name()));
}

void GeneralSettingsPage::onBackgroundColourClicked()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_colourValue), this, "Color");
    // A cancelled colour dialog returns an invalid colour, and the old one stays.
    if (chosen.isValid())
        setBackgroundColour(fromQColor(chosen));
    emit actionDone();
}

void GeneralSettingsPage::onGameFolderEdited()
{
    const std::string typed = gameFolderEdit->text().toStdString();
    const bool valid = isMinecraftDirValid(typed);
    QPalette palette = gameFolderEdit->palette();
    palette.setColor(QPalette::Base, valid ? kValidFolderColour : kInvalidFolderColour);
    // Both folder colours are light, so the text is set to black rather than left to a theme that
    // may use light text.
    palette.setColor(QPalette::Text, Qt::black);
    gameFolderEdit->setPalette(palette);
    gameFolderEdit->setAutoFillBackground(true);
    // While the text is no valid folder, the settings and the version box keep what the last valid
    // one gave them.
    if (!valid)
        return;
    // Stored before the signal below, so whoever handles gameFolderChanged can read the new folder
    // from the settings.
    m_settings.minecraftDir = typed;
    // The new folder's versions; the choice stays when the folder has it too.
    fillGameVersionBox(*gameVersionBox, typed, chosenGameVersion(*gameVersionBox));
    emit gameFolderChanged();
}

void GeneralSettingsPage::browseButtonClick()
{
    // move sets the top left corner, so half the browser's size is taken off. With the window's
    // centre at (800, 450), a browser of 400 by 300 goes to (601, 301).
    folderBrowser->move(window()->frameGeometry().center() - folderBrowser->rect().center());
    folderBrowser->startAt(gameFolderEdit->text());
    folderBrowser->exec();
    // exec returns after a cancel too, and the field then stays as it was.
    if (folderBrowser->wasSelected() && !folderBrowser->selectedPath().isEmpty()) {
        gameFolderEdit->setText(folderBrowser->selectedPath());
        onGameFolderEdited();
    }
    emit actionDone();
}

void GeneralSettingsPage::onDefaultsClicked()
{
    setBackgroundColour(0);
    ignoreMouseMovementCheck->setChecked(false);
    // The default folder is checked like a typed one: if it isn't valid, the field turns red and
    // the settings keep their folder.
    gameFolderEdit->setText(QString::fromStdString(defaultGameFolder()));
    onGameFolderEdited();
    emit defaultsRestored();
    emit actionDone();
}

} // namespace lumbra::inline config
