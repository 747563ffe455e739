#pragma once

// Points and rectangles, integer and floating, as layout and painting pass
// them around. A rectangle spans Left <= x < Right and Top <= y < Bottom.

#include <cstdint>

namespace qb {

struct TPoint {
    int32_t X = 0, Y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TPointF {
    float X = 0, Y = 0;
    friend constexpr bool operator==(const TPointF&, const TPointF&) = default;
};

struct TRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr int32_t Width() const { return Right - Left; }
    constexpr int32_t Height() const { return Bottom - Top; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TRectF {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr float Width() const { return Right - Left; }
    constexpr float Height() const { return Bottom - Top; }
    friend constexpr bool operator==(const TRectF&, const TRectF&) = default;
};

} // namespace qb
