// The "Block Editor" page: names the 255 block types and picks, per side,
// the terrain tile each shows. Changes go into the block type table at once;
// the dialog writes the table at preview and close.
#include "config/block_editor_page.h"

#include "config/block_icons.h"
#include "config/click_picture.h"
#include "config/dialog_terrain.h"
#include "config/list_selection.h"
#include "config/tile_picker.h"
#include "scene/block_types.h"
#include "settings/settings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

namespace
{
// Side length in pixels of each of the six side pictures; the selection marker's size is derived
// from it as well.
const int SideSize = 32;
// The marker reaches this far beyond the picture on every side, making it 32 + 2 * 3 = 38 pixels
// square. Its border width is set to match.
const int MarkerMargin = 3;

// One picture of the unfolded block. Side is the index into a block type's Sides, and Name serves
// both as the object name and as the selector in the picture's style sheet, so the two must agree.
struct TSidePlace {
    int Side;
    const char* Name;
    const char* Caption;
    // What a screen reader says: the face of the block the picture stands for.
    const char* SpokenName;
    // Top left corner of the picture on the page; its caption is placed 17 pixels higher.
    int X, Y;
};
// The cross is the block unfolded around its top: side 0 (the back) above
// the top, side 1 (the front) below, sides 4 and 5 either side, the bottom
// apart on the right.
const TSidePlace SidePlaces[] = {
    {0, "Side0", "Side", "Back side", 300, 70},   {2, "TopImage", "Top", "Top side", 300, 126},
    {1, "Side1", "Side", "Front side", 300, 182}, {4, "Side4", "Side", "Left side", 252, 126},
    {5, "Side5", "Side", "Right side", 348, 126}, {3, "BottomImage", "Bottom", "Bottom side", 396, 126}};
} // namespace

// Both the terrain and the table are held by reference and must outlive the page. Edits go
// straight into the caller's table.
BlockEditorPage::BlockEditorPage(DialogTerrain& terrain, BlockTypeTable& types)
    : Terrain(terrain), Types(types)
{
    QWidget* page = this;
    page->setObjectName("BlockEditorPage");
    auto* instruction = new QLabel(
        "Click on the side you wish to change and then on the Image Selection to pick an image for that side.", page);
    QFont large = instruction->font();
    large.setPointSizeF(large.pointSizeF() * 1.15);
    instruction->setFont(large);
    instruction->setWordWrap(true);
    instruction->setGeometry(8, 4, 569, 36);

    auto* blocks = new QLabel("Blocks", page);
    blocks->setGeometry(8, 48, 100, 16);
    EmptyBlockButton = new QPushButton("Empty Block", page);
    EmptyBlockButton->setObjectName("PngSpeedButton1");
    EmptyBlockButton->setToolTip("Empty Block");
    EmptyBlockButton->setGeometry(143, 44, 90, 22);
    EmptyBlockButton->setAutoDefault(false);
    connect(EmptyBlockButton, &QPushButton::clicked, this, &BlockEditorPage::PngSpeedButton1Click);

    NameEdit = new QLineEdit(page);
    NameEdit->setObjectName("NameEdit");
    NameEdit->setAccessibleName("Block name");
    NameEdit->setFrame(false);
    NameEdit->setGeometry(8, 70, 225, 22);
    // textEdited is raised by typing but not by setText, so showing another block doesn't count as
    // an edit by the user.
    connect(NameEdit, &QLineEdit::textEdited, this, &BlockEditorPage::NameEditChange);

    BlockTypeList = new QListWidget(page);
    BlockTypeList->setObjectName("BlockTypeList");
    BlockTypeList->setAccessibleName("Blocks");
    BlockTypeList->setFrameShape(QFrame::NoFrame);
    BlockTypeList->setGeometry(8, 96, 225, 225);
    blocks->setBuddy(BlockTypeList);
    connect(BlockTypeList, &QListWidget::currentRowChanged, this, &BlockEditorPage::BlockTypeListClick);
    makeSelectedRowCurrent(BlockTypeList);

    // The marker sits behind the pictures, so only its 3-pixel rim shows.
    SelectedSide = new QLabel(page);
    SelectedSide->setObjectName("SelectedSide");
    SelectedSide->setFrameShape(QFrame::Box);
    SelectedSide->setLineWidth(3);
    SelectedSide->setStyleSheet("QLabel#SelectedSide { border: 3px solid #d02020; }");
    SelectedSide->resize(SideSize + 2 * MarkerMargin, SideSize + 2 * MarkerMargin);
    for (const TSidePlace& place : SidePlaces) {
        auto* caption = new QLabel(place.Caption, page);
        caption->setGeometry(place.X, place.Y - 17, 48, 14);
        auto* picture = new TClickPicture(page);
        picture->setObjectName(place.Name);
        picture->setAccessibleName(place.SpokenName);
        picture->setGeometry(place.X, place.Y, SideSize, SideSize);
        picture->setFrameShape(QFrame::NoFrame);
        // The dark background is what remains visible when a side has no tile and its picture is
        // cleared.
        picture->setStyleSheet(QString("QLabel#%1 { background: #404040; }").arg(place.Name));
        // The lambda keeps its own copy of the side number, so each picture reports its own side
        // after the loop has moved on.
        const int side = place.Side;
        connect(picture, &TClickPicture::Released, this, [this, side] { TopImageClick(side); });
        // The slot is a reference to the member pointer for this side, so the assignment below
        // fills in the member itself. SideOf needs all six filled.
        TClickPicture*& slot = side == 0 ? Side0 : side == 1 ? Side1 : side == 2 ? TopImage
                             : side == 3 ? BottomImage : side == 4 ? Side4 : Side5;
        slot = picture;
    }

    auto* selection = new QLabel("Image Selection", page);
    selection->setGeometry(445, 48, 128, 16);
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(443, 66, 132, 132);
    frame->setAccessibleName("Image Selection frame");
    TerrainImgs = new TilePicker(page);
    TerrainImgs->setObjectName("TerrainImgs");
    TerrainImgs->setAccessibleName("Image Selection");
    // The picture is 128 pixels square and lies 2 pixels inside its frame. At 8 pixels a tile that
    // gives 16 by 16 tiles to pick from.
    TerrainImgs->setGeometry(445, 68, 128, 128);
    selection->setBuddy(TerrainImgs);
    connect(TerrainImgs, &TClickPicture::Released, this, &BlockEditorPage::TerrainImgsMouseUp);

    BlockEditorDefaults = new QPushButton("Default", page);
    BlockEditorDefaults->setObjectName("BlockEditorDefaults");
    BlockEditorDefaults->setGeometry(502, 322, 75, 25);
    BlockEditorDefaults->setAutoDefault(false);
    connect(BlockEditorDefaults, &QPushButton::clicked, this, &BlockEditorPage::Button4Click);
}

