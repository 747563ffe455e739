#pragma once

// Hash functions of the string dictionaries, over UTF-16 code units.
// Both are case-sensitive.

#include <cstdint>

#include "core/ustring.h"

namespace qb {

using THtStringHashFunc = uint32_t (*)(const char16_t* p, int32_t Len);

// The default of the string dictionaries: h := h * 1041204193 + c + 1507220783
// for each code unit, then h * 0x90C03487; "abc" hashes to 0xE5BCD385.
// Four units are folded per step with the powers of the multiplier, which
// gives the same value with a quarter of the dependent multiplications.
inline uint32_t HashStringDefault(const char16_t* p, int32_t Len)
{
    constexpr uint32_t M = 1041204193u, K = 1507220783u;
    constexpr uint32_t M2 = M * M, M3 = M2 * M, M4 = M3 * M;
    uint32_t h = 0;
    int32_t i = 0;
    for (; i + 4 <= Len; i += 4)
        h = h * M4 + (p[i] + K) * M3 + (p[i + 1] + K) * M2 + (p[i + 2] + K) * M + (p[i + 3] + K);
    for (; i < Len; ++i)
        h = h * M + p[i] + K;
    return h * 0x90C03487u;
}

// Robert Sedgewick's hash, used for tag names, entities and class names.
inline uint32_t HashStringRS(const char16_t* p, int32_t Len)
{
    uint32_t h = 0, a = 63689;
    for (int32_t i = 0; i < Len; ++i) {
        h = h * a + p[i];
        a *= 378551u;
    }
    return h;
}

inline uint32_t HashStringDefault(UStringView s)
{
    return HashStringDefault(s.data(), int32_t(s.size()));
}

inline uint32_t HashStringRS(UStringView s)
{
    return HashStringRS(s.data(), int32_t(s.size()));
}

} // namespace qb
