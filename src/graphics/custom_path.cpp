/*
 * A path kept as a flat list of records, each a kind plus a slice (First, Count) into one shared
 * point array. Arcs and ellipses store their bounding box and angles as points instead of being
 * flattened. Building calls append records, queries such as the current point, the rectangle test
 * and the curve test walk them, and AsString writes them out as SVG path data. Transform rebuilds
 * both arrays, turning arcs and ellipses into Bezier curves whenever the matrix is more than a
 * translation. Any code that copies or merges records must shift First so it still indexes
 * FPoints.
 */
#include "graphics/custom_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/fast_string.h"

namespace qb {

namespace {

constexpr double kPi = std::numbers::pi;

// An approximate match, so points that differ only by rounding count as equal; it keeps
// zero-length lines out.
bool SamePoint(TPointF a, TPointF b)
{
    return ApproxEqual(a.X, b.X) && ApproxEqual(a.Y, b.Y);
}

} // namespace

// ArcRec[0] is the top-left of the bounding box and ArcRec[1] is its width and height. Example: a
// box at (0,0) of size 100x50 has centre (50,25) and radii 50 and 25.
TPointF ArcPoint(std::span<const TPointF> ArcRec, float AngleDegrees)
{
    float w = ArcRec[1].X, h = ArcRec[1].Y;
    TPointF centre{ArcRec[0].X + w / 2, ArcRec[0].Y + h / 2};
    return THtPath::GetPositionForAngle(AngleDegrees, centre, w / 2, h / 2);
}

float THtCustomPath::XEllipse(float Angle, float Rx, float Ry) const
{
    (void)Rx;
    (void)Ry;
    return Angle;
}

void THtCustomPath::Append(THtPathRecKind Kind, std::span<const TPointF> Points)
{
    // First is read before the insert, so it is the index of the new points. Example: with 5
    // points stored, appending 3 gives First=5, Count=3.
    FRecs.push_back(THtPathRec{Kind, int32_t(FPoints.size()), int32_t(Points.size())});
    FPoints.insert(FPoints.end(), Points.begin(), Points.end());
}

void THtCustomPath::Clear()
{
    FRecs.clear();
    FPoints.clear();
}

std::unique_ptr<THtPath> THtCustomPath::Clone() const
{
    // Records and points are copied together, so every First still indexes the copy's own FPoints.
    auto copy = std::make_unique<THtCustomPath>(FForClip);
    copy->fFillModeWindings = fFillModeWindings;
    copy->FKind = FKind;
    copy->FRecs = FRecs;
    copy->FPoints = FPoints;
    return copy;
}

std::unique_ptr<THtPath> THtCustomPath::NewEmpty() const
{
    // Keeps the clip flag, fill mode and kind but none of the records.
    auto path = std::make_unique<THtCustomPath>(FForClip);
    path->fFillModeWindings = fFillModeWindings;
    path->FKind = FKind;
    return path;
}

void THtCustomPath::StartFigure()
{
    Append(prStartFigure, {});
}

void THtCustomPath::CloseFigure()
{
    Append(prCloseFigure, {});
}

void THtCustomPath::MoveTo(float CX, float CY)
{
    TPointF p{CX, CY};
    // A MoveTo right after a MoveTo overwrites that point instead of adding a record, so only the
    // last move of a run remains.
    if (!FRecs.empty() && FRecs.back().Kind == prMoveTo) {
        FPoints[size_t(FRecs.back().First)] = p;
        return;
    }
    Append(prMoveTo, {&p, 1});
}

void THtCustomPath::LineTo(float X, float Y)
{
    TPointF p{X, Y};
    std::optional<TPointF> current = CurrentPoint();
    // With no current point (an empty path, or after a start, close or ellipse record) a line
    // starts the figure by moving there.
    if (!current) {
        MoveTo(X, Y);
        return;
    }
    // A line to the point the path is already at adds nothing.
    if (SamePoint(*current, p))
        return;
    Append(prLineTo, {&p, 1});
}

void THtCustomPath::AddLine(float x1, float y1, float x2, float y2)
{
    std::optional<TPointF> current = CurrentPoint();
    // Continues the current figure when the line starts at the current point; otherwise it moves
    // there first.
    if (!current || !SamePoint(*current, TPointF{x1, y1}))
        MoveTo(x1, y1);
    LineTo(x2, y2);
}

void THtCustomPath::AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    // Three points: the box's top-left, the box's size, and the start and sweep angles in degrees
    // packed into one point.
    TPointF pts[3] = {{X, Y}, {w, h}, {StartAngle, SweepAngle}};
    Append(prArc, pts);
}

