#pragma once

// THtCanvas: the drawing surface layout paints on. A backend derives from it
// and overrides the abstract operations (paths, strings) and, where it can do
// better, the others; the base reduces shapes to paths, keeps the current
// matrix and its saved states, lays out background images, and collects
// pages of paged output.
//
// Coordinates are CSS pixels; angles are degrees clockwise from the positive
// x axis; colours are ARGB.

#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/object.h"
#include "core/ustring.h"
#include "graphics/canvas_kind.h"
#include "graphics/canvas_objects.h"
#include "graphics/canvas_types.h"

namespace qb {

class TElementBackground;

class THtCanvas : public TObject {
public:
    explicit THtCanvas(const THtCanvasKind& AKind);
    ~THtCanvas() override;
    THtCanvas(const THtCanvas&) = delete;
    THtCanvas& operator=(const THtCanvas&) = delete;

    const THtCanvasKind& Kind() const { return *FKind; }

    // Scenes: one paint. BeginScene resets the matrices and the saved states.
    virtual void BeginScene(const THtCanvasScene& AScene);
    virtual void EndScene() {}
    // Draws a cached picture of the document, for backends that keep one.
    virtual void CachedDraw(void* PlatformCanvas, const TRect& R, float DocOffsetX, float DocOffsetY,
        TAlphaColor BackgroundColor, float ADocScale);

    // Saved states: the base keeps the matrix; backends save their own state
    // too and call these. Restoring with nothing saved changes nothing.
    virtual void SaveState();
    virtual void RestoreState();
    virtual void IntersectClip(const TRectF& R) { (void)R; }
    virtual void IntersectClip(const THtPath& ClipPath) { (void)ClipPath; }
    virtual void SetClip(const TRectF& R) { (void)R; }
    virtual void SetSmoothingMode(bool Smooth) { (void)Smooth; }
    // Opacity groups: what is drawn between BeginLayer and its EndLayer
    // composites as one picture at the opacity, so overlapping drawings do
    // not show through each other. Layers nest inside saved states and
    // contain whole saved states. The base draws straight through.
    virtual void BeginLayer(float Opacity) { (void)Opacity; }
    virtual void EndLayer() {}
    virtual void SetCompositingMode(bool ModeOver) { (void)ModeOver; }

    virtual void DrawPath(THtPen& Pen, const THtPath& Path) = 0;
    virtual void FillPath(THtBrush& Brush, const THtPath& Path) = 0;

