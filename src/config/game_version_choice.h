#pragma once
#include <QString>

#include <string>
#include <vector>

class QComboBox;

namespace lumbra::inline config
{

// The game versions the General page offers for the GameVersion setting.

struct GameVersionChoice {
    QString text;      // as the list shows it
    std::string value; // as the setting stores it; empty: the version played last
};

// "The version played last" first (the empty setting), then every usable
// version of gameFolder: the game's own, newest first, then the mod loaders'
// versions named with the game version they run on. A stored version that
// is not found keeps a row of its own, so that saving loses nothing.
std::vector<GameVersionChoice> gameVersionChoices(const std::string& gameFolder, const std::string& stored);

// Fills box with the choices and selects stored.
void fillGameVersionBox(QComboBox& box, const std::string& gameFolder, const std::string& stored);

// The setting the box's selected row stands for.
std::string chosenGameVersion(const QComboBox& box);

} // namespace lumbra::inline config
