/*
 * Translates between mode numbers, rows of the mode list and tabs of the page control. Mode 0 is
 * the random choice and mode n is scene n - 1 of the scene table, hence the shifts by one. Rows
 * are matched by name, not by number, because scenes that cannot be chosen leave gaps. Tabs are
 * numbered by their place in the page rows, so the control must add its pages in that order.
 */
#include "config/mode_list.h"

#include "engine/scene_table.h"

#include <algorithm>
#include <array>

namespace lumbra::inline config {

namespace
{
// The scenes whose pages need more than their table's fields.
constexpr std::array<ModePageRow, 6> kHandMadePages{{
    {0, "General", ModePageKind::RandomScreens},
    {1, "General", ModePageKind::RotatingCube},
    {2, "General", ModePageKind::Logo},
    {2, "Advanced", ModePageKind::LogoAdvanced},
    {3, "General", ModePageKind::RemovedMode},
    {6, "General", ModePageKind::Creature},
}};
} // namespace

std::vector<ModePageRow> modePageRows()
{
    std::vector<ModePageRow> rows(kHandMadePages.begin(), kHandMadePages.end());
    for (int mode = 1; mode <= sceneCount(); ++mode) {
        // A mode with a row in the fixed table gets no second, generated page, even if its scene
        // has options.
        const bool handMade = std::any_of(kHandMadePages.begin(), kHandMadePages.end(),
                                          [mode](const ModePageRow& row) { return row.mode == mode; });
        if (!handMade && !sceneKind(static_cast<std::uint8_t>(mode - 1)).options.empty())
            rows.push_back({mode, "General", ModePageKind::SceneOptions});
    }
    return rows;
}

QStringList listedModeNames()
{
    // Random, then every scene that can be shown.
    QStringList names{QString::fromStdString(modeName(0))};
    for (std::uint8_t mode = 1; mode <= sceneCount(); ++mode)
        if (sceneKind(mode - 1).choosable)
            names << QString::fromStdString(modeName(mode));
    return names;
}

int modeToTypeIndex(int mode, const QStringList& rows)
{
    // Checked before the cast below, which would turn -1 into 255.
    if (mode < 0 || mode > sceneCount())
        return 0;
    const QString name = QString::fromStdString(modeName(static_cast<std::uint8_t>(mode)));
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

int typeIndexToMode(int row, const QStringList& rows)
{
    if (row < 0 || row >= rows.size())
        return 0;
    // The row number cannot serve as the mode: with modes 1, 2 and 4 listed but not 3, row 3 is
    // mode 4.
    for (std::uint8_t mode = 0; mode <= sceneCount(); ++mode)
        if (rows[row].compare(QString::fromStdString(modeName(mode)), Qt::CaseInsensitive) == 0)
            return mode;
    return 0;
}

// Mode 2 has two rows in the fixed table, at places 2 and 3, so it gives {2, 3}; mode 6 gives {5}.
std::vector<int> pagesOfMode(int mode)
{
    const std::vector<ModePageRow> rows = modePageRows();
    std::vector<int> pages;
    for (std::size_t tab = 0; tab < rows.size(); ++tab)
        if (rows[tab].mode == mode)
            pages.push_back(static_cast<int>(tab));
    return pages;
}

} // namespace lumbra::inline config
