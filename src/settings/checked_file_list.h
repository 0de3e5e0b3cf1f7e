#pragma once
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace lumbra::inline settings {

// One text of a checked list with its check flag. An empty fileName marks a
// free slot. The text is kept as the file stores it: a path's bytes need not
// be UTF-8.
struct CheckedListItem {
    std::string fileName;
    bool checked = false;

    bool operator==(const CheckedListItem&) const = default;
};

// A list of texts with check flags, kept as a small binary file: a 16-bit
// count, then per item a flag byte and a string. Deleting leaves a free slot
// at the end instead of shortening the list; add fills free slots; saving
// skips them.
class CheckedList
{
public:
    CheckedList() = default;

    void clear() { m_items.clear(); }
    // Stores the item in the last free slot, or in a new one at the end; returns its index.
    int add(const std::string& fileName, bool checked);
    // Moves the items after index down by one and frees the last slot. Ignores a bad index.
    void remove(int index);
    // Slots in the list, free ones included.
    int count() const { return static_cast<int>(m_items.size()); }
    // A copy of the item; an empty item for a bad index.
    CheckedListItem item(int index) const;
    void setItem(int index, const CheckedListItem& item);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    // The first index whose text equals fileName without regard to case, or -1.
    int indexOf(const std::string& fileName) const;

    // Replaces the content with the file's. False (and an empty list) when there
    // is no file or it cannot be opened; a file shorter than its count keeps the
    // items read so far, is reported, and counts as loaded.
    bool loadFromFile(const std::string& path);
    // Writes the items that are not free slots. The old file is replaced only
    // once the new one is complete; a failure gives false and is added to
    // failures when given, else reported.
    bool saveToFile(const std::string& path, std::vector<FileWriteFailure>* failures = nullptr) const;

private:
    bool valid(int index) const { return index >= 0 && index < count(); }
    std::vector<CheckedListItem> m_items;
};

} // namespace lumbra::inline settings