void BlockEditorPage::load(const TOptions&)
{
    // The image selection shows the terrain picture before the list fills.
    const QImage& terrain = Terrain.picture();
    if (!terrain.isNull())
        TerrainImgs->setPixmap(QPixmap::fromImage(terrain));
    BuildBlockList();
}

void BlockEditorPage::save(TOptions&) const
{
    // The block type table is written as a file of its own.
}

// Unlike load, this clears the selection when there is no terrain picture. It leaves the block
// list and the six side pictures as they are.
void BlockEditorPage::showTerrain()
{
    const QImage& terrain = Terrain.picture();
    if (terrain.isNull())
        TerrainImgs->clear();
    else
        TerrainImgs->setPixmap(QPixmap::fromImage(terrain));
}

TClickPicture* BlockEditorPage::SideOf(int side) const
{
    // The order must follow the side numbers, with top at 2 and bottom at 3. A number outside 0 to
    // 5 falls back to Side0, so the result is not null once the constructor is done.
    TClickPicture* const pictures[] = {Side0, Side1, TopImage, BottomImage, Side4, Side5};
    return side >= 0 && side < 6 ? pictures[side] : Side0;
}

void BlockEditorPage::BuildBlockList()
{
    {
        // Clearing and selecting would otherwise call ShowBlockType during the rebuild; it is
        // called once below, when the list is complete.
        const QSignalBlocker blocker(BlockTypeList);
        BlockTypeList->clear();
        // Block types count from 1 while rows count from 0, so row r stands for type r + 1
        // throughout this page.
        for (int n = 1; n <= BlockTypeCount; ++n)
            BlockTypeList->addItem(QString("(%1) %2").arg(n).arg(QString::fromStdString(Types[n].Name)));
        BlockTypeList->setCurrentRow(0);
    }
    ShowBlockType();
    // The -1 keeps the side chosen before and merely puts the marker in its place.
    TopImageClick(-1);
}

