#pragma once

// THtCustomPath: a path kept as the list of operations that built it. Bounds,
// transforms, hit tests and SVG path data are computed from the list, so any
// backend can answer them the same way.
//
// How the records draw:
// - prMoveTo starts a subpath; consecutive moves collapse into the last one.
// - prLineTo draws from the current point (after a close or a new figure it
//   is recorded as a move, since there is no current point to draw from).
// - prCurveTo holds its start point and then (control, control, end) per
//   segment; prArc holds the ellipse box (x, y, w, h) and the start and sweep
//   angles in degrees. Both are joined to the current point by a line when
//   they begin elsewhere.
// - prQCurveto holds (control, end) and draws from the current point.
// - prEllipse (x, y, w, h) is a closed figure of its own.
// - prCloseFigure closes the subpath; prStartFigure begins a new one without
//   closing; after either, and after an ellipse, there is no current point.
//
// Arcs take parametric angles: the arc of the ellipse box (x, y, w, h) at
// angle t passes through (cx + w/2 cos t, cy + h/2 sin t).

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/path.h"

namespace qb {

class THtCanvas;
class THtPen;

enum THtPathRecKind : uint8_t {
    prMoveTo,
    prLineTo,
    prCurveTo,
    prArc,
    prStartFigure,
    prCloseFigure,
    prEllipse,
    prQCurveto,
};

// One record; its points are Points[First .. First + Count) of the path.
struct THtPathRec {
    THtPathRecKind Kind;
    int32_t First = 0;
    int32_t Count = 0;
};

// One subpath flattened to a polyline.
struct THtPolyline {
    std::vector<TPointF> Points;
    bool Closed = false;
};

class THtCustomPath : public THtPath {
public:
    using THtPath::THtPath;

    float XEllipse(float Angle, float Rx, float Ry) const override;
    void Clear() override;
    std::unique_ptr<THtPath> Clone() const override;
    std::unique_ptr<THtPath> NewEmpty() const override;
    void StartFigure() override;
    void CloseFigure() override;
    // Continues the figure when the line starts at the current point.
    void AddLine(float x1, float y1, float x2, float y2) override;
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle) override;
    void AddBeziers(std::span<const TPointF> Points) override;
    // Exactly (control, end) becomes one quadratic record; other runs are
    // converted to cubics.
    void AddQBeziers(std::span<const TPointF> Points) override;
    void AddPath(const THtPath& APath) override;
    TRectF GetBounds(const THtMatrixData* M = nullptr) const override;
    void Transform(const THtMatrixData& M) override;
    void MoveTo(float CX, float CY) override;
    void LineTo(float X, float Y) override;
    void AddEllipse(float X, float Y, float w, float h) override;
    bool Empty() const override { return FRecs.empty(); }
    UString AsString() const override;
    const THtCustomPath* CustomPath() const override { return this; }

    const std::vector<THtPathRec>& Recs() const { return FRecs; }
    std::span<const TPointF> Points(const THtPathRec& Rec) const
    {
        return std::span<const TPointF>(FPoints).subspan(size_t(Rec.First), size_t(Rec.Count));
    }
    // The end of the last record that has points, skipping trailing figure
    // marks; (0, 0) when there is none.
    TPointF LastPoint() const;
    // The point the next segment draws from; none after a close, a new
    // figure, an ellipse, or on an empty path.
    std::optional<TPointF> CurrentPoint() const;
    // Three or four axis-aligned lines after the first record, and nothing else.
    bool IsRect() const;
    bool HasCurves() const;
    // Strokes the records piece by piece: lines with DrawLine, arcs with
    // DrawArc, ellipses with DrawEllipse, curves as short lines.
    void DrawPath(THtCanvas& Canvas, THtPen& Pen) const;

    // The outline as polylines; curves are cut into pieces no farther than
    // Tolerance from the true curve.
    std::vector<THtPolyline> Flatten(float Tolerance = 0.1f) const;
    // Whether (X, Y) lies inside the filled outline, by the path's fill rule.
    bool ContainsPoint(float X, float Y) const;
    // Whether (X, Y) lies within w / 2 of the stroked outline.
    bool PointOnOutline(float X, float Y, float w) const;

private:
    void Append(THtPathRecKind Kind, std::span<const TPointF> Points);
    void AppendRecords(const THtCustomPath& Other);

    std::vector<THtPathRec> FRecs;
    std::vector<TPointF> FPoints;
};

// The start and end points of an arc record (box x, y, w, h; degrees).
TPointF ArcPoint(std::span<const TPointF> ArcRec, float AngleDegrees);

} // namespace qb
