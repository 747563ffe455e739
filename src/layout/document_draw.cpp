// The document's paint: bringing styles and layout up to date, then one
// scene on the document's surface over PaintDocument.

#include <cmath>

#include "css/element_style.h"
#include "graphics/meta_canvas.h"
#include "layout/document.h"
#include "layout/paint.h"

namespace qb {

namespace {

// Clears a flag on every way out, exceptions included.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& AFlag)
        : FFlag(AFlag)
    {
        FFlag = true;
    }
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

THtCanvas& THtDocument::Surface()
{
    if (!FSurface)
        FSurface = CanvasKind().CreateCanvas();
    return *FSurface;
}

void THtDocument::Recalc()
{
    Layout(FClientWidth, FClientHeight);
}

void THtDocument::ApplyPendingChanges()
{
    ProcessImageLoads();
    if (StylesChanged && CalcStyles())
        NeedRecalc = true;
    if (NeedRecalc)
        Recalc();
}

void THtDocument::Draw(void* Canvas, const TRect& ViewPort, const TRect& ClipRect, float ADocOffsetX,
    float ADocOffsetY, uintptr_t AWindow)
{
    if (FPainting) {
        NeedRepaint = true;
        return;
    }
    TFlagGuard painting(FPainting);
    DocOffsetX = ADocOffsetX;
    DocOffsetY = ADocOffsetY;
    ApplyPendingChanges();
    PaintScene(Canvas, ViewPort, ClipRect, AWindow);
}

void THtDocument::Draw(void* Canvas, const TRect& DrawRect)
{
    TRect clip{std::max(DrawRect.Left, 0), std::max(DrawRect.Top, 0), DrawRect.Right, DrawRect.Bottom};
    Draw(Canvas, DrawRect, clip, 0, 0);
}

void THtDocument::PaintScene(void* Canvas, const TRect& ViewPort, const TRect& ClipRect, uintptr_t AWindow)
{
    ++PaintCount;
    THtCanvas& surface = Surface();
    // A recording surface needs no device; every other one does.
    bool device = Canvas || dynamic_cast<THtMetaCanvas*>(&surface);
    // Cleared before BeforePaint, so that a request made there stands.
    if (device)
        NeedRepaint = false;
    if (BeforePaint)
        BeforePaint(*this);
    if (!device)
        return;
    float zoom = Zoom > 0 ? Zoom : 1;
    if (std::floor(float(ClipRect.Width()) * zoom) < 1 || std::floor(float(ClipRect.Height()) * zoom) < 1)
        return;

    THtCanvasScene scene;
    scene.Canvas = Canvas;
    scene.Window = AWindow;
    scene.ViewPort = ViewPort;
    scene.ClipRect = ClipRect;
    scene.OffsetX = DocOffsetX;
    scene.OffsetY = DocOffsetY;
    scene.Scale = zoom;
    // The part of the page in view, in document pixels.
    TRectF visible{-DocOffsetX, -DocOffsetY, -DocOffsetX + float(ViewPort.Width()) / zoom,
        -DocOffsetY + float(ViewPort.Height()) / zoom};
    surface.BeginScene(scene);
    try {
        if (DefaultBackgroundColor >> 24) {
            surface.SaveState();
            surface.FillRectangle(surface.GetBrush(DefaultBackgroundColor), visible);
            surface.RestoreState();
        }
        NativeControls.BeginPaint();
        PaintDocument(*this, surface, visible);
        NativeControls.EndPaint();
    } catch (...) {
        surface.EndScene();
        throw;
    }
    surface.EndScene();
}

void THtDocument::Repaint()
{
    if (FPainting) {
        NeedRepaint = true;
        return;
    }
    if (OnRepaint) {
        OnRepaint(*this);
        NeedRepaint = false;
        return;
    }
    NeedRepaint = true;
}

} // namespace qb
