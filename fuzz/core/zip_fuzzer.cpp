// Inflates arbitrary bytes under a small output limit, and checks that
// whatever goes through compression comes back unchanged.

#include <cstdint>
#include <cstdlib>

#include "core/exception.h"
#include "core/zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qb::TBytes input(data, data + size);
    qb::TBytes out;
    try {
        qb::THtZIP::Decompress(input, out, 1 << 20);
    } catch (const qb::EHtException&) {
        if (!out.empty())
            std::abort(); // a failed call must leave nothing behind
    }

    qb::TBytes packed, unpacked;
    qb::THtZIP::Compress(input, packed, size % 2 == 0);
    qb::THtZIP::Decompress(packed, unpacked, size);
    if (unpacked != input)
        std::abort();
    return 0;
}
