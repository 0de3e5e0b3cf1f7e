// The "Background Image" page: the pictures shown behind the scenes, whether
// they are shown at all or the desktop is, and whether they are stretched.
#include "config/pages/background_page.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "config/widgets/block_map_editor.h"
#include "config/widgets/list_selection.h"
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

#include <QImageReader>

namespace lumbra::inline config {

namespace
{
constexpr int kPreviewSide = 256;

// Every format the picture loader reads: all of them first, then one entry each.
QString pictureFileFilter()
{
    // For the formats bmp and png this builds "All supported formats (*.bmp *.png);;BMP
    // (*.bmp);;PNG (*.png)"; Qt splits the entries at the double semicolons and offers the first
    // by default.
    QStringList all;
    QStringList each;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString mask = "*." + QString::fromLatin1(format);
        all << mask;
        each << QString("%1 (%2)").arg(QString::fromLatin1(format).toUpper(), mask);
    }
    return "All supported formats (" + all.join(' ') + ");;" + each.join(";;");
}

// The picture scaled down to fit the preview with its proportions kept,
// centred over the checker pattern.
QPixmap previewOf(const QImage& picture, const QPalette& palette)
{
    // A new QImage has undefined pixels, so the pattern must be painted before the picture. It
    // also remains visible around a small picture, through transparent parts, and alone when
    // picture is null.
    QImage shown(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
    const auto [first, second] = checkerColours(palette);
    paintCheckerboard(shown, first, second);
    if (!picture.isNull()) {
        // Only larger pictures are scaled: 1024 by 512 becomes 256 by 128 and is drawn at (0, 64),
        // while 64 by 64 keeps its size and is drawn at (96, 96).
        const QImage fitted = picture.width() > kPreviewSide || picture.height() > kPreviewSide
                                  ? picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)
                                  : picture;
        // The painter lives in this block so that it has finished with shown before the pixmap is
        // made from it.
        QPainter painter(&shown);
        painter.drawImage((kPreviewSide - fitted.width()) / 2, (kPreviewSide - fitted.height()) / 2, fitted);
    }
    return QPixmap::fromImage(shown);
}
} // namespace

// Holds the slot, not the list in it, so the slot must outlive the page, and a list placed there
// later is used from the next call on.
BackgroundImagePage::BackgroundImagePage(std::unique_ptr<CheckedList>& backgrounds)
    : m_backgrounds(backgrounds)
{
    QWidget* page = this;
    page->setObjectName("BackgroundImagePage");

    showPicturesCheck = new QCheckBox("Enable Background Images", page);
    showPicturesCheck->setObjectName("EnableBackground");
    showPicturesCheck->setGeometry(8, 6, 280, 20);
    desktopBackgroundCheck = new QCheckBox("Use Desktop as Background", page);
    desktopBackgroundCheck->setObjectName("UseDesktopBackgroundCheck");
    desktopBackgroundCheck->setGeometry(26, 28, 262, 20);

    auto* listLabel = new QLabel("Image List", page);
    listLabel->setGeometry(8, 56, 120, 16);
    addPictureButton = new QPushButton("Add", page);
    addPictureButton->setObjectName("AddPictureButton");
    addPictureButton->setToolTip("Add Image");
    addPictureButton->setGeometry(180, 52, 54, 22);
    addPictureButton->setAutoDefault(false);
    connect(addPictureButton, &QPushButton::clicked, this, &BackgroundImagePage::onAddPictureClicked);
    removePictureButton = new QPushButton("Delete", page);
    removePictureButton->setObjectName("DeleteImgButton");
    removePictureButton->setToolTip("Delete Image");
    removePictureButton->setGeometry(238, 52, 54, 22);
    removePictureButton->setAutoDefault(false);
    connect(removePictureButton, &QPushButton::clicked, this, &BackgroundImagePage::onRemovePictureClicked);

    pictureList = new QListWidget(page);
    pictureList->setObjectName("BackgroundCheckList");
    pictureList->setAccessibleName("Image List");
    pictureList->setGeometry(8, 78, 289, 201);
    listLabel->setBuddy(pictureList);
    connect(pictureList, &QListWidget::currentRowChanged, this, [this] { backgroundCheckListClick(); });
    makeSelectedRowCurrent(pictureList);
    connect(pictureList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The row's check mark is the entry's checked flag.
        const int row = pictureList->row(item);
        // The row number doubles as the entry's index, which holds because
        // buildBackgroundCheckList makes one row for each entry in order. A change to the list
        // must be followed by a rebuild, or ticks would land on the wrong picture.
        if (m_backgrounds && row >= 0 && row < m_backgrounds->count())
            m_backgrounds->setChecked(row, item->checkState() == Qt::Checked);
    });

    auto* options = new QGroupBox(" Options ", page);
    options->setGeometry(8, 284, 289, 50);
    stretchRadio = new QRadioButton("Stretch", options);
    stretchRadio->setObjectName("StretchRadio");
    stretchRadio->setGeometry(12, 22, 100, 20);
    // Both radio buttons share the group box as parent, so checking one releases the other; load
    // relies on that and checks only the chosen one.
    stretchRadio->setChecked(true);
    tileRadio = new QRadioButton("Tile", options);
    tileRadio->setObjectName("TileRadio");
    tileRadio->setGeometry(120, 22, 100, 20);

    auto* previewLabel = new QLabel("Preview", page);
    previewLabel->setGeometry(309, 6, 120, 16);
    auto* frame = new QFrame(page);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The frame is 260 on a side, which leaves 2 pixels on each edge around the 256 pixel preview
    // placed at (2, 2).
    frame->setGeometry(309, 24, kPreviewSide + 4, kPreviewSide + 4);
    frame->setAccessibleName("Preview frame");
    picturePreview = new QLabel(frame);
    picturePreview->setObjectName("BackgroundPreview");
    picturePreview->setAccessibleName("Preview");
    picturePreview->setGeometry(2, 2, kPreviewSide, kPreviewSide);
    previewLabel->setBuddy(picturePreview);
    picturePreview->setPixmap(previewOf({}, palette()));
}

