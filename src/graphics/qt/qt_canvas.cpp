// Scenes, saved states, clips, matrices and shapes of the Qt canvas.

#include "graphics/qt/qt_canvas.h"

#include <QPaintEngine>
#include <algorithm>
#include <cmath>

#include "graphics/brush.h"
#include "graphics/qt/qt_convert.h"
#include "graphics/qt/qt_path.h"
#include "graphics/qt/qt_shadow.h"

namespace qb {

THtCanvasQt::THtCanvasQt(const THtCanvasKind& AKind)
    : THtCanvas(AKind)
{
}

// Ends an open scene so that an owned painter is ended, or a handed-over one restored, before the
// canvas goes.
THtCanvasQt::~THtCanvasQt()
{
    if (FPainter)
        EndScene();
}

void THtCanvasQt::BeginScene(const THtCanvasScene& AScene)
{
    // A second BeginScene closes the previous scene first; scenes never nest.
    if (FPainter)
        EndScene();
    auto* device = static_cast<QPaintDevice*>(AScene.Canvas);
    auto painter = std::make_unique<QPainter>();
    // A device already being painted cannot take a second painter; the painter is kept only once
    // begin succeeds, so a throw leaves no owned painter behind.
    if (!device || device->paintingActive() || !painter->begin(device))
        throw EHtCanvas("Cannot begin scene");
    FOwnPainter = std::move(painter);
    Start(*FOwnPainter, AScene);
}

void THtCanvasQt::BeginScene(QPainter& APainter, const THtCanvasScene& AScene)
{
    if (FPainter)
        EndScene();
    if (!APainter.isActive())
        throw EHtCanvas("Cannot begin scene");
    // This save is undone in EndScene, so the caller's painter comes back in the state it came in.
    APainter.save();
    Start(APainter, AScene);
}

void THtCanvasQt::Start(QPainter& APainter, const THtCanvasScene& AScene)
{
    THtCanvas::BeginScene(AScene);
    FPainter = &APainter;
    FPainterSaved.clear();
    // FInitial is the painter's transform before the scene's offset and scale; ApplyMatrix
    // multiplies it after the canvas matrix.
    FInitial = APainter.worldTransform();
    InitialMatrix = FromQTransform(FInitial);
    APainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // A ClipRect with a positive size intersects with any clip that a handed-over painter already
    // had.
    if (AScene.ClipRect.Width() > 0 && AScene.ClipRect.Height() > 0)
        APainter.setClipRect(ToQRect(AScene.ClipRect), Qt::IntersectClip);
    // The offsets are multiplied by Scale, so with Scale 2, OffsetX 5 and ViewPort.Left 10, the
    // translation along x is 20.
    TranslateTransform(float(AScene.ViewPort.Left) + AScene.OffsetX * AScene.Scale,
        float(AScene.ViewPort.Top) + AScene.OffsetY * AScene.Scale);
    ScaleTransform(AScene.Scale, AScene.Scale);
    // Pushes the canvas matrix built by the translate and scale to the painter.
    ApplyMatrix();
}

void THtCanvasQt::EndScene()
{
    // Open layers are closed before the painter's saved states are unwound.
    CloseLayers();
    if (FPainter) {
        // Unwinds innermost first and restores only the levels that actually saved the painter for
        // a clip.
        for (auto it = FPainterSaved.rbegin(); it != FPainterSaved.rend(); ++it)
            if (*it)
                FPainter->restore();
        FPainterSaved.clear();
        // An owned painter is ended; a handed-over painter only gets the restore matching the save
        // in BeginScene.
        if (FOwnPainter) {
            FOwnPainter->end();
            FOwnPainter.reset();
        } else
            FPainter->restore();
        FPainter = nullptr;
    }
    THtCanvas::EndScene();
}

void THtCanvasQt::ApplyMatrix()
{
    if (FPainter)
        FPainter->setWorldTransform(ToQTransform(FCurrentMatrix) * FInitial);
}

void THtCanvasQt::MatrixTransform(const THtMatrixData& M, bool Add)
{
    THtCanvas::MatrixTransform(M, Add);
    ApplyMatrix();
}

void THtCanvasQt::SaveState()
{
    THtCanvas::SaveState();
    // Pushes false because the painter state itself is saved later, by SaveForClip, and only if
    // this level clips.
    FPainterSaved.push_back(false);
}

void THtCanvasQt::RestoreState()
{
    // An unmatched restore throws before anything is popped.
    if (StateCount() == 0)
        throw EHtCanvas("RestoreState without a matching SaveState");
    if (!FPainterSaved.empty()) {
        // Restores the painter only if this level saved it, which keeps painter saves and restores
        // paired.
        if (FPainterSaved.back() && FPainter)
            FPainter->restore();
        FPainterSaved.pop_back();
    }
    THtCanvas::RestoreState();
    // The painter state may not have held the matrix, so the canvas matrix restored by the base is
    // applied again.
    ApplyMatrix();
}

void THtCanvasQt::SaveForClip()
{
    // At most one painter save happens per level: a second clip in the same level intersects with
    // the first and is undone by the same restore. A clip set outside any SaveState level is not
    // saved and lasts until the scene ends.
    if (!FPainterSaved.empty() && !FPainterSaved.back()) {
        FPainter->save();
        FPainterSaved.back() = true;
    }
}

void THtCanvasQt::IntersectClip(const TRectF& R)
{
    if (!FPainter)
        return;
    SaveForClip();
    // normalized() makes a rectangle with negative width or height clip the same area as its
    // positive form.
    FPainter->setClipRect(ToQRectF(R).normalized(), Qt::IntersectClip);
}

void THtCanvasQt::IntersectClip(const THtPath& ClipPath)
{
    if (!FPainter)
        return;
    SaveForClip();
    FPainter->setClipPath(QtPathOf(ClipPath), Qt::IntersectClip);
}

void THtCanvasQt::SetSmoothingMode(bool Smooth)
{
    if (FPainter)
        FPainter->setRenderHint(QPainter::Antialiasing, Smooth);
}

float THtCanvasQt::DeviceScaleX() const
{
    if (!FPainter)
        return 1;
    QTransform t = FPainter->combinedTransform();
    // This is the length of the transformed x unit vector: a scale of 2 with a quarter turn gives
    // m11 0 and m12 2, so the result is 2.
    return float(std::hypot(t.m11(), t.m12()));
}

QPainter& THtCanvasQt::StrokeWith(const THtPen& Pen)
{
    FPainter->setPen(ToQPen(Pen));
    FPainter->setBrush(Qt::NoBrush);
    // XOR is used only where the engine has raster operations; elsewhere the stroke draws in the
    // current mode.
    if (Pen.Mode == ldmXOR && FPainter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        FPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    return *FPainter;
}

void THtCanvasQt::EndStroke(const THtPen& Pen)
{
    // After an XOR stroke the painter is put back to SourceOver, Qt's default composition mode.
    if (Pen.Mode == ldmXOR && FPainter->compositionMode() != QPainter::CompositionMode_SourceOver)
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void THtCanvasQt::DrawPath(THtPen& Pen, const THtPath& Path)
{
    if (!FPainter)
        return;
    QTransform t = FPainter->worldTransform();
    // The half-pixel shift comes after the world transform, so it is in device pixels: a one-pixel
    // line at y = 3 covers row 3 instead of half of rows 2 and 3.
    FPainter->setWorldTransform(t * QTransform::fromTranslate(0.5, 0.5));
    StrokeWith(Pen).drawPath(QtPathOf(Path));
    EndStroke(Pen);
    // Restores the unshifted transform so that fills and later drawings are not offset.
    FPainter->setWorldTransform(t);
}

void THtCanvasQt::FillPath(THtBrush& Brush, const THtPath& Path)
{
    if (FPainter)
        FPainter->fillPath(QtPathOf(Path), ToQBrush(Brush));
}

void THtCanvasQt::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    if (!FPainter)
        return;
    StrokeWith(Pen).drawLine(QLineF(x1, y1, x2, y2));
    EndStroke(Pen);
}

void THtCanvasQt::DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle)
{
    if (!FPainter || !std::isfinite(StartAngle) || !std::isfinite(SweepAngle))
        return;
    // Qt turns counter-clockwise for positive angles; ours turn clockwise.
    QRectF box(X, Y, w, h);
    QPainterPath arc;
    // StartAngle 0 with SweepAngle 90 becomes Qt's 0 and -90: from three o'clock turning clockwise
    // on screen to six o'clock. Sweeps past a full turn are clamped to 360.
    arc.arcMoveTo(box, -StartAngle);
    arc.arcTo(box, -StartAngle, -std::clamp(SweepAngle, -360.0f, 360.0f));
    StrokeWith(Pen).drawPath(arc);
    EndStroke(Pen);
}

void THtCanvasQt::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    if (!FPainter)
        return;
    // Fill only: without the pen, the ellipse would also get the outline of whatever pen was last
    // set.
    FPainter->setPen(Qt::NoPen);
    FPainter->setBrush(ToQBrush(Brush));
    FPainter->drawEllipse(QRectF(X, Y, w, h));
}

