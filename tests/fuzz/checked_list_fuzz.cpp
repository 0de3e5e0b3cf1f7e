// A checked list file (backgrounds, music, scenes): read, written, read again.
#include "fuzz_support.h"
#include "settings/checked_file_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TCheckedFileList list;
    list.LoadFromFile(FuzzFolder().Write("list.dat", data, size));
    const std::string copy = FuzzFolder().Path() + "copy.dat";
    if (list.SaveToFile(copy)) {
        TCheckedFileList again;
        again.LoadFromFile(copy);
        for (int i = 0; i < again.Count(); ++i)
            again.IndexOf(again.GetItem(i).FileName);
    }
    return 0;
}
