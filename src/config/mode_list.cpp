#include "config/mode_list.h"

#include "settings/settings.h"

const std::array<std::vector<int>, 7> ModePageSets{{{0}, {1}, {2, 3}, {4}, {6}, {7}, {5}}};

namespace
{
const int RemovedMode = 3;
}

QStringList ListedModeNames()
{
    QStringList names;
    for (std::size_t mode = 0; mode < ModeNames.size(); ++mode)
        if (static_cast<int>(mode) != RemovedMode)
            names << QString::fromStdString(ModeNames[mode]);
    return names;
}

int ModeToTypeIndex(int mode, const QStringList& rows)
{
    if (mode < 0 || mode >= static_cast<int>(ModeNames.size()))
        return 0;
    const QString name = QString::fromStdString(ModeNames[static_cast<std::size_t>(mode)]);
    for (int row = 0; row < rows.size(); ++row)
        if (rows[row].compare(name, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

int TypeIndexToMode(int row, const QStringList& rows)
{
    if (row < 0 || row >= rows.size())
        return 0;
    for (std::size_t mode = 0; mode < ModeNames.size(); ++mode)
        if (rows[row].compare(QString::fromStdString(ModeNames[mode]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(mode);
    return 0;
}

std::vector<int> PagesOfMode(int mode)
{
    if (mode < 0 || mode >= static_cast<int>(ModePageSets.size()))
        return {};
    return ModePageSets[static_cast<std::size_t>(mode)];
}
