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

int TCheckedFileList::Add(const std::string& fileName, bool checked)
{
    int slot = -1;
    for (int i = 0; i < Count(); ++i)
        if (Items[static_cast<std::size_t>(i)].FileName.empty())
            slot = i;
    if (slot < 0) {
        Items.emplace_back();
        slot = Count() - 1;
    }
    Items[static_cast<std::size_t>(slot)] = TCheckedFileListItem{fileName, checked};
    return slot;
}

void TCheckedFileList::Delete(int index)
{
    if (!Valid(index))
        return;
    Items.erase(Items.begin() + index);
    Items.emplace_back();
}

TCheckedFileListItem TCheckedFileList::GetItem(int index) const
{
    return Valid(index) ? Items[static_cast<std::size_t>(index)] : TCheckedFileListItem{};
}

void TCheckedFileList::SetItem(int index, const TCheckedFileListItem& item)
{
    if (Valid(index))
        Items[static_cast<std::size_t>(index)] = item;
}

bool TCheckedFileList::GetChecked(int index) const
{
    return Valid(index) && Items[static_cast<std::size_t>(index)].Checked;
}

void TCheckedFileList::SetChecked(int index, bool checked)
{
    if (Valid(index))
        Items[static_cast<std::size_t>(index)].Checked = checked;
}

int TCheckedFileList::IndexOf(const std::string& fileName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextIgnoringCase(Items[static_cast<std::size_t>(i)].FileName, fileName))
            return i;
    return -1;
}

bool TCheckedFileList::LoadFromFile(const std::string& requested)
{
    // A file of the data folder is read from the user's copy when there is one.
    const std::string path = DataReadPath(requested);
    Clear();
    if (!FileExists(path))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        AddToErrorLog("Unable to load: <" + path + ">", false);
        return false;
    }
    const std::uint16_t count = StreamReadWord(file);
    if (!file) {
        AddToErrorLog("Unable to load: <" + path + "> (the file is empty or cut short)", false);
        return true;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        TCheckedFileListItem item;
        item.Checked = StreamReadByte(file) != 0;
        // Kept as stored: a path names its file by these bytes, UTF-8 or not.
        item.FileName = StreamReadString(file);
        if (!file) {
            AddToErrorLog("Unable to load: <" + path + "> (cut short after " + std::to_string(i) + " of " +
                              std::to_string(count) + " items)",
                          false);
            break;
        }
        Items.push_back(std::move(item));
    }
    return true;
}

bool TCheckedFileList::SaveToFile(const std::string& requested, std::vector<FileWriteFailure>* failures) const
{
    // An installed data folder is never written: the user's copy is.
    const std::string path = DataWritePath(requested);
    // The count is 16 bits wide; more items would make the count lie about the file.
    constexpr std::size_t MaxItems = 0xFFFF;
    std::size_t count = 0;
    for (const auto& item : Items)
        if (!item.FileName.empty())
            ++count;
    if (count > MaxItems) {
        AddToErrorLog("Only the first " + std::to_string(MaxItems) + " of " + std::to_string(count) +
                          " items are saved to <" + path + ">",
                      false);
        count = MaxItems;
    }
    std::ostringstream bytes;
    StreamWriteWord(bytes, static_cast<std::uint16_t>(count));
    std::size_t written = 0;
    for (const auto& item : Items) {
        if (item.FileName.empty())
            continue;
        if (written++ == count)
            break;
        StreamWriteByte(bytes, item.Checked ? 1 : 0);
        StreamWriteString(bytes, item.FileName);
    }
    std::string reason;
    if (!WriteFileAtomically(path, bytes.str(), reason)) {
        reportWriteFailure({path, reason}, failures);
        return false;
    }
    return true;
}
