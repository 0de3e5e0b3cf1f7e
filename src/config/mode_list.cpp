#include "config/mode_list.h"

#include "engine/scene_table.h"

const std::array<std::vector<int>, 7> ModePageSets{{{0}, {1}, {2, 3}, {4}, {6}, {7}, {5}}};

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
    if (mode < 0 || mode >= static_cast<int>(ModePageSets.size()))
        return {};
    return ModePageSets[static_cast<std::size_t>(mode)];
}
