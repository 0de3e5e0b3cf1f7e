/*
 * Turns the game versions found in a folder into rows for a combo box, and the selected row back
 * into the text of the setting. Each row pairs a label with the version's id; the id travels as
 * the item's data, so labels can change without touching what is stored. Filling the box and
 * reading it both rely on that data. Nothing is kept between calls.
 */
#include "config/game_version_choice.h"

#include "game/game_install.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"

#include <QComboBox>
#include <QDateTime>

#include <algorithm>

namespace lumbra::inline config
{

namespace
{

QDateTime releaseTimeOf(const GameVersion& version)
{
    return QDateTime::fromString(QString::fromStdString(version.releaseTime), Qt::ISODate);
}

QString textOf(const GameVersion& version)
{
    const QString id = QString::fromStdString(version.id);
    if (!version.runsOn.empty())
        return QString("%1 (on %2)").arg(id, QString::fromStdString(version.runsOn));
    if (!version.type.empty() && version.type != "release")
        return QString("%1 (%2)").arg(id, QString::fromStdString(version.type));
    return id;
}

} // namespace

std::vector<GameVersionChoice> gameVersionChoices(const std::string& gameFolder, const std::string& stored)
{
    std::vector<GameVersionChoice> choices = {{"The version played last", {}}};
    std::vector<GameVersion> versions;
    // The old layout's single jar has no versions to choose from.
    GameVersion unused;
    if (!gameFolder.empty() && usesVersionLayout(gameFolder, "", unused))
        versions = listGameVersions(gameFolder);
    // The game's own versions newest first; the loaders' after them, by name.
    std::stable_sort(versions.begin(), versions.end(), [](const GameVersion& a, const GameVersion& b) {
        // An empty runsOn marks one of the game's own versions. This test comes first, so the two
        // groups never mix and each of the later rules compares within one group.
        if (a.runsOn.empty() != b.runsOn.empty())
            return a.runsOn.empty();
        if (a.runsOn.empty())
            return releaseTimeOf(a) > releaseTimeOf(b);
        return a.id < b.id;
    });
    // The empty setting is already covered by the first row, so it never gets a "(not found)" row.
    bool storedFound = stored.empty();
    for (const GameVersion& version : versions) {
        choices.push_back({textOf(version), version.id});
        storedFound = storedFound || version.id == stored;
    }
    if (!storedFound)
        choices.push_back({QString("%1 (not found)").arg(QString::fromStdString(stored)), stored});
    return choices;
}

void fillGameVersionBox(QComboBox& box, const std::string& gameFolder, const std::string& stored)
{
    box.clear();
    for (const GameVersionChoice& choice : gameVersionChoices(gameFolder, stored))
        box.addItem(choice.text, QString::fromStdString(choice.value));
    // findData gives -1 when no row holds the id; the max turns that into row 0.
    box.setCurrentIndex(std::max(0, box.findData(QString::fromStdString(stored))));
}

std::string chosenGameVersion(const QComboBox& box)
{
    return box.currentData().toString().toStdString();
}

} // namespace lumbra::inline config
