/*
 * Implements the base path's angle conventions and the shapes built from simpler calls. Lines,
 * rectangles, rounded rectangles and ellipses are made from a backend's MoveTo, LineTo and AddArc.
 * Quadratic runs are raised to cubics and passed to AddBeziers. CalcArc turns an SVG endpoint arc
 * into centre form and reports its angles through the virtual XEllipse, so each kind gets angles
 * in its own convention. ArctoBezier turns a parametric arc into points in the layout AddBeziers
 * takes.
 */
#include "graphics/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/custom_path.h"

namespace qb {

namespace {

constexpr double kPi = std::numbers::pi;

// Maps any angle to [0, 2 pi). fmod keeps the dividend's sign, so -pi/2 becomes 3 pi/2.
double Normalised(double a)
{
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

} // namespace

THtPath::THtPath(bool AForClip)
    : FForClip(AForClip)
{
}

THtPath::~THtPath() = default;

// The point (Rx cos t, Ry sin t) has polar angle atan2(Ry sin t, Rx cos t). With Rx 2, Ry 1 and t
// = pi/4, that is about 0.46 rad.
float THtPath::XEllipse(float Angle, float Rx, float Ry) const
{
    double t = Angle;
    return float(Normalised(std::atan2(double(Ry) * std::sin(t), double(Rx) * std::cos(t))));
}

// Swapping the radii undoes XEllipse: polar 0.46 with Rx 2 and Ry 1 gives back about pi/4.
float THtPath::XCircle(float Angle, float Rx, float Ry)
{
    double a = Angle;
    return float(Normalised(std::atan2(double(Rx) * std::sin(a), double(Ry) * std::cos(a))));
}

TPointF THtPath::GetPositionForAngle(float Angle, TPointF Center, float RadiusX, float RadiusY)
{
    double a = double(Angle) * kPi / 180;
    return TPointF{float(Center.X + RadiusX * std::cos(a)), float(Center.Y + RadiusY * std::sin(a))};
}

void THtPath::AddLine(float x1, float y1, float x2, float y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void THtPath::AddRectangle(float X, float Y, float w, float h)
{
    AddLine(X, Y, X + w, Y);
    LineTo(X + w, Y + h);
    LineTo(X, Y + h);
    LineTo(X, Y);
}

void THtPath::AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY)
{
    // Each side grows by half a pixel, so a 10-wide box at 0 runs from -0.5 to 10.5.
    float L = X - 0.5f, T = Y - 0.5f, R = X + w + 0.5f, B = Y + h + 0.5f;
    // A corner ellipse is at most the box's size: RadiusX 8 on a 10-wide box gives a corner width
    // of 10, not 16.
    float cw = std::min(2 * RadiusX, w), ch = std::min(2 * RadiusY, h);
    AddLine(L + RadiusX, T, R - RadiusX, T);
    AddArc(R - cw, T, cw, ch, 270, 90);
    LineTo(R, B - RadiusY);
    AddArc(R - cw, B - ch, cw, ch, 0, 90);
    LineTo(L + RadiusX, B);
    AddArc(L, B - ch, cw, ch, 90, 90);
    LineTo(L, B - RadiusY);
    AddArc(L, T, cw, ch, 180, 90);
}

void THtPath::AddQBeziers(std::span<const TPointF> Points)
{
    if (Points.size() < 3)
        return;
    std::vector<TPointF> cubic;
    cubic.reserve(1 + (Points.size() - 1) / 2 * 3);
    cubic.push_back(Points[0]);
    for (size_t k = 1; k + 1 < Points.size(); k += 2) {
        TPointF p0 = cubic.back(), q = Points[k], p1 = Points[k + 1];
        // This is degree elevation. The cubic controls lie two thirds of the way from each end
        // towards the quadratic control: (0,0), (3,3), (6,0) give (2,2) and (4,2).
        cubic.push_back(TPointF{p0.X / 3 + 2 * q.X / 3, p0.Y / 3 + 2 * q.Y / 3});
        cubic.push_back(TPointF{p1.X / 3 + 2 * q.X / 3, p1.Y / 3 + 2 * q.Y / 3});
        cubic.push_back(p1);
    }
    AddBeziers(cubic);
}

void THtPath::AddEllipse(float X, float Y, float w, float h)
{
    AddArc(X, Y, w, h, 0, 359.9f);
}

THtArcCentre THtPath::CalcArc(float X0, float Y0, float X, float Y, float Rx, float Ry, float Phi, bool LargeFlag,
    bool SweepFlag) const
{
    THtArcCentre arc;
    arc.CX = X0;
    arc.CY = Y0;
    double rx = std::fabs(double(Rx)), ry = std::fabs(double(Ry));
    // Valid stays false, with the centre at the start point, so the caller draws a line or
    // nothing.
    if ((X0 == X && Y0 == Y) || rx == 0 || ry == 0)
        return arc;
    double phi = double(Phi) * kPi / 180;
    double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    double hx = (double(X0) - X) / 2, hy = (double(Y0) - Y) / 2;
    double x1 = cosPhi * hx + sinPhi * hy;
    double y1 = -sinPhi * hx + cosPhi * hy;
    // A lambda above 1 means the radii cannot span the end points. Scaling both radii by
    // sqrt(lambda) makes the ellipse just reach them, and num then drops to about 0.
    double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        double k = std::sqrt(lambda);
        rx *= k;
        ry *= k;
    }
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    if (!(den > 0) || !std::isfinite(den))
        return arc;
    double num = rx * rx * ry * ry - den;
    double coef = std::sqrt(std::max(0.0, num / den));
    // Two centres fit the end points; matching large-arc and sweep flags select the negative root.
    if (LargeFlag == SweepFlag)
        coef = -coef;
    double cx1 = coef * rx * y1 / ry;
    double cy1 = -coef * ry * x1 / rx;
    double cx = cosPhi * cx1 - sinPhi * cy1 + (double(X0) + X) / 2;
    double cy = sinPhi * cx1 + cosPhi * cy1 + (double(Y0) + Y) / 2;
    double t1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
    double t2 = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx);
    double start = XEllipse(float(t1), float(rx), float(ry));
    double end = XEllipse(float(t2), float(rx), float(ry));
    double sweep = end - start;
    // The sweep's sign follows the sweep flag, with a whole turn added or taken off when the raw
    // difference points the other way.
    if (!SweepFlag && sweep > 0)
        sweep -= 2 * kPi;
    else if (SweepFlag && sweep < 0)
        sweep += 2 * kPi;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(start) || !std::isfinite(sweep))
        return arc;
    arc.Valid = true;
    arc.CX = float(cx);
    arc.CY = float(cy);
    arc.RX = float(rx);
    arc.RY = float(ry);
    arc.StartAngle = float(start * 180 / kPi);
    arc.SweepAngle = float(sweep * 180 / kPi);
    return arc;
}

