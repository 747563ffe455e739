/*
 * Turns the engine's paths, pens and brushes into Qt's. ToQPainterPath runs WalkOutline with
 * TQtPathVisitor, which adds each segment to a QPainterPath, and then sets the fill rule. ToQPen
 * uses ToQBrush when the pen has a fill. ToQBrush picks a solid colour, a linear gradient or a
 * radial gradient, takes its stops from ToQStops and, for linear gradients, its line from
 * GradientLine. The enum mappings fall back to miter joins, flat caps and solid lines.
 */
#include "graphics/qt/qt_convert.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/brush.h"
#include "graphics/path_outline.h"

namespace qb {

namespace {

QRectF ArcBox(std::span<const TPointF> pts)
{
    // pts[1] holds the width and height, not the opposite corner.
    return QRectF(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y);
}

// Builds a QPainterPath from the walk of a recorded outline.
class TQtPathVisitor {
public:
    void Start(TPointF p) { Path.moveTo(p.X, p.Y); }
    void Line(TPointF p) { Path.lineTo(p.X, p.Y); }
    // p[0] is the point the walk has already reached, so only the control points and the end point
    // are used.
    void Cubic(const TPointF* p) { Path.cubicTo(p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y); }
    void Quad(TPointF, TPointF q, TPointF p1) { Path.quadTo(q.X, q.Y, p1.X, p1.Y); }
    // The walk has already reached the arc's start point.
    void Arc(std::span<const TPointF> pts)
    {
        // Clamping limits the sweep to one turn. The finite checks skip NaN angles, and the signs
        // flip because Qt turns counter-clockwise.
        float sweep = std::clamp(pts[2].Y, -360.0f, 360.0f);
        if (std::isfinite(sweep) && std::isfinite(pts[2].X))
            Path.arcTo(ArcBox(pts), -pts[2].X, -sweep);
    }
    // Clockwise from the right-hand point, as the recorded path flattens it.
    void Ellipse(std::span<const TPointF> pts)
    {
        QRectF box = ArcBox(pts);
        // Starts a new subpath at angle 0; the negative full sweep then goes round clockwise.
        Path.arcMoveTo(box, 0);
        Path.arcTo(box, 0, -360);
        Path.closeSubpath();
    }
    void Close() { Path.closeSubpath(); }
    // Nothing to do, since the next Start begins a new subpath.
    void EndFigure() {}

    QPainterPath Path;
};

Qt::PenJoinStyle ToQtJoin(THtLineJoin Join)
{
    switch (Join) {
    case ljBevel:
        return Qt::BevelJoin;
    case ljRound:
        return Qt::RoundJoin;
    case ljMiter:
        break;
    }
    // ljMiter and any value not listed give a miter join.
    return Qt::MiterJoin;
}

Qt::PenCapStyle ToQtCap(THtLineCap Cap)
{
    switch (Cap) {
    case lcSquare:
        return Qt::SquareCap;
    case lcRound:
        return Qt::RoundCap;
    case lcFlat:
        break;
    }
    return Qt::FlatCap;
}

Qt::PenStyle ToQtPenStyle(THtPenStyle Style)
{
    switch (Style) {
    case hpsDash:
        return Qt::DashLine;
    case hpsDot:
        return Qt::DotLine;
    case hpsDashDot:
        return Qt::DashDotLine;
    case hpsDashDotDot:
        return Qt::DashDotDotLine;
    case hpsClear:
        return Qt::NoPen;
    case hpsSolid:
        break;
    }
    return Qt::SolidLine;
}

// The stops in order; a stop at the same place as the one before moves a
// hair further, so that hard colour changes keep both colours (Qt keeps one
// colour per position).
QGradientStops ToQStops(const THtBrush& Brush)
{
    QGradientStops stops;
    // Positions or colours without a partner are ignored.
    size_t n = std::min(Brush.GradientPositions.size(), Brush.GradientColors.size());
    double last = 0;
    for (size_t k = 0; k < n; ++k) {
        // Non-finite positions count as 0, and all positions are kept within 0..1.
        double p = std::isfinite(Brush.GradientPositions[k]) ? std::clamp<double>(Brush.GradientPositions[k], 0, 1) : 0;
        // Positions 0, 0.5, 0.5, 1 become 0, 0.5, 0.500001, 1; a position below the one before is
        // also raised just past it.
        if (k > 0 && p <= last)
            p = std::min(1.0, last + 1e-6);
        // When the last stop is already at 1, the raised position stays at 1 and the stop is
        // dropped.
        if (k > 0 && p <= last)
            continue;
        stops.append(QGradientStop(p, ToQColor(Brush.GradientColors[k])));
        last = p;
    }
    return stops;
}

// The line of a linear gradient: a rectangle's corners, or, for a single
// point, a direction by angle (0 up, 90 right) from the corner it starts
// at, in units of the filled rectangle.
QLineF GradientLine(const THtBrush& Brush)
{
    const TRectF& R = Brush.GradientRect;
    // A rectangle with extent gives a diagonal from its top-left to its bottom-right.
    if (R.Left != R.Right || R.Top != R.Bottom)
        return QLineF(R.Left, R.Top, R.Right, R.Bottom);
    // The angle is normalised into 0..360 and a non-finite angle becomes 0. At 90, sx = 0, sy = 1,
    // ex = 1 and ey = 1, so the line runs left to right along the bottom edge of FillRect. At 180
    // it runs from the top-left down to the bottom-left.
    double a = std::fmod(double(Brush.Angle), 360.0);
    if (!std::isfinite(a))
        a = 0;
    if (a < 0)
        a += 360;
    double sx = a > 180 ? 1 : 0;
    double sy = a <= 90 || a > 270 ? 1 : 0;
    double rad = a * std::numbers::pi / 180;
    double ex = sx + std::sin(rad), ey = sy - std::cos(rad);
    const TRectF& F = Brush.FillRect;
    double w = F.Width(), h = F.Height();
    return QLineF(F.Left + sx * w, F.Top + sy * h, F.Left + ex * w, F.Top + ey * h);
}

} // namespace

THtMatrixData FromQTransform(const QTransform& t)
{
    return MakeMatrix(float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy()));
}

