// A checked list file (backgrounds, music, scenes): read, written, read again.
#include "fuzz_support.h"
#include "settings/checked_file_list.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckedList list;
    list.loadFromFile(FuzzFolder().Write("list.dat", data, size));
    const std::string copy = FuzzFolder().Path() + "copy.dat";
    if (list.saveToFile(copy)) {
        CheckedList again;
        again.loadFromFile(copy);
        for (int i = 0; i < again.count(); ++i)
            again.indexOf(again.item(i).fileName);
    }
    return 0;
}
