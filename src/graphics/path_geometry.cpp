// What is computed from a path's records: exact bounds, the outline as
// polylines, and hit tests on the filled and the stroked outline.

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <numbers>

#include "graphics/custom_path.h"
#include "graphics/path_outline.h"

namespace qb {

namespace {

constexpr double kPi = std::numbers::pi;

// How many pieces to cut into: at least 1, at most limit, 1 for NaN.
int PieceCount(double wanted, int limit)
{
    // The negated test sends NaN to 1. A value of 2.3 gives 3, and anything at or past the limit
    // gives the limit.
    if (!(wanted > 1))
        return 1;
    return wanted >= limit ? limit : int(std::ceil(wanted));
}

double Distance(TPointF a, TPointF b)
{
    return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
}

TPointF CubicPoint(const TPointF* p, double t)
{
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return TPointF{float(a * p[0].X + b * p[1].X + c * p[2].X + d * p[3].X),
        float(a * p[0].Y + b * p[1].Y + c * p[2].Y + d * p[3].Y)};
}

TPointF QuadPoint(TPointF p0, TPointF q, TPointF p1, double t)
{
    double u = 1 - t;
    return TPointF{float(u * u * p0.X + 2 * u * t * q.X + t * t * p1.X),
        float(u * u * p0.Y + 2 * u * t * q.Y + t * t * p1.Y)};
}

// Arc angles in radians, the sweep limited to a whole turn.
struct TArcAngles {
    double Start, Sweep;
    TPointF Centre;
    double RX, RY;
};

// An arc record has three points: pts[0] is the box's top-left, pts[1] its width and height, and
// pts[2] the start and sweep in degrees. A 100 by 50 box at (0,0) gives centre (50,25) and radii
// 50 and 25.
TArcAngles ArcAngles(std::span<const TPointF> pts)
{
    TArcAngles a;
    a.RX = pts[1].X / 2.0;
    a.RY = pts[1].Y / 2.0;
    a.Centre = TPointF{float(pts[0].X + a.RX), float(pts[0].Y + a.RY)};
    a.Start = std::fmod(double(pts[2].X), 360.0) * kPi / 180;
    // fmod keeps the start's sign, so -90 stays -90, and the sweep is clamped to one turn either
    // way.
    a.Sweep = std::clamp(double(pts[2].Y), -360.0, 360.0) * kPi / 180;
    if (!std::isfinite(a.Start))
        a.Start = 0;
    if (!std::isfinite(a.Sweep))
        a.Sweep = 0;
    return a;
}

TPointF ArcAt(const TArcAngles& a, double t)
{
    return TPointF{float(a.Centre.X + a.RX * std::cos(t)), float(a.Centre.Y + a.RY * std::sin(t))};
}

class TBoundsVisitor {
public:
    // The first point sets a zero-size rect, so an initial all-zero R never pulls the origin into
    // the bounds.
    void Add(TPointF p)
    {
        if (!Any) {
            R = TRectF{p.X, p.Y, p.X, p.Y};
            Any = true;
            return;
        }
        R.Left = std::min(R.Left, p.X);
        R.Top = std::min(R.Top, p.Y);
        R.Right = std::max(R.Right, p.X);
        R.Bottom = std::max(R.Bottom, p.Y);
    }
    void Start(TPointF p) { Add(p); }
    void Line(TPointF p) { Add(p); }
    // p[0] is not added here, because it is the end of the previous element, which was already
    // added.
    void Cubic(const TPointF* p)
    {
        Add(p[3]);
        // Where the derivative of one coordinate is zero:
        // a t^2 + b t + c with a = -p0 + 3p1 - 3p2 + p3, b = 2(p0 - 2p1 + p2), c = p1 - p0.
        for (int axis = 0; axis < 2; ++axis) {
            auto v = [&](int k) { return axis == 0 ? double(p[k].X) : double(p[k].Y); };
            // For x controls 0, 1, 1, 0 this gives a = 0, b = -2 and c = 1, so there is one root,
            // t = 0.5, which adds x = 0.75.
            double a = -v(0) + 3 * v(1) - 3 * v(2) + v(3);
            double b = 2 * (v(0) - 2 * v(1) + v(2));
            double c = v(1) - v(0);
            double roots[2];
            int n = 0;
            // When a is near zero the derivative is linear, with at most one root. A negative
            // discriminant means the coordinate has no interior extreme.
            if (std::fabs(a) < 1e-12) {
                if (std::fabs(b) > 1e-12)
                    roots[n++] = -c / b;
            } else {
                double disc = b * b - 4 * a * c;
                if (disc >= 0) {
                    double s = std::sqrt(disc);
                    roots[n++] = (-b + s) / (2 * a);
                    roots[n++] = (-b - s) / (2 * a);
                }
            }
            for (int k = 0; k < n; ++k)
                if (roots[k] > 0 && roots[k] < 1)
                    Add(CubicPoint(p, roots[k]));
        }
    }
    void Quad(TPointF p0, TPointF q, TPointF p1)
    {
        Add(p1);
        // The derivative is zero at t = (p0 - q) / (p0 - 2q + p1). For x values 0, 4, 2 that is
        // 2/3, which adds the extreme x = 8/3.
        double tx = double(p0.X) - 2 * q.X + p1.X, ty = double(p0.Y) - 2 * q.Y + p1.Y;
        if (tx != 0) {
            double t = (double(p0.X) - q.X) / tx;
            if (t > 0 && t < 1)
                Add(QuadPoint(p0, q, p1, t));
        }
        if (ty != 0) {
            double t = (double(p0.Y) - q.Y) / ty;
            if (t > 0 && t < 1)
                Add(QuadPoint(p0, q, p1, t));
        }
    }
    void Arc(std::span<const TPointF> pts)
    {
        TArcAngles a = ArcAngles(pts);
        // Ordering the two angles lets negative sweeps use the same loop. A start of 30 with a
        // sweep of 90 degrees passes pi/2 only, which adds the ellipse's bottom point.
        double from = std::min(a.Start, a.Start + a.Sweep), to = std::max(a.Start, a.Start + a.Sweep);
        Add(ArcAt(a, a.Start));
        Add(ArcAt(a, a.Start + a.Sweep));
        // The axis points the arc passes: multiples of a quarter turn.
        for (double k = std::ceil(from / (kPi / 2)); k * (kPi / 2) <= to; k += 1)
            Add(ArcAt(a, k * (kPi / 2)));
    }
    // An ellipse record is its bounding box, so its two opposite corners are its exact bounds.
    void Ellipse(std::span<const TPointF> pts)
    {
        Add(pts[0]);
        Add(TPointF{pts[0].X + pts[1].X, pts[0].Y + pts[1].Y});
    }
    void Close() {}
    void EndFigure() {}

