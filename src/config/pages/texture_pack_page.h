#pragma once
#include "config/pages/settings_page.h"

#include <memory>

class QTimer;
class QTreeWidget;

namespace lumbra::inline assets { class ArchiveStack; }
namespace lumbra::inline assets { class TexturePackList; }

namespace lumbra::inline config {

// The "Texture Packs" page: the game's own look and every pack of the game
// folder, each with its icon and description. Choosing a row enables that
// pack alone, so the dialog's terrain pictures and block icons follow it; the
// choice is stored when the dialog closes.
class TexturePackPage : public SettingsPage
{
    Q_OBJECT
public:
    // The packs are archives of archives (which may be null); the game
    // folder and the pack chosen are read from settings, a chosen pack
    // written there.
    TexturePackPage(Settings& settings, ArchiveStack* archives);
    ~TexturePackPage() override;

    // The rows follow the game folder (buildTexturePackList), not the record.
    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // The rows from the game folder in the settings; the stored pack selected.
    void buildTexturePackList();
    void onPackChosen();
    // Tells the frame to refresh what follows the pack.
    void onPackUpdateTimer();
    // The selected row, -1 for none.
    int selectedTexturePackRow() const;
    // TexturePack from the selected row: its file name, or empty for row 0 or
    // none; left as it is while no game folder has listed its packs.
    void storeTexturePackChoice();

    // Row r stands for archive r of the archives, row 0 the game's own look.
    QTreeWidget* packList = nullptr;
    QTimer* packUpdateTimer = nullptr;
    std::unique_ptr<TexturePackList>
        packs; // the rows' captions and icons; null before the first build
    // How often onPackUpdateTimer has run.
    int refreshCount = 0;

signals:
    // Another pack is enabled: the terrain picture, "Image Selection", the
    // block icons and the side pictures follow.
    void packChanged();

private:
    Settings& m_settings;
    ArchiveStack* m_archives;
};

} // namespace lumbra::inline config
