#include "config/mode_list.h"

#include "engine/scene_table.h"

#include <algorithm>
#include <array>

namespace
{
// The scenes whose pages need more than their table's fields.
constexpr std::array<ModePageRow, 6> HandMadePages{{
    {0, "General", ModePageKind::RandomScreens},
    {1, "General", ModePageKind::RotatingCube},
    {2, "General", ModePageKind::Logo},
    {2, "Advanced", ModePageKind::LogoAdvanced},
    {3, "General", ModePageKind::RemovedMode},
    {6, "General", ModePageKind::Creature},
}};
} // namespace

std::vector<ModePageRow> ModePageRows()
{
    std::vector<ModePageRow> rows(HandMadePages.begin(), HandMadePages.end());
    for (int mode = 1; mode <= SceneCount(); ++mode) {
        const bool handMade = std::any_of(HandMadePages.begin(), HandMadePages.end(),
                                          [mode](const ModePageRow& row) { return row.mode == mode; });
        if (!handMade && !SceneKind(static_cast<std::uint8_t>(mode - 1)).Options.empty())
            rows.push_back({mode, "General", ModePageKind::SceneOptions});
    }
    return rows;
}

QStringList ListedModeNames()
{
    // Random, then every scene that can be shown.
    QStringList names{QString::fromStdString(ModeName(0))};
    for (std::uint8_t mode = 1; mode <= SceneCount(); ++mode)
        if (SceneKind(mode - 1).Choosable)
            names << QString::fromStdString(ModeName(mode));
    return names;
}

int ModeToTypeIndex(int mode, const QStringList& rows)
{
    if (mode < 0 || mode > SceneCount())
        return 0;
    const QString name = QString::fromStdString(ModeName(static_cast<std::uint8_t>(mode)));
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

int TypeIndexToMode(int row, const QStringList& rows)
{
    if (row < 0 || row >= rows.size())
        return 0;
    for (std::uint8_t mode = 0; mode <= SceneCount(); ++mode)
        if (rows[row].compare(QString::fromStdString(ModeName(mode)), Qt::CaseInsensitive) == 0)
            return mode;
    return 0;
}

std::vector<int> PagesOfMode(int mode)
{
    const std::vector<ModePageRow> rows = ModePageRows();
    std::vector<int> pages;
    for (std::size_t tab = 0; tab < rows.size(); ++tab)
        if (rows[tab].mode == mode)
            pages.push_back(static_cast<int>(tab));
    return pages;
}
