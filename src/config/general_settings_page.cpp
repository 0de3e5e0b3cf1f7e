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
const QColor kValidFolderColour(100, 255, 100);
const QColor kInvalidFolderColour(255, 100, 100);

} // namespace

// The two texture switches are references to values outside the settings record, so the caller
// must keep them, and settings, alive as long as the page.
GeneralSettingsPage::GeneralSettingsPage(Settings& settings, bool& optimisedTexturesSetting, bool& safeMipmapsSetting)
    : m_settings(settings), m_optimisedTexturesSetting(optimisedTexturesSetting), m_safeMipmapsSetting(safeMipmapsSetting)
{
    QWidget* page = this;
    page->setObjectName("GeneralSettingsPage");

    auto* colourBox = new QGroupBox("Background Color", page);
    colourBox->setGeometry(8, 8, 569, 60);
    colourPanel = new QPushButton(colourBox);
    colourPanel->setObjectName("ColourPanel");
    colourPanel->setAccessibleName("Background colour");
    colourPanel->setGeometry(12, 24, 64, 24);
    // In a dialog a push button is auto-default unless told otherwise, and Enter typed in the
    // folder field could then press it.
    colourPanel->setAutoDefault(false);
    connect(colourPanel, &QPushButton::clicked, this, &GeneralSettingsPage::colourPanelClick);

    auto* folderBox = new QGroupBox("Minecraft Directory", page);
    folderBox->setGeometry(8, 76, 569, 60);
    minecraftDir = new QLineEdit(folderBox);
    minecraftDir->setObjectName("MinecraftDir");
    minecraftDir->setAccessibleName("Minecraft Directory");
    minecraftDir->setFrame(false);
    minecraftDir->setGeometry(12, 26, 401, 22);
    // textEdited fires for the user's typing but not for setText, so code that fills the field
    // must call minecraftDirChange itself.
    connect(minecraftDir, &QLineEdit::textEdited, this, &GeneralSettingsPage::minecraftDirChange);
    browseButton = new QPushButton("Browse", folderBox);
    browseButton->setGeometry(421, 24, 75, 25);
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &GeneralSettingsPage::browseButtonClick);

    auto* miscBox = new QGroupBox("Misc Settings", page);
    miscBox->setGeometry(8, 144, 569, 100);
    ignoreMouseMovement = new QCheckBox("Ignore Mouse Movement", miscBox);
    ignoreMouseMovement->setObjectName("IgnoreMouseMovement");
    ignoreMouseMovement->setGeometry(12, 22, 540, 20);
    // clicked, unlike toggled, stays silent on setChecked, so load and the defaults do not report
    // an action through this box.
    connect(ignoreMouseMovement, &QCheckBox::clicked, this, [this] { emit actionDone(); });
    optimisedTextures = new QCheckBox("Optimised Texture Updates", miscBox);
    optimisedTextures->setObjectName("OptimisedTextures");
    optimisedTextures->setGeometry(12, 46, 540, 20);
    safeMipmaps = new QCheckBox("Safe Mipmaping (OpenGL 1.0 calls instead of 1.4 calls)", miscBox);
    safeMipmaps->setObjectName("SafeMipmaps");
    safeMipmaps->setGeometry(12, 70, 540, 20);

    generalSettingsDefaults = new QPushButton("Default", page);
    generalSettingsDefaults->setObjectName("GeneralSettingsDefaults");
    generalSettingsDefaults->setGeometry(502, 322, 75, 25);
    generalSettingsDefaults->setAutoDefault(false);
    connect(generalSettingsDefaults, &QPushButton::clicked, this,
            &GeneralSettingsPage::generalSettingsDefaultsClick);
    // Made once and reused for each browse; as a child of the page it is deleted with it.
    frmBrowse = new FolderBrowser(this);
}

