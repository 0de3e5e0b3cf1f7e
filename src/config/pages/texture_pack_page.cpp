// The "Texture Packs" page: the game's own look and every pack of the game
// folder, each with its icon and description. Choosing a row enables that
// pack alone, so the dialog's terrain pictures and block icons follow it; the
// choice is stored when the dialog closes.
#include "config/pages/texture_pack_page.h"

#include "assets/texture_pack_list.h"
#include "assets/archive_stack.h"
#include "game/game_layout.h"
#include "settings/settings.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace lumbra::inline config {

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
    packList = new QTreeWidget(page);
    packList->setObjectName("TexturePackListView");
    packList->setAccessibleName("Texture Packs");
    packList->setGeometry(8, 8, 569, 329);
    packList->setFrameShape(QFrame::NoFrame);
    // A report with one column that fills the width and cannot be resized.
    packList->setColumnCount(1);
    packList->setHeaderHidden(true);
    packList->header()->setSectionResizeMode(QHeaderView::Stretch);
    packList->setRootIsDecorated(false);
    packList->setIndentation(0);
    packList->setUniformRowHeights(true);
    packList->setIconSize(QSize(kPackIconSize, kPackIconSize));
    packList->setSelectionMode(QAbstractItemView::SingleSelection);
    packList->setSelectionBehavior(QAbstractItemView::SelectRows);
    packList->setItemDelegate(new PackRowDelegate(packList));
    packList->setTextElideMode(Qt::ElideRight);
    connect(packList, &QTreeWidget::itemSelectionChanged, this,
            &TexturePackPage::onPackChosen);
    connect(packList, &QTreeWidget::itemClicked, this, [this] { emit actionDone(); });

    // A burst of choices (arrow keys held down) leads to one refresh after the last.
    packUpdateTimer = new QTimer(this);
    packUpdateTimer->setSingleShot(true);
    packUpdateTimer->setInterval(1);
    connect(packUpdateTimer, &QTimer::timeout, this, &TexturePackPage::onPackUpdateTimer);
}

TexturePackPage::~TexturePackPage() = default;

void TexturePackPage::load(const Settings&) {}

void TexturePackPage::save(Settings&) const
{
    // The choice is stored once, as the dialog closes (storeTexturePackChoice).
}

int TexturePackPage::selectedTexturePackRow() const
{
    const QList<QTreeWidgetItem*> selected = packList->selectedItems();
    return selected.isEmpty() ? -1 : packList->indexOfTopLevelItem(selected.front());
}

void TexturePackPage::buildTexturePackList()
{
    packUpdateTimer->stop();
    {
        const QSignalBlocker blocker(packList);
        packList->clearSelection();
        packList->clear();
    }
    packs.reset();
    if (!m_archives)
        return;
    packs = std::make_unique<TexturePackList>(*m_archives);
    packs->clear();
    const std::string& folder = m_settings.minecraftDir;
    if (!isMinecraftDirValid(folder))
        return;
    packs->build(folder, m_settings.gameVersion);
    packList->setUpdatesEnabled(false);
    {
        const QSignalBlocker blocker(packList);
        const std::vector<QImage>& icons = packs->packIcons();
        for (std::int32_t row = 0; row < packs->count(); ++row) {
            auto* item = new QTreeWidgetItem(packList);
            item->setText(0, QString::fromStdString(packs->rowCaptions()[static_cast<size_t>(row)]));
            // Two packs may carry the same description: the file name tells them apart.
            item->setToolTip(0, QString::fromStdString(packs->packFileName(row)));
            if (row < static_cast<std::int32_t>(icons.size()))
                item->setIcon(0, QIcon(QPixmap::fromImage(icons[static_cast<size_t>(row)])));
        }
    }
    packList->setUpdatesEnabled(true);
    const std::int32_t chosen = m_archives->count() > 1 ? packs->findPack(m_settings.texturePack) : 0;
    // Selecting runs the selection handler, which enables the pack.
    packList->setCurrentItem(packList->topLevelItem(chosen));
}

void TexturePackPage::onPackChosen()
{
    if (!packs)
        return;
    const int row = selectedTexturePackRow();
    if (packList->topLevelItemCount() > 1)
        packs->enableOnly(row);
    // Row 0 leaves the setting alone here; closing the dialog writes it.
    if (row > 0)
        m_settings.texturePack = packs->packFileName(row);
    if (window()->isVisible()) {
        packUpdateTimer->stop();
        packUpdateTimer->start();
    } else {
        onPackUpdateTimer();
    }
}

void TexturePackPage::onPackUpdateTimer()
{
    packUpdateTimer->stop();
    emit packChanged();
    ++refreshCount;
}

void TexturePackPage::storeTexturePackChoice()
{
    // Until a game folder has listed its packs nothing was chosen, and the
    // stored pack stays (the folder may only be unreachable for now).
    if (!packs || packs->count() == 0)
        return;
    m_settings.texturePack.clear();
    const int row = selectedTexturePackRow();
    if (row > 0 && packs)
        m_settings.texturePack = packs->packFileName(row);
}

} // namespace lumbra::inline config
