/*
 * Implements the base brush and pen: solid colours, linear and radial gradient set-up, gradient
 * stops, dash scaling and copying. CloneFor asks the given canvas kind for an object of its own
 * class, then replays the gradient set-up or the pen state through the virtual setters. A backend
 * subclass therefore receives every value through its own overrides. FadeColor scales only the
 * alpha byte of an ARGB colour and keeps the RGB part.
 */
#include "graphics/brush.h"

#include <algorithm>
#include <cmath>

#include "graphics/canvas_kind.h"

namespace qb {

TAlphaColor FadeColor(TAlphaColor Color, float Opacity)
{
    if (Opacity == 1)
        return Color;
    // Opacity is clamped to 0..1 and the alpha rounded. For example, 0x80FF0000 at 0.5 gives 128 *
    // 0.5 = 64, that is 0x40FF0000.
    float alpha = float(Color >> 24) * std::clamp(Opacity, 0.0f, 1.0f);
    return (TAlphaColor(std::nearbyint(alpha)) << 24) | (Color & 0x00FFFFFF);
}

THtBrush::THtBrush(TAlphaColor AColor)
    : FColor(AColor)
{
}

THtBrush::~THtBrush() = default;

void THtBrush::CreateGradient(const TRectF& R, TAlphaColor StartColor, TAlphaColor EndColor, float AAngle,
    const TRectF& AFillRect)
{
    Kind = hbGradient;
    Angle = AAngle;
    GradientRect = R;
    FillRect = AFillRect;
    GradientColors = {StartColor, EndColor};
    // The default two stops put StartColor at 0 and EndColor at 1.
    GradientPositions = {0, 1};
}

void THtBrush::CreateRadialGradient(float AOffsetX, float AOffsetY, float ACx, float ACy, float AFX, float AFY,
    float ARadius, std::unique_ptr<THtCustomMatrix> AMatrix)
{
    Kind = hbRadial;
    OffsetX = AOffsetX;
    OffsetY = AOffsetY;
    CX = ACx;
    CY = ACy;
    FX = AFX;
    FY = AFY;
    Radius = ARadius;
    Matrix = std::move(AMatrix);
}

void THtBrush::SetGradientColors(std::span<const float> Positions, std::span<const TAlphaColor> Colors)
{
    // When the spans differ in length, the extra entries of the longer one are dropped.
    size_t n = std::min(Positions.size(), Colors.size());
    GradientPositions.assign(Positions.begin(), Positions.begin() + ptrdiff_t(n));
    GradientColors.assign(Colors.begin(), Colors.begin() + ptrdiff_t(n));
    // Positions {0, 0.4} with colours {red, blue} gain a third stop, blue at 1.
    if (n > 0 && !ApproxEqual(GradientPositions.back(), 1)) {
        GradientPositions.push_back(1);
        GradientColors.push_back(GradientColors.back());
    }
}

std::unique_ptr<THtBrush> THtBrush::Clone() const
{
    return CloneFor(FCanvasKind);
}

std::unique_ptr<THtBrush> THtBrush::CloneFor(const THtCanvasKind* AKind) const
{
    std::unique_ptr<THtBrush> copy = AKind ? AKind->CreateBrush(Color()) : std::make_unique<THtBrush>(Color());
    switch (Kind) {
    case hbSolid:
        break;
    case hbGradient:
        // The colours passed here are placeholders, because SetGradientColors below installs the
        // real stops.
        copy->CreateGradient(GradientRect, 0, 0, Angle, FillRect);
        break;
    case hbRadial:
        copy->CreateRadialGradient(OffsetX, OffsetY, CX, CY, FX, FY, Radius, Matrix ? Matrix->Clone() : nullptr);
        break;
    }
    if (Kind != hbSolid)
        copy->SetGradientColors(GradientPositions, GradientColors);
    // Fields a backend's gradient set-up may not have taken.
    copy->GradientRect = GradientRect;
    copy->FillRect = FillRect;
    copy->Angle = Angle;
    return copy;
}

THtPen::THtPen(TAlphaColor AColor, float AWidth)
    : FColor(AColor)
    , FWidth(AWidth)
{
}

void THtPen::SetDashes(std::span<const float> ADashes)
{
    std::vector<float> pattern(ADashes.begin(), ADashes.end());
    // Pixel dashes {6, 3} on a pen of width 3 are stored as {2, 1}. A zero or negative width
    // stores the pixel values unscaled.
    float width = Width();
    if (width > 0)
        for (float& d : pattern)
            d /= width;
    SetDashPattern(pattern);
}

std::unique_ptr<THtPen> THtPen::CloneFor(const THtCanvasKind* AKind) const
{
    std::unique_ptr<THtPen> copy = AKind ? AKind->CreatePen(Color(), Width()) : std::make_unique<THtPen>(Color(), Width());
    // Assign copies the remaining state; the Fill gradient is shared between both pens.
    copy->Assign(*this);
    return copy;
}

void THtPen::Assign(const THtPen& ASource)
{
    SetColor(ASource.Color());
    SetWidth(ASource.Width());
    SetLineJoin(ASource.LineJoin());
    SetLineCap(ASource.LineCap());
    SetStyle(ASource.Style());
    SetDashOffset(ASource.DashOffset());
    Mode = ASource.Mode;
    SetDashPattern(ASource.Dashes);
    Fill = ASource.Fill;
}

} // namespace qb
