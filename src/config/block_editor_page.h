#pragma once
#include "config/settings_page.h"
#include "scene/block_types.h"

class DialogTerrain;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TClickPicture;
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
    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    // "Image Selection" shows the terrain picture as it is now.
    void showTerrain();
    void BuildBlockList();
    void ShowBlockType();
    void ShowBlockSide(TClickPicture* picture, int side);
    void BlockTypeListClick();
    void NameEditChange();
    // A side picture clicked; side -1 keeps the marker's side.
    void TopImageClick(int side);
    void TerrainImgsMouseUp(int x, int y);
    void PngSpeedButton1Click(); // "Empty Block"
    void Button4Click();         // "Default"
    int SelectedBlockSide() const { return SelectedSideTag; }

    QListWidget* BlockTypeList = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton* EmptyBlockButton = nullptr;
    TClickPicture* Side0 = nullptr;
    TClickPicture* Side1 = nullptr;
    TClickPicture* TopImage = nullptr;
    TClickPicture* BottomImage = nullptr;
    TClickPicture* Side4 = nullptr;
    TClickPicture* Side5 = nullptr;
    QLabel* SelectedSide = nullptr;
    TilePicker* TerrainImgs = nullptr;
    QPushButton* BlockEditorDefaults = nullptr;

signals:
    // A block type's name or the whole table changed: the block type lists follow.
    void blockTypesChanged();

private:
    TClickPicture* SideOf(int side) const;

    DialogTerrain& Terrain;
    BlockTypeTable& Types;
    int SelectedSideTag = 0;
};