    // Shapes; the base builds each as a path of the kind and strokes or fills it.
    virtual void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2);
    virtual void DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle);
    virtual void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h);
    virtual void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h);
    virtual void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h);
    void FillRectangle(THtBrush& Brush, const TRectF& R) { FillRectangle(Brush, R.Left, R.Top, R.Width(), R.Height()); }
    virtual void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h);
    void DrawRectangle(THtPen& Pen, const TRectF& R) { DrawRectangle(Pen, R.Left, R.Top, R.Width(), R.Height()); }
    // Strokes four quarter arcs joined by lines, inset by half the pen width.
    virtual void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY);
    virtual void FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY);

    // Form controls drawn with fixed colours.
    virtual void DrawCheck(const TRectF& R, bool Checked, bool Active, bool HOver, bool Disabled);
    virtual void DrawRadio(const TRectF& R, bool Checked, bool Active, bool HOver, bool Disabled);
    virtual void DrawButton(const TRectF& R, bool Checked, bool Active, bool HOver, bool Disabled);
    // A zig-zag along y1 (y2 is not used), as under misspelt words.
    virtual void DrawWavyLine(float x1, float y1, float x2, float y2, THtPen& Pen);

    // Plays a recorded image into R; the base draws no other images.
    virtual void DrawImage(THtImage& Image, const TRectF& R, float Opacity);
    // Tiles an image over R from the origin with the tile size.
    virtual void TileImage(THtImage& Image, const TRectF& R, float Radius, float Opacity, bool RepeatX, bool RepeatY,
        TPointF Origin, float TileWidth, float TileHeight);
    // A CSS background image in the box R: size, position and repetition
    // from Background; the origin deltas are the scroll offset of fixed
    // backgrounds.
    virtual void FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
        const TElementBackground& Background, float Opacity, float Radius);

    // Text: ALength characters of s from the 1-based AFirstChar (negative: to the end).
    virtual void DrawString(UStringView s, const TRectF& R, THtFont& Font, const THtTextStyle& TextStyle,
        int32_t AFirstChar = 1, int32_t ALength = -1) = 0;
    virtual std::unique_ptr<THtTextObject> CreateTextObject(UStringView s, THtFont& Font,
        const THtTextStyle& TextStyle, const TRectF& R, int32_t AFirstChar, int32_t ALength);
    virtual void DrawTextObject(THtTextObject& TextObject, const TRectF& R, THtFont& Font);
    // The text in its shadow colour moved by the offsets, then the text; the
    // base ignores the blur.
    virtual void DrawTextShadow(UStringView s, const TRectF& R, const THtTextStyle& TextStyle, THtFont& Font,
        float HOffset, float VOffset, float Blur, TAlphaColor ShadowColor);
    // A link area, for exporters that keep them.
    virtual void DrawLink(const TRectF& R, UStringView Href, bool IsAnchor);
    virtual void DrawShadow(const THtPath* Path, const THtShadowProps& Props);
    virtual void BlurRect(const TRectF& R, const THtPath* BorderPath, float BlurRadius);

    // Transforms act in the current local coordinates.
    virtual void ScaleTransform(float XScale, float YScale);
    virtual void TranslateTransform(float XOffset, float YOffset);
    virtual void RotateTransform(float Angle);
    // Add: M then the current matrix; otherwise M replaces it.
    virtual void MatrixTransform(const THtMatrixData& M, bool Add);
    virtual float CurrentScale() const;
    const THtMatrixData& CurrentMatrix() const { return FCurrentMatrix; }

    // One reusable pen and brush, reset on every call; never keep them
    // across another call.
    virtual THtPen& GetPen(TAlphaColor AColor, float AWidth);
    virtual THtBrush& GetBrush(TAlphaColor AColor);
    virtual void SetImageColorMatrix(const THtColorMatrix& CM);
    const THtColorMatrix* ImageColorMatrix() const { return FImageColorMatrix.get(); }
    // Fills a very large rectangle from the origin with the colour.
    virtual void Clear(TAlphaColor AColor);

    // Paged output.
    virtual void BeginPaging(float APageWidthMM, float APageHeightMM, int32_t ADPI);
    virtual void EndPaging() {}
    virtual void NewPage(TCSSOrientation Orientation);
    THtPage* GetPage(int32_t Index) const;
    int32_t PageCount() const { return int32_t(fPages.size()); }
    // Prints the pages; this system has no printers and answers false.
    virtual bool Print(bool PrintDialog, UStringView Title);
    // Creates (or replaces) the file and writes the PDF of the pages into it.
    virtual void SavetoPDF(UStringView FileName);
    virtual void SavetoPDFStream(std::ostream& Stream) { (void)Stream; }

    // X in device pixels: round(X * scene scale).
    int32_t Scale(float X) const;
    const THtCanvasScene& Scene() const { return FScene; }
    float ScaleFactor() const { return FScene.Scale; }
    const TRect& ClipRect() const { return FScene.ClipRect; }
    int32_t PageWidthPixels() const { return FPageWidthPixels; }
    int32_t PageHeightPixels() const { return FPageHeightPixels; }
    float PageWidthMM() const { return FPageWidthMM; }
    float PageHeightMM() const { return FPageHeightMM; }
    bool Paged() const { return FPaged; }
    int32_t DPI() const { return FDPI; }
    void SetDPI(int32_t Value) { FDPI = Value; }
    bool Cached() const { return FCached; }
    bool NeedCacheUpdate() const { return FNeedCacheUpdate; }
    void SetNeedCacheUpdate(bool Value) { FNeedCacheUpdate = Value; }
    int32_t HPages() const { return FHPages; }
    int32_t VPages() const { return FVPages; }
    void SetHPages(int32_t Value) { FHPages = Value; }
    void SetVPages(int32_t Value) { FVPages = Value; }
    TCSSOrientation MultipageOrientation() const { return FMultipageOrientation; }
    void SetMultipageOrientation(TCSSOrientation Value) { FMultipageOrientation = Value; }
    THtFontCollection& FontCollection() const { return *FFontCollection; }
    void SetFontCollection(THtFontCollection& Value) { FFontCollection = &Value; }
    float ScreenScale() const { return FScreenScale; }
    void SetScreenScale(float Value) { FScreenScale = Value; }
    // Raised by exporters per page.
    std::function<void(THtCanvas& Sender, int32_t Page)> OnRenderPDFPage;

    THtMatrixData InitialMatrix; // the platform canvas's own transform at BeginScene
    THtMatrixData RootMatrix;    // document to device

protected:
    // The saved states, top last.
    int32_t StateCount() const { return FStateStackIndex + 1; }

    TCSSOrientation FMultipageOrientation = coDefault;
    int32_t FVPages = 1, FHPages = 1;
    THtFontCollection* FFontCollection;
    float FScreenScale = 1;
    int32_t FPageHeightPixels = 0, FPageWidthPixels = 0;
    float FPageWidthMM = 0, FPageHeightMM = 0;
    int32_t FDPI = 96;
    bool FPaged = false;
    std::vector<std::unique_ptr<THtPage>> fPages;
    bool FCached = false, FNeedCacheUpdate = false;
    std::unique_ptr<THtColorMatrix> FImageColorMatrix;
    THtMatrixData FCurrentMatrix;
    std::vector<THtCanvasState> FStateStack;
    int32_t FStateStackIndex = -1;
    THtCanvasScene FScene;
    std::unique_ptr<THtPen> FPen;
    std::unique_ptr<THtBrush> FSolidBrush;

private:
    const THtCanvasKind* FKind;
};

} // namespace qb
