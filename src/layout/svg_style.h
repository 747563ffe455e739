#pragma once

// TSVGElementStyle: the style of the `svg` element and of the elements
// inside SVG content. Presentation attributes arrive as CSS declarations of
// the element (fill="red" is `fill: red`), so rules and the style attribute
// override them; this class keeps the paint values the declarations give.
// Colours: kSvgNone is `none`, 0 is "not given" (a fill then paints black,
// a stroke nothing).

#include <cstdint>
#include <vector>

#include "graphics/canvas_types.h"
#include "layout/element_style.h"

namespace qb {

constexpr uint32_t kSvgNone = 0x1FFFFFFF;

enum THtTextAnchor : uint8_t { taStart, taEnd, taMiddle };
enum THtFillRule : uint8_t { frNonZero, frEvenOdd };
enum TSVGDominantBaseline : uint8_t { dbAuto, dbAlphabetic, dbCentral, dbMiddle };
enum TSVGShapeRendering : uint8_t { srDefault, srCrispEdges };

class TSVGElementStyle : public TElementStyle {
public:
    TSVGElementStyle() { ResetSvg(); }

    void ApplyProperty(const TCSSValue& Value, TCSSTokenSequence& TS) override;
    void Inherit(const TBaseElementStyle* s) override;
    void Reset() override;
    bool SameAs(const TBaseElementStyle& Style, bool Force) const override;

    // `fill-opacity` and `stroke-opacity` (inherited, 1 when not given).
    float FillOpacity() const;
    float StrokeOpacity() const;
    // The stroke width in user units (inherited, 1 when not given); a
    // percentage refers to Reference.
    float StrokeWidth(float Reference = 100) const;

    uint32_t Fill = 0, Stroke = kSvgNone, StopColor = 0xFF000000;
    UString FillUrl;   // "#id" of a url(#id) fill
    UString StrokeUrl; // "#id" of a url(#id) stroke
    UString ClipPathId; // the id a `clip-path: url(#id)` names
    float StopOpacity = 1;
    float StrokeWidthValue = 1;
    bool StrokeWidthPercent = false;
    float StrokeDashOffset = 0;
    std::vector<float> StrokeDashArray;
    THtTextAnchor TextAnchor = taStart;
    THtFillRule FillRule = frNonZero;
    TSVGDominantBaseline DominantBaseline = dbAuto;
    THtLineJoin StrokeLineJoin = ljMiter;
    THtLineCap StrokeLineCap = lcFlat;
    TSVGShapeRendering ShapeRendering = srDefault;

private:
    void ResetSvg();
    // The opacities as read on first use after the cascade styled the
    // element (Reset and Inherit clear them): reading walks the ancestors.
    mutable float FFillOpacity = -1, FStrokeOpacity = -1;
};

// The style of an SVG element (none for others).
const TSVGElementStyle* SvgStyle(const class TElement& E);

} // namespace qb
