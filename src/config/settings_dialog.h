#pragma once
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/dialog_services.h"
#include "config/dialog_terrain.h"
#include "config/pages/settings_page.h"
#include "platform/atomic_file.h"

#include "lumbra_web_address.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace lumbra::inline config {

class AboutDialog;
class PreviewControl;
struct ModePageRow;

// The settings dialog of configuration mode. It works on the settings
// record and lists it is given, starts the live preview on request and
// saves everything when it closes: there is no cancel.
class SettingsDialog : public QWidget
{
    Q_OBJECT
public:
    // The services must outlive the dialog. preview may be null (no live
    // preview, e.g. in tests); it must outlive the dialog. The banner links
    // to webAddress, and shows no link when it is empty.
    explicit SettingsDialog(const DialogServices& services, PreviewControl* preview = nullptr,
                        const std::string& webAddress = LumbraWebAddress);
    ~SettingsDialog() override;

    // Loads the lists, block types, block map and settings into the controls.
    void loadIntoPages();
    // Saves settings, lists, block types and block map (by "Close" or the
    // window's close box); true when every file was written. After a failure
    // everything stays as it is, for the next call to save again; once it has
    // succeeded (or the session ended) it does nothing more.
    bool saveAll();
    // The session ends (a termination signal, the event loop gone): saves
    // and closes even when a file cannot be written, which is then reported
    // in the error log instead of told.
    void endSession();
    // The files the last saveAll could not write, with the reasons.
    const std::vector<FileWriteFailure>& saveFailures() const { return m_saveFailures; }

    // Reads the controls into the settings record.
    void collectSettings();
    int modeToTypeIndex(int mode) const;
    int typeIndexToMode(int row) const;

    // Handlers, callable by tests as the controls call them.
    void onPreviewClicked(); // "Preview"
    void onAboutClicked(); // "About"
    void onCloseClicked();

    // Block type lists and their icons.
    void buildBlockIcons();
    // Refreshes what follows the texture pack: the terrain picture, "Image
    // Selection", the block icons and (when visible) the side pictures.
    void texturePackChanged();

    // Controls of the frame.
    QLabel* banner = nullptr;
    QLabel* modeLabel = nullptr;
    QComboBox* modeCombo = nullptr;
    QLabel* webAddressLink = nullptr;
    QLabel* versionLabel = nullptr;
    QTabWidget* pageTabs = nullptr;
    QPushButton* aboutButton = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* previewButton = nullptr;
    // Icon n + 1 stands for block type n; 0 and 1 are the fixed pictures (1 is "Random").
    std::vector<QIcon> blockIcons;
    QTimer* blockIconTimer = nullptr;

    AboutDialog* aboutDialog = nullptr;

    bool hasClosed() const { return m_hasClosed; }

    // The nth page of type Page (the first by default); throws std::out_of_range when there is none.
    template <class Page> Page& page(int nth = 0) const
    {
        for (SettingsPage* candidate : m_pages)
            if (auto* found = dynamic_cast<Page*>(candidate); found && nth-- == 0)
                return *found;
        throw std::out_of_range("no such page in the settings dialog");
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame();
    // Adds page to the frame's pages: its signals go to the frame.
    template <class Page> Page* addPage(Page* page)
    {
        connectPage(page);
        return page;
    }
    void connectPage(SettingsPage* page);
    QWidget* buildModesPage();
    QWidget* buildModePage(const ModePageRow& row);
    void fillModePages();
    void refreshBlockTypeLists();
    QStringList typeRows() const;
    // Takes the focus frame away after a mouse action; keyboard users keep it.
    void removeFocus();

    std::vector<SettingsPage*> m_pages;
    DialogServices m_services;
    Settings& m_settings;
    PreviewControl* m_preview;
    DialogTerrain m_terrainPicture;
    bool m_hasClosed = false;
    bool m_sessionEnding = false;
    std::vector<FileWriteFailure> m_saveFailures;
    bool m_keyboardInUse = false;
};

} // namespace lumbra::inline config
