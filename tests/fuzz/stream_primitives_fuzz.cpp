// The binary files' field encodings. Each byte picks the next field to read;
// every field read in full must write back to exactly the bytes it came from.
#include "fuzz_support.h"
#include "settings/stream_primitives.h"

#include <sstream>

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = FuzzBytes(data, size);
    std::istringstream in(input, std::ios::binary);
    std::ostringstream out(std::ios::binary);
    for (;;) {
        const std::uint8_t field = streamReadByte(in);
        if (!in)
            break;
        std::ostringstream one(std::ios::binary);
        streamWriteByte(one, field);
        switch (field % 5) {
        case 0: streamWriteChar(one, streamReadChar(in)); break;
        case 1: streamWriteByte(one, streamReadByte(in)); break;
        case 2: streamWriteWord(one, streamReadWord(in)); break;
        case 3: streamWriteInteger(one, streamReadInteger(in)); break;
        default: streamWriteString(one, streamReadString(in)); break;
        }
        if (!in)
            break;
        out << one.str();
    }
    const std::string written = out.str();
    if (input.compare(0, written.size(), written) != 0)
        __builtin_trap();
    return 0;
}