void THtPath::ArctoBezier(float CX, float CY, float RX, float RY, float StartAngle, float SweepAngle,
    std::vector<TPointF>& Pts)
{
    double sweep = SweepAngle;
    if (!(sweep != 0) || !std::isfinite(sweep) || !std::isfinite(double(StartAngle)))
        return;
    // A sweep past a whole turn only retraces the ellipse.
    sweep = std::clamp(sweep, -2 * kPi, 2 * kPi);
    // A quarter turn given in single precision is one segment.
    int n = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-6)));
    // The segments are equal: a sweep of 3 pi/4 gives n = 2 and delta = 3 pi/8.
    double delta = sweep / n;
    double h = std::fabs(delta) / 2;
    double c = std::cos(h);
    // The controls are placed in a frame rotated to the segment's middle angle, computed from the
    // cosine of half the segment. The small constant keeps the division finite when h nears zero.
    double across = (1 - c) * (3 - c) / (3 * (std::sin(h) + 0.0001));
    double along = (4 - c) / 3;
    if (delta < 0)
        across = -across;
    auto put = [&](double ux, double uy, double mid) {
        double cm = std::cos(mid), sm = std::sin(mid);
        double x = ux * cm - uy * sm, y = ux * sm + uy * cm;
        Pts.push_back(TPointF{float(CX + RX * x), float(CY + RY * y)});
    };
    Pts.reserve(Pts.size() + size_t(3 * n + 1));
    double a0 = StartAngle;
    // The start point comes first, and each segment then adds two controls and its end, giving 3n
    // + 1 points.
    Pts.push_back(TPointF{float(CX + RX * std::cos(a0)), float(CY + RY * std::sin(a0))});
    for (int k = 0; k < n; ++k) {
        double mid = a0 + delta * (k + 0.5);
        put(along, -across, mid);
        put(along, across, mid);
        double a1 = a0 + delta * (k + 1);
        Pts.push_back(TPointF{float(CX + RX * std::cos(a1)), float(CY + RY * std::sin(a1))});
    }
}

} // namespace qb
