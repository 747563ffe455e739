/*
 * Turns an element's border-*-radius values into one horizontal and one vertical radius per
 * corner, keeps them within the box, and uses them to outline or hit-test a rounded rectangle.
 * ResolveCornerRadii resolves each corner (horizontal radius against the width, vertical against
 * the height), squares any corner where either radius is not positive, then FitInto scales every
 * radius by one common factor. Inset derives the padding-box radii from the border widths.
 * AddRoundedRect and RoundedRectContains read the same R array, so the shape that is drawn and the
 * shape that is hit-tested agree.
 */
#include "layout/corner_radii.h"

#include <algorithm>
#include <cmath>

#include "css/css_measure.h"
#include "css/element_style.h"
#include "graphics/canvas_kind.h"
#include "graphics/path.h"

namespace qb {

namespace {

// A corner with a radius of 0 (or none that is a number) either way is square.
TPointF SquareUnlessBoth(float X, float Y)
{
    // Written as !(X > 0) so that NaN also counts as not positive and gives a square corner.
    if (!(X > 0) || !(Y > 0))
        return TPointF{0, 0};
    return TPointF{X, Y};
}

float RadiusPx(const TMeasure& M, float Base)
{
    if (!M.Given())
        return 0;
    // Only a plain percentage is taken against Base, for example 50% of a width of 200 gives 100;
    // calc() expressions go through MeasureToPx instead.
    if (M.FMUnit == muPercent && !M.Calc)
        return M.FValue * Base / 100;
    return MeasureToPx(M);
}

} // namespace

bool TCornerRadii::Empty() const
{
    // A corner counts as rounded only when both of its radii are positive.
    return std::all_of(std::begin(R), std::end(R), [](TPointF c) { return c.X <= 0 || c.Y <= 0; });
}

bool TCornerRadii::Uniform() const
{
    return std::all_of(std::begin(R), std::end(R), [&](TPointF c) { return c.X == R[0].X && c.Y == R[0].Y; });
}

TCornerRadii TCornerRadii::Inset(float Top, float Right, float Bottom, float Left) const
{
    TCornerRadii inner;
    // Example: radii (10, 10) with a left border of 4 and a top border of 12 give (6, -2), which
    // becomes a square inner corner.
    inner.R[crTopLeft] = SquareUnlessBoth(R[crTopLeft].X - Left, R[crTopLeft].Y - Top);
    inner.R[crTopRight] = SquareUnlessBoth(R[crTopRight].X - Right, R[crTopRight].Y - Top);
    inner.R[crBottomRight] = SquareUnlessBoth(R[crBottomRight].X - Right, R[crBottomRight].Y - Bottom);
    inner.R[crBottomLeft] = SquareUnlessBoth(R[crBottomLeft].X - Left, R[crBottomLeft].Y - Bottom);
    return inner;
}

void TCornerRadii::FitInto(float W, float H)
{
    float f = 1;
    // f ends up as the smallest ratio of a side's length to the sum of the two radii on that side.
    // Example: W = 100 with top radii 80 and 40 gives f ≈ 0.833, so they become about 66.7 and
    // 33.3. A negative side is clamped to 0, which squares every corner.
    auto limit = [&](float Side, float A, float B) {
        float sum = A + B;
        if (sum > 0)
            f = std::min(f, std::max(Side, 0.f) / sum);
    };
    limit(W, R[crTopLeft].X, R[crTopRight].X);
    limit(W, R[crBottomLeft].X, R[crBottomRight].X);
    limit(H, R[crTopLeft].Y, R[crBottomLeft].Y);
    limit(H, R[crTopRight].Y, R[crBottomRight].Y);
    if (f >= 1)
        return;
    for (TPointF& c : R)
        c = SquareUnlessBoth(c.X * f, c.Y * f);
}

TCornerRadii ResolveCornerRadii(const TBaseElementStyle& S, float W, float H)
{
    TCornerRadii radii;
    // A zero, negative or NaN size leaves every corner square.
    if (!(W > 0) || !(H > 0))
        return radii;
    for (int32_t corner = 0; corner < 4; ++corner)
        radii.R[corner] = SquareUnlessBoth(RadiusPx(S.CornerRadius(corner), W), RadiusPx(S.CornerRadius(corner, true), H));
    radii.FitInto(W, H);
    return radii;
}

void AddRoundedRect(THtPath& Path, const TRectF& R, const TCornerRadii& Radii)
{
    const TPointF& tl = Radii.R[crTopLeft];
    const TPointF& tr = Radii.R[crTopRight];
    const TPointF& br = Radii.R[crBottomRight];
    const TPointF& bl = Radii.R[crBottomLeft];
    // Each corner's quarter of the ellipse its radii span, clockwise.
    auto arc = [&](const TPointF& C, float X, float Y, float Start) {
        if (C.X > 0 && C.Y > 0)
            Path.AddArc(X, Y, 2 * C.X, 2 * C.Y, Start, 90);
    };
    // The figure starts just past the top-left arc and ends with that arc, so CloseFigure joins
    // the ends. When the radii are zero, the lines meet at the exact corners.
    Path.MoveTo(R.Left + tl.X, R.Top);
    Path.LineTo(R.Right - tr.X, R.Top);
    arc(tr, R.Right - 2 * tr.X, R.Top, 270);
    Path.LineTo(R.Right, R.Bottom - br.Y);
    arc(br, R.Right - 2 * br.X, R.Bottom - 2 * br.Y, 0);
    Path.LineTo(R.Left + bl.X, R.Bottom);
    arc(bl, R.Left, R.Bottom - 2 * bl.Y, 90);
    Path.LineTo(R.Left, R.Top + tl.Y);
    arc(tl, R.Left, R.Top, 180);
    Path.CloseFigure();
}

std::unique_ptr<THtPath> RoundedRectPath(const THtCanvasKind& Kind, const TRectF& R, const TCornerRadii& Radii)
{
    std::unique_ptr<THtPath> path = Kind.CreatePath();
    AddRoundedRect(*path, R, Radii);
    return path;
}

bool RoundedRectContains(const TRectF& R, const TCornerRadii& Radii, TPointF P)
{
    if (!(P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom))
        return false;
    // Inside the corner's rectangle the point must lie inside its ellipse.
    auto outside = [&](const TPointF& C, float CX, float CY, bool Left, bool Top) {
        if (C.X <= 0 || C.Y <= 0)
            return false;
        // Only points beyond the ellipse's centre on both axes, that is inside the corner's radius
        // box, are tested against the ellipse.
        bool inCorner = (Left ? P.X < CX : P.X > CX) && (Top ? P.Y < CY : P.Y > CY);
        if (!inCorner)
            return false;
        // This uses the normalised ellipse equation. Example: radii (10, 10) with centre (10, 10)
        // and point (1, 1) give dx = dy = -0.9 and a sum of 1.62, which is greater than 1, so the
        // point is outside.
        float dx = (P.X - CX) / C.X, dy = (P.Y - CY) / C.Y;
        return dx * dx + dy * dy > 1;
    };
    const TPointF* c = Radii.R;
    return !outside(c[crTopLeft], R.Left + c[crTopLeft].X, R.Top + c[crTopLeft].Y, true, true)
        && !outside(c[crTopRight], R.Right - c[crTopRight].X, R.Top + c[crTopRight].Y, false, true)
        && !outside(c[crBottomRight], R.Right - c[crBottomRight].X, R.Bottom - c[crBottomRight].Y, false, false)
        && !outside(c[crBottomLeft], R.Left + c[crBottomLeft].X, R.Bottom - c[crBottomLeft].Y, true, false);
}

} // namespace qb
