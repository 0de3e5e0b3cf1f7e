#pragma once
#include "config/pages/settings_page.h"
#include "scene/block_types.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lumbra::inline config {

class DialogTerrain;
class ClickablePicture;
class TilePicker;

// The "Block Editor" page: names the 255 block types and picks, per side,
// the terrain tile each shows. Changes go into the block type table at once;
// the dialog writes the table at preview and close.
class BlockEditorPage : public SettingsPage
{
    Q_OBJECT
public:
    // The tiles are cut from terrain, which the frame refreshes.
    // The tiles are cut from terrain, which the frame refreshes; the page edits types.
    BlockEditorPage(DialogTerrain& terrain, BlockTypeTable& types);

    // The terrain picture and the block types' rows; the settings hold nothing of this page.
    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // "Image Selection" shows the terrain picture as it is now.
    void showTerrain();
    void buildBlockList();
    void showBlockType();
    void showBlockSide(ClickablePicture* picture, int side);
    void blockTypeListClick();
    void nameEditChange();
    // A side picture clicked; side -1 keeps the marker's side.
    void onSidePictureClicked(int side);
    void onTilePicked(int x, int y);
    void onEmptyBlockClicked(); // "Empty Block"
    void onDefaultsClicked();         // "Default"
    int selectedBlockSide() const { return m_selectedSideTag; }

    QListWidget* blockTypeList = nullptr;
    QLineEdit* nameEdit = nullptr;
    QPushButton* emptyBlockButton = nullptr;
    ClickablePicture* side0Picture = nullptr;
    ClickablePicture* side1Picture = nullptr;
    ClickablePicture* topPicture = nullptr;
    ClickablePicture* bottomPicture = nullptr;
    ClickablePicture* side4Picture = nullptr;
    ClickablePicture* side5Picture = nullptr;
    QLabel* selectedSideLabel = nullptr;
    TilePicker* tilePicker = nullptr;
    QPushButton* defaultsButton = nullptr;

signals:
    // A block type's name or the whole table changed: the block type lists follow.
    void blockTypesChanged();

private:
    ClickablePicture* sideOf(int side) const;

    DialogTerrain& m_terrain;
    BlockTypeTable& m_types;
    int m_selectedSideTag = 0;
};

} // namespace lumbra::inline config
