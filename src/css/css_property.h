#pragma once

// The property table: one record per CSS property the engine knows, with its
// identifier, the kind of its value, what a percentage of it refers to,
// whether it is inherited, whether a change needs a new layout, and, for a
// shorthand, the longhands it expands to.

#include <cstdint>
#include <vector>

#include "core/object.h"
#include "core/ustring.h"
#include "css/css_enums.h"

#define QB_CSS_PROPERTIES(X)                                                                                    \
    X(cspUnknown) X(cspDisplay) X(cspFloat) X(cspPage) X(cspPointerEvents) X(cspSize) X(cspPosition)            \
    X(cspColumnRule) X(cspColumnGap) X(cspColumnWidth) X(cspColumnCount) X(cspTransition) X(cspTransitionDelay) \
    X(cspContentEditable) X(cspAppearance) X(cspMinWidth) X(cspMaxWidth) X(cspMinHeight) X(cspMaxHeight)        \
    X(cspLineHeight) X(cspFont) X(cspFontFamily) X(cspTextIndent) X(cspLetterSpacing) X(cspBorderSpacing)       \
    X(cspLeft) X(cspTop) X(cspRight) X(cspBottom) X(cspMarginLeft) X(cspMarginTop) X(cspMarginRight)            \
    X(cspMarginBottom) X(cspMargin) X(cspPaddingLeft) X(cspPaddingTop) X(cspPaddingRight) X(cspPaddingBottom)   \
    X(cspPadding) X(cspWidth) X(cspHeight) X(cspTableLayout) X(cspTextOverflow) X(cspDraggable) X(cspColor)     \
    X(cspTextDecorationColor) X(cspTextDecorationStyle) X(cspTextDecorationLine) X(cspTextDecoration)           \
    X(cspPageBreakBefore) X(cspPageBreakAfter) X(cspPageBreakInside) X(cspResize) X(cspBoxReflect) X(cspBorder) \
    X(cspBorderRadius) X(cspBorderTopLeftradius) X(cspBorderTopRightRadius) X(cspBorderBottomLeftRadius)        \
    X(cspBorderBottomRightRadius) X(cspBorderColor) X(cspBorderTopColor) X(cspBorderRightColor)                 \
    X(cspBorderBottomColor) X(cspBorderLeftColor) X(cspBorderWidth) X(cspBorderTopWidth) X(cspBorderRightWidth) \
    X(cspBorderBottomWidth) X(cspBorderLeftWidth) X(cspBorderStyle) X(cspBorderTopStyle) X(cspBorderRightStyle) \
    X(cspBorderBottomStyle) X(cspBorderLeftStyle) X(cspBorderTop) X(cspBorderRight) X(cspBorderBottom)          \
    X(cspBorderLeft) X(cspBoxShadow) X(cspTextShadow) X(cspFlexDirection) X(cspJustifyContent) X(cspAlignItems) \
    X(cspAlignSelf) X(cspFlexBasis) X(cspFlexGrow) X(cspFlexShrink) X(cspFlexWrap) X(cspFlex)                   \
    X(cspTextTransform) X(cspCursor) X(cspBorderCollapse) X(cspTextAlign) X(cspFontSize) X(cspFontStyle)        \
    X(cspFontWeight) X(cspOpacity) X(cspListStyleType) X(cspBoxSizing) X(cspVerticalAlign) X(cspOverflowX)      \
    X(cspOverflowY) X(cspOverflow) X(cspBackground) X(cspBackgroundColor) X(cspBackgroundImage)                 \
    X(cspBackgroundPositionX) X(cspbackgroundPositionY) X(cspBackgroundPosition) X(cspBackgroundRepeat)         \
    X(cspBackgroundAttachment) X(cspBackgroundOrigin) X(cspBackgroundSize) X(cspWritingMode) X(cspContent)      \
    X(cspTransform) X(cspTransformOrigin) X(cspVisibility) X(cspZIndex) X(cspDirection) X(cspWordWrap)          \
    X(cspWordBreak) X(cspClipPath) X(cspDominantBaseline) X(cspFill) X(cspFillOpacity) X(cspFillRule)           \
    X(cspStroke) X(cspStrokeWidth) X(cspStrokeOpacity) X(cspStopColor) X(cspBreakAfter) X(cspStopOpacity)       \
    X(cspStrokeDasharray) X(cspStrokeDashoffset) X(cspStrokeLinejoin) X(cspStrokeLinecap) X(cspShapeRendering)  \
    X(cspTextAnchor) X(cspWhiteSpace) X(cspZoom) X(cspFilter) X(cspHyphens) X(cspTabStops) X(cspTabInterval)    \
    X(cspAnimation) X(cspAnimationName) X(cspAnimationDuration) X(cspAnimationTimingFunction) X(cspClear)      \
    X(cspCounterReset) X(cspCounterIncrement) X(cspTransitionDuration) X(cspWordSpacing)      \
    X(cspAlignContent)

