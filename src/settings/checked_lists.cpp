/*
 * Ties each list to its file name in one table, so that clear and other callers can walk all five
 * without naming them. The table holds pointers to the members and is valid only as long as the
 * CheckedLists object.
 */
#include "settings/checked_lists.h"

namespace lumbra::inline settings {

std::array<std::pair<std::unique_ptr<CheckedList>*, const char*>, 5> CheckedLists::withFileNames()
{
    return {{{&backgrounds, "backgroundlist.dat"},
             {&terrains, "terrainlist.dat"},
             {&randomScreens, "randomscreens.dat"},
             {&music, "musiclist.dat"},
             {&customMusic, "custommusiclist.dat"}}};
}

void CheckedLists::clear()
{
    for (const auto& [list, fileName] : withFileNames())
        list->reset();
}

bool loadCheckedList(std::unique_ptr<CheckedList>& list, const std::string& path)
{
    // Made before reading, so the list is not null even when loading fails.
    list = std::make_unique<CheckedList>();
    return list->loadFromFile(path);
}

} // namespace lumbra::inline settings
