// The "Background Image" page: the pictures shown behind the scenes, whether
// they are shown at all or the desktop is, and whether they are stretched.
#include "config/background_page.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "config/block_map_editor.h"
#include "config/list_selection.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"
#include "settings/text_encoding.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <FreeImage.h>

namespace
{
// The preview label and the image painted for it share this side length. The sunken frame is 4
// pixels larger, which leaves a 2-pixel border on each side.
constexpr int PreviewSide = 256;

// Every format the picture loader reads: all of them first, then one entry each.
QString PictureFileFilter()
{
    // One flat list of masks feeds the first entry, while the second list keeps one finished entry
    // per format.
    QStringList all;
    QStringList each;
    for (int i = 0; i < FreeImage_GetFIFCount(); ++i) {
        const auto format = static_cast<FREE_IMAGE_FORMAT>(i);
        // Formats that can't be read are left out, and so are those without an extension list,
        // which would otherwise yield a bare "*." mask.
        if (!FreeImage_FIFSupportsReading(format) || !FreeImage_GetFIFExtensionList(format))
            continue;
        QStringList masks;
        // FreeImage returns the extensions as one comma-separated string, so "tif,tiff" becomes
        // "*.tif *.tiff".
        for (const QString& extension : QString(FreeImage_GetFIFExtensionList(format)).split(','))
            masks << "*." + extension;
        all << masks;
        each << QString("%1 (%2)").arg(FreeImage_GetFIFDescription(format), masks.join(' '));
    }
    // Qt's file dialog splits entries at ";;" and takes the masks from the parentheses, separated
    // by spaces.
    return "All supported formats (" + all.join(' ') + ");;" + each.join(";;");
}

// The picture scaled down to fit the preview with its proportions kept,
// centred over the checker pattern.
QPixmap PreviewOf(const QImage& picture, const QPalette& palette)
{
    // The checker pattern is painted first and stays visible around a smaller picture. With a null
    // picture it is all that is returned.
    QImage shown(PreviewSide, PreviewSide, QImage::Format_RGB32);
    const auto [first, second] = checkerColours(palette);
    PaintCheckerboard(shown, first, second);
    if (!picture.isNull()) {
        // Only a picture too large in width or height is scaled; a small one keeps its size. For
        // example, 512 x 128 becomes 256 x 64 and is drawn at (0, 96), while 100 x 50 stays as it
        // is and is drawn at (78, 103).
        const QImage fitted = picture.width() > PreviewSide || picture.height() > PreviewSide
                                  ? picture.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)
                                  : picture;
        // The painter ends with this block, so it has finished with the image before that is
        // turned into a pixmap.
        QPainter painter(&shown);
        painter.drawImage((PreviewSide - fitted.width()) / 2, (PreviewSide - fitted.height()) / 2, fitted);
    }
    return QPixmap::fromImage(shown);
}
} // namespace

// The page keeps a reference to the owner's pointer, not to the list itself. The owner may
// therefore replace the list or leave it null, but the pointer must outlive the page, and each use
// checks it first.
BackgroundImagePage::BackgroundImagePage(std::unique_ptr<TCheckedFileList>& backgrounds)
    : Backgrounds(backgrounds)
{
    QWidget* page = this;
    page->setObjectName("BackgroundImagePage");

    EnableBackground = new QCheckBox("Enable Background Images", page);
    EnableBackground->setObjectName("EnableBackground");
    EnableBackground->setGeometry(8, 6, 280, 20);
    UseDesktopBackgroundCheck = new QCheckBox("Use Desktop as Background", page);
    UseDesktopBackgroundCheck->setObjectName("UseDesktopBackgroundCheck");
    UseDesktopBackgroundCheck->setGeometry(26, 28, 262, 20);

    auto* listLabel = new QLabel("Image List", page);
    listLabel->setGeometry(8, 56, 120, 16);
    PngSpeedButton2 = new QPushButton("Add", page);
    PngSpeedButton2->setObjectName("PngSpeedButton2");
    PngSpeedButton2->setToolTip("Add Image");
    PngSpeedButton2->setGeometry(180, 52, 54, 22);
    // Without this, Enter pressed elsewhere in a dialog could trigger the button.
    PngSpeedButton2->setAutoDefault(false);
    connect(PngSpeedButton2, &QPushButton::clicked, this, &BackgroundImagePage::PngSpeedButton2Click);
    DeleteImgButton = new QPushButton("Delete", page);
    DeleteImgButton->setObjectName("DeleteImgButton");
    DeleteImgButton->setToolTip("Delete Image");
    DeleteImgButton->setGeometry(238, 52, 54, 22);
    DeleteImgButton->setAutoDefault(false);
    connect(DeleteImgButton, &QPushButton::clicked, this, &BackgroundImagePage::DeleteImgButtonClick);

    BackgroundCheckList = new QListWidget(page);
    BackgroundCheckList->setObjectName("BackgroundCheckList");
    BackgroundCheckList->setAccessibleName("Image List");
    BackgroundCheckList->setGeometry(8, 78, 289, 201);
    listLabel->setBuddy(BackgroundCheckList);
    connect(BackgroundCheckList, &QListWidget::currentRowChanged, this, [this] { BackgroundCheckListClick(); });
    makeSelectedRowCurrent(BackgroundCheckList);
    // Row and list entry share one index, so a tick goes straight into the list and save has
    // nothing to collect from the rows.
    connect(BackgroundCheckList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The row's check mark is the entry's checked flag.
        const int row = BackgroundCheckList->row(item);
        if (Backgrounds && row >= 0 && row < Backgrounds->Count())
            Backgrounds->SetChecked(row, item->checkState() == Qt::Checked);
    });

    auto* options = new QGroupBox(" Options ", page);
    options->setGeometry(8, 284, 289, 50);
    StretchRadio = new QRadioButton("Stretch", options);
    StretchRadio->setObjectName("StretchRadio");
    StretchRadio->setGeometry(12, 22, 100, 20);
    // The two radio buttons share a parent, which makes them exclusive: checking one unchecks the
    // other, both here and in load.
    StretchRadio->setChecked(true);
    TileRadio = new QRadioButton("Tile", options);
    TileRadio->setObjectName("TileRadio");
    TileRadio->setGeometry(120, 22, 100, 20);

    auto* previewLabel = new QLabel("Preview", page);
    previewLabel->setGeometry(309, 6, 120, 16);
    auto* frame = new QFrame(page);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(309, 24, PreviewSide + 4, PreviewSide + 4);
    frame->setAccessibleName("Preview frame");
    BackgroundPreview = new QLabel(frame);
    BackgroundPreview->setObjectName("BackgroundPreview");
    BackgroundPreview->setAccessibleName("Preview");
    BackgroundPreview->setGeometry(2, 2, PreviewSide, PreviewSide);
    previewLabel->setBuddy(BackgroundPreview);
    BackgroundPreview->setPixmap(PreviewOf({}, palette()));
}

