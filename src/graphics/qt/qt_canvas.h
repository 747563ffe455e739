#pragma once

// THtCanvasQt: the canvas on QPainter.
//
// A scene's Canvas is the QPaintDevice to paint on (a QImage, a widget in
// its paint event); the canvas begins a painter on it for the scene. A
// painter that is already active (a widget's, a PDF writer's spanning many
// pages) can be handed over instead; it is left active, in the state it
// came in, when the scene ends.
//
// Pixel rules: paths are stroked half a device pixel down and right, so a
// one-pixel line on integer coordinates covers one row of pixels;
// rectangles and rounded rectangles are stroked inside their bounds (inset
// by half the pen width); fills cover exactly their outline.
//
// The painter's transform is kept equal to the canvas's current matrix
// applied before the painter's own transform at the start of the scene.
// Painter states are saved only for levels that set a clip.

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <memory>
#include <vector>

#include "core/exception.h"
#include "graphics/canvas.h"

namespace qb {

class THtFontQt;
class TQtBlurCache;

// Drawing errors: "Cannot begin scene", a RestoreState without its SaveState.
QB_DECLARE_EXCEPTION(EHtCanvas, EHtException);

class THtCanvasQt : public THtCanvas {
public:
    explicit THtCanvasQt(const THtCanvasKind& AKind);
    ~THtCanvasQt() override;

    // AScene.Canvas is a QPaintDevice*. An empty ClipRect clips nothing.
    void BeginScene(const THtCanvasScene& AScene) override;
    // Paints through an active painter for this scene.
    void BeginScene(QPainter& APainter, const THtCanvasScene& AScene);
    void EndScene() override;
    // The painter of the scene; none outside a scene.
    QPainter* Painter() const { return FPainter; }

    void SaveState() override;
    // Raises EHtCanvas when nothing was saved.
    void RestoreState() override;
    void IntersectClip(const TRectF& R) override;
    void IntersectClip(const THtPath& ClipPath) override;
    void SetSmoothingMode(bool Smooth) override;
    // On an image, a layer is an image of the part of the device inside the
    // clip, composited at the opacity when it ends; on other devices (PDF),
    // and past 128 MiB of open layer images, the drawings inside take the
    // opacity one by one.
    void BeginLayer(float Opacity) override;
    void EndLayer() override;
    void MatrixTransform(const THtMatrixData& M, bool Add) override;

    void DrawPath(THtPen& Pen, const THtPath& Path) override;
    void FillPath(THtBrush& Brush, const THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    using THtCanvas::DrawRectangle;
    using THtCanvas::FillRectangle;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override;
    // Fills the whole device (within the clip) with the colour.
    void Clear(TAlphaColor AColor) override;

    // Bitmaps are drawn stretched into R, without smoothing when R is
    // within 2 device pixels of the bitmap's width; recorded images play.
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    void TileImage(THtImage& Image, const TRectF& R, float Radius, float Opacity, bool RepeatX, bool RepeatY,
        TPointF Origin, float TileWidth, float TileHeight) override;

    // The text's baseline lies at R.Top + the font's ascent; with letter
    // spacing every character advances by it; an underline runs from
    // R.Left to R.Right. Vertical writing modes turn the text a quarter
    // turn inside R.
    void DrawString(UStringView s, const TRectF& R, THtFont& Font, const THtTextStyle& TextStyle,
        int32_t AFirstChar = 1, int32_t ALength = -1) override;

    // A box shadow, blurred and kept in the canvas's blur cache.
    void DrawShadow(const THtPath* Path, const THtShadowProps& Props) override;
    // Blurs what is already painted in R (clipped to BorderPath when
    // given); only on devices that can be read back (images).
    void BlurRect(const TRectF& R, const THtPath* BorderPath, float BlurRadius) override;

protected:
    // The painter with the pen set for a stroke (raster XOR for ldmXOR).
    QPainter& StrokeWith(const THtPen& Pen);
    void EndStroke(const THtPen& Pen);
    // Device pixels per local unit along x.
    float DeviceScaleX() const;

private:
    void Start(QPainter& APainter, const THtCanvasScene& AScene);
    void ApplyMatrix();
    // Saves the painter state for the innermost level before it clips.
    void SaveForClip();
    // One line of text (Plain: Text with its line breaks as spaces).
    void DrawTextLine(UStringView Text, const QString& Plain, const TRectF& R, THtFontQt& Font,
        const THtTextStyle& TextStyle);

    // An open layer: the image drawn into and the painter state it replaced.
    struct TLayer {
        float Opacity = 1;
        bool OnImage = false; // false: the opacity is set on the painter instead
        QImage Image;
        QPoint Origin; // of the image on the device
        std::unique_ptr<QPainter> Painter;
        QPainter* Parent = nullptr;
        QTransform ParentInitial;
        size_t SavedDepth = 0; // the saved levels when the layer began
    };
    void CloseLayers();
    std::vector<std::unique_ptr<TLayer>> FLayers;
    std::unique_ptr<QPainter> FOwnPainter;
    QPainter* FPainter = nullptr;
    QTransform FInitial;
    // Per saved level: whether the painter state was saved in it.
    std::vector<bool> FPainterSaved;
    std::unique_ptr<TQtBlurCache> FBlurCache;
};

// The print variant: paged output. Text is drawn as on screen (Qt's text
// is device independent); there is nothing to print to.
class THtCanvasQtPrint : public THtCanvasQt {
public:
    using THtCanvasQt::THtCanvasQt;
};

} // namespace qb