void THtCustomPath::AddBeziers(std::span<const TPointF> Points)
{
    if (Points.size() < 4)
        return;
    // Keeps the start point plus whole groups of three and drops the leftover points. Example: 9
    // points keep 1 + (8/3)*3 = 7. Fewer than 4 points add nothing.
    Append(prCurveTo, Points.first(1 + (Points.size() - 1) / 3 * 3));
}

void THtCustomPath::AddQBeziers(std::span<const TPointF> Points)
{
    if (Points.size() == 2) {
        // Exactly two points (control, end) become a single quadratic record; other counts go to
        // THtPath's version.
        Append(prQCurveto, Points);
        return;
    }
    THtPath::AddQBeziers(Points);
}

void THtCustomPath::AddEllipse(float X, float Y, float w, float h)
{
    TPointF pts[2] = {{X, Y}, {w, h}};
    Append(prEllipse, pts);
}

void THtCustomPath::AppendRecords(const THtCustomPath& Other)
{
    // The other path's First indexes are shifted by the number of points already stored here.
    int32_t offset = int32_t(FPoints.size());
    for (THtPathRec rec : Other.FRecs) {
        rec.First += offset;
        FRecs.push_back(rec);
    }
    FPoints.insert(FPoints.end(), Other.FPoints.begin(), Other.FPoints.end());
}

void THtCustomPath::AddPath(const THtPath& APath)
{
    if (const THtCustomPath* other = APath.CustomPath()) {
        if (other == this) {
            // Appending from FRecs while pushing into FRecs would invalidate the loop's iterators,
            // so a self-add goes through a temporary copy.
            THtCustomPath copy;
            copy.AppendRecords(*this);
            AppendRecords(copy);
        } else
            AppendRecords(*other);
    }
}

TPointF THtCustomPath::LastPoint() const
{
    // Walks back past figure markers to the last record that has an end point; an arc ends at
    // start+sweep, and an ellipse record yields a default point.
    for (auto it = FRecs.rbegin(); it != FRecs.rend(); ++it) {
        std::span<const TPointF> pts = Points(*it);
        switch (it->Kind) {
        case prStartFigure:
        case prCloseFigure:
            continue;
        case prMoveTo:
        case prLineTo:
        case prCurveTo:
            return pts.back();
        case prArc:
            return ArcPoint(pts, pts[2].X + pts[2].Y);
        case prQCurveto:
            return pts.back();
        case prEllipse:
            return TPointF{};
        }
    }
    return TPointF{};
}

std::optional<TPointF> THtCustomPath::CurrentPoint() const
{
    // Unlike LastPoint, this looks only at the final record, so after a start, close or ellipse
    // record there is no current point.
    if (FRecs.empty())
        return std::nullopt;
    const THtPathRec& rec = FRecs.back();
    std::span<const TPointF> pts = Points(rec);
    switch (rec.Kind) {
    case prMoveTo:
    case prLineTo:
    case prCurveTo:
    case prQCurveto:
        return pts.back();
    case prArc:
        return ArcPoint(pts, pts[2].X + pts[2].Y);
    default:
        return std::nullopt;
    }
}

