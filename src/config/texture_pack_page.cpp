// The "Texture Packs" page: the game's own look and every pack of the game
// folder, each with its icon and description. Choosing a row enables that
// pack alone, so the dialog's terrain pictures and block icons follow it; the
// choice is stored when the dialog closes.
#include "config/texture_pack_page.h"

#include "assets/texture_pack_list.h"
#include "assets/zip_file_system.h"
#include "game/game_layout.h"
#include "settings/settings.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace
{
const int kPackRowHeight = 64;

// Rows of one height, drawn without the focus rectangle around the current row.
class PackRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kPackRowHeight);
    }
};
} // namespace

TexturePackPage::TexturePackPage(Settings& settings, ArchiveStack* archives)
    : m_settings(settings), m_archives(archives)
{
    QWidget* page = this;
    page->setObjectName("TexturePacksPage");
    texturePackListView = new QTreeWidget(page);
    texturePackListView->setObjectName("TexturePackListView");
    texturePackListView->setAccessibleName("Texture Packs");
    texturePackListView->setGeometry(8, 8, 569, 329);
    texturePackListView->setFrameShape(QFrame::NoFrame);
    // A report with one column that fills the width and cannot be resized.
    texturePackListView->setColumnCount(1);
    texturePackListView->setHeaderHidden(true);
    texturePackListView->header()->setSectionResizeMode(QHeaderView::Stretch);
    texturePackListView->setRootIsDecorated(false);
    texturePackListView->setIndentation(0);
    texturePackListView->setUniformRowHeights(true);
    texturePackListView->setIconSize(QSize(kPackIconSize, kPackIconSize));
    texturePackListView->setSelectionMode(QAbstractItemView::SingleSelection);
    texturePackListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    texturePackListView->setItemDelegate(new PackRowDelegate(texturePackListView));
    texturePackListView->setTextElideMode(Qt::ElideRight);
    connect(texturePackListView, &QTreeWidget::itemSelectionChanged, this,
            &TexturePackPage::texturePackListViewItemSelectionsChanged);
    connect(texturePackListView, &QTreeWidget::itemClicked, this, [this] { emit actionDone(); });

    // A burst of choices (arrow keys held down) leads to one refresh after the last.
    texturePackUpdateTimer = new QTimer(this);
    texturePackUpdateTimer->setSingleShot(true);
    texturePackUpdateTimer->setInterval(1);
    connect(texturePackUpdateTimer, &QTimer::timeout, this, &TexturePackPage::texturePackUpdateTimerTimer);
}

TexturePackPage::~TexturePackPage() = default;

void TexturePackPage::load(const Settings&) {}

void TexturePackPage::save(Settings&) const
{
    // The choice is stored once, as the dialog closes (StoreTexturePackChoice).
}

int TexturePackPage::selectedTexturePackRow() const
{
    const QList<QTreeWidgetItem*> selected = texturePackListView->selectedItems();
    return selected.isEmpty() ? -1 : texturePackListView->indexOfTopLevelItem(selected.front());
}

void TexturePackPage::buildTexturePackList()
{
    texturePackUpdateTimer->stop();
    {
        const QSignalBlocker blocker(texturePackListView);
        texturePackListView->clearSelection();
        texturePackListView->clear();
    }
    texturePacks.reset();
    if (!m_archives)
        return;
    texturePacks = std::make_unique<TexturePackList>(*m_archives);
    texturePacks->clear();
    const std::string& folder = m_settings.minecraftDir;
    if (!isMinecraftDirValid(folder))
        return;
    texturePacks->build(folder, m_settings.gameVersion);
    texturePackListView->setUpdatesEnabled(false);
    {
        const QSignalBlocker blocker(texturePackListView);
        const std::vector<QImage>& icons = texturePacks->texPackImageList();
        for (std::int32_t row = 0; row < texturePacks->count(); ++row) {
            auto* item = new QTreeWidgetItem(texturePackListView);
            item->setText(0, QString::fromStdString(texturePacks->rowCaptions()[static_cast<size_t>(row)]));
            // Two packs may carry the same description: the file name tells them apart.
            item->setToolTip(0, QString::fromStdString(texturePacks->packFileName(row)));
            if (row < static_cast<std::int32_t>(icons.size()))
                item->setIcon(0, QIcon(QPixmap::fromImage(icons[static_cast<size_t>(row)])));
        }
    }
    texturePackListView->setUpdatesEnabled(true);
    const std::int32_t chosen = m_archives->count() > 1 ? texturePacks->findPack(m_settings.texturePack) : 0;
    // Selecting runs the selection handler, which enables the pack.
    texturePackListView->setCurrentItem(texturePackListView->topLevelItem(chosen));
}

void TexturePackPage::texturePackListViewItemSelectionsChanged()
{
    if (!texturePacks)
        return;
    const int row = selectedTexturePackRow();
    if (texturePackListView->topLevelItemCount() > 1)
        texturePacks->enableOnly(row);
    // Row 0 leaves the setting alone here; closing the dialog writes it.
    if (row > 0)
        m_settings.texturePack = texturePacks->packFileName(row);
    if (window()->isVisible()) {
        texturePackUpdateTimer->stop();
        texturePackUpdateTimer->start();
    } else {
        texturePackUpdateTimerTimer();
    }
}

void TexturePackPage::texturePackUpdateTimerTimer()
{
    texturePackUpdateTimer->stop();
    emit packChanged();
    ++texturePackRefreshes;
}

void TexturePackPage::storeTexturePackChoice()
{
    // Until a game folder has listed its packs nothing was chosen, and the
    // stored pack stays (the folder may only be unreachable for now).
    if (!texturePacks || texturePacks->count() == 0)
        return;
    m_settings.texturePack.clear();
    const int row = selectedTexturePackRow();
    if (row > 0 && texturePacks)
        m_settings.texturePack = texturePacks->packFileName(row);
}