void THtCanvasQt::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    if (!FPainter)
        return;
    StrokeWith(Pen).drawEllipse(QRectF(X, Y, w, h));
    EndStroke(Pen);
}

void THtCanvasQt::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    if (FPainter)
        FPainter->fillRect(QRectF(X, Y, w, h), ToQBrush(Brush));
}

namespace {

// R shrunk by half the pen width on every side, never below a line.
QRectF InsetForStroke(const QRectF& R, float PenWidth)
{
    // Pen width 2 on a 10 x 6 rectangle gives an inset of 1 per side, so 8 x 4; width 12 would
    // make both sizes negative, so they become 0 x 0.
    qreal inset = std::max(PenWidth, 0.0f) / 2;
    QRectF r = R.normalized();
    qreal w = std::max<qreal>(r.width() - 2 * inset, 0), h = std::max<qreal>(r.height() - 2 * inset, 0);
    return QRectF(r.left() + inset, r.top() + inset, w, h);
}

} // namespace

void THtCanvasQt::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    if (!FPainter)
        return;
    QRectF outer = QRectF(X, Y, w, h).normalized();
    // Only solid, undashed, copy-mode pens with a positive width take the ring path; dashed, XOR
    // or zero-width pens fall through to the stroke below.
    if (Pen.Style() == hpsSolid && Pen.Dashes.empty() && Pen.Mode == ldmCopy && Pen.Width() > 0) {
        // A solid frame is the ring between the rectangle and the rectangle
        // inset by the pen width: square corners and whole pixels, which
        // thin antialiased strokes do not give.
        qreal pw = Pen.Width();
        QPainterPath frame;
        frame.setFillRule(Qt::OddEvenFill);
        frame.addRect(outer);
        // With OddEvenFill the inner rectangle is a hole: pen width 2 on a 10 x 6 rectangle leaves
        // a 6 x 2 hole, while a 4 x 4 rectangle has no room for one and is filled solid.
        if (outer.width() > 2 * pw && outer.height() > 2 * pw)
            frame.addRect(outer.adjusted(pw, pw, -pw, -pw));
        FPainter->fillPath(frame, QBrush(ToQColor(Pen.Color())));
        return;
    }
    StrokeWith(Pen).drawRect(InsetForStroke(outer, Pen.Width()));
    EndStroke(Pen);
}

void THtCanvasQt::RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY)
{
    if (!FPainter)
        return;
    QRectF r = InsetForStroke(ToQRectF(R), Pen.Width());
    // With a zero-width pen, radius 50 on a 20 x 10 box is clamped to 10 and 5; negative radii
    // become 0.
    qreal rx = std::clamp<qreal>(RadiusX, 0, r.width() / 2), ry = std::clamp<qreal>(RadiusY, 0, r.height() / 2);
    StrokeWith(Pen).drawRoundedRect(r, rx, ry);
    EndStroke(Pen);
}

void THtCanvasQt::Clear(TAlphaColor AColor)
{
    if (!FPainter || !FPainter->device())
        return;
    FPainter->save();
    // Resetting the transform puts the rectangle below in device pixels, so it covers the whole
    // device whatever the scene's matrix; the clip still applies.
    FPainter->resetTransform();
    // Devices without composition modes (PDF) are painted over instead.
    if (FPainter->paintEngine()->hasFeature(QPaintEngine::PorterDuff))
        FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    QPaintDevice* device = FPainter->device();
    FPainter->fillRect(QRect(0, 0, device->width(), device->height()), ToQColor(AColor));
    FPainter->restore();
}

} // namespace qb
