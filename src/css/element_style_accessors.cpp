// The typed accessors of computed values.

#include <cmath>

#include "css/css_color.h"
#include "css/element_style.h"
#include "css/styled_node.h"
#include "css/token_sequence.h"

namespace qb {

// Walks from this style up the ParentStyle chain and stops at the first style that owns the
// property. An explicit inherit slot moves on to the parent even when AInherited is false, while
// an absent value only climbs further when AInherited is true. A slot inside the property's enum
// name list is returned as is; any other slot, or a property without enum info, gives Default.
int32_t TBaseElementStyle::EnumValue(TCSSProperty PropID, bool AInherited, int32_t Default) const
{
    for (const TBaseElementStyle* s = this; s; s = s->ParentStyle()) {
        const TCSSValue* v = s->OwnProp(PropID);
        if (v) {
            uint32_t slot = v->Slot();
            if (slot == kInheritValue)
                continue; // the parent's value, whether the property inherits or not
            const TCSSEnumInfo* info = v->PropID->EnumTypeInfo;
            if (info && slot < info->Names.size())
                return int32_t(slot);
            return Default;
        }
        // Without inheritance an absent own value ends the search at this style, so the result is
        // Default.
        if (!AInherited)
            break;
    }
    return Default;
}

// Each macro defines one accessor that casts EnumValue's result to its enum type; the OWN form
// reads this style plus any chain of explicit inherit values, while the INHERITED form also climbs
// past styles that leave the property unset.
#define QB_OWN_ENUM(Accessor, Type, Prop, Default) \
    Type TBaseElementStyle::Accessor() const { return Type(EnumValue(Prop, false, Default)); }
#define QB_INHERITED_ENUM(Accessor, Type, Prop, Default) \
    Type TBaseElementStyle::Accessor() const { return Type(EnumValue(Prop, true, Default)); }

// An absolutely or fixed positioned box does not float.
TFloat TBaseElementStyle::Float() const
{
    // The check reads the fPosition field rather than the cascade, so the result depends on that
    // field having been set for this style.
    if (fPosition == epAbsolute || fPosition == epFixed)
        return fNone;
    return TFloat(EnumValue(cspFloat, false, fNone));
}
QB_INHERITED_ENUM(PointerEvents, TCSSPointerEvents, cspPointerEvents, peAuto)
QB_OWN_ENUM(Appearance, TCSSAppearance, cspAppearance, caNone)
QB_OWN_ENUM(TableLayout, TCSSTableLayout, cspTableLayout, tlAuto)
QB_OWN_ENUM(TextOverflow, TCSSTextOverflow, cspTextOverflow, toClip)
QB_OWN_ENUM(Draggable, TCSSDraggable, cspDraggable, dgFalse)
QB_OWN_ENUM(Resize, TElementResize, cspResize, erNone)
QB_OWN_ENUM(PageBreakBefore, TCSSPageBreak, cspPageBreakBefore, pbAuto)
QB_OWN_ENUM(PageBreakAfter, TCSSPageBreak, cspPageBreakAfter, pbAuto)
QB_INHERITED_ENUM(PageBreakInside, TCSSPageBreak, cspPageBreakInside, pbAuto)
QB_OWN_ENUM(TextDecorationStyle, TCSSTextDecorationStyle, cspTextDecorationStyle, tsSolid)
QB_OWN_ENUM(FlexDirection, TCSSFlexDirection, cspFlexDirection, fdRow)
QB_OWN_ENUM(JustifyContent, TCSSJustifyContent, cspJustifyContent, jcFlexStart)
QB_OWN_ENUM(AlignItems, TCSSAlignItems, cspAlignItems, aiNormal)
QB_OWN_ENUM(AlignSelf, TCSSAlignItems, cspAlignSelf, aiInherit)
QB_OWN_ENUM(FlexWrap, TCSSFlexWrap, cspFlexWrap, fwNowrap)
QB_OWN_ENUM(AlignContent, TCSSAlignContent, cspAlignContent, acNormal)
QB_OWN_ENUM(BackgroundRepeat, TBackgroundRepeat, cspBackgroundRepeat, brRepeat)
QB_OWN_ENUM(BackgroundAttachment, TBackgroundAttachment, cspBackgroundAttachment, baScroll)
QB_OWN_ENUM(BackgroundOrigin, TBackgroundOrigin, cspBackgroundOrigin, boPaddingBox)
QB_OWN_ENUM(BreakAfter, TCSSBreakAfter, cspBreakAfter, cbaAuto)
QB_INHERITED_ENUM(TextTransform, TCSSTextTransform, cspTextTransform, cttNone)
QB_INHERITED_ENUM(Cursor, TCSSCursor, cspCursor, ecAuto)
QB_INHERITED_ENUM(BorderCollapse, TBorderCollapse, cspBorderCollapse, bcSeparate)
QB_INHERITED_ENUM(Direction, TCSSDirection, cspDirection, cdLTR)
QB_INHERITED_ENUM(WordWrap, TCSSWordWrap, cspWordWrap, wwNormal)
QB_INHERITED_ENUM(WordBreak, TCSSWordBreak, cspWordBreak, wbNormal)
QB_INHERITED_ENUM(WritingMode, TCSSWritingMode, cspWritingMode, wmHorizontalTB)
QB_INHERITED_ENUM(Hyphens, TCSSHyphens, cspHyphens, chNone)
QB_INHERITED_ENUM(ListStyleType, TListStyleType, cspListStyleType, lstNone)
QB_OWN_ENUM(BoxSizing, TBoxSizing, cspBoxSizing, bsContentbox)

#undef QB_OWN_ENUM
#undef QB_INHERITED_ENUM

TCSSTextDecorationLine TBaseElementStyle::TextDecorationLine() const
{
    // Only this style's own value counts: absence, an inherit flag or a slot past the name list
    // all give tlNone, so a parent's decoration line is never taken here.
    const TCSSValue* v = OwnProp(cspTextDecorationLine);
    if (!v || v->Inherit || v->Slot() >= TCSSTextDecorationLineInfo.Names.size())
        return tlNone;
    return TCSSTextDecorationLine(v->Slot());
}

TElementOverflow TBaseElementStyle::OverflowX() const
{
    return TElementOverflow(EnumValue(cspOverflowX, false, eoVisible));
}

TElementOverflow TBaseElementStyle::OverflowY() const
{
    return TElementOverflow(EnumValue(cspOverflowY, false, eoVisible));
}

int32_t TBaseElementStyle::Page() const
{
    // A missing property gives 0, and only the first token decides the result.
    const TCSSValue* v = OwnProp(cspPage);
    if (!v)
        return 0;
    const TCSSToken& t = v->Value[0];
    // Each keyword gets its own fixed negative code, kept apart from real page numbers; callers
    // must compare against these exact values.
    if (t.IsIdent(u"last"))
        return -9991;
    if (t.IsIdent(u"last-"))
        return -9994;
    if (t.IsIdent(u"odd"))
        return -9992;
    if (t.IsIdent(u"even"))
        return -9993;
    // Only whole numbers become page numbers; when more tokens follow the number the result is
    // negated, so a lone 3 gives 3 and 3 with a second token gives -3. Fractions and other tokens
    // give 0.
    if (t.CType == ctNumber && t.AsFloat == std::floor(t.AsFloat)) {
        int32_t n = RoundEven(t.AsFloat);
        return v->Value.size() == 1 ? n : -n;
    }
    return 0;
}

UString TBaseElementStyle::PageSize() const
{
    const TCSSValue* v = OwnProp(cspSize);
    UString out;
    // Token names are joined with single spaces, so the idents A4 and landscape give "A4
    // landscape"; no value gives an empty string.
    if (v)
        for (const TCSSToken& t : v->Value)
            out += (out.empty() ? u"" : u" ") + t.Name;
    return out;
}

UString TBaseElementStyle::RunningBlock() const
{
    const TCSSValue* v = OwnProp(cspPosition);
    // The third token of the position value names the block; with fewer than three tokens the
    // result is empty.
    return v && v->Value.size() >= 3 ? v->Value[2].Name : UString();
}

int32_t TBaseElementStyle::ColumnCount() const
{
    float n = 1;
    // A missing value gives one column; a found number is turned into an integer with RoundEven.
    if (!GetNumberProp(cspColumnCount, n, false, false))
        return 1;
    return RoundEven(n);
}

TMeasure TBaseElementStyle::ColumnGap() const
{
    // Percentages resolve against the element's inner width; without an element there is no base.
    TMeasure m = OwnMeasure(cspColumnGap, FElement ? &FElement->InnerWidth : nullptr);
    // An auto gap becomes 1em bound to this style, so it follows this element's font size.
    if (m.IsAuto()) {
        m = MakeMeasure(1, muEM);
        m.Style = this;
    }
    return m;
}

TMeasure TBaseElementStyle::ColumnWidth() const
{
    return OwnMeasure(cspColumnWidth, FElement ? &FElement->InnerWidth : nullptr);
}

TCSSColumnRule TBaseElementStyle::ColumnRule() const
{
    // Width gets this style as its reference before parsing, so em widths read from the shorthand
    // resolve against this element.
    TCSSColumnRule rule;
    rule.Width.Style = this;
    const TCSSValue* v = OwnProp(cspColumnRule);
    if (!v)
        return rule;
    TCSSTokenSequence ts(v->Value);
    // Tokens are classified in any order: a line-style keyword sets the style, a number, dimension
    // or thin/medium/thick is read as the width, and anything else goes to ReadColor.
    for (; !ts.Eof; ts.Next()) {
        const TCSSToken& t = *ts.T;
        int32_t style = t.CType == ctIdent ? TLineStyleInfo.Find(t.Name) : -1;
        if (style >= 0)
            rule.LineStyle = TLineStyle(style);
        else if (t.CType == ctNumber || t.CType == ctDimension || t.IsIdent(u"thin") || t.IsIdent(u"medium") || t.IsIdent(u"thick"))
            ReadMeasure(rule.Width, ts);
        else
            ReadColor(ts, rule.Color);
    }
    return rule;
}

float TBaseElementStyle::TransitionDelay() const
{
    const TCSSValue* v = OwnProp(cspTransitionDelay);
    if (!v)
        return 0;
    // Only the first token counts; seconds become milliseconds, so 0.5s gives 500, while any other
    // unit or a plain number is returned unchanged.
    const TCSSToken& t = v->Value[0];
    return t.MUnit == muS && t.CType == ctDimension ? t.AsFloat * 1000 : t.AsFloat;
}

bool TBaseElementStyle::ContentEditable() const
{
    const TCSSValue* v = FindProp(cspContentEditable, true);
    // Editable unless the value found is the ident false; no value at all counts as editable.
    return !(v && v->Value[0].IsIdent(u"false"));
}

TVAlign TBaseElementStyle::VerticalAlign() const
{
    const TCSSValue* v = OwnProp(cspVerticalAlign);
    // With an own value, explicit inherit slots are followed up to the first real slot; an
    // out-of-range slot, or a style on the way that lacks the property, gives baseline.
    if (v) {
        for (const TBaseElementStyle* s = this; s; s = s->ParentStyle()) {
            const TCSSValue* w = s->OwnProp(cspVerticalAlign);
            if (!w)
                return vaBaseLine;
            if (w->Slot() != kInheritValue)
                return w->Slot() < TVAlignInfo.Names.size() ? TVAlign(w->Slot()) : vaBaseLine;
        }
        return vaBaseLine;
    }
    // Inline ancestors pass on sub and super.
    for (const TBaseElementStyle* s = ParentStyle(); s && s->fDisplay == dsInline; s = s->ParentStyle()) {
        const TCSSValue* w = s->OwnProp(cspVerticalAlign);
        if (w) {
            uint32_t slot = w->Slot();
            // Only the nearest inline ancestor that sets the property is consulted, and any value
            // other than sub or super there gives baseline; a non-inline ancestor ends the search.
            return slot == vaSub || slot == vaSuper ? TVAlign(slot) : vaBaseLine;
        }
    }
    return vaBaseLine;
}

THAlign TBaseElementStyle::TextAlign() const
{
    // The element's default alignment stands in for inherit, and for start in left-to-right text.
    THAlign defaultAlign = FElement ? FElement->DefaultTextAlign() : thStart;
    auto align = THAlign(EnumValue(cspTextAlign, true, defaultAlign));
    if (align == thInherit)
        align = defaultAlign;
    // In right-to-left text start maps to right; in left-to-right text end maps to right.
    if (FCalculatedDirection == cdRTL) {
        if (align == thStart)
            align = thRight;
        else if (align == thEnd)
            align = defaultAlign;
    } else {
        if (align == thStart)
            align = defaultAlign;
        else if (align == thEnd)
            align = thRight;
    }
    // Any start or end still left, for instance when the default itself was start, is turned into
    // left or right here.
    if (align == thStart)
        align = thLeft;
    else if (align == thEnd)
        align = thRight;
    return align;
}

uint32_t TBaseElementStyle::TextColor() const
{
    // Starts from the element's default text color, or black without an element; GetColorProp
    // replaces it only when it finds a value.
    uint32_t c = FElement ? FElement->DefaultTextColor() : clBlack;
    GetColorProp(cspColor, c, true, true);
    return c;
}

uint32_t TBaseElementStyle::TextDecorationColor() const
{
    uint32_t c;
    // An unset decoration color falls back to TextColor, so it follows changes of color.
    if (GetColorProp(cspTextDecorationColor, c, false, false))
        return c;
    return TextColor();
}

uint32_t TBaseElementStyle::BackgroundColor() const
{
    // No background means 0 before the color property is even read; a background without a color
    // value also gives 0.
    if (!BackgroundPresent())
        return 0;
    uint32_t c = 0;
    if (!GetColorProp(cspBackgroundColor, c, false, true))
        return 0;
    return c;
}

float TBaseElementStyle::Opacity() const
{
    // Stays 1, fully opaque, when no opacity value is found.
    float v = 1;
    GetNumberProp(cspOpacity, v, false, true);
    return v;
}

float TBaseElementStyle::FlexGrow() const
{
    // Defaults are 0 for grow and 1 for shrink when the property is not found.
    float v = 0;
    GetNumberProp(cspFlexGrow, v, false, false);
    return v;
}

float TBaseElementStyle::FlexShrink() const
{
    float v = 1;
    GetNumberProp(cspFlexShrink, v, false, false);
    return v;
}

namespace {

// Hands out the address of the width rather than a copy; the root uses its own reference and a
// node without a container gives no base.
const float* ContainerWidth(const TStyledHTMLNode* e)
{
    if (!e)
        return nullptr;
    if (e->IsRoot())
        return e->RootWidthRef();
    return e->Container ? &e->Container->InnerWidth : nullptr;
}

const float* ContainerHeight(const TStyledHTMLNode* e)
{
    if (!e)
        return nullptr;
    if (e->IsRoot())
        return e->RootHeightRef();
    return e->Container ? &e->Container->InnerHeight : nullptr;
}

} // namespace

// Horizontal offsets, widths and flex-basis resolve percentages against the container width,
// vertical ones against the container height.
TMeasure TBaseElementStyle::Left() const { return OwnMeasure(cspLeft, ContainerWidth(FElement)); }
TMeasure TBaseElementStyle::Right() const { return OwnMeasure(cspRight, ContainerWidth(FElement)); }
TMeasure TBaseElementStyle::Top() const { return OwnMeasure(cspTop, ContainerHeight(FElement)); }
TMeasure TBaseElementStyle::Bottom() const { return OwnMeasure(cspBottom, ContainerHeight(FElement)); }
TMeasure TBaseElementStyle::Width() const { return OwnMeasure(cspWidth, ContainerWidth(FElement)); }
TMeasure TBaseElementStyle::Height() const { return OwnMeasure(cspHeight, ContainerHeight(FElement)); }
TMeasure TBaseElementStyle::MinWidth() const { return OwnMeasure(cspMinWidth, ContainerWidth(FElement)); }
TMeasure TBaseElementStyle::MaxWidth() const { return OwnMeasure(cspMaxWidth, ContainerWidth(FElement)); }
TMeasure TBaseElementStyle::MinHeight() const { return OwnMeasure(cspMinHeight, ContainerHeight(FElement)); }
TMeasure TBaseElementStyle::MaxHeight() const { return OwnMeasure(cspMaxHeight, ContainerHeight(FElement)); }
TMeasure TBaseElementStyle::FlexBasis() const { return OwnMeasure(cspFlexBasis, ContainerWidth(FElement)); }

namespace {

// Both tables are indexed by TBoxSide, so that enum must keep the top, right, bottom, left order.
constexpr TCSSProperty kMarginSides[] = {cspMarginTop, cspMarginRight, cspMarginBottom, cspMarginLeft};
constexpr TCSSProperty kPaddingSides[] = {cspPaddingTop, cspPaddingRight, cspPaddingBottom, cspPaddingLeft};

} // namespace

TMeasure TBaseElementStyle::Margin(TBoxSide Side) const
{
    TMeasure m = OwnMeasure(kMarginSides[Side], ContainerWidth(FElement));
    // An absent margin is forced to 0 bound to this style, while a present auto margin stays auto
    // for layout to resolve.
    if (!OwnProp(kMarginSides[Side])) {
        m = MakeMeasure(0);
        m.Style = this;
    }
    return m;
}

TMeasure TBaseElementStyle::Padding(TBoxSide Side) const
{
    TMeasure m = OwnMeasure(kPaddingSides[Side], ContainerWidth(FElement));
    // An auto padding result becomes 0 bound to this style.
    if (m.IsAuto()) {
        m = MakeMeasure(0);
        m.Style = this;
    }
    return m;
}

namespace {

// The shortcut of the margin and padding pixel readers.
float EdgePx(const TMeasure& m, const TBaseElementStyle& style)
{
    // Auto counts as 0 pixels and calc values go through the general converter.
    if (m.IsAuto())
        return 0;
    if (m.Calc)
        return MeasureToPx(m);
    float v = m.FValue;
    switch (m.FMUnit) {
    case muPX:
    case muNone:
        return v;
    // Absolute units use 96 pixels per inch, so 12pt gives 12*96/72 = 16 and 1cm about 37.8; em
    // multiplies by this style's integer font size.
    case muIN: return v * 96;
    case muMM: return v * 96 / 25.4f;
    case muPt: return v * 96 / 72;
    case muCM: return v * 96 / 2.54f;
    case muPC: return v * 96 / 6;
    case muEM: return v * style.IntFontSize();
    default:
        return MeasureToPx(m);
    }
}

} // namespace

float TBaseElementStyle::MarginPx(TBoxSide Side) const
{
    float running;
    // A running transition's interpolated value takes priority over the cascade.
    if (FTransitions && TransitionNumber(kMarginSides[Side], running))
        return running;
    // Both the margin group and this side's own property must be present; otherwise the margin is
    // 0 pixels.
    if (!HasGeneral(cgMargin) || !OwnProp(kMarginSides[Side]))
        return 0;
    return EdgePx(Margin(Side), *this);
}

float TBaseElementStyle::PaddingPx(TBoxSide Side) const
{
    float running;
    if (FTransitions && TransitionNumber(kPaddingSides[Side], running))
        return running;
    // Padding follows the same rule: transition first, then 0 unless the group and the side's
    // property are both present.
    if (!HasGeneral(cgPadding) || !OwnProp(kPaddingSides[Side]))
        return 0;
    return EdgePx(Padding(Side), *this);
}

TMeasure TBaseElementStyle::TextIndent() const
{
    TMeasure m;
    // Percentages refer to the element's inner width; m keeps its default when nothing is found.
    GetMeasureProp(cspTextIndent, m, true, true, FElement ? &FElement->InnerWidth : nullptr);
    return m;
}

TMeasure TBaseElementStyle::LetterSpacing() const
{
    TMeasure m;
    // Percentages of letter and word spacing resolve against this style's integer font size.
    GetMeasureProp(cspLetterSpacing, m, true, true, &FIntFontSize);
    return m;
}

TMeasure TBaseElementStyle::WordSpacing() const
{
    TMeasure m;
    GetMeasureProp(cspWordSpacing, m, true, true, &FIntFontSize);
    return m;
}

TMeasure TBaseElementStyle::BorderSpacingX() const
{
    return OwnMeasure(cspBorderSpacing, FElement ? &FElement->InnerHeight : nullptr);
}

TMeasure TBaseElementStyle::BorderSpacingY() const
{
    const TCSSValue* v = OwnProp(cspBorderSpacing);
    TMeasure m = BorderSpacingX();
    // The vertical spacing copies the horizontal one and swaps in the second measure only when two
    // tokens were given; with one token both axes match.
    if (v && v->Value.size() >= 2 && v->M2.Given()) {
        m.FValue = v->M2.FValue;
        m.FMUnit = v->M2.FMUnit;
        m.Flags = v->M2.Flags;
    }
    return m;
}

TMeasure TBaseElementStyle::BackgroundPositionX() const
{
    return OwnMeasure(cspBackgroundPositionX, FElement ? &FElement->InnerWidth : nullptr);
}

TMeasure TBaseElementStyle::BackgroundPositionY() const
{
    return OwnMeasure(cspbackgroundPositionY, FElement ? &FElement->InnerHeight : nullptr);
}

TMeasure TBaseElementStyle::TabInterval() const
{
    return OwnMeasure(cspTabInterval, FElement ? &FElement->InnerWidth : nullptr);
}

TMeasure TBaseElementStyle::FontSize() const
{
    const TBaseElementStyle* parent = ParentStyle();
    // Without a parent the style is its own reference, so a root em value refers to its own
    // integer size.
    const TBaseElementStyle* ref = parent ? parent : this;
    const TCSSValue* v = OwnProp(cspFontSize);
    // An inherit value with a parent skips straight to the parent's size; an inherit value without
    // a parent falls through to this style's own size.
    if (v && !(v->Inherit && parent)) {
        TMeasure m;
        m.FValue = v->M.FValue;
        m.FMUnit = v->M.FMUnit;
        m.Flags = v->M.Flags;
        m.Calc = v->M.Calc;
        // em and percentages refer to the parent's size, rem to the root's.
        m.Style = m.FMUnit == muREM ? this : ref;
        m.Parent = &ref->FIntFontSize;
        // Only a given, non-inherited value is returned; anything else becomes the reference's
        // integer size in pixels, so a parent at 16 gives 16px.
        if (!v->Inherit && m.Given())
            return m;
    }
    return MakeMeasure(ref->FIntFontSize, muPX);
}

TMeasure TBaseElementStyle::LineHeight() const
{
    TMeasure result;
    result.Style = this;
    result.Parent = &FIntFontSize;
    bool quirks = FElement && FElement->QuirksMode();
    bool inlineElement = fDisplay == dsInline;
    bool found = false;
    // Walks up to the first non-inherit line-height; in quirks mode an inline element stops at its
    // first non-inline ancestor after looking at that ancestor's own value.
    for (const TBaseElementStyle* s = this; s && !found; s = s->ParentStyle()) {
        const TCSSValue* v = s->OwnProp(cspLineHeight);
        if (v && !v->Inherit) {
            result.FValue = v->M.FValue;
            result.FMUnit = v->M.FMUnit;
            result.Flags = v->M.Flags;
            result.Calc = v->M.Calc;
            found = true;
        }
        if (quirks && inlineElement && s != this && s->fDisplay != dsInline)
            break;
    }
    // No value, an initial value or auto all become the unitless 1.2, a multiple of this style's
    // font size.
    if (!found || (result.Flags & (mfNotAuto | mfInitial)) == (mfNotAuto | mfInitial) || result.IsAuto()) {
        result.FValue = 1.2f;
        result.FMUnit = muNone;
        result.Flags = mfNotAuto;
        result.Calc = nullptr;
        return result;
    }
    // Outside quirks mode an inline element never gets a unitless line height below 1.2, so 1.0 is
    // raised to 1.2.
    if (!quirks && inlineElement && result.FMUnit == muNone && result.FValue < 1.2f)
        result.FValue = 1.2f;
    return result;
}

} // namespace qb