    TRectF R;
    bool Any = false;
};

class TFlattenVisitor {
public:
    // A zero or negative tolerance is raised to 0.001.
    explicit TFlattenVisitor(float ATolerance)
        : Tolerance(std::max(ATolerance, 1e-3f))
    {
    }
    // Each start opens a new polyline. A Line with no open figure starts one, so its point becomes
    // the first vertex.
    void Start(TPointF p)
    {
        Out.push_back(THtPolyline{{p}, false});
        Open = true;
    }
    void Line(TPointF p)
    {
        if (!Open)
            Start(p);
        else
            Out.back().Points.push_back(p);
    }
    void Cubic(const TPointF* p)
    {
        double length = Distance(p[0], p[1]) + Distance(p[1], p[2]) + Distance(p[2], p[3]);
        // The piece count grows with the square root of the control polygon's length over the
        // tolerance. Length 400 at tolerance 1 gives 10 pieces, and the count is capped at 512.
        int n = PieceCount(std::sqrt(length / Tolerance) / 2, 512);
        for (int k = 1; k <= n; ++k)
            Line(CubicPoint(p, double(k) / n));
    }
    void Quad(TPointF p0, TPointF q, TPointF p1)
    {
        double length = Distance(p0, q) + Distance(q, p1);
        int n = PieceCount(std::sqrt(length / Tolerance) / 2, 512);
        for (int k = 1; k <= n; ++k)
            Line(QuadPoint(p0, q, p1, double(k) / n));
    }
    void Arc(std::span<const TPointF> pts) { ArcPieces(ArcAngles(pts)); }
    void Ellipse(std::span<const TPointF> pts)
    {
        // An ellipse becomes its own closed polyline: a full 360-degree arc starting at angle 0.
        std::array<TPointF, 3> arc = {pts[0], pts[1], TPointF{0, 360}};
        TArcAngles a = ArcAngles(arc);
        Start(ArcAt(a, 0));
        ArcPieces(a);
        Close();
    }
    void Close()
    {
        if (Open)
            Out.back().Closed = true;
        Open = false;
    }
    void EndFigure() { Open = false; }

