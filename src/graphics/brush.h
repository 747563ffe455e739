#pragma once

// Brushes and pens. A backend derives its own classes and hands them out
// through its canvas kind; every object remembers the kind that made it, so
// that a copy is of the same class.

#include <memory>
#include <span>
#include <vector>

#include "core/object.h"
#include "graphics/canvas_types.h"

namespace qb {

class THtCanvasKind;

class THtBrush : public TObject {
public:
    explicit THtBrush(TAlphaColor AColor = 0xFF000000);
    ~THtBrush() override;

    virtual TAlphaColor Color() const { return FColor; }
    virtual void SetColor(TAlphaColor Value) { FColor = Value; }
    // Makes this a linear gradient from StartColor to EndColor over R (a
    // single point of R means the direction is given by AAngle, in degrees),
    // painted into AFillRect.
    virtual void CreateGradient(const TRectF& R, TAlphaColor StartColor, TAlphaColor EndColor, float AAngle,
        const TRectF& AFillRect);
    // Makes this a radial gradient; the brush owns AMatrix.
    virtual void CreateRadialGradient(float AOffsetX, float AOffsetY, float ACx, float ACy, float AFX, float AFY,
        float ARadius, std::unique_ptr<THtCustomMatrix> AMatrix);
    // Copies the stops; when the last position is not 1, the last colour is
    // repeated at 1.
    virtual void SetGradientColors(std::span<const float> Positions, std::span<const TAlphaColor> Colors);
    // A brush of the same class and kind with the same geometry and stops.
    std::unique_ptr<THtBrush> Clone() const;
    // The same brush made by another kind (its own when AKind is none).
    virtual std::unique_ptr<THtBrush> CloneFor(const THtCanvasKind* AKind) const;

    const THtCanvasKind* CanvasKind() const { return FCanvasKind; }
    void SetCanvasKind(const THtCanvasKind* AKind) { FCanvasKind = AKind; }

    THtBrushKind Kind = hbSolid;
    // Radial geometry: offset of the gradient space, centre, focal point, radius.
    float OffsetX = 0, OffsetY = 0, CX = 0, CY = 0, FX = 0, FY = 0, Radius = 0;
    std::unique_ptr<THtCustomMatrix> Matrix; // radial gradients only
    float Angle = 0;                         // linear gradients, degrees
    TRectF GradientRect, FillRect;
    std::vector<TAlphaColor> GradientColors;
    std::vector<float> GradientPositions; // 0..1

protected:
    TAlphaColor FColor;
    const THtCanvasKind* FCanvasKind = nullptr;
};

class THtPen : public TObject {
public:
    THtPen(TAlphaColor AColor = 0xFF000000, float AWidth = 1);

    virtual TAlphaColor Color() const { return FColor; }
    virtual float Width() const { return FWidth; }
    virtual void SetColor(TAlphaColor Value) { FColor = Value; }
    virtual void SetWidth(float Value) { FWidth = Value; }
    // Whether strokes lie inside the outline; the base never insets.
    virtual bool AlignInset() const { return false; }
    virtual void SetAlignInset(bool Value) { (void)Value; }
    virtual THtPenStyle Style() const { return FPenStyle; }
    virtual void SetStyle(THtPenStyle Value) { FPenStyle = Value; }
    virtual THtLineJoin LineJoin() const { return FLineJoin; }
    virtual void SetLineJoin(THtLineJoin Value) { FLineJoin = Value; }
    virtual float DashOffset() const { return FDashOffset; }
    virtual void SetDashOffset(float Value) { FDashOffset = Value; }
    virtual THtLineCap LineCap() const { return FLineCap; }
    virtual void SetLineCap(THtLineCap Value) { FLineCap = Value; }
    // Dash lengths in pixels, stored in units of the current width.
    void SetDashes(std::span<const float> ADashes);
    // The pattern in units of the width, as stored.
    virtual void SetDashPattern(std::span<const float> Pattern) { Dashes.assign(Pattern.begin(), Pattern.end()); }
    std::unique_ptr<THtPen> Clone() const { return CloneFor(FCanvasKind); }
    // The same pen made by another kind (a base pen when AKind is none).
    virtual std::unique_ptr<THtPen> CloneFor(const THtCanvasKind* AKind) const;
    // Takes colour, width, join, cap, style, dash offset, mode and pattern.
    virtual void Assign(const THtPen& ASource);

    const THtCanvasKind* CanvasKind() const { return FCanvasKind; }
    void SetCanvasKind(const THtCanvasKind* AKind) { FCanvasKind = AKind; }

    THtLineDrawMode Mode = ldmCopy;
    std::vector<float> Dashes; // in units of the width
    // A gradient that paints the stroke in place of Color (shared, not copied).
    std::shared_ptr<const THtBrush> Fill;

protected:
    THtLineJoin FLineJoin = ljMiter;
    THtLineCap FLineCap = lcFlat;
    TAlphaColor FColor;
    float FWidth;
    THtPenStyle FPenStyle = hpsSolid;
    float FDashOffset = 0;
    const THtCanvasKind* FCanvasKind = nullptr;
};

} // namespace qb
