#pragma once

// THtPath: the backend-neutral outline that canvases stroke, fill and clip
// with. A backend derives its own path class; most keep a THtCustomPath
// (the recording of every path operation) beside their platform path, from
// which bounds, transforms, hit tests and SVG path text are computed.
//
// Coordinates are CSS pixels with y growing downwards; angles are degrees,
// clockwise on the screen from the positive x axis.

#include <memory>
#include <span>

#include "core/exception.h"
#include "core/geometry.h"
#include "core/object.h"
#include "core/ustring.h"
#include "graphics/matrix.h"

namespace qb {

class THtCanvasKind;
class THtCustomPath;

// Path data that cannot be read ("Unknown path command X").
QB_DECLARE_EXCEPTION(EHtPath, EHtException);

// An SVG endpoint arc in centre form.
struct THtArcCentre {
    bool Valid = false; // false when there is no arc to draw (a zero radius, equal end points)
    float CX = 0, CY = 0;
    float RX = 0, RY = 0; // the radii, enlarged when they were too small for the end points
    float StartAngle = 0, SweepAngle = 0; // degrees, in the path kind's angle convention
};

class THtPath : public TObject {
public:
    explicit THtPath(bool AForClip = false);
    ~THtPath() override;

    // True: the non-zero winding rule; false: even-odd.
    virtual bool FillModeWinding() const { return fFillModeWindings; }
    virtual void SetFillModeWinding(bool Value) { fFillModeWindings = Value; }
    bool ForClip() const { return FForClip; }
    void SetForClip(bool Value) { FForClip = Value; }
    // The canvas kind that made this path; none for a path made directly.
    const THtCanvasKind* CanvasKind() const { return FKind; }
    void SetCanvasKind(const THtCanvasKind* AKind) { FKind = AKind; }

    // The angle convention of this kind's AddArc. An arc through the ellipse
    // point (Rx cos t, Ry sin t) at parametric angle t (radians) is asked for
    // with XEllipse(t): the base answers the polar angle of that point
    // (0..2 pi); a kind whose arcs take parametric angles answers t.
    virtual float XEllipse(float Angle, float Rx, float Ry) const;

    virtual void BeginPath() {}
    virtual void EndPath() {}
    virtual void Clear() = 0;
    virtual std::unique_ptr<THtPath> Clone() const = 0;
    // An empty path of the same class and kind.
    virtual std::unique_ptr<THtPath> NewEmpty() const = 0;
    virtual void StartFigure() {}
    virtual void CloseFigure() {}
    virtual void AddLine(float x1, float y1, float x2, float y2);
    // An arc of the ellipse whose bounding box is (X, Y, w, h), from
    // StartAngle over SweepAngle degrees (in this kind's convention).
    virtual void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle) = 0;
    virtual void AddRectangle(float X, float Y, float w, float h);
    void AddRectangle(const TRectF& R) { AddRectangle(R.Left, R.Top, R.Width(), R.Height()); }
    // A rounded rectangle on the box grown by half a pixel on every side.
    virtual void AddRoundRect(float X, float Y, float w, float h, float RadiusX, float RadiusY);
    void AddRoundRect(const TRectF& R, float RadiusX, float RadiusY)
    {
        AddRoundRect(R.Left, R.Top, R.Width(), R.Height(), RadiusX, RadiusY);
    }
    // A run of cubic segments: the start point, then (control, control, end) per segment.
    virtual void AddBeziers(std::span<const TPointF> Points) { (void)Points; }
    // A run of quadratic segments: the start point, then (control, end) per
    // segment, added as cubics; a trailing odd point is ignored.
    virtual void AddQBeziers(std::span<const TPointF> Points);
    virtual void AddPath(const THtPath& APath) = 0;
    // The bounds of the outline, mapped by M when given; all zero for an empty path.
    virtual TRectF GetBounds(const THtMatrixData* M = nullptr) const = 0;
    virtual void Transform(const THtMatrixData& M) = 0;
    virtual void MoveTo(float CX, float CY) = 0;
    virtual void LineTo(float X, float Y) = 0;
    virtual void AddEllipse(float X, float Y, float w, float h);
    // Appends the figure of SVG path data; raises EHtPath on an unknown
    // command, keeping what was added before it.
    virtual void Parse(UStringView s);
    virtual bool Empty() const { return false; }
    // SVG path data of the outline; empty when the path cannot tell.
    virtual UString AsString() const { return UString(); }

    // The recording kept beside the backend's own form; none when the path
    // keeps no recording. A THtCustomPath is its own recording.
    virtual const THtCustomPath* CustomPath() const { return FCustomPath.get(); }

    // Polar angle (radians) to the parametric angle of the same ellipse
    // point: the inverse of the base XEllipse.
    static float XCircle(float Angle, float Rx, float Ry);
    // The ellipse point at Angle degrees (parametric).
    static TPointF GetPositionForAngle(float Angle, TPointF Center, float RadiusX, float RadiusY);
    // An SVG endpoint arc from (X0, Y0) to (X, Y) in centre form, with the
    // radii enlarged as far as the end points need; angles go through XEllipse.
    THtArcCentre CalcArc(float X0, float Y0, float X, float Y, float Rx, float Ry, float Phi, bool LargeFlag,
        bool SweepFlag) const;
    // Cubic Bezier points approximating an elliptical arc (parametric angles
    // in radians): 3n + 1 points for n segments of at most a quarter turn.
    // A zero sweep adds nothing.
    static void ArctoBezier(float CX, float CY, float RX, float RY, float StartAngle, float SweepAngle,
        std::vector<TPointF>& Pts);

protected:
    bool FForClip;
    bool fFillModeWindings = true;
    const THtCanvasKind* FKind = nullptr;
    std::unique_ptr<THtCustomPath> FCustomPath;
};

} // namespace qb