    std::vector<THtPolyline> Out;

private:
    void ArcPieces(const TArcAngles& a)
    {
        double r = std::max(std::fabs(a.RX), std::fabs(a.RY));
        // step is the angle whose chord strays Tolerance from the circle. At r = 100 and tolerance
        // 1 it is 2 acos(0.99), about 0.283 rad, so a half turn takes 12 pieces. Radii within the
        // tolerance use quarter turns.
        double step = r > Tolerance ? 2 * std::acos(1 - Tolerance / r) : kPi / 2;
        int n = PieceCount(std::fabs(a.Sweep) / step, 1024);
        for (int k = 1; k <= n; ++k)
            Line(ArcAt(a, a.Start + a.Sweep * k / n));
    }

    float Tolerance;
    bool Open = false;
};

// The projection parameter is clamped to [0, 1], so points beyond an end measure to that end. A
// zero-length segment measures to a.
double SegmentDistance(TPointF p, TPointF a, TPointF b)
{
    double vx = double(b.X) - a.X, vy = double(b.Y) - a.Y;
    double wx = double(p.X) - a.X, wy = double(p.Y) - a.Y;
    double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - t * vx, wy - t * vy);
}

} // namespace

TRectF THtCustomPath::GetBounds(const THtMatrixData* M) const
{
    // The records themselves are transformed, so the result fits the mapped outline rather than a
    // mapped box.
    if (M && M->Flags != mfIdentity) {
        THtCustomPath mapped;
        mapped.AppendRecords(*this);
        mapped.Transform(*M);
        return mapped.GetBounds();
    }
    TBoundsVisitor v;
    WalkOutline(*this, v);
    return v.Any ? v.R : TRectF{};
}

std::vector<THtPolyline> THtCustomPath::Flatten(float Tolerance) const
{
    TFlattenVisitor v(Tolerance);
    WalkOutline(*this, v);
    return std::move(v.Out);
}

// Casts a ray from (X, Y) towards +x and sums the signed crossings of the flattened edges. Edges
// whose y increases count +1.
bool THtCustomPath::ContainsPoint(float X, float Y) const
{
    int winding = 0;
    for (const THtPolyline& line : Flatten()) {
        const std::vector<TPointF>& pts = line.Points;
        for (size_t k = 0; k < pts.size(); ++k) {
            // Every subpath counts as closed when filling.
            TPointF a = pts[k], b = pts[(k + 1) % pts.size()];
            // The half-open test skips horizontal edges, so the division below never sees equal y
            // values. It also counts a vertex lying on the ray's line once.
            if ((a.Y <= Y) != (b.Y <= Y)) {
                double x = a.X + (double(Y) - a.Y) * (double(b.X) - a.X) / (double(b.Y) - a.Y);
                if (x > X)
                    winding += b.Y > a.Y ? 1 : -1;
            }
        }
    }
    // A point inside two overlapping squares drawn the same way has winding 2. It is inside under
    // non-zero and outside under even-odd.
    return FillModeWinding() ? winding != 0 : (winding & 1) != 0;
}

bool THtCustomPath::PointOnOutline(float X, float Y, float w) const
{
    TPointF p{X, Y};
    // reach is half the stroke width, and a negative width reaches 0.
    double reach = std::max(double(w) / 2, 0.0);
    for (const THtPolyline& line : Flatten()) {
        const std::vector<TPointF>& pts = line.Points;
        if (pts.size() == 1 && Distance(p, pts[0]) <= reach)
            return true;
        // A closed polyline adds the edge from its last point back to its first.
        size_t segments = line.Closed ? pts.size() : pts.size() - 1;
        for (size_t k = 0; k < segments; ++k)
            if (SegmentDistance(p, pts[k], pts[(k + 1) % pts.size()]) <= reach)
                return true;
    }
    return false;
}

} // namespace qb
