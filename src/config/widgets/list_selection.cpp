/*
 * Keeps a list's current row in step with its selection through a handler connected to the list
 * itself.
 */
#include "config/widgets/list_selection.h"

#include <QListWidget>

namespace lumbra::inline config {

void makeSelectedRowCurrent(QListWidget* list)
{
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        // Checking the current row first avoids setting it again when it already matches.
        if (!selected.isEmpty() && selected.front() != list->currentItem())
            list->setCurrentItem(selected.front());
    });
}

} // namespace lumbra::inline config
