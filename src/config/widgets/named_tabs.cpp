/*
 * Adds a tab page and gives it, and where needed its tab, a name for screen readers.
 */
#include "config/widgets/named_tabs.h"

#include <QTabBar>
#include <QTabWidget>

namespace lumbra::inline config {

void addNamedPage(QTabWidget* pages, QWidget* page, const QString& caption, const QString& spokenName)
{
    const QString name = spokenName.isEmpty() ? caption : spokenName;
    const int index = pages->addTab(page, caption);
    page->setAccessibleName(name);
    // Qt falls back to the tab's text, so only a differing name is set.
    if (name != caption)
        pages->tabBar()->setAccessibleTabName(index, name);
}

} // namespace lumbra::inline config
