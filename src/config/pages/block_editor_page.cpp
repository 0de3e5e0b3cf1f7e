// The "Block Editor" page: names the 255 block types and picks, per side,
// the terrain tile each shows. Changes go into the block type table at once;
// the dialog writes the table at preview and close.
#include "config/pages/block_editor_page.h"

#include "config/block_icons.h"
#include "config/widgets/clickable_picture.h"
#include "config/dialog_terrain.h"
#include "config/widgets/list_selection.h"
#include "config/widgets/tile_picker.h"
#include "scene/block_types.h"
#include "settings/settings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

namespace lumbra::inline config {

namespace
{
const int kSideSize = 32;
// The marker's line width and its stylesheet border repeat this 3 as literals, so a new margin
// needs all three changed; a wider margin alone would leave a gap between the picture and the rim.
const int kMarkerMargin = 3;

// One row per side picture. side indexes a block type's sides array, name becomes the widget's
// object name and the selector in its stylesheet, and x, y is the picture's top left corner on the
// page.
struct SidePlace {
    int side;
    const char* name;
    const char* caption;
    // What a screen reader says: the face of the block the picture stands for.
    const char* spokenName;
    int x, y;
};
// The cross is the block unfolded around its top: side 0 (the back) above
// the top, side 1 (the front) below, sides 4 and 5 either side, the bottom
// apart on the right.
const SidePlace kSidePlaces[] = {
    {0, "Side0", "Side", "Back side", 300, 70},   {2, "TopImage", "Top", "Top side", 300, 126},
    {1, "Side1", "Side", "Front side", 300, 182}, {4, "Side4", "Side", "Left side", 252, 126},
    {5, "Side5", "Side", "Right side", 348, 126}, {3, "BottomImage", "Bottom", "Bottom side", 396, 126}};
} // namespace

// Builds the controls at fixed places as children of the page, which deletes them with itself.
// terrain and types are kept by reference and must outlive the page. The list stays empty until
// load.
BlockEditorPage::BlockEditorPage(DialogTerrain& terrain, BlockTypeTable& types)
    : m_terrain(terrain), m_types(types)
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
    emptyBlockButton = new QPushButton("Empty Block", page);
    emptyBlockButton->setObjectName("EmptyBlockButton");
    emptyBlockButton->setToolTip("Empty Block");
    emptyBlockButton->setGeometry(143, 44, 90, 22);
    // Push buttons in a dialog are auto-default, so without this Enter in the name field could
    // press the button and empty the block.
    emptyBlockButton->setAutoDefault(false);
    connect(emptyBlockButton, &QPushButton::clicked, this, &BlockEditorPage::onEmptyBlockClicked);

    nameEdit = new QLineEdit(page);
    nameEdit->setObjectName("NameEdit");
    nameEdit->setAccessibleName("Block name");
    nameEdit->setFrame(false);
    nameEdit->setGeometry(8, 70, 225, 22);
    // textEdited fires for typing, not for setText, which is why showBlockType has to call
    // nameEditChange itself.
    connect(nameEdit, &QLineEdit::textEdited, this, &BlockEditorPage::nameEditChange);

    blockTypeList = new QListWidget(page);
    blockTypeList->setObjectName("BlockTypeList");
    blockTypeList->setAccessibleName("Blocks");
    blockTypeList->setFrameShape(QFrame::NoFrame);
    blockTypeList->setGeometry(8, 96, 225, 225);
    blocks->setBuddy(blockTypeList);
    connect(blockTypeList, &QListWidget::currentRowChanged, this, &BlockEditorPage::blockTypeListClick);
    makeSelectedRowCurrent(blockTypeList);