void BackgroundImagePage::load(const Settings& settings)
{
    showPicturesCheck->setChecked(settings.enableBackground);
    desktopBackgroundCheck->setChecked(settings.desktopBackground);
    (settings.stretchBg ? stretchRadio : tileRadio)->setChecked(true);
    buildBackgroundCheckList();
}

// The pictures are not written here: adding, deleting and ticking change the list behind
// m_backgrounds at once.
void BackgroundImagePage::save(Settings& settings) const
{
    settings.enableBackground = showPicturesCheck->isChecked();
    settings.desktopBackground = desktopBackgroundCheck->isChecked();
    settings.stretchBg = stretchRadio->isChecked();
}

void BackgroundImagePage::buildBackgroundCheckList()
{
    {
        // Without this, setting up the rows could run the check mark and preview handlers while
        // rows and entries do not match yet.
        const QSignalBlocker blocker(pictureList);
        pictureList->clear();
        for (int i = 0; m_backgrounds && i < m_backgrounds->count(); ++i) {
            const CheckedListItem entry = m_backgrounds->item(i);
            // Stopping, rather than skipping the entry, keeps row i equal to entry i, which
            // ticking, previewing and deleting depend on. Entries after the first empty name get
            // no row.
            if (entry.fileName.empty())
                break;
            auto* row =
                new QListWidgetItem(QString::fromStdString(textFromBytes(fileName(entry.fileName))));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
            pictureList->addItem(row);
        }
        // With no rows this is -1, which selects nothing.
        pictureList->setCurrentRow(pictureList->count() - 1);
    }
    removePictureButton->setEnabled(pictureList->count() > 0);
    // The rows are new: whatever the preview showed, it shows the selected row again.
    shownPictureRow = -2;
    // The -2 matches neither a row nor the -1 of an empty list, so the early return cannot apply.
    // If row 1 of three is deleted, the last row is again 1 but holds another picture, and without
    // the reset the old one would stay in view.
    backgroundCheckListClick();
}

void BackgroundImagePage::backgroundCheckListClick()
{
    const int row = pictureList->currentRow();
    // Saves loading the file again when the row has not changed.
    if (row == shownPictureRow)
        return;
    shownPictureRow = row;
    QImage picture;
    if (row >= 0 && m_backgrounds && row < m_backgrounds->count()) {
        std::string path = m_backgrounds->item(row).fileName;
        // A file that cannot be loaded leaves picture null, and the preview then shows the bare
        // checker pattern.
        if (const QImage loaded = loadImageFile(path); !loaded.isNull())
            picture = loaded.convertToFormat(QImage::Format_ARGB32);
    }
    picturePreview->setPixmap(previewOf(picture, palette()));
}

void BackgroundImagePage::addBackgroundPicture(const std::string& path)
{
    // An empty path must not enter the list, because buildBackgroundCheckList stops at the first
    // empty name and would hide every entry behind it.
    if (!m_backgrounds || path.empty())
        return;
    m_backgrounds->add(path, true);
    buildBackgroundCheckList();
}

void BackgroundImagePage::onAddPictureClicked()
{
    const QString chosen = QFileDialog::getOpenFileName(this, "Add Image", QString(), pictureFileFilter());
    // A cancelled dialog gives an empty string and changes nothing. The path is made absolute so
    // that it does not depend on the working directory when it is read later.
    if (!chosen.isEmpty())
        addBackgroundPicture(QFileInfo(chosen).absoluteFilePath().toStdString());
}

void BackgroundImagePage::onRemovePictureClicked()
{
    const int row = pictureList->currentRow();
    // With no row selected the row is -1, and nothing is removed.
    if (!m_backgrounds || row < 0 || row >= m_backgrounds->count())
        return;
    m_backgrounds->remove(row);
    // Rows after the deleted one now stand for shifted indexes, so all are built again; this also
    // selects the last row and disables Delete once the list is empty.
    buildBackgroundCheckList();
}

} // namespace lumbra::inline config
