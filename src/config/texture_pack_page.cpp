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
const int PackRowHeight = 64;

// Rows of one height, drawn without the focus rectangle around the current row.
class TPackRowDelegate : public QStyledItemDelegate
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
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), PackRowHeight);
    }
};
} // namespace

TexturePackPage::TexturePackPage(TOptions& settings, TMC_ZIPFileSystem* archives)
    : Settings(settings), Archives(archives)
{
    QWidget* page = this;
    page->setObjectName("TexturePacksPage");
    TexturePackListView = new QTreeWidget(page);
    TexturePackListView->setObjectName("TexturePackListView");
    TexturePackListView->setAccessibleName("Texture Packs");
    TexturePackListView->setGeometry(8, 8, 569, 329);
    TexturePackListView->setFrameShape(QFrame::NoFrame);
    // A report with one column that fills the width and cannot be resized.
    TexturePackListView->setColumnCount(1);
    TexturePackListView->setHeaderHidden(true);
    TexturePackListView->header()->setSectionResizeMode(QHeaderView::Stretch);
    TexturePackListView->setRootIsDecorated(false);
    TexturePackListView->setIndentation(0);
    TexturePackListView->setUniformRowHeights(true);
    TexturePackListView->setIconSize(QSize(PackIconSize, PackIconSize));
    TexturePackListView->setSelectionMode(QAbstractItemView::SingleSelection);
    TexturePackListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    TexturePackListView->setItemDelegate(new TPackRowDelegate(TexturePackListView));
    TexturePackListView->setTextElideMode(Qt::ElideRight);
    connect(TexturePackListView, &QTreeWidget::itemSelectionChanged, this,
            &TexturePackPage::TexturePackListViewItemSelectionsChanged);
    connect(TexturePackListView, &QTreeWidget::itemClicked, this, [this] { emit actionDone(); });

    // A burst of choices (arrow keys held down) leads to one refresh after the last.
    TexturePackUpdateTimer = new QTimer(this);
    TexturePackUpdateTimer->setSingleShot(true);
    TexturePackUpdateTimer->setInterval(1);
    connect(TexturePackUpdateTimer, &QTimer::timeout, this, &TexturePackPage::TexturePackUpdateTimerTimer);
}

TexturePackPage::~TexturePackPage() = default;

void TexturePackPage::load(const TOptions&) {}

void TexturePackPage::save(TOptions&) const
{
    // The choice is stored once, as the dialog closes (StoreTexturePackChoice).
}

int TexturePackPage::SelectedTexturePackRow() const
{
    const QList<QTreeWidgetItem*> selected = TexturePackListView->selectedItems();
    return selected.isEmpty() ? -1 : TexturePackListView->indexOfTopLevelItem(selected.front());
}

void TexturePackPage::BuildTexturePackList()
{
    TexturePackUpdateTimer->stop();
    {
        const QSignalBlocker blocker(TexturePackListView);
        TexturePackListView->clearSelection();
        TexturePackListView->clear();
    }
    TexturePacks.reset();
    if (!Archives)
        return;
    TexturePacks = std::make_unique<TTexturePackList>(*Archives);
    TexturePacks->Clear();
    const std::string& folder = Settings.MinecraftDir;
    if (!IsMinecraftDirValid(folder))
        return;
    TexturePacks->Build(folder, Settings.GameVersion);
    TexturePackListView->setUpdatesEnabled(false);
    {
        const QSignalBlocker blocker(TexturePackListView);
        const std::vector<QImage>& icons = TexturePacks->TexPackImageList();
        for (std::int32_t row = 0; row < TexturePacks->Count(); ++row) {
            auto* item = new QTreeWidgetItem(TexturePackListView);
            item->setText(0, QString::fromStdString(TexturePacks->RowCaptions()[static_cast<size_t>(row)]));
            // Two packs may carry the same description: the file name tells them apart.
            item->setToolTip(0, QString::fromStdString(TexturePacks->PackFileName(row)));
            if (row < static_cast<std::int32_t>(icons.size()))
                item->setIcon(0, QIcon(QPixmap::fromImage(icons[static_cast<size_t>(row)])));
        }
    }
    TexturePackListView->setUpdatesEnabled(true);
    const std::int32_t chosen = Archives->Count() > 1 ? TexturePacks->FindPack(Settings.TexturePack) : 0;
    // Selecting runs the selection handler, which enables the pack.
    TexturePackListView->setCurrentItem(TexturePackListView->topLevelItem(chosen));
}

void TexturePackPage::TexturePackListViewItemSelectionsChanged()
{
    if (!TexturePacks)
        return;
    const int row = SelectedTexturePackRow();
    if (TexturePackListView->topLevelItemCount() > 1)
        TexturePacks->EnableOnly(row);
    // Row 0 leaves the setting alone here; closing the dialog writes it.
    if (row > 0)
        Settings.TexturePack = TexturePacks->PackFileName(row);
    if (window()->isVisible()) {
        TexturePackUpdateTimer->stop();
        TexturePackUpdateTimer->start();
    } else {
        TexturePackUpdateTimerTimer();
    }
}

void TexturePackPage::TexturePackUpdateTimerTimer()
{
    TexturePackUpdateTimer->stop();
    emit packChanged();
    ++TexturePackRefreshes;
}

void TexturePackPage::StoreTexturePackChoice()
{
    // Until a game folder has listed its packs nothing was chosen, and the
    // stored pack stays (the folder may only be unreachable for now).
    if (!TexturePacks || TexturePacks->Count() == 0)
        return;
    Settings.TexturePack.clear();
    const int row = SelectedTexturePackRow();
    if (row > 0 && TexturePacks)
        Settings.TexturePack = TexturePacks->PackFileName(row);
}