    // The marker sits behind the pictures, so only its 3-pixel rim shows.
    selectedSideLabel = new QLabel(page);
    selectedSideLabel->setObjectName("SelectedSide");
    selectedSideLabel->setFrameShape(QFrame::Box);
    selectedSideLabel->setLineWidth(3);
    selectedSideLabel->setStyleSheet("QLabel#SelectedSide { border: 3px solid #d02020; }");
    selectedSideLabel->resize(kSideSize + 2 * kMarkerMargin, kSideSize + 2 * kMarkerMargin);
    for (const SidePlace& place : kSidePlaces) {
        auto* caption = new QLabel(place.caption, page);
        // The caption ends at y - 17 + 14, 3 pixels above the picture, just where the marker's rim
        // begins.
        caption->setGeometry(place.x, place.y - 17, 48, 14);
        auto* picture = new ClickablePicture(page);
        picture->setObjectName(place.name);
        picture->setAccessibleName(place.spokenName);
        picture->setGeometry(place.x, place.y, kSideSize, kSideSize);
        picture->setFrameShape(QFrame::NoFrame);
        picture->setStyleSheet(QString("QLabel#%1 { background: #404040; }").arg(place.name));
        const int side = place.side;
        connect(picture, &ClickablePicture::released, this, [this, side] { onSidePictureClicked(side); });
        // The branches are members of one type, so the conditional yields a reference to the
        // member itself and the assignment fills it. The chain has to agree with the order in
        // sideOf.
        ClickablePicture*& slot = side == 0 ? side0Picture : side == 1 ? side1Picture : side == 2 ? topPicture
                             : side == 3 ? bottomPicture : side == 4 ? side4Picture : side5Picture;
        slot = picture;
    }

    auto* selection = new QLabel("Image Selection", page);
    selection->setGeometry(445, 48, 128, 16);
    auto* frame = new QFrame(page);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(443, 66, 132, 132);
    frame->setAccessibleName("Image Selection frame");
    tilePicker = new TilePicker(page);
    tilePicker->setObjectName("TerrainImgs");
    tilePicker->setAccessibleName("Image Selection");
    tilePicker->setGeometry(445, 68, 128, 128);
    selection->setBuddy(tilePicker);
    connect(tilePicker, &ClickablePicture::released, this, &BlockEditorPage::onTilePicked);

    defaultsButton = new QPushButton("Default", page);
    defaultsButton->setObjectName("BlockEditorDefaults");
    defaultsButton->setGeometry(502, 322, 75, 25);
    defaultsButton->setAutoDefault(false);
    connect(defaultsButton, &QPushButton::clicked, this, &BlockEditorPage::onDefaultsClicked);
}

void BlockEditorPage::load(const Settings&)
{
    // The image selection shows the terrain picture before the list fills.
    const QImage& terrain = m_terrain.picture();
    if (!terrain.isNull())
        tilePicker->setPixmap(QPixmap::fromImage(terrain));
    buildBlockList();
}

void BlockEditorPage::save(Settings&) const
{
    // The block type table is written as a file of its own.
}

void BlockEditorPage::showTerrain()
{
    const QImage& terrain = m_terrain.picture();
    if (terrain.isNull())
        tilePicker->clear();
    else
        tilePicker->setPixmap(QPixmap::fromImage(terrain));
}

ClickablePicture* BlockEditorPage::sideOf(int side) const
{
    // Ordered by side number, as a block type's sides are; a number outside 0 to 5 falls back to
    // side 0.
    ClickablePicture* const pictures[] = {side0Picture, side1Picture, topPicture, bottomPicture, side4Picture, side5Picture};
    return side >= 0 && side < 6 ? pictures[side] : side0Picture;
}

// Refills the list from the table and selects the first block, so the earlier selection is lost.
// Row r stands for type r + 1: row 0 is type 1 and row 254 is type 255.
void BlockEditorPage::buildBlockList()
{
    {
        // Row changes during the refill stay silent, or they would run showBlockType in the middle
        // of it. The block is shown once, when the list is complete.
        const QSignalBlocker blocker(blockTypeList);
        blockTypeList->clear();
        // arg fills in the number first and the name last, so a name that itself holds %1 is
        // listed as typed.
        for (int n = 1; n <= kBlockTypeCount; ++n)
            blockTypeList->addItem(QString("(%1) %2").arg(n).arg(QString::fromStdString(m_types[n].name)));
        blockTypeList->setCurrentRow(0);
    }
    showBlockType();
    onSidePictureClicked(-1);
}

