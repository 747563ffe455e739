/*
 * Keeps a QPainterPath in step with the records of THtCustomPath. Each override forwards to the
 * base record and then calls Changed, which marks the cached QPainterPath stale. Path rebuilds it
 * with ToQPainterPath on the next request, so many edits cost one build. QtPathOf gives a
 * QPainterPath for any THtPath and uses this cache when the path is a THtPathQt.
 */
#include "graphics/qt/qt_path.h"

#include "graphics/qt/qt_convert.h"

namespace qb {

const QPainterPath& THtPathQt::Path() const
{
    // The cache sits in mutable fields so that a const path can build it lazily. Later calls with
    // no change in between return the same object.
    if (!FValid) {
        FPath = ToQPainterPath(*this);
        FValid = true;
    }
    return FPath;
}

void THtPathQt::SetFillModeWinding(bool Value)
{
    // The fill rule is part of the built QPainterPath, so changing it also makes the cache stale.
    THtCustomPath::SetFillModeWinding(Value);
    Changed();
}

void THtPathQt::Clear()
{
    THtCustomPath::Clear();
    Changed();
}

std::unique_ptr<THtPath> THtPathQt::Clone() const
{
    // The copy starts empty but with the same clip flag, fill rule and canvas kind, then takes the
    // records through AddPath.
    std::unique_ptr<THtPath> copy = NewEmpty();
    copy->AddPath(*this);
    return copy;
}

std::unique_ptr<THtPath> THtPathQt::NewEmpty() const
{
    // FForClip goes to the constructor, so a copy of a clip path is still a clip path.
    auto path = std::make_unique<THtPathQt>(FForClip);
    path->SetFillModeWinding(FillModeWinding());
    path->SetCanvasKind(CanvasKind());
    return path;
}

void THtPathQt::StartFigure()
{
    THtCustomPath::StartFigure();
    Changed();
}

void THtPathQt::CloseFigure()
{
    THtCustomPath::CloseFigure();
    Changed();
}

void THtPathQt::AddLine(float x1, float y1, float x2, float y2)
{
    THtCustomPath::AddLine(x1, y1, x2, y2);
    Changed();
}

void THtPathQt::AddArc(float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    THtCustomPath::AddArc(X, Y, w, h, StartAngle, SweepAngle);
    Changed();
}

void THtPathQt::AddBeziers(std::span<const TPointF> Points)
{
    THtCustomPath::AddBeziers(Points);
    Changed();
}

void THtPathQt::AddQBeziers(std::span<const TPointF> Points)
{
    THtCustomPath::AddQBeziers(Points);
    Changed();
}

void THtPathQt::AddPath(const THtPath& APath)
{
    // Another path, even one of another kind, is added through the base records, and the Qt
    // outline is rebuilt from them.
    THtCustomPath::AddPath(APath);
    Changed();
}

void THtPathQt::Transform(const THtMatrixData& M)
{
    // A transform moves every recorded point, so the whole outline is rebuilt on next use.
    THtCustomPath::Transform(M);
    Changed();
}

void THtPathQt::MoveTo(float CX, float CY)
{
    THtCustomPath::MoveTo(CX, CY);
    Changed();
}

void THtPathQt::LineTo(float X, float Y)
{
    THtCustomPath::LineTo(X, Y);
    Changed();
}

void THtPathQt::AddEllipse(float X, float Y, float w, float h)
{
    THtCustomPath::AddEllipse(X, Y, w, h);
    Changed();
}

QPainterPath QtPathOf(const THtPath& Path)
{
    // A Qt path's cached outline is reused rather than rebuilt.
    if (const auto* own = dynamic_cast<const THtPathQt*>(&Path))
        return own->Path();
    if (const THtCustomPath* recorded = Path.CustomPath())
        return ToQPainterPath(*recorded);
    // A path with neither form gives an empty outline, which draws nothing.
    return QPainterPath();
}

} // namespace qb