void BackgroundImagePage::load(const TOptions& settings)
{
    EnableBackground->setChecked(settings.EnableBackground);
    UseDesktopBackgroundCheck->setChecked(settings.DesktopBackground);
    (settings.StretchBg ? StretchRadio : TileRadio)->setChecked(true);
    BuildBackgroundCheckList();
}

// Only the switches are copied here. The picture list was already changed in place when rows were
// ticked, added or deleted.
void BackgroundImagePage::save(TOptions& settings) const
{
    settings.EnableBackground = EnableBackground->isChecked();
    settings.DesktopBackground = UseDesktopBackgroundCheck->isChecked();
    settings.StretchBg = StretchRadio->isChecked();
}

void BackgroundImagePage::BuildBackgroundCheckList()
{
    {
        // Clearing, filling and selecting would otherwise raise row and item signals on a
        // half-built list. The block ends before the preview is refreshed by hand below.
        const QSignalBlocker blocker(BackgroundCheckList);
        BackgroundCheckList->clear();
        for (int i = 0; Backgrounds && i < Backgrounds->Count(); ++i) {
            const TCheckedFileListItem entry = Backgrounds->GetItem(i);
            // Stopping at an empty name, rather than skipping it, keeps row i equal to entry i,
            // which the tick, preview and delete handlers rely on.
            if (entry.FileName.empty())
                break;
            auto* row =
                new QListWidgetItem(QString::fromStdString(TextFromBytes(ExtractFileName(entry.FileName))));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
            BackgroundCheckList->addItem(row);
        }
        // An empty list gives -1 here, which means no current row.
        BackgroundCheckList->setCurrentRow(BackgroundCheckList->count() - 1);
    }
    DeleteImgButton->setEnabled(BackgroundCheckList->count() > 0);
    // The rows are new: whatever the preview showed, it shows the selected row again.
    ShownBackgroundRow = -2;
    // The list never reports -2 as its current row, so this call gets past the unchanged-row test
    // even when the list is empty and the row is -1.
    BackgroundCheckListClick();
}

void BackgroundImagePage::BackgroundCheckListClick()
{
    const int row = BackgroundCheckList->currentRow();
    // The same row reported again must not load the picture file a second time.
    if (row == ShownBackgroundRow)
        return;
    ShownBackgroundRow = row;
    // The picture stays null when no row is selected, the file can't be loaded or the conversion
    // fails, and the preview then shows the bare checker pattern.
    QImage picture;
    if (row >= 0 && Backgrounds && row < Backgrounds->Count()) {
        std::string path = Backgrounds->GetItem(row).FileName;
        if (TBitmapPtr bitmap{LoadImageFile(path)}) {
            if (TBitmapPtr colours{FreeImage_ConvertTo32Bits(bitmap.get())})
                picture = BitmapToQImage(colours.get());
        }
    }
    BackgroundPreview->setPixmap(PreviewOf(picture, palette()));
}

void BackgroundImagePage::AddBackgroundPicture(const std::string& path)
{
    if (!Backgrounds || path.empty())
        return;
    Backgrounds->Add(path, true);
    BuildBackgroundCheckList();
}

void BackgroundImagePage::PngSpeedButton2Click()
{
    // A cancelled dialog returns an empty string, and the list is left alone.
    const QString chosen = QFileDialog::getOpenFileName(this, "Add Image", QString(), PictureFileFilter());
    // An absolute path keeps the entry valid whatever the working directory is later.
    if (!chosen.isEmpty())
        AddBackgroundPicture(QFileInfo(chosen).absoluteFilePath().toStdString());
}

void BackgroundImagePage::DeleteImgButtonClick()
{
    // The row is read before the deletion because the rebuild selects the last row, not the
    // neighbour. Deleting row 1 of 4 leaves row 2 selected.
    const int row = BackgroundCheckList->currentRow();
    if (!Backgrounds || row < 0 || row >= Backgrounds->Count())
        return;
    Backgrounds->Delete(row);
    BuildBackgroundCheckList();
}
