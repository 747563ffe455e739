#pragma once

// Tests and conversions on rectangles and points (see geometry.h).

#include "core/geometry.h"

namespace qb {

// True when the rectangles share an area: a.Left < b.Right, b.Left < a.Right,
// a.Top < b.Bottom and b.Top < a.Bottom.
constexpr bool RectsOverlap(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
constexpr bool RectsOverlap(const TRectF& a, const TRect& b)
{
    return a.Left < float(b.Right) && float(b.Left) < a.Right && a.Top < float(b.Bottom) && float(b.Top) < a.Bottom;
}

// Left <= x < Right and Top <= y < Bottom.
constexpr bool PointInRectF(const TRectF& r, const TPointF& p)
{
    return r.Left <= p.X && p.X < r.Right && r.Top <= p.Y && p.Y < r.Bottom;
}
constexpr bool PointInRectF(const TRectF& r, const TPoint& p)
{
    return PointInRectF(r, TPointF{float(p.X), float(p.Y)});
}

// The larger lefts and tops with the smaller rights and bottoms; when the
// rectangles do not meet the result is inverted (Right < Left), not emptied.
constexpr TRect IntersectRectInt(const TRect& a, const TRect& b)
{
    return TRect{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
        a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
}

// Each coordinate to the nearest integer, halves to even.
TRect RoundRectF(const TRectF& r);

constexpr TRectF RectToRectF(const TRect& r)
{
    return TRectF{float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)};
}

} // namespace qb