bool THtCustomPath::IsRect() const
{
    if (FRecs.empty())
        return false;
    // True when every record after the first is a LineTo (figure markers skipped) that shares X or
    // Y with the previous point, with 3 or 4 lines in all. Example: M(0,0) L(10,0) L(10,5) L(0,5)
    // Z has 3 lines and passes; any diagonal line fails.
    int lines = 0;
    std::optional<TPointF> previous;
    {
        std::span<const TPointF> first = Points(FRecs[0]);
        if (!first.empty())
            previous = first.back();
    }
    for (size_t k = 1; k < FRecs.size(); ++k) {
        const THtPathRec& rec = FRecs[k];
        if (rec.Kind == prCloseFigure || rec.Kind == prStartFigure)
            continue;
        if (rec.Kind != prLineTo || !previous)
            return false;
        TPointF p = Points(rec)[0];
        if (!ApproxEqual(p.X, previous->X) && !ApproxEqual(p.Y, previous->Y))
            return false;
        previous = p;
        ++lines;
    }
    return lines == 3 || lines == 4;
}

bool THtCustomPath::HasCurves() const
{
    return std::any_of(FRecs.begin(), FRecs.end(), [](const THtPathRec& r) {
        return r.Kind == prCurveTo || r.Kind == prArc || r.Kind == prEllipse || r.Kind == prQCurveto;
    });
}

namespace {

// Writes SVG path data, joining records that begin away from the current point.
class TPathWriter {
public:
    void Point(TPointF p, int digits)
    {
        // Writes "x y" with the given number of decimals.
        S.AddDecimal(p.X, digits).AddChar(u' ').AddDecimal(p.Y, digits);
    }
    // Moves or draws a line to p unless the outline is already there.
    void Reach(TPointF p)
    {
        // Writes M when there is no current point and L otherwise; it writes nothing when the
        // outline is already at p.
        if (Cur && SamePoint(*Cur, p))
            return;
        S.AddChar(Cur ? u'L' : u'M');
        Point(p, 2);
        S.AddChar(u' ');
        Cur = p;
    }
    // The SVG A command: radii, a rotation of 0, the large-arc flag for sweeps over 180 degrees,
    // the sweep flag for non-negative sweeps, then the end point.
    void Arc(float rx, float ry, float sweepDegrees, TPointF to)
    {
        S.AddChar(u'A');
        for (float v : {rx, ry, 0.0f}) {
            S.AddDecimal(v, 4);
            S.AddChar(u' ');
        }
        S.AddChar(std::fabs(sweepDegrees) > 180 ? u'1' : u'0').AddChar(u' ');
        S.AddChar(sweepDegrees >= 0 ? u'1' : u'0').AddChar(u' ');
        Point(to, 4);
        S.AddChar(u' ');
        Cur = to;
    }

    TFastString S{256};
    std::optional<TPointF> Cur;
};

} // namespace

UString THtCustomPath::AsString() const
{
    TPathWriter w;
    for (const THtPathRec& rec : FRecs) {
        std::span<const TPointF> pts = Points(rec);
        switch (rec.Kind) {
        case prMoveTo:
            w.S.AddChar(u'M');
            w.Point(pts[0], 2);
            w.S.AddChar(u' ');
            w.Cur = pts[0];
            break;
        case prLineTo:
            // A line that follows a close or start record has no current point, so it is written
            // as M.
            w.S.AddChar(w.Cur ? u'L' : u'M');
            w.Point(pts[0], 2);
            w.S.AddChar(u' ');
            w.Cur = pts[0];
            break;
        case prCurveTo:
            // A curve record stores its start point first; Reach joins that point only if the
            // outline is elsewhere, then the control and end points follow, separated by commas.
            w.Reach(pts[0]);
            w.S.AddChar(u'C');
            for (size_t k = 1; k < pts.size(); ++k) {
                if (k > 1)
                    w.S.AddChar(u',');
                w.Point(pts[k], 4);
            }
            w.S.AddChar(u' ');
            w.Cur = pts.back();
            break;
        case prQCurveto:
            // A quadratic record holds only its control and end points, so a move to its first
            // point is written only when nothing precedes it.
            if (!w.Cur)
                w.Reach(pts[0]);
            w.S.AddChar(u'Q');
            for (TPointF p : pts) {
                w.Point(p, 4);
                w.S.AddChar(u' ');
            }
            w.Cur = pts.back();
            break;
        case prArc: {
            float start = pts[2].X, sweep = pts[2].Y;
            float rx = pts[1].X / 2, ry = pts[1].Y / 2;
            w.Reach(ArcPoint(pts, start));
            // Nearly a whole turn is written as two halves, so that the end
            // points of each stay apart.
            if (std::fabs(sweep) > 359) {
                // Example: a 360-degree sweep from 0 writes two arcs, ending at the points for 180
                // and for 360 degrees.
                w.Arc(rx, ry, sweep / 2, ArcPoint(pts, start + sweep / 2));
                w.Arc(rx, ry, sweep / 2, ArcPoint(pts, start + sweep));
            } else
                w.Arc(rx, ry, sweep, ArcPoint(pts, start + sweep));
            break;
        }
        case prEllipse: {
            float rx = pts[1].X / 2, ry = pts[1].Y / 2;
            TPointF centre{pts[0].X + rx, pts[0].Y + ry};
            // The ellipse is always its own closed figure: it starts at its rightmost point, goes
            // round in two 180-degree halves and ends with Z. The current point is cleared both
            // before and after, so no line ever joins it to its neighbours.
            w.Cur.reset();
            w.Reach(TPointF{centre.X + rx, centre.Y});
            w.Arc(rx, ry, 180, TPointF{centre.X - rx, centre.Y});
            w.Arc(rx, ry, 180, TPointF{centre.X + rx, centre.Y});
            w.S.AddChar(u'Z');
            w.Cur.reset();
            break;
        }
        case prCloseFigure:
            w.S.AddChar(u'Z');
            w.Cur.reset();
            break;
        case prStartFigure:
            w.Cur.reset();
            break;
        }
    }
    return w.S.AsString();
}