void GeneralSettingsPage::load(const Settings& settings)
{
    // The field's change handler colours it.
    minecraftDir->setText(QString::fromStdString(settings.minecraftDir));
    // setText does not emit textEdited, so the handler is run by hand. For a valid folder this
    // also writes m_settings and emits gameFolderChanged, even while loading.
    minecraftDirChange();
    ignoreMouseMovement->setChecked(settings.ignoreMouseMovement);
    setPanelColour(settings.bgColour);
    optimisedTextures->setChecked(m_optimisedTexturesSetting);
    safeMipmaps->setChecked(m_safeMipmapsSetting);
}

// The method is const, yet it changes the two texture switches: they are reference members, and
// const does not reach what they refer to.
void GeneralSettingsPage::save(Settings& settings) const
{
    settings.ignoreMouseMovement = ignoreMouseMovement->isChecked();
    settings.bgColour = m_colourValue;
    // While the user types, the live settings take the text as it stands; the trailing slash is
    // added here.
    settings.minecraftDir = withTrailingSlash(minecraftDir->text().toStdString());
    m_optimisedTexturesSetting = optimisedTextures->isChecked();
    m_safeMipmapsSetting = safeMipmaps->isChecked();
}

// Keeps the number and the button's look in step; save reads the number, not the style. The value
// holds red in its lowest byte, so 255 is pure red and the style gets "#ff0000". Change the colour
// through this method, or the panel shows one thing and save writes another.
void GeneralSettingsPage::setPanelColour(std::int32_t colour)
{
    m_colourValue = colour;
    colourPanel->setStyleSheet(QString("QPushButton#ColourPanel { background: %1; border: 2px inset gray; }")
                                   .arg(toQColor(colour).name()));
}

void GeneralSettingsPage::colourPanelClick()
{
    const QColor chosen = QColorDialog::getColor(toQColor(m_colourValue), this, "Color");
    // A cancelled colour dialog returns an invalid colour, which leaves the panel as it was.
    // actionDone is emitted either way.
    if (chosen.isValid())
        setPanelColour(fromQColor(chosen));
    emit actionDone();
}

// Runs for typed text, and is called directly after setText in load, browsing and the defaults.
// The field turns green or red for each text, but m_settings changes only for a valid folder, so
// half-typed paths leave the last valid one in place.
void GeneralSettingsPage::minecraftDirChange()
{
    const std::string typed = minecraftDir->text().toStdString();
    const bool valid = isMinecraftDirValid(typed);
    QPalette palette = minecraftDir->palette();
    palette.setColor(QPalette::Base, valid ? kValidFolderColour : kInvalidFolderColour);
    // The text is set to black because both backgrounds are light, and a dark theme's pale text
    // would be hard to read on them.
    palette.setColor(QPalette::Text, Qt::black);
    minecraftDir->setPalette(palette);
    minecraftDir->setAutoFillBackground(true);
    if (!valid)
        return;
    // Stored before the signal, so that listeners find the new folder in the settings.
    m_settings.minecraftDir = typed;
    emit gameFolderChanged();
}

void GeneralSettingsPage::browseButtonClick()
{
    // Centres the dialog on the whole window, not on this page. With the window's centre at (500,
    // 400) and a dialog of 300 by 200, whose own centre is (149, 99), it moves to (351, 301).
    frmBrowse->move(window()->frameGeometry().center() - frmBrowse->rect().center());
    frmBrowse->startAt(minecraftDir->text());
    frmBrowse->exec();
    // exec returns once the dialog is closed. "Select" can be pressed with no folder chosen, so
    // the path is checked as well as the flag.
    if (frmBrowse->selected() && !frmBrowse->selectedPath().isEmpty()) {
        minecraftDir->setText(frmBrowse->selectedPath());
        minecraftDirChange();
    }
    emit actionDone();
}

void GeneralSettingsPage::generalSettingsDefaultsClick()
{
    setPanelColour(0);
    ignoreMouseMovement->setChecked(false);
    minecraftDir->setText(QString::fromStdString(defaultMinecraftDir()));
    minecraftDirChange();
    // Emitted after this page's own controls are reset, so listeners see the new values.
    emit defaultsRestored();
    emit actionDone();
}
