/*
 * Shows a list of modes and, beside it, the tabs that belong to the selected one. The mode pages
 * all sit in one tab widget; choosing a row turns the list position into a mode through
 * typeIndexToMode, and showModePages hides the tabs outside that mode's set. pagesOfMode is read
 * as tab positions, so addModePage must be called in the order those numbers expect.
 */
#include "config/pages/screensaver_modes_page.h"

#include "config/widgets/list_selection.h"
#include "config/mode_list.h"
#include "config/widgets/named_tabs.h"
#include "engine/scene_table.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include <algorithm>

namespace lumbra::inline config {

namespace
{
// Most mode pages' tabs read "General": a screen reader hears which mode's
// page it is as well.
QString modePageSpokenName(const ModePageRow& row)
{
    const QString caption(row.caption);
    const QString name = QString::fromStdString(modeName(static_cast<std::uint8_t>(row.mode)));
    // The page of the removed mode is never shown; its name keeps no brackets.
    return (listedModeNames().contains(name) ? name : QString("Removed mode")) + ", " + caption;
}
} // namespace

ScreensaverModesPage::ScreensaverModesPage()
{
    setObjectName("ScreensaverModesPage");
    auto* modes = new QLabel("Modes", this);
    modes->setGeometry(8, 6, 150, 16);
    modeList = new QListWidget(this);
    modeList->setObjectName("ScreensaverModesListBox");
    modeList->setAccessibleName("Modes");
    // Narrow enough that the logo's block map (432 pixels) fits on its page beside it.
    modeList->setGeometry(8, 24, 110, 300);
    modes->setBuddy(modeList);
    connect(modeList, &QListWidget::currentRowChanged, this,
            [this] { onModeRowClicked(); });
    makeSelectedRowCurrent(modeList);

    modePageTabs = new QTabWidget(this);
    modePageTabs->setObjectName("ModePageTabs");
    modePageTabs->setAccessibleName("Mode settings");
    modePageTabs->setGeometry(126, 6, 453, 318);
    auto* note = new QLabel("* Updates Preview Window when Changed", this);
    note->setGeometry(126, 328, 453, 16);
}

void ScreensaverModesPage::addModePage(QWidget* page, const ModePageRow& row)
{
    addNamedPage(modePageTabs, page, row.caption, modePageSpokenName(row));
}

void ScreensaverModesPage::load(const Settings&)
{
    {
        // Clearing and refilling could fire currentRowChanged and run onModeRowClicked on a
        // half-filled list.
        QSignalBlocker blocker(modeList);
        modeList->clear();
        modeList->addItems(listedModeNames());
    }
    modeList->setCurrentRow(0);
    // Called directly as well, because setCurrentRow sends no signal if row 0 is already current;
    // a second run leaves the tabs as they are.
    onModeRowClicked();
}

void ScreensaverModesPage::save(Settings&) const {}

void ScreensaverModesPage::showModePages(int mode)
{
    const std::vector<int> pages = pagesOfMode(mode);
    for (int i = 0; i < modePageTabs->count(); ++i) {
        const bool shown = std::find(pages.begin(), pages.end(), i) != pages.end();
        if (modePageTabs->isTabVisible(i) != shown)
            modePageTabs->setTabVisible(i, shown);
    }
    // For a mode with pages 4 and 2, tabs 2 and 4 are visible and 2 becomes current. An empty set
    // hides every tab and skips this step, since min_element would return end(), which must not be
    // dereferenced.
    if (!pages.empty())
        modePageTabs->setCurrentIndex(*std::min_element(pages.begin(), pages.end()));
}

void ScreensaverModesPage::onModeRowClicked()
{
    QStringList rows;
    for (int i = 0; i < modeList->count(); ++i)
        rows << modeList->item(i)->text();
    showModePages(typeIndexToMode(modeList->currentRow(), rows));
    emit actionDone();
}

} // namespace lumbra::inline config
