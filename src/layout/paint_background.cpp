#include "layout/paint_background.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "css/css_measure.h"
#include "css/element_style.h"
#include "graphics/brush.h"
#include "graphics/canvas.h"
#include "graphics/image.h"
#include "graphics/path.h"
#include "layout/corner_radii.h"
#include "layout/document.h"

namespace qb {

namespace {

// No background is laid out in more tiles than this along one axis (a tile
// is at least a pixel, so only a page this wide needs them).
constexpr float kMaxTiles = 1e6f;
// Tiles are drawn one by one up to this many (a canvas that records them
// keeps each). Smaller picture tiles over a larger area become one picture
// stretched over their rows and columns (the same for the one-pixel
// pictures that tile so finely); smaller gradient tiles one gradient over
// the positioning area.
constexpr float kMaxDrawnTiles = 65536;

TAlphaColor Faded(TAlphaColor C, float Opacity) { return Opacity >= 1 ? C : FadeColor(C, Opacity); }

TRectF Inset(const TRectF& R, float Top, float Right, float Bottom, float Left)
{
    return TRectF{R.Left + Left, R.Top + Top, R.Right - Right, R.Bottom - Bottom};
}

TRectF Intersect(const TRectF& A, const TRectF& B)
{
    return TRectF{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
        std::min(A.Bottom, B.Bottom)};
}

bool IsEmpty(const TRectF& R) { return !(R.Width() > 0) || !(R.Height() > 0); }

// A length of a background (size, position, gradient centre or stop):
// percentages of Base, keywords left/top 0 %, center 50 %, right/bottom 100 %.
float Resolve(const TMeasure& M, float Base)
{
    if (M.Has(mfCenter))
        return Base / 2;
    if (M.Has(mfRight) || M.Has(mfBottom))
        return Base;
    if (!M.Given() || M.Has(mfLeft) || M.Has(mfTop))
        return 0;
    if (M.FMUnit == muPercent && !M.Calc)
        return M.FValue * Base / 100;
    return MeasureToPx(M);
}

// One layer laid out: the tile at its place, and whether it repeats across
// and down.
struct TTile {
    TRectF R;
    bool RepeatX, RepeatY;
};

// The tile of a layer in the positioning area Area; IntrinsicW/H are the
// picture's size (0 for a gradient, which has none).
TTile LayOutTile(const TElementBackground& B, TBackgroundRepeat Repeat, float IntrinsicW, float IntrinsicH,
    const TRectF& Area)
{
    float aw = Area.Width(), ah = Area.Height();
    bool intrinsic = IntrinsicW > 0 && IntrinsicH > 0;
    float w = intrinsic ? IntrinsicW : aw, h = intrinsic ? IntrinsicH : ah;
    if (B.BackgroundSize == bsCover || B.BackgroundSize == bsContain) {
        if (intrinsic) {
            float scale = B.BackgroundSize == bsCover ? std::max(aw / w, ah / h) : std::min(aw / w, ah / h);
            w *= scale;
            h *= scale;
        }
    } else if (B.BackgroundSize == bsSize) {
        bool givenX = B.SizeX.Given(), givenY = B.SizeY.Given();
        float sx = givenX ? Resolve(B.SizeX, aw) : 0, sy = givenY ? Resolve(B.SizeY, ah) : 0;
        // One side given: the other keeps the picture's proportions.
        if (givenX && givenY) {
            w = sx;
            h = sy;
        } else if (givenX) {
            h = intrinsic ? h * sx / w : ah;
            w = sx;
        } else if (givenY) {
            w = intrinsic ? w * sy / h : aw;
            h = sy;
        }
    }
    float x = Area.Left + Resolve(B.PositionX, aw - w);
    float y = Area.Top + Resolve(B.PositionY, ah - h);
    return TTile{TRectF{x, y, x + w, y + h}, Repeat == brRepeat || Repeat == brRepeatX,
        Repeat == brRepeat || Repeat == brRepeatY};
}

// The rectangle of whole tiles of T that covers Area (the tile alone on an
// axis it does not repeat on); empty when no tile meets Area.
TRectF TileGrid(const TTile& T, const TRectF& Area)
{
    float tw = T.R.Width(), th = T.R.Height();
    TRectF g = T.R;
    if (T.RepeatX) {
        float first = std::floor((Area.Left - T.R.Left) / tw), last = std::ceil((Area.Right - T.R.Left) / tw);
        g.Left = T.R.Left + first * tw;
        g.Right = T.R.Left + last * tw;
    }
    if (T.RepeatY) {
        float first = std::floor((Area.Top - T.R.Top) / th), last = std::ceil((Area.Bottom - T.R.Top) / th);
        g.Top = T.R.Top + first * th;
        g.Bottom = T.R.Top + last * th;
    }
    if (IsEmpty(Intersect(g, Area)))
        return TRectF{};
    return g;
}

// The stops of a gradient along a line Length pixels long (a radius): their
// places as fractions, never before the stop before them.
void GradientStops(const TGradient& G, float Length, float Opacity, std::vector<float>& Positions,
    std::vector<TAlphaColor>& Colors)
{
    size_t n = G.Colors.size();
    float last = 0;
    for (const TGradientStop& stop : G.Colors) {
        float p = last;
        if (stop.Pos.Given()) {
            p = Length > 0 ? Resolve(stop.Pos, Length) / Length : 0;
            p = std::isfinite(p) ? std::max(p, last) : last;
            last = p;
        }
        Positions.push_back(p);
        Colors.push_back(Faded(stop.Color, Opacity));
    }
    // Stops without a place spread evenly between those around them.
    for (size_t a = 0; a + 1 < n;) {
        size_t b = a + 1;
        while (b + 1 < n && !G.Colors[b].Pos.Given())
            ++b;
        for (size_t i = a + 1; i < b; ++i)
            Positions[i] = Positions[a] + (Positions[b] - Positions[a]) * float(i - a) / float(b - a);
        a = b;
    }
}

// The angle of a linear gradient in degrees (0 up, 90 right): a corner
// direction points so that the middle line joins the two other corners.
float LinearAngle(const TGradient& G, float W, float H)
{
    float sx = 0, sy = 0;
    switch (G.Direction) {
    case gsTopLeft: sx = -1; sy = -1; break;
    case gsTopRight: sx = 1; sy = -1; break;
    case gsBottomLeft: sx = -1; sy = 1; break;
    case gsBottomRight: sx = 1; sy = 1; break;
    default: return G.Angle;
    }
    return float(std::atan2(double(sx * H), double(-sy * W)) * 180 / std::numbers::pi);
}

// Fills Clip with the gradient laid over the tile T.
void FillGradientTile(THtCanvas& Canvas, const TGradient& G, const TRectF& T, const TRectF& Clip, float Opacity)
{
    float w = T.Width(), h = T.Height();
    std::unique_ptr<THtBrush> brush = Canvas.Kind().CreateBrush(G.Colors.front().Color);
    std::vector<float> positions;
    std::vector<TAlphaColor> colors;
    float cx, cy;
    if (G.Radial) {
        cx = T.Left + Resolve(G.CenterX, w);
        cy = T.Top + Resolve(G.CenterY, h);
        // A circle through the farthest corner.
        float dx = std::max(cx - T.Left, T.Right - cx), dy = std::max(cy - T.Top, T.Bottom - cy);
        float radius = std::sqrt(dx * dx + dy * dy);
        if (!(radius > 0))
            return;
        brush->CreateRadialGradient(0, 0, cx, cy, cx, cy, radius, nullptr);
        GradientStops(G, radius, Opacity, positions, colors);
    } else {
        float angle = LinearAngle(G, w, h);
        double a = double(angle) * std::numbers::pi / 180;
        float dx = float(std::sin(a)), dy = float(-std::cos(a));
        // The line through the centre long enough that the end stops meet
        // the corners.
        float length = std::fabs(w * dx) + std::fabs(h * dy);
        if (!(length > 0))
            return;
        cx = (T.Left + T.Right) / 2;
        cy = (T.Top + T.Bottom) / 2;
        TRectF line{cx - dx * length / 2, cy - dy * length / 2, cx + dx * length / 2, cy + dy * length / 2};
        brush->CreateGradient(line, 0, 0, angle, T);
        GradientStops(G, length, Opacity, positions, colors);
    }
    brush->SetGradientColors(positions, colors);
    Canvas.FillRectangle(*brush, Clip);
}

THtImage* BackgroundPicture(THtDocument& Doc, const TElementBackground& B)
{
    if (B.Image.empty())
        return nullptr;
    if (B.Image.compare(0, 5, u"data:") == 0)
        return Doc.DataImages.Find(Doc.CanvasKind(), B.Image);
    // Another address: from the document's picture cache (asked for on
    // first paint), once it has loaded.
    if (auto* loaded = dynamic_cast<THtImage*>(B.HI); loaded && loaded->Width() > 0 && loaded->Height() > 0)
        return loaded;
    THtImageEntry* entry = Doc.GetImage(B.Image);
    return entry && entry->Ready() ? entry->Image.get() : nullptr;
}

void FillColour(THtCanvas& Canvas, const TRectF& R, const TCornerRadii& Radii, TAlphaColor C)
{
    THtBrush& brush = Canvas.GetBrush(C);
    if (Radii.Empty())
        Canvas.FillRectangle(brush, R);
    else if (Radii.Uniform())
        Canvas.FillRoundRect(brush, R, Radii.R[0].X, Radii.R[0].Y);
    else
        Canvas.FillPath(brush, *RoundedRectPath(Canvas.Kind(), R, Radii));
}

} // namespace

bool HasVisibleBackground(TElement& E)
{
    TBaseElementStyle* s = E.Style();
    if (!s || !s->BackgroundPresent())
        return false;
    if ((s->BackgroundColor() >> 24) != 0)
        return true;
    const TElementBackground& b = s->GetBackground();
    return !b.Image.empty() || !b.Gradient.Colors.empty();
}

void PaintBackground(THtCanvas& Canvas, THtDocument& Doc, TElement& E, const TRectF& Box, float Opacity,
    const TRectF& Visible, bool Page)
{
    TBaseElementStyle& s = *E.Style();
    if (IsEmpty(Box) || !(Opacity > 0) || !s.BackgroundPresent())
        return;
    TCornerRadii radii;
    if (!Page)
        radii = ResolveCornerRadii(s, Box.Width(), Box.Height());
    TAlphaColor colour = Faded(s.BackgroundColor(), Opacity);
    if ((colour >> 24) != 0)
        FillColour(Canvas, Box, radii, colour);

    const TElementBackground& b = s.GetBackground();
    THtImage* picture = BackgroundPicture(Doc, b);
    bool gradient = !b.Gradient.Colors.empty();
    if (!picture && !gradient)
        return;
    TRectF area = Box;
    if (b.Attachment == baFixed) {
        area = TRectF{Doc.DocOffsetX, Doc.DocOffsetY, Doc.DocOffsetX + Doc.ClientWidth(),
            Doc.DocOffsetY + Doc.ClientHeight()};
    } else if (!Page) {
        TBackgroundOrigin origin = s.HasProp(cspBackgroundOrigin) ? s.BackgroundOrigin() : b.Origin;
        if (origin != boBorderBox)
            area = Inset(area, E.BorderTop, E.BorderRight, E.BorderBottom, E.BorderLeft);
        if (origin == boContentBox)
            area = Inset(area, E.PaddingTop, E.PaddingRight, E.PaddingBottom, E.PaddingLeft);
    }
    TRectF seen = Intersect(Box, Visible);
    if (IsEmpty(seen) || area.Width() < 0 || area.Height() < 0)
        return;

    Canvas.SaveState();
    try {
        if (radii.Empty())
            Canvas.IntersectClip(Box);
        else
            Canvas.IntersectClip(*RoundedRectPath(Canvas.Kind(), Box, radii));
        TBackgroundRepeat repeat = s.BackgroundRepeat();
        auto tiled = [&](const TTile& T) {
            // A tile below a pixel would need endless tiles.
            if (!(T.R.Width() >= 1) || !(T.R.Height() >= 1) || !std::isfinite(T.R.Left) || !std::isfinite(T.R.Top))
                return TRectF{};
            TRectF grid = TileGrid(T, seen);
            if (grid.Width() / T.R.Width() > kMaxTiles || grid.Height() / T.R.Height() > kMaxTiles)
                return TRectF{};
            return grid;
        };
        if (picture) {
            TTile t = LayOutTile(b, repeat, float(picture->Width()), float(picture->Height()), area);
            TRectF grid = tiled(t);
            if (!IsEmpty(grid) && (grid.Width() / t.R.Width()) * (grid.Height() / t.R.Height()) > kMaxDrawnTiles)
                Canvas.DrawImage(*picture, grid, Opacity);
            else if (!IsEmpty(grid))
                Canvas.TileImage(*picture, grid, 0, Opacity, t.RepeatX, t.RepeatY, TPointF{0, 0}, t.R.Width(),
                    t.R.Height());
        }
        if (gradient) {
            TTile t = LayOutTile(b, repeat, 0, 0, area);
            TRectF grid = tiled(t);
            float tw = t.R.Width(), th = t.R.Height();
            if (!IsEmpty(grid) && (grid.Width() / tw) * (grid.Height() / th) > kMaxDrawnTiles) {
                if (!IsEmpty(area))
                    FillGradientTile(Canvas, b.Gradient, area, seen, Opacity);
                grid = TRectF{};
            }
            for (float y = grid.Top; y < grid.Bottom && !IsEmpty(grid); y += th)
                for (float x = grid.Left; x < grid.Right; x += tw) {
                    TRectF tile{x, y, x + tw, y + th};
                    TRectF part = Intersect(tile, seen);
                    if (!IsEmpty(part))
                        FillGradientTile(Canvas, b.Gradient, tile, part, Opacity);
                }
        }
    } catch (...) {
        Canvas.RestoreState();
        throw;
    }
    Canvas.RestoreState();
}

} // namespace qb