// Copies the selected block from the table into the name field and the side pictures, so a caller
// must change the table first. With no row selected, currentRow is -1, the type becomes 0 and
// nothing is shown anew.
void BlockEditorPage::showBlockType()
{
    const int type = blockTypeList->currentRow() + 1;
    if (type < 1 || type > kBlockTypeCount)
        return;
    const QString name = QString::fromStdString(m_types[type].name);
    // setText would move the cursor to the end, so a field that already shows the name is left
    // alone. Otherwise nameEditChange also refreshes the list row and emits blockTypesChanged.
    if (nameEdit->text() != name) {
        nameEdit->setText(name);
        nameEditChange();
    }
    for (int side = 0; side < 6; ++side)
        showBlockSide(sideOf(side), side);
}

void BlockEditorPage::showBlockSide(ClickablePicture* picture, int side)
{
    // The row isn't checked here; showBlockType has done so before it calls.
    const int type = blockTypeList->currentRow() + 1;
    const Vector2i tile = m_types[type].sides[static_cast<size_t>(side)];
    // -1 in either coordinate means the side has no tile. Its picture is then cleared and shows
    // the grey of its stylesheet.
    const QImage image =
        tile.x == -1 || tile.y == -1 ? QImage() : tileOfTerrain(m_terrain.picture(), tile.x, tile.y);
    if (image.isNull())
        picture->clear();
    else
        picture->setPixmap(QPixmap::fromImage(image));
}

void BlockEditorPage::blockTypeListClick()
{
    showBlockType();
}

void BlockEditorPage::nameEditChange()
{
    const int row = blockTypeList->currentRow();
    if (row < 0 || row >= kBlockTypeCount)
        return;
    m_types[row + 1].name = nameEdit->text().toStdString();
    if (QListWidgetItem* item = blockTypeList->item(row))
        item->setText(QString("(%1) %2").arg(row + 1).arg(nameEdit->text()));
    emit blockTypesChanged();
}

void BlockEditorPage::onSidePictureClicked(int side)
{
    if (side >= 0 && side < 6)
        m_selectedSideTag = side;
    const QWidget* picture = sideOf(m_selectedSideTag);
    // For the top at (300, 126) the marker goes to (297, 123), and its 38-pixel square sticks out
    // 3 pixels all round.
    selectedSideLabel->move(picture->x() - kMarkerMargin, picture->y() - kMarkerMargin);
    selectedSideLabel->lower();
    // A screen reader learns the chosen side from the marker, as the eye does.
    selectedSideLabel->setAccessibleName("Selected: " + picture->accessibleName());
}

void BlockEditorPage::onTilePicked(int x, int y)
{
    const int type = blockTypeList->currentRow() + 1;
    if (type < 1 || type > kBlockTypeCount || x < 0 || y < 0)
        return;
    // A tile takes 8 pixels in the 128-pixel selection, so a click at (20, 9) picks tile (2, 1).
    const Vector2i tile{x / 8, y / 8};
    // A first click on an unused type gives it a whole block of one tile.
    if (isBlockTypeUsed(m_types, type))
        m_types[type].sides[static_cast<size_t>(m_selectedSideTag)] = tile;
    else
        m_types[type].sides.fill(tile);
    showBlockType();
    emit actionDone();
}

void BlockEditorPage::onEmptyBlockClicked()
{
    const int type = blockTypeList->currentRow() + 1;
    if (type < 1 || type > kBlockTypeCount)
        return;
    // The table changes before showBlockType, which then finds another name in the field, corrects
    // it and the list row and emits blockTypesChanged. A field that already reads Empty needs none
    // of this.
    m_types[type].name = "Empty";
    m_types[type].sides.fill({-1, -1});
    showBlockType();
    emit actionDone();
}

void BlockEditorPage::onDefaultsClicked()
{
    // loadBlockTypes leaves the table as it is when the file is missing.
    loadBlockTypes(m_types, dataFolder() + "blocktypesDef.dat");
    // By itself this emits blockTypesChanged only if the first block's name differs from the
    // field, so the signal follows explicitly for the names further down.
    buildBlockList();
    emit blockTypesChanged();
    emit actionDone();
}

} // namespace lumbra::inline config
