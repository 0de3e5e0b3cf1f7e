// The binary files' field encodings. Each byte picks the next field to read;
// every field read in full must write back to exactly the bytes it came from.
#include "fuzz_support.h"
#include "settings/stream_primitives.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = FuzzBytes(data, size);
    std::istringstream in(input, std::ios::binary);
    std::ostringstream out(std::ios::binary);
    for (;;) {
        const std::uint8_t field = StreamReadByte(in);
        if (!in)
            break;
        std::ostringstream one(std::ios::binary);
        StreamWriteByte(one, field);
        switch (field % 5) {
        case 0: StreamWriteChar(one, StreamReadChar(in)); break;
        case 1: StreamWriteByte(one, StreamReadByte(in)); break;
        case 2: StreamWriteWord(one, StreamReadWord(in)); break;
        case 3: StreamWriteInteger(one, StreamReadInteger(in)); break;
        default: StreamWriteString(one, StreamReadString(in)); break;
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
