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
#include "config/settings_page.h"
#include "platform/atomic_file.h"

#include "lumbra_web_address.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class TFrmAbout;
class TPreviewControl;
struct ModePageRow;

// The settings dialog of configuration mode. It works on the settings
// record and lists it is given, starts the live preview on request and
// saves everything when it closes: there is no cancel.
class TFrmConfig : public QWidget
{
    Q_OBJECT
public:
    // The services must outlive the dialog. preview may be null (no live
    // preview, e.g. in tests); it must outlive the dialog. The banner links
    // to webAddress, and shows no link when it is empty.
    explicit TFrmConfig(const DialogServices& services, TPreviewControl* preview = nullptr,
                        const std::string& webAddress = LumbraWebAddress);
    ~TFrmConfig() override;

    // Loads the lists, block types, block map and settings into the controls.
    void FormCreate();
    // Saves settings, lists, block types and block map (by "Close" or the
    // window's close box); true when every file was written. After a failure
    // everything stays as it is, for the next call to save again; once it has
    // succeeded (or the session ended) it does nothing more.
    bool FormClose();
    // The session ends (a termination signal, the event loop gone): saves
    // and closes even when a file cannot be written, which is then reported
    // in the error log instead of told.
    void endSession();
    // The files the last FormClose could not write, with the reasons.
    const std::vector<FileWriteFailure>& saveFailures() const { return SaveFailures; }

    // Reads the controls into the settings record.
    void CollectSettings();
    int ModeToTypeIndex(int mode) const;
    int TypeIndexToMode(int row) const;

    // Handlers, callable by tests as the controls call them.
    void Button1Click(); // "Preview"
    void Button3Click(); // "About"
    void CloseButtonClick();

    // Block type lists and their icons.
    void BuildBlockIcons();
    // Refreshes what follows the texture pack: the terrain picture, "Image
    // Selection", the block icons and (when visible) the side pictures.
    void TexturePackChanged();

    // Controls of the frame.
    QLabel* Banner = nullptr;
    QLabel* ModeLabel = nullptr;
    QComboBox* ScreenSaverType = nullptr;
    QLabel* GotoLumbra = nullptr;
    QLabel* VersionLabel = nullptr;
    QTabWidget* PageControl = nullptr;
    QPushButton* AboutButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* PreviewButton = nullptr;
    // Icon n + 1 stands for block type n; 0 and 1 are the fixed pictures (1 is "Random").
    std::vector<QIcon> ImageList;
    QTimer* Timer = nullptr;

    TFrmAbout* FrmAbout = nullptr;

    bool Closed() const { return HasClosed; }

    // The nth page of type Page (the first by default); throws std::out_of_range when there is none.
    template <class Page> Page& page(int nth = 0) const
    {
        for (SettingsPage* candidate : Pages)
            if (auto* found = dynamic_cast<Page*>(candidate); found && nth-- == 0)
                return *found;
        throw std::out_of_range("no such page in the settings dialog");
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildFrame();
    // Adds page to the frame's pages: its signals go to the frame.
    template <class Page> Page* addPage(Page* page)
    {
        connectPage(page);
        return page;
    }
    void connectPage(SettingsPage* page);
    QWidget* BuildModesPage();
    QWidget* BuildModePage(const ModePageRow& row);
    void FillModePages();
    void RefreshBlockTypeLists();
    QStringList TypeRows() const;
    // Takes the focus frame away after a mouse action; keyboard users keep it.
    void RemoveFocus();

    std::vector<SettingsPage*> Pages;
    DialogServices Services;
    TOptions& Settings;
    TPreviewControl* Preview;
    DialogTerrain TerrainPicture;
    bool HasClosed = false;
    bool SessionEnding = false;
    std::vector<FileWriteFailure> SaveFailures;
    bool KeyboardInUse = false;
};
