// A resource pack's "pack.mcmeta": the description its row shows, a plain
// string or a text component of any depth.
#include "assets/texture_pack_list.h"
#include "fuzz_support.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    packMetaDescription(FuzzBytes(data, size));
    return 0;
}
