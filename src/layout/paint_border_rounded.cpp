#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "css/element_style.h"
#include "graphics/brush.h"
#include "graphics/canvas.h"
#include "graphics/canvas_objects.h"
#include "graphics/path.h"
#include "layout/corner_radii.h"
#include "layout/paint_border.h"

namespace qb {

namespace {

TCornerRadii RadiiAt(const TCornerRadii& Radii, const TBorderSides& S, float Fraction)
{
    return Radii.Inset(S.Width[bsdTop] * Fraction, S.Width[bsdRight] * Fraction, S.Width[bsdBottom] * Fraction,
        S.Width[bsdLeft] * Fraction);
}

// The band of the border between the fractions From and To of the widths:
// the rounded outline at From with the one at To cut out.
std::unique_ptr<THtPath> RingPath(const THtCanvas& Canvas, const TRectF& R, const TBorderSides& S,
    const TCornerRadii& Radii, float From, float To)
{
    std::unique_ptr<THtPath> path = RoundedRectPath(Canvas.Kind(), InsetBySides(R, S, From), RadiiAt(Radii, S, From));
    TRectF inner = InsetBySides(R, S, To);
    if (inner.Width() > 0 && inner.Height() > 0)
        AddRoundedRect(*path, inner, RadiiAt(Radii, S, To));
    path->SetFillModeWinding(false);
    return path;
}

// Where the split between two sides at a corner ends: from the box's
// corner towards the inner corner (the diagonal the widths give), carried
// on to the box's middle lines so that the rounded part of the band lies on
// its side of the split.
TPointF SplitEnd(const TRectF& R, const TBorderSides& S, int32_t Corner)
{
    TPointF c = CornerPoint(R, Corner), inner = CornerPoint(InsetBySides(R, S, 1), Corner);
    TPointF d{inner.X - c.X, inner.Y - c.Y};
    float cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
    if (d.X == 0 && d.Y == 0)
        d = TPointF{cx - c.X, cy - c.Y};
    float t = std::numeric_limits<float>::max();
    if (d.X != 0)
        t = std::min(t, (cx - c.X) / d.X);
    if (d.Y != 0)
        t = std::min(t, (cy - c.Y) / d.Y);
    if (!(t > 0) || !std::isfinite(t))
        return c;
    return TPointF{c.X + d.X * t, c.Y + d.Y * t};
}

std::unique_ptr<THtPath> SideWedge(const THtCanvas& Canvas, const TRectF& R, const TBorderSides& S, int32_t Side)
{
    int32_t a = CornerOf(Side, false), b = CornerOf(Side, true);
    TPointF pts[4] = {CornerPoint(R, a), CornerPoint(R, b), SplitEnd(R, S, b), SplitEnd(R, S, a)};
    std::unique_ptr<THtPath> path = Canvas.Kind().CreatePath(true);
    path->MoveTo(pts[0].X, pts[0].Y);
    for (int32_t i = 1; i < 4; ++i)
        path->LineTo(pts[i].X, pts[i].Y);
    path->CloseFigure();
    return path;
}

// Every drawn side paints the same band in the same colour: the band is
// filled once, with no seams at the corners.
bool OneColour(const TBorderSides& S)
{
    int32_t first = -1;
    for (int32_t side = 0; side < 4; ++side) {
        if (!SideDrawn(S, side))
            continue;
        if (S.Style[side] != lsSolid && S.Style[side] != lsDouble)
            return false;
        if (first < 0)
            first = side;
        else if (S.Style[side] != S.Style[first] || S.Colour[side] != S.Colour[first])
            return false;
    }
    return first >= 0;
}

struct TBand {
    float From, To;
    bool Outer;
};

int32_t Bands(TLineStyle Style, float Width, TBand (&B)[2])
{
    if (Style == lsDouble && Width >= 3) {
        B[0] = {0, 1.f / 3, true};
        B[1] = {2.f / 3, 1, false};
        return 2;
    }
    if ((Style == lsGroove || Style == lsRidge) && Width >= 2) {
        B[0] = {0, 0.5f, true};
        B[1] = {0.5f, 1, false};
        return 2;
    }
    B[0] = {0, 1, true};
    return 1;
}

} // namespace

void PaintRoundedBorderSides(THtCanvas& Canvas, const TRectF& R, const TBorderSides& S, const TCornerRadii& Radii)
{
    if (R.Width() <= 0 || R.Height() <= 0)
        return;
    if (OneColour(S)) {
        int32_t side = 0;
        while (!SideDrawn(S, side))
            ++side;
        // Sides not drawn have no width here: the bands thin out to them.
        TBorderSides s = S;
        for (int32_t i = 0; i < 4; ++i)
            if (!SideDrawn(S, i))
                s.Width[i] = 0;
        TBand bands[2];
        int32_t n = Bands(S.Style[side], *std::max_element(std::begin(s.Width), std::end(s.Width)), bands);
        for (int32_t i = 0; i < n; ++i)
            Canvas.FillPath(Canvas.GetBrush(S.Colour[side]), *RingPath(Canvas, R, s, Radii, bands[i].From, bands[i].To));
        return;
    }
    for (int32_t side = 0; side < 4; ++side) {
        if (!SideDrawn(S, side))
            continue;
        Canvas.SaveState();
        Canvas.IntersectClip(*SideWedge(Canvas, R, S, side));
        TLineStyle style = S.Style[side];
        if (style == lsDashed || style == lsDotted) {
            // The outline along the middle of the band, stroked with dashes
            // or dots of the side's width.
            std::unique_ptr<THtPath> middle =
                RoundedRectPath(Canvas.Kind(), InsetBySides(R, S, 0.5f), RadiiAt(Radii, S, 0.5f));
            THtPen& pen = Canvas.GetPen(S.Colour[side], S.Width[side]);
            pen.SetStyle(style == lsDashed ? hpsDash : hpsDot);
            Canvas.DrawPath(pen, *middle);
        } else {
            TBand bands[2];
            int32_t n = Bands(style, S.Width[side], bands);
            for (int32_t i = 0; i < n; ++i)
                Canvas.FillPath(Canvas.GetBrush(BorderShade(style, side, bands[i].Outer, S.Colour[side])),
                    *RingPath(Canvas, R, S, Radii, bands[i].From, bands[i].To));
        }
        Canvas.RestoreState();
    }
}

} // namespace qb
