#include "core/rect_functions.h"

#include <cmath>
#include <cstdint>

namespace qb {

namespace {

int32_t RoundEven(float v)
{
    // nearbyint rounds halves to even in the default rounding mode; values
    // past the integer range are held at its ends.
    float r = std::nearbyint(v);
    if (!(r > -2147483648.0f))
        return r < 0 ? INT32_MIN : 0;
    if (r >= 2147483648.0f)
        return INT32_MAX;
    return int32_t(r);
}

} // namespace

TRect RoundRectF(const TRectF& r)
{
    return TRect{RoundEven(r.Left), RoundEven(r.Top), RoundEven(r.Right), RoundEven(r.Bottom)};
}

} // namespace qb
