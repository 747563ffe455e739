#include "core/crc32.h"

#include <array>

namespace qb {

namespace {

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Built by the compiler, so it is ready before anything runs.
constexpr std::array<uint32_t, 256> kTable = MakeTable();

} // namespace

uint32_t StringCRC32(UStringView s)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char16_t c : s)
        crc = kTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
    return crc;
}

} // namespace qb
