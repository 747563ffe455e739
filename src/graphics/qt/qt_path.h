#pragma once

// The path of the Qt backend: a recorded path (so bounds, hit tests and
// path data work as everywhere) with its QPainterPath built from the
// records on first use and rebuilt after a change. Arcs keep parametric
// angles, as Qt's do.

#include <QPainterPath>

#include "graphics/custom_path.h"

namespace qb {

class THtPathQt : public THtCustomPath {
public:
    using THtCustomPath::THtCustomPath;

    // The outline as Qt draws it, with the path's fill rule.
    const QPainterPath& Path() const;

    void SetFillModeWinding(bool Value) override;
    void Clear() override;
    std::unique_ptr<THtPath> Clone() const override;
    std::unique_ptr<THtPath> NewEmpty() const override;
    void StartFigure() override;
    void CloseFigure() override;
    void AddLine(float x1, float y1, float x2, float y2) override;
    void AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle) override;
    void AddBeziers(std::span<const TPointF> Points) override;
    void AddQBeziers(std::span<const TPointF> Points) override;
    void AddPath(const THtPath& APath) override;
    void Transform(const THtMatrixData& M) override;
    void MoveTo(float CX, float CY) override;
    void LineTo(float X, float Y) override;
    void AddEllipse(float X, float Y, float w, float h) override;

private:
    void Changed() { FValid = false; }

    mutable QPainterPath FPath;
    mutable bool FValid = false;
};

// The outline of any path as Qt draws it: a Qt path's own, or one built from
// the recorded form of another kind's path (empty without one).
QPainterPath QtPathOf(const THtPath& Path);

} // namespace qb
