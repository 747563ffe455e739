// The base canvas's shapes, form controls, wavy lines and text shadows, all
// reduced to paths and strings.

#include <algorithm>
#include <memory>

#include "graphics/brush.h"
#include "graphics/canvas.h"
#include "graphics/path.h"

namespace qb {

void THtCanvas::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    // Every shape here is a fresh path from the canvas's kind, handed to DrawPath or FillPath, so
    // a backend only needs to draw paths.
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    path->AddLine(x1, y1, x2, y2);
    DrawPath(Pen, *path);
}

void THtCanvas::DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    path->AddArc(X, Y, w, h, StartAngle, SweepAngle);
    DrawPath(Pen, *path);
}

void THtCanvas::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    // The fill sweeps 359.9 degrees before closing, while the outline in DrawEllipse sweeps the
    // full 360.
    path->AddArc(X, Y, w, h, 0, 359.9f);
    path->CloseFigure();
    FillPath(Brush, *path);
}

void THtCanvas::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    path->AddArc(X, Y, w, h, 0, 360);
    path->CloseFigure();
    DrawPath(Pen, *path);
}

void THtCanvas::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    path->AddRectangle(X, Y, w, h);
    FillPath(Brush, *path);
}

void THtCanvas::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    path->AddRectangle(X, Y, w, h);
    DrawPath(Pen, *path);
}

void THtCanvas::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    // R is shrunk by half the pen width so the stroke, centred on the outline, stays inside R.
    // Example: R from 0 to 100 with a 4 px pen gives L=2, Rt=98, W=96.
    float inset = Pen.Width() / 2;
    float L = R.Left + inset, T = R.Top + inset, Rt = R.Right - inset, B = R.Bottom - inset;
    float W = Rt - L, H = B - T;
    // Each corner box is twice its radius, clamped to the inner size; when both clamp, the whole
    // shape is an ellipse.
    float cw = std::min(2 * RadiusX, W), ch = std::min(2 * RadiusY, H);
    if (cw >= W && ch >= H) {
        DrawEllipse(Pen, L, T, W, H);
        return;
    }
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    // Top edge first, then the corners clockwise: the arcs start at 270, 0, 90 and 180 degrees and
    // each sweeps 90, with straight edges joining them.
    path->AddLine(L + cw / 2, T, Rt - cw / 2, T);
    path->AddArc(Rt - cw, T, cw, ch, 270, 90);
    path->LineTo(Rt, B - ch / 2);
    path->AddArc(Rt - cw, B - ch, cw, ch, 0, 90);
    path->LineTo(L + cw / 2, B);
    path->AddArc(L, B - ch, cw, ch, 90, 90);
    path->LineTo(L, T + ch / 2);
    path->AddArc(L, T, cw, ch, 180, 90);
    path->CloseFigure();
    DrawPath(Pen, *path);
}

void THtCanvas::FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY)
{
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    path->AddRoundRect(R, RadiusX, RadiusY);
    FillPath(Brush, *path);
}

namespace {

TAlphaColor WidgetPenColor(bool HOver, bool Disabled)
{
    if (Disabled)
        return 0xFFAAAAAA;
    return HOver ? 0xFF000050 : 0xFF000000;
}

} // namespace

void THtCanvas::DrawCheck(const TRectF& R, bool Checked, bool Active, bool HOver, bool Disabled)
{
    (void)Active;
    THtPen& pen = GetPen(WidgetPenColor(HOver, Disabled), 1);
    DrawRectangle(pen, R.Left + 1, R.Top + 1, R.Width() - 2, R.Height() - 2);
    if (!Checked)
        return;
    pen.SetWidth(2);
    // Two strokes at fixed pixel offsets from the box corners; they do not scale with R.
    DrawLine(pen, R.Left + 4, R.Bottom - 8, R.Left + 6, R.Bottom - 5);
    DrawLine(pen, R.Left + 6, R.Bottom - 5, R.Left + 11, R.Top + 3);
}

