#include "config/mode_list.h"

#include "engine/scene_table.h"

const std::array<ModePageRow, 8> ModePageRows{{
    {0, "General", ModePageKind::RandomScreens},
    {1, "General", ModePageKind::RotatingCube},
    {2, "General", ModePageKind::Logo},
    {2, "Advanced", ModePageKind::LogoAdvanced},
    {3, "General", ModePageKind::RemovedMode},
    {6, "General", ModePageKind::Creature},
    {4, "General", ModePageKind::FallingBlocksWakeRate},
    {5, "General", ModePageKind::BlockfieldWakeRate},
}};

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
    std::vector<int> pages;
    for (std::size_t tab = 0; tab < ModePageRows.size(); ++tab)
        if (ModePageRows[tab].mode == mode)
            pages.push_back(static_cast<int>(tab));
    return pages;
}