QPainterPath ToQPainterPath(const THtCustomPath& Path)
{
    TQtPathVisitor v;
    WalkOutline(Path, v);
    v.Path.setFillRule(Path.FillModeWinding() ? Qt::WindingFill : Qt::OddEvenFill);
    return v.Path;
}

QPen ToQPen(const THtPen& Pen)
{
    float width = Pen.Width();
    // NaN, zero and negative widths, like the clear style, give no pen.
    if (!(width > 0) || Pen.Style() == hpsClear)
        return QPen(Qt::NoPen);
    // A fill brush takes the place of the pen colour.
    QBrush paint = Pen.Fill ? ToQBrush(*Pen.Fill) : QBrush(ToQColor(Pen.Color()));
    QPen pen(paint, width, ToQtPenStyle(Pen.Style()), ToQtCap(Pen.LineCap()),
        ToQtJoin(Pen.LineJoin()));
    pen.setMiterLimit(4);
    if (!Pen.Dashes.empty()) {
        QList<qreal> pattern;
        bool any = false;
        for (float d : Pen.Dashes) {
            // Non-finite and non-positive entries become gaps of 0; a list with no positive entry
            // is not applied, so the style from Pen.Style() stays.
            qreal v = std::isfinite(d) && d > 0 ? qreal(d) : 0;
            any = any || v > 0;
            pattern.append(v);
        }
        // An odd list repeats, as SVG dash arrays do.
        if (pattern.size() % 2 == 1)
            pattern.append(QList<qreal>(pattern));
        if (any)
            pen.setDashPattern(pattern);
    }
    // Qt measures the offset in pen widths: an offset of 6 with width 2 becomes 3. A dash pattern
    // makes the Qt style custom, so the offset applies to it too.
    if (pen.style() != Qt::SolidLine && std::isfinite(Pen.DashOffset()))
        pen.setDashOffset(Pen.DashOffset() / width);
    return pen;
}

QBrush ToQBrush(const THtBrush& Brush)
{
    // A gradient brush with no colours falls back to the brush's plain colour.
    if (Brush.Kind == hbSolid || Brush.GradientColors.empty())
        return QBrush(ToQColor(Brush.Color()));
    QGradientStops stops = ToQStops(Brush);
    QTransform transform;
    if (Brush.Matrix)
        transform = ToQTransform(Brush.Matrix->Matrix);
    if (Brush.Kind == hbGradient) {
        QLineF line = GradientLine(Brush);
        QLinearGradient gradient(line.p1(), line.p2());
        gradient.setStops(stops);
        QBrush brush(gradient);
        brush.setTransform(transform);
        return brush;
    }
    // A negative radius becomes 0, and FX, FY is the focal point.
    QRadialGradient gradient(QPointF(Brush.CX, Brush.CY), std::max(Brush.Radius, 0.0f), QPointF(Brush.FX, Brush.FY));
    gradient.setStops(stops);
    QBrush brush(gradient);
    // The brush matrix applies first, then the offset translation.
    brush.setTransform(transform * QTransform::fromTranslate(Brush.OffsetX, Brush.OffsetY));
    return brush;
}

} // namespace qb
