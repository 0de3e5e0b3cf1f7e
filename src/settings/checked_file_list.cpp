/*
 * Holds a list of checked texts in slots and moves it to and from a binary file. An empty fileName
 * is the only mark of a free slot, so add, remove and saveToFile all depend on it. Loading
 * replaces the whole content; saving builds the file in memory and writes it in one go. Free slots
 * are not stored, so indexes can change across a save and a load.
 */
#include "settings/checked_file_list.h"

#include "diag/error_log.h"
#include "diag/write_failures.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "settings/stream_primitives.h"
#include "settings/text_encoding.h"

#include <fstream>
#include <sstream>

namespace lumbra::inline settings {

int CheckedList::add(const std::string& fileName, bool checked)
{
    // The scan has no early exit, so the last free slot wins. An empty fileName stored here leaves
    // its slot free for the next add.
    int slot = -1;
    for (int i = 0; i < count(); ++i)
        if (m_items[static_cast<std::size_t>(i)].fileName.empty())
            slot = i;
    if (slot < 0) {
        m_items.emplace_back();
        slot = count() - 1;
    }
    m_items[static_cast<std::size_t>(slot)] = CheckedListItem{fileName, checked};
    return slot;
}

void CheckedList::remove(int index)
{
    if (!valid(index))
        return;
    // Erasing and then appending an empty item keeps count() unchanged: A, B, C without index 0
    // becomes B, C, free.
    m_items.erase(m_items.begin() + index);
    m_items.emplace_back();
}

CheckedListItem CheckedList::item(int index) const
{
    return valid(index) ? m_items[static_cast<std::size_t>(index)] : CheckedListItem{};
}

void CheckedList::setItem(int index, const CheckedListItem& item)
{
    if (valid(index))
        m_items[static_cast<std::size_t>(index)] = item;
}

bool CheckedList::isChecked(int index) const
{
    return valid(index) && m_items[static_cast<std::size_t>(index)].checked;
}

void CheckedList::setChecked(int index, bool checked)
{
    if (valid(index))
        m_items[static_cast<std::size_t>(index)].checked = checked;
}

int CheckedList::indexOf(const std::string& fileName) const
{
    for (int i = 0; i < count(); ++i)
        if (sameTextIgnoringCase(m_items[static_cast<std::size_t>(i)].fileName, fileName))
            return i;
    return -1;
}

bool CheckedList::loadFromFile(const std::string& requested)
{
    // A file of the data folder is read from the user's copy when there is one.
    const std::string path = dataReadPath(requested);
    // Done before the file is looked for, so a failed load does not leave the old items behind.
    clear();
    if (!fileExists(path))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reportProblem("Unable to load: <" + path + ">", false);
        return false;
    }
    // The stream is tested after the read, because a file of fewer than two bytes shows only then.
    // That case is reported but still counts as loaded, with an empty list.
    const std::uint16_t count = streamReadWord(file);
    if (!file) {
        reportProblem("Unable to load: <" + path + "> (the file is empty or cut short)", false);
        return true;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        CheckedListItem item;
        item.checked = streamReadByte(file) != 0;
        // Kept as stored: a path names its file by these bytes, UTF-8 or not.
        item.fileName = streamReadString(file);
        // Tested after both the flag and the string, so an item cut off halfway is dropped and the
        // complete ones before it stay.
        if (!file) {
            reportProblem("Unable to load: <" + path + "> (cut short after " + std::to_string(i) + " of " +
                              std::to_string(count) + " items)",
                          false);
            break;
        }
        m_items.push_back(std::move(item));
    }
    return true;
}

bool CheckedList::saveToFile(const std::string& requested, std::vector<FileWriteFailure>* failures) const
{
    // An installed data folder is never written: the user's copy is.
    const std::string path = dataWritePath(requested);
    // The count is 16 bits wide; more items would make the count lie about the file.
    constexpr std::size_t kMaxItems = 0xFFFF;
    // The count stands at the head of the file, so the used slots are counted before anything is
    // written.
    std::size_t count = 0;
    for (const auto& item : m_items)
        if (!item.fileName.empty())
            ++count;
    if (count > kMaxItems) {
        reportProblem("Only the first " + std::to_string(kMaxItems) + " of " + std::to_string(count) +
                          " items are saved to <" + path + ">",
                      false);
        count = kMaxItems;
    }
    std::ostringstream bytes;
    streamWriteWord(bytes, static_cast<std::uint16_t>(count));
    std::size_t written = 0;
    for (const auto& item : m_items) {
        if (item.fileName.empty())
            continue;
        // Takes effect only when the count was capped: the item after the last allowed one finds
        // written equal to count and ends the loop. Free slots are skipped first and so do not use
        // up the allowance.
        if (written++ == count)
            break;
        streamWriteByte(bytes, item.checked ? 1 : 0);
        streamWriteString(bytes, item.fileName);
    }
    std::string reason;
    // The bytes are complete by now, so a failure here concerns only the writing, and reason
    // carries its cause.
    if (!writeFileAtomically(path, bytes.str(), reason)) {
        reportWriteFailure({path, reason}, failures);
        return false;
    }
    return true;
}

} // namespace lumbra::inline settings