void THtCustomPath::Transform(const THtMatrixData& M)
{
    // The identity matrix leaves every point where it is, so no rebuild is needed.
    if (M.Flags == mfIdentity)
        return;
    // Under a pure translation only the box corner moves, so arcs stay arcs with their size and
    // angles unchanged; any other matrix converts them to Bezier curves.
    bool moveOnly = IsTranslationOnly(M);
    std::vector<THtPathRec> recs;
    std::vector<TPointF> points;
    recs.reserve(FRecs.size());
    points.reserve(FPoints.size());
    // Each point is mapped through M as it is copied, and First is taken from the new array.
    auto add = [&](THtPathRecKind kind, std::span<const TPointF> pts) {
        recs.push_back(THtPathRec{kind, int32_t(points.size()), int32_t(pts.size())});
        for (TPointF p : pts)
            points.push_back(TransformPoint(M, p));
    };
    std::vector<TPointF> curve;
    for (const THtPathRec& rec : FRecs) {
        std::span<const TPointF> pts = Points(rec);
        switch (rec.Kind) {
        case prArc:
        case prEllipse: {
            if (moveOnly) {
                recs.push_back(THtPathRec{rec.Kind, int32_t(points.size()), rec.Count});
                points.push_back(TPointF{pts[0].X + M.dx, pts[0].Y + M.dy});
                for (size_t k = 1; k < pts.size(); ++k)
                    points.push_back(pts[k]);
                break;
            }
            float rx = pts[1].X / 2, ry = pts[1].Y / 2;
            float cx = pts[0].X + rx, cy = pts[0].Y + ry;
            bool ellipse = rec.Kind == prEllipse;
            // Degrees become radians; an ellipse is a full turn starting from 0.
            float start = ellipse ? 0 : float(pts[2].X * kPi / 180);
            float sweep = ellipse ? float(2 * kPi) : float(pts[2].Y * kPi / 180);
            curve.clear();
            ArctoBezier(cx, cy, rx, ry, start, sweep, curve);
            if (curve.empty()) {
                // A zero sweep: the arc is its start point.
                TPointF p = ArcPoint(pts, pts[2].X);
                add(prLineTo, {&p, 1});
                break;
            }
            if (ellipse)
                add(prMoveTo, std::span<const TPointF>(curve).first(1));
            add(prCurveTo, curve);
            if (ellipse)
                add(prCloseFigure, {});
            break;
        }
        default:
            add(rec.Kind, pts);
            break;
        }
    }
    // The new arrays are swapped in only at the end, because Points(rec) reads the old ones
    // throughout the loop.
    FRecs = std::move(recs);
    FPoints = std::move(points);
}

} // namespace qb