void BlockEditorPage::ShowBlockType()
{
    const int type = BlockTypeList->currentRow() + 1;
    // With no current row the type comes out as 0 and is refused here. ShowBlockSide indexes the
    // table without a test of its own and depends on this one.
    if (type < 1 || type > BlockTypeCount)
        return;
    const QString name = QString::fromStdString(Types[type].Name);
    // An unchanged name is not set again. After setText the handler has to be called by hand, and
    // it updates the table and the row and emits blockTypesChanged.
    if (NameEdit->text() != name) {
        NameEdit->setText(name);
        NameEditChange();
    }
    for (int side = 0; side < 6; ++side)
        ShowBlockSide(SideOf(side), side);
}

void BlockEditorPage::ShowBlockSide(TClickPicture* picture, int side)
{
    const int type = BlockTypeList->currentRow() + 1;
    const TVector2i tile = Types[type].Sides[static_cast<size_t>(side)];
    // A coordinate of -1 marks a side without a tile. That side is cleared, as it is when no tile
    // image can be had from the terrain.
    const QImage image =
        tile.X == -1 || tile.Y == -1 ? QImage() : TileOfTerrain(Terrain.picture(), tile.X, tile.Y);
    if (image.isNull())
        picture->clear();
    else
        picture->setPixmap(QPixmap::fromImage(image));
}

void BlockEditorPage::BlockTypeListClick()
{
    ShowBlockType();
}

void BlockEditorPage::NameEditChange()
{
    const int row = BlockTypeList->currentRow();
    if (row < 0 || row >= BlockTypeCount)
        return;
    // The table is updated with each keystroke, and the row's label follows it: typing "Stone" in
    // row 4 gives "(5) Stone".
    Types[row + 1].Name = NameEdit->text().toStdString();
    if (QListWidgetItem* item = BlockTypeList->item(row))
        item->setText(QString("(%1) %2").arg(row + 1).arg(NameEdit->text()));
    emit blockTypesChanged();
}

void BlockEditorPage::TopImageClick(int side)
{
    // Any other number leaves the chosen side as it was.
    if (side >= 0 && side < 6)
        SelectedSideTag = side;
    const QWidget* picture = SideOf(SelectedSideTag);
    // For the top picture at (300, 126) the marker moves to (297, 123), which leaves an even rim
    // around it.
    SelectedSide->move(picture->x() - MarkerMargin, picture->y() - MarkerMargin);
    // The marker has to stay beneath the pictures, or it would cover the chosen one and take its
    // clicks.
    SelectedSide->lower();
    // A screen reader learns the chosen side from the marker, as the eye does.
    SelectedSide->setAccessibleName("Selected: " + picture->accessibleName());
}

void BlockEditorPage::TerrainImgsMouseUp(int x, int y)
{
    const int type = BlockTypeList->currentRow() + 1;
    // Negative positions must be refused before the division, which rounds toward zero and would
    // turn -3 into tile 0.
    if (type < 1 || type > BlockTypeCount || x < 0 || y < 0)
        return;
    // Tiles are 8 pixels square in the selection, so a click at (20, 9) picks column 2, row 1.
    const TVector2i tile{x / 8, y / 8};
    // A first click on an unused type gives it a whole block of one tile.
    if (IsBlockTypeUsed(Types, type))
        Types[type].Sides[static_cast<size_t>(SelectedSideTag)] = tile;
    else
        Types[type].Sides.fill(tile);
    // All six sides are redrawn, since the fill above may have changed every one of them.
    ShowBlockType();
    emit actionDone();
}

void BlockEditorPage::PngSpeedButton1Click()
{
    const int type = BlockTypeList->currentRow() + 1;
    if (type < 1 || type > BlockTypeCount)
        return;
    Types[type].Name = "Empty";
    Types[type].Sides.fill({-1, -1});
    // The table is changed first because the display is read back from it. If the name edit held
    // another name, this call also relabels the row and emits blockTypesChanged.
    ShowBlockType();
    emit actionDone();
}

void BlockEditorPage::Button4Click()
{
    // LoadBlockTypes leaves the table as it is when the file is missing.
    LoadBlockTypes(Types, DataFolder() + "blocktypesDef.dat");
    // The rebuild renews every label and selects the first block, while the chosen side stays the
    // same.
    BuildBlockList();
    // This is emitted regardless, because the rebuild raises the signal only when the first
    // block's name differs from the text in the edit.
    emit blockTypesChanged();
    emit actionDone();
}
