#include "layout/paint_border.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "css/element_style.h"
#include "graphics/canvas.h"
#include "graphics/brush.h"
#include "graphics/canvas_objects.h"
#include "graphics/path.h"

namespace qb {

namespace {

// Sides longer than this many dashes or dots are drawn as a dashed pen
// line: a page of runaway size would otherwise record millions of shapes.
constexpr int32_t kMaxMarks = 2000;

using TQuad = std::array<TPointF, 4>;

bool Horizontal(int32_t Side) { return Side == bsdTop || Side == bsdBottom; }

int32_t Neighbour(int32_t Side, bool End) { return (Side + (End ? 1 : 3)) % 4; }

// The bands a style paints, as fractions of the width from the outer edge.
struct TBand {
    float From, To;
    bool Outer;
};

int32_t BandsOf(TLineStyle Style, float Width, TBand (&Bands)[2])
{
    switch (Style) {
    case lsDouble:
        if (Width < 3)
            break;
        Bands[0] = {0, 1.f / 3, true};
        Bands[1] = {2.f / 3, 1, false};
        return 2;
    case lsGroove:
    case lsRidge:
        if (Width < 2)
            break;
        Bands[0] = {0, 0.5f, true};
        Bands[1] = {0.5f, 1, false};
        return 2;
    default:
        break;
    }
    Bands[0] = {0, 1, true};
    return 1;
}

// Whether the band of Side joins its neighbour's without a mitre: the same
// style, width bands and colour on both.
bool Joined(const TBorderSides& S, int32_t Side, int32_t Other, const TBand& Band)
{
    if (!SideDrawn(S, Other) || S.Style[Side] != S.Style[Other] || S.Style[Side] == lsDashed
        || S.Style[Side] == lsDotted)
        return false;
    TBand bands[2];
    TBand otherBands[2];
    if (BandsOf(S.Style[Side], S.Width[Side], bands) != BandsOf(S.Style[Other], S.Width[Other], otherBands))
        return false;
    return BorderShade(S.Style[Side], Side, Band.Outer, S.Colour[Side])
        == BorderShade(S.Style[Other], Other, Band.Outer, S.Colour[Other]);
}

// The polygon of a band of Side: outer start, outer end, inner end, inner
// start. At a mitred corner the band ends on the diagonal; at a joined one
// the top or bottom side takes the corner square and the left or right side
// stops short of it.
TQuad BandQuad(const TRectF& R, const TBorderSides& S, int32_t Side, const TBand& Band, bool Mitred)
{
    TRectF outer = InsetBySides(R, S, Band.From), inner = InsetBySides(R, S, Band.To);
    TQuad q;
    for (bool end : {false, true}) {
        TPointF c0 = CornerPoint(outer, CornerOf(Side, end)), c1 = CornerPoint(inner, CornerOf(Side, end));
        TPointF o = c0, i = c1;
        if (!Mitred && Joined(S, Side, Neighbour(Side, end), Band)) {
            if (Horizontal(Side))
                i = TPointF{c0.X, c1.Y};
            else
                o = TPointF{c0.X, c1.Y};
        }
        q[end ? 1 : 0] = o;
        q[end ? 2 : 3] = i;
    }
    return q;
}

// The quad as a rectangle when its edges are axis-aligned: the outer and
// inner edges of a side's quad are parallel, so its ends must be too.
bool AsRect(const TQuad& Q, TRectF& R)
{
    bool alongX = Q[0].Y == Q[1].Y && Q[2].Y == Q[3].Y && Q[0].X == Q[3].X && Q[1].X == Q[2].X;
    bool alongY = Q[0].X == Q[1].X && Q[2].X == Q[3].X && Q[0].Y == Q[3].Y && Q[1].Y == Q[2].Y;
    if (!alongX && !alongY)
        return false;
    R = TRectF{std::min(Q[0].X, Q[2].X), std::min(Q[0].Y, Q[2].Y), std::max(Q[0].X, Q[2].X),
        std::max(Q[0].Y, Q[2].Y)};
    return true;
}

std::unique_ptr<THtPath> QuadPath(const THtCanvas& Canvas, const TQuad& Q, bool ForClip)
{
    std::unique_ptr<THtPath> path = Canvas.Kind().CreatePath(ForClip);
    path->MoveTo(Q[0].X, Q[0].Y);
    for (size_t i = 1; i < Q.size(); ++i)
        path->LineTo(Q[i].X, Q[i].Y);
    path->CloseFigure();
    return path;
}

void FillQuad(THtCanvas& Canvas, const TQuad& Q, TAlphaColor Colour)
{
    TRectF r;
    if (AsRect(Q, r)) {
        if (r.Width() > 0 && r.Height() > 0)
            Canvas.FillRectangle(Canvas.GetBrush(Colour), r);
        return;
    }
    Canvas.FillPath(Canvas.GetBrush(Colour), *QuadPath(Canvas, Q, false));
}

// Dashes or dots along the side's strip, from its outer start corner to its
// outer end corner; both ends get a mark and the gaps share what is left.
void PaintMarks(THtCanvas& Canvas, const TRectF& R, const TBorderSides& S, int32_t Side)
{
    float w = S.Width[Side];
    TAlphaColor c = S.Colour[Side];
    bool horizontal = Horizontal(Side);
    // The strip: [A0, A1] along the side, [B0, B1] across it.
    float a0 = horizontal ? R.Left : R.Top, a1 = horizontal ? R.Right : R.Bottom;
    float b0 = Side == bsdTop ? R.Top : Side == bsdBottom ? R.Bottom - w : Side == bsdLeft ? R.Left : R.Right - w;
    float length = a1 - a0;
    if (length <= 0)
        return;
    bool dots = S.Style[Side] == lsDotted;
    float mark = dots ? w : 3 * w, gap = dots ? w : 2 * w;
    float count = std::round((length + gap) / (mark + gap));
    if (count > kMaxMarks) {
        THtPen& pen = Canvas.GetPen(c, w);
        pen.SetStyle(dots ? hpsDot : hpsDash);
        float mid = b0 + w / 2;
        if (horizontal)
            Canvas.DrawLine(pen, a0, mid, a1, mid);
        else
            Canvas.DrawLine(pen, mid, a0, mid, a1);
        return;
    }
    int32_t n = std::max(1, int32_t(count));
    if (n == 1)
        mark = length;
    // Rounding up the count may leave too little room: the marks shorten so
    // that the gaps keep half their length.
    else if (float(n) * mark > length - float(n - 1) * gap / 2)
        mark = (length - float(n - 1) * gap / 2) / float(n);
    float step = n > 1 ? (length - mark) / float(n - 1) : 0;
    for (int32_t i = 0; i < n; ++i) {
        float at = a0 + step * float(i);
        TRectF r = horizontal ? TRectF{at, b0, at + mark, b0 + w} : TRectF{b0, at, b0 + w, at + mark};
        if (dots && n > 1)
            Canvas.FillEllipse(Canvas.GetBrush(c), r.Left, r.Top, r.Width(), r.Height());
        else
            Canvas.FillRectangle(Canvas.GetBrush(c), r);
    }
}

TAlphaColor Scaled(TAlphaColor C, float Keep, float Towards)
{
    TAlphaColor out = C & 0xFF000000u;
    for (int32_t shift : {16, 8, 0}) {
        float v = float((C >> shift) & 0xFF);
        v = v * Keep + Towards * (1 - Keep);
        out |= TAlphaColor(std::clamp(std::lround(v), 0L, 255L)) << shift;
    }
    return out;
}

} // namespace

TRectF InsetBySides(const TRectF& R, const TBorderSides& S, float Fraction)
{
    return TRectF{R.Left + S.Width[bsdLeft] * Fraction, R.Top + S.Width[bsdTop] * Fraction,
        R.Right - S.Width[bsdRight] * Fraction, R.Bottom - S.Width[bsdBottom] * Fraction};
}

int32_t CornerOf(int32_t Side, bool End) { return (Side + (End ? 1 : 0)) % 4; }

TPointF CornerPoint(const TRectF& R, int32_t Corner)
{
    switch (Corner) {
    case 0:
        return TPointF{R.Left, R.Top};
    case 1:
        return TPointF{R.Right, R.Top};
    case 2:
        return TPointF{R.Right, R.Bottom};
    default:
        return TPointF{R.Left, R.Bottom};
    }
}

bool SideDrawn(const TBorderSides& S, int32_t Side)
{
    return S.Width[Side] > 0 && S.Style[Side] != lsNone && S.Style[Side] != lsHidden && (S.Colour[Side] >> 24) != 0;
}

TAlphaColor BorderShade(TLineStyle Style, int32_t Side, bool Outer, TAlphaColor Colour)
{
    bool insetLike;
    switch (Style) {
    case lsInset:
        insetLike = true;
        break;
    case lsOutset:
        insetLike = false;
        break;
    case lsGroove:
        insetLike = Outer;
        break;
    case lsRidge:
        insetLike = !Outer;
        break;
    default:
        return Colour;
    }
    // An inset box is lit from below right: its top and left are in shade.
    bool topLeft = Side == bsdTop || Side == bsdLeft;
    bool shaded = topLeft == insetLike;
    uint32_t brightest = std::max({(Colour >> 16) & 0xFF, (Colour >> 8) & 0xFF, Colour & 0xFF});
    if (brightest < 0x30)
        return shaded ? Colour : Scaled(Colour, 2.f / 3, 255);
    return shaded ? Scaled(Colour, 2.f / 3, 0) : Colour;
}

void PaintBorderSides(THtCanvas& Canvas, const TRectF& R, const TBorderSides& S)
{
    if (R.Width() <= 0 || R.Height() <= 0)
        return;
    for (int32_t side = 0; side < 4; ++side) {
        if (!SideDrawn(S, side))
            continue;
        TLineStyle style = S.Style[side];
        if (style == lsDashed || style == lsDotted) {
            bool corners = SideDrawn(S, Neighbour(side, false)) || SideDrawn(S, Neighbour(side, true));
            if (corners) {
                Canvas.SaveState();
                Canvas.IntersectClip(*QuadPath(Canvas, BandQuad(R, S, side, TBand{0, 1, true}, true), true));
            }
            PaintMarks(Canvas, R, S, side);
            if (corners)
                Canvas.RestoreState();
            continue;
        }
        TBand bands[2];
        int32_t n = BandsOf(style, S.Width[side], bands);
        for (int32_t i = 0; i < n; ++i)
            FillQuad(Canvas, BandQuad(R, S, side, bands[i], false), BorderShade(style, side, bands[i].Outer, S.Colour[side]));
    }
}

} // namespace qb
