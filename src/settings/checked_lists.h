#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "settings/checked_file_list.h"

namespace lumbra::inline settings {

// The five checked lists of the system. Each is null until whoever starts in
// full (the engine or the configuration dialog) loads it, and null again once
// it is given back: null tells "not loaded", not "empty".
struct CheckedLists {
    std::unique_ptr<CheckedList> backgrounds;
    std::unique_ptr<CheckedList> terrains;
    std::unique_ptr<CheckedList> randomScreens;
    std::unique_ptr<CheckedList> music;
    std::unique_ptr<CheckedList> customMusic;

    // Each list with the name of its file in the data folder.
    std::array<std::pair<std::unique_ptr<CheckedList>*, const char*>, 5> withFileNames();
    // Gives every list back.
    void clear();
};

// Makes list anew from the file at path; it stays empty without the file.
// False when there was no file to read.
bool loadCheckedList(std::unique_ptr<CheckedList>& list, const std::string& path);

} // namespace lumbra::inline settings
