#pragma once

// Layout's lengths are floats; the float map, line widths and scroll ranges
// count whole pixels. A page can ask for lengths far past what an int holds
// (a margin of 1e37px), so the conversion saturates, and well inside the
// int range, so that adding a few such values together cannot overflow.

#include <cmath>
#include <cstdint>

namespace qb {

constexpr int32_t kMaxLayoutPx = 1 << 28;

inline int32_t SaturatedPx(double V)
{
    if (V != V)
        return 0;
    if (V >= kMaxLayoutPx)
        return kMaxLayoutPx;
    if (V <= -kMaxLayoutPx)
        return -kMaxLayoutPx;
    return int32_t(V);
}

inline int32_t CeilPx(float V) { return SaturatedPx(std::ceil(double(V))); }
inline int32_t RoundPx(float V) { return SaturatedPx(std::round(double(V))); }

} // namespace qb