namespace qb {

#define QB_CSS_PROP_VALUE(name) name,
enum TCSSProperty : uint8_t { QB_CSS_PROPERTIES(QB_CSS_PROP_VALUE) };
#undef QB_CSS_PROP_VALUE
constexpr int32_t kCSSPropertyCount = cspAlignContent + 1;
static_assert(kCSSPropertyCount == 156);

// A set of properties, 160 bits.
class TCSSproperties {
public:
    bool Has(int32_t p) const { return p >= 0 && p < 160 && (FBits[p >> 5] >> (p & 31)) & 1; }
    void Include(int32_t p)
    {
        if (p >= 0 && p < 160)
            FBits[p >> 5] |= 1u << (p & 31);
    }
    void Exclude(int32_t p)
    {
        if (p >= 0 && p < 160)
            FBits[p >> 5] &= ~(1u << (p & 31));
    }
    void Clear()
    {
        for (uint32_t& b : FBits)
            b = 0;
    }
    bool Empty() const { return !(FBits[0] | FBits[1] | FBits[2] | FBits[3] | FBits[4]); }
    friend bool operator==(const TCSSproperties&, const TCSSproperties&) = default;

private:
    uint32_t FBits[5] = {0, 0, 0, 0, 0};
};

enum TCSSPropertyType : uint8_t { cptLength, cptNumber, cptColor, cptString, cptEnum, cptComplex };

// What a percentage of a length refers to.
enum TCSSPropertyParentType : uint8_t {
    cpptWidth,           // the element's own inner width
    cpptHeight,          // its own inner height
    cpptFontSize,        // its computed font size
    cpptContainerWidth,  // the inner width of its containing block
    cpptContainerHeight, // the inner height of its containing block
};

class TCSSPropRec : public TObject {
public:
    UString Name; // lower case
    TCSSProperty PropID = cspUnknown;
    TCSSPropertyType PropType = cptNumber;
    TCSSPropertyParentType ParentType = cpptWidth;
    bool Inherit = false;
    bool Recalc = false;
    // The style's generic applier handles declarations of this property.
    bool HasApplier = false;
    float DefaultNumber = 0;
    std::vector<const TCSSPropRec*> ChildProps;
    const TCSSEnumInfo* EnumTypeInfo = nullptr;
    std::string_view EnumPrefix;

    // Appends the record named ChildPropName to ChildProps; returns this record.
    TCSSPropRec& Add(UStringView ChildPropName);
    TCSSPropRec& EnumInfo(std::string_view APrefix, const TCSSEnumInfo* AEnumTypeInfo);
};

// The record of a property name (lower case); the `unknown` record when there is none.
const TCSSPropRec* CSSPropertyByName(UStringView Name);
// The record of a property identifier.
const TCSSPropRec* CSSProperty(TCSSProperty PropID);
// The identifier's name as written in code ("cspDisplay").
std::string_view CSSPropertyIdName(TCSSProperty PropID);

} // namespace qb