void THtCanvas::DrawRadio(const TRectF& R, bool Checked, bool Active, bool HOver, bool Disabled)
{
    (void)Active;
    THtPen& pen = GetPen(WidgetPenColor(HOver, Disabled), 1);
    // Example for a 16x16 R: the ring is 13x13 at (0,0) and the dot is 7x7 at (3,3), so both are
    // centred at 6.5.
    DrawEllipse(pen, R.Left, R.Top, R.Width() - 3, R.Height() - 3);
    if (Checked)
        FillEllipse(GetBrush(0xFF000000), R.Left + 3, R.Top + 3, R.Width() - 9, R.Height() - 9);
}

void THtCanvas::DrawButton(const TRectF& R, bool Checked, bool Active, bool HOver, bool Disabled)
{
    (void)Checked;
    (void)Disabled;
    // Resting colours by default; Active takes precedence over HOver.
    TAlphaColor top = 0xFFEEEEEE, bottom = 0xFFDDDDDD;
    if (Active) {
        top = 0xFFE3F9FF;
        bottom = 0xFFA5D0E5;
    } else if (HOver) {
        top = 0xFFE3F9FF;
        bottom = 0xFFBADFF0;
    }
    std::unique_ptr<THtBrush> brush = Kind().CreateBrush(top);
    // From the top edge down to the bottom edge.
    brush->CreateGradient(TRectF{R.Left, R.Top, R.Left, R.Bottom}, top, bottom, 180, R);
    // Repeating each colour around the 0.5 stop gives a hard split: a flat top half and a flat
    // bottom half, with no blend between them.
    const float positions[] = {0, 0.5f, 0.5f, 1};
    const TAlphaColor colors[] = {top, top, bottom, bottom};
    brush->SetGradientColors(positions, colors);
    FillRoundRect(*brush, R, 5, 5);
    // The border is stroked after the fill so it sits on top; RoundRect keeps it inside R by
    // insetting half the pen width.
    RoundRect(GetPen(Active ? 0xFF505090 : 0xFF909090, 1), R, 5, 5);
}

void THtCanvas::DrawWavyLine(float x1, float y1, float x2, float y2, THtPen& Pen)
{
    (void)y2;
    std::unique_ptr<THtPath> path = Kind().CreatePath();
    // A zigzag between y1+1 and y1-1 with 3 px half-steps; y2 is ignored, so the line is always
    // horizontal.
    float x = x1;
    // No wavy line is wider than this; it keeps the number of points bounded.
    float end = std::min(x2, x1 + 100000.0f);
    path->MoveTo(x, y1 + 1);
    // The x + 3 > x test ends the loop once x is so large that adding 3 no longer changes the
    // float. Example x1=0, x2=10: the points are (0,+1), (3,-1), (6,+1), (9,-1).
    while (end > x && x + 3 > x) {
        x += 3;
        // The downward point is clamped to end; an upward point is added only while x is still
        // short of end.
        path->LineTo(std::min(x, end), y1 - 1);
        x += 3;
        if (end > x)
            path->LineTo(x, y1 + 1);
    }
    DrawPath(Pen, *path);
}

void THtCanvas::DrawTextShadow(UStringView s, const TRectF& R, const THtTextStyle& TextStyle, THtFont& Font,
    float HOffset, float VOffset, float Blur, TAlphaColor ShadowColor)
{
    (void)Blur;
    // A copy of the style carrying the shadow colour is drawn first, offset by the shadow
    // distances, so the real text paints over it.
    THtTextStyle shadow = TextStyle;
    shadow.Color = ShadowColor;
    DrawString(s, TRectF{R.Left + HOffset, R.Top + VOffset, R.Right + HOffset, R.Bottom + VOffset}, Font, shadow);
    DrawString(s, R, Font, TextStyle);
}

} // namespace qb
