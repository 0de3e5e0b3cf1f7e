// A game archive or texture pack: mounting, lookups by name and extraction of
// every entry.
#include "assets/archive_stack.h"
#include "fuzz_support.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFolder().Write("archive.zip", data, size);
    ArchiveStack fs(FuzzFolder().Path() + "Images/");
    if (!fs.mount(path))
        return 0;
    // Mixed case, names that may be absent and an empty name go through the lookup as well.
    for (const char* name : {"terrain.png", "MOB/CHAR.PNG", "mob/zombie.png", "pack.txt", "pack.png", ""}) {
        std::string bytes;
        fs.readFile(name, bytes, -1);
        fs.readFile(name, bytes, 0);
    }
    ArchiveReader reader(path);
    // Failures at indexes 0 to 8 are passed over, so damaged early entries do not hide later ones.
    // From 9 on the first failure ends the loop.
    for (std::int32_t index = 0; index < 64; ++index) {
        std::string bytes;
        if (!reader.extract(index, bytes) && index > 8)
            break;
    }
    return 0;
}
