/*
 * Lists the modes and shows beside them only the tabs of the chosen one. The pages of all modes
 * are added once and afterwards just hidden or shown. ShowModePages compares tab indices with the
 * numbers from PagesOfMode, so pages must be added in the order those numbers count. A new current
 * row is turned into a mode by way of the row texts, and that mode selects the tabs.
 */
#include "config/screensaver_modes_page.h"

#include "config/list_selection.h"
#include "config/mode_list.h"
#include "config/named_tabs.h"
#include "engine/scene_table.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include <algorithm>

namespace
{
// Most mode pages' tabs read "General": a screen reader hears which mode's
// page it is as well.
QString modePageSpokenName(const ModePageRow& row)
{
    // The tab "General" of a mode listed as "Logo" is spoken as "Logo, General".
    const QString caption(row.caption);
    const QString name = QString::fromStdString(ModeName(static_cast<std::uint8_t>(row.mode)));
    // The page of the removed mode is never shown; its name keeps no brackets.
    return (ListedModeNames().contains(name) ? name : QString("Removed mode")) + ", " + caption;
}
} // namespace

ScreensaverModesPage::ScreensaverModesPage()
{
    setObjectName("ScreensaverModesPage");
    auto* modes = new QLabel("Modes", this);
    modes->setGeometry(8, 6, 150, 16);
    ScreensaverModesListBox = new QListWidget(this);
    ScreensaverModesListBox->setObjectName("ScreensaverModesListBox");
    ScreensaverModesListBox->setAccessibleName("Modes");
    // Narrow enough that the logo's block map (432 pixels) fits on its page beside it.
    ScreensaverModesListBox->setGeometry(8, 24, 110, 300);
    modes->setBuddy(ScreensaverModesListBox);
    // The row change is used rather than a click, so moving through the list with the arrow keys
    // switches the pages too.
    connect(ScreensaverModesListBox, &QListWidget::currentRowChanged, this,
            [this] { ScreensaverModesListBoxClick(); });
    makeSelectedRowCurrent(ScreensaverModesListBox);

    SSModePageControl = new QTabWidget(this);
    SSModePageControl->setObjectName("SSModePageControl");
    SSModePageControl->setAccessibleName("Mode settings");
    SSModePageControl->setGeometry(126, 6, 453, 318);
    auto* note = new QLabel("* Updates Preview Window when Changed", this);
    note->setGeometry(126, 328, 453, 16);
}

void ScreensaverModesPage::addModePage(QWidget* page, const ModePageRow& row)
{
    addNamedPage(SSModePageControl, page, row.caption, modePageSpokenName(row));
}

void ScreensaverModesPage::load(const TOptions&)
{
    {
        // Clearing and filling would otherwise report row changes while the list is incomplete.
        QSignalBlocker blocker(ScreensaverModesListBox);
        ScreensaverModesListBox->clear();
        ScreensaverModesListBox->addItems(ListedModeNames());
    }
    ScreensaverModesListBox->setCurrentRow(0);
    // The direct call covers the case that row 0 was already current, when setCurrentRow sends no
    // signal.
    ScreensaverModesListBoxClick();
}

void ScreensaverModesPage::save(TOptions&) const {}

void ScreensaverModesPage::ShowModePages(int mode)
{
    const std::vector<int> pages = PagesOfMode(mode);
    for (int i = 0; i < SSModePageControl->count(); ++i) {
        const bool shown = std::find(pages.begin(), pages.end(), i) != pages.end();
        // Tabs that are already in the right state are left alone, which spares the tab bar
        // needless layout work.
        if (SSModePageControl->isTabVisible(i) != shown)
            SSModePageControl->setTabVisible(i, shown);
    }
    // The page set need not be sorted: for pages 4 and 2 tab 2 opens. This follows the loop
    // because hiding the current tab makes Qt move to another one. An empty set hides all tabs and
    // selects none here.
    if (!pages.empty())
        SSModePageControl->setCurrentIndex(*std::min_element(pages.begin(), pages.end()));
}

void ScreensaverModesPage::ScreensaverModesListBoxClick()
{
    QStringList rows;
    for (int i = 0; i < ScreensaverModesListBox->count(); ++i)
        rows << ScreensaverModesListBox->item(i)->text();
    ShowModePages(TypeIndexToMode(ScreensaverModesListBox->currentRow(), rows));
    emit actionDone();
}
