// Images on the base canvas: recorded images played into a rectangle, and
// CSS background images sized, positioned and tiled.

#include <algorithm>
#include <cmath>

#include "core/rect_functions.h"
#include "css/css_background.h"
#include "graphics/canvas.h"
#include "graphics/image.h"
#include "graphics/meta_list.h"

namespace qb {

namespace {

float RoundEven(float v)
{
    return std::nearbyint(v);
}

// The part of R inside the scene's clip rectangle mapped back through the
// current matrix; R itself when there is no clip rectangle or the matrix
// cannot be inverted.
TRectF VisiblePart(const TRectF& R, const THtCanvasScene& Scene, const THtMatrixData& Current)
{
    const TRect& clip = Scene.ClipRect;
    if (clip.Right <= clip.Left || clip.Bottom <= clip.Top)
        return R;
    THtCustomMatrix toLocal(Current);
    if (!(std::fabs(toLocal.Determinant()) >= 1e-4f))
        return R;
    toLocal.Inverse();
    TRectF seen = toLocal.TransformRect(RectToRectF(clip));
    return TRectF{std::max(R.Left, seen.Left), std::max(R.Top, seen.Top), std::min(R.Right, seen.Right),
        std::min(R.Bottom, seen.Bottom)};
}

// The first and last tile index along one axis whose tiles meet [from, to),
// tiles starting at start with the size step; count is the whole number of tiles.
void TileRange(float start, float step, int64_t count, float from, float to, int64_t& first, int64_t& last)
{
    double a = std::floor((double(from) - start) / step);
    double b = std::ceil((double(to) - start) / step) - 1;
    if (std::isnan(a) || std::isnan(b)) {
        first = 0;
        last = count - 1;
        return;
    }
    first = int64_t(std::clamp(a, 0.0, double(count)));
    last = int64_t(std::clamp(b, -1.0, double(count - 1)));
}

} // namespace

void THtCanvas::DrawImage(THtImage& Image, const TRectF& R, float Opacity)
{
    if (!Image.IsMeta() || !Image.Meta())
        return;
    SaveState();
    try {
        IntersectClip(R);
        if (R.Left != 0 || R.Top != 0)
            TranslateTransform(R.Left, R.Top);
        if (Image.Width() != 0 && RoundEven(R.Width()) != float(Image.Width())) {
            float s = R.Width() / float(Image.Width());
            ScaleTransform(s, s);
        }
        Image.Meta()->Play(*this, Opacity);
    } catch (...) {
        RestoreState();
        throw;
    }
    RestoreState();
}

void THtCanvas::TileImage(THtImage& Image, const TRectF& R, float Radius, float Opacity, bool RepeatX,
    bool RepeatY, TPointF Origin, float TileWidth, float TileHeight)
{
    (void)Radius;
    // A tile below one pixel would need endless tiles.
    if (!(TileWidth >= 1) || !(TileHeight >= 1))
        return;
    double columns = RepeatX ? std::ceil(R.Width() / TileWidth) : 1;
    double rows = RepeatY ? std::ceil(R.Height() / TileHeight) : 1;
    if (!(columns >= 1) || !(rows >= 1))
        return;
    columns = std::min(columns, 1e9);
    rows = std::min(rows, 1e9);
    float ox = Origin.X - TileWidth * std::trunc(Origin.X / TileWidth);
    if (ox < 0)
        ox += TileWidth;
    float oy = Origin.Y - TileHeight * std::trunc(Origin.Y / TileHeight);
    if (oy < 0)
        oy += TileHeight;
    float left = R.Left - ox, top = R.Top - oy;
    // Only the tiles inside the scene's clip rectangle are drawn, so that a
    // small tile over a large box costs what is seen.
    TRectF visible = VisiblePart(R, FScene, FCurrentMatrix);
    int64_t c0, c1, r0, r1;
    TileRange(left, TileWidth, int64_t(columns), visible.Left, visible.Right, c0, c1);
    TileRange(top, TileHeight, int64_t(rows), visible.Top, visible.Bottom, r0, r1);
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            float x = left + float(c) * TileWidth, y = top + float(r) * TileHeight;
            DrawImage(Image, TRectF{x, y, x + TileWidth, y + TileHeight}, Opacity);
        }
}

void THtCanvas::FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
    const TElementBackground& Background, float Opacity, float Radius)
{
    if (Image.Width() < 1 || Image.Height() < 1)
        return;
    float W = R.Width(), H = R.Height();
    float tw = float(Image.Width()), th = float(Image.Height());
    TBackgroundSize size = Background.BackgroundSize;
    if (size == bsCover || size == bsContain) {
        float a = tw / th;
        bool wide = W >= H * a;
        if ((size == bsContain) == wide) {
            tw = H * a;
            th = H;
        } else {
            tw = W;
            th = W / a;
        }
    } else {
        if (Background.SizeX.Given())
            tw = RoundEven(MeasureToPx(Background.SizeX));
        if (Background.SizeY.Given())
            th = RoundEven(MeasureToPx(Background.SizeY));
    }
    // A tile that rounds below a pixel paints nothing.
    if (!(tw >= 1) || !(th >= 1))
        return;

    float x = R.Left, y = R.Top;
    const TMeasure& px = Background.PositionX;
    if (px.Has(mfCenter))
        x += (R.Right - x - tw) / 2;
    else if (px.Has(mfRight))
        x = R.Right - tw;
    else if (px.Given() && !px.Has(mfLeft))
        x += RoundEven(MeasureToPx(px));
    const TMeasure& py = Background.PositionY;
    if (py.Has(mfCenter))
        y += (R.Bottom - y - th) / 2;
    else if (py.Has(mfBottom))
        y = R.Bottom - th;
    else if (py.Given() && !py.Has(mfTop))
        y += RoundEven(MeasureToPx(py));

    if (size == bsCover || size == bsContain) {
        DrawImage(Image, TRectF{x, y, x + tw, y + th}, Opacity);
        return;
    }
    if (Background.BgRepeat == brNoRepeat) {
        float left = x - OriginDeltaX, top = y - OriginDeltaY;
        DrawImage(Image, TRectF{left, top, left + tw, top + th}, Opacity);
        return;
    }
    bool repeatX = Background.BgRepeat == brRepeat || Background.BgRepeat == brRepeatX;
    bool repeatY = Background.BgRepeat == brRepeat || Background.BgRepeat == brRepeatY;
    TileImage(Image, TRectF{x, y, R.Right, R.Bottom}, Radius, Opacity, repeatX, repeatY,
        TPointF{OriginDeltaX, OriginDeltaY}, tw, th);
}

} // namespace qb
