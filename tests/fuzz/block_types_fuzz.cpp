// A block type file: read into the table, which is then encoded again.
#include "fuzz_support.h"
#include "scene/block_types.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BlockTypeTable types{};
    if (loadBlockTypes(types, FuzzFolder().Write("blocktypes.dat", data, size))) {
        for (int t = 0; t <= kBlockTypeCount; ++t)
            isBlockTypeUsed(types, t);
        encodeBlockTypes(types);
    }
    return 0;
}
