/*
 * Turns an element's computed style into the text of one CSS property. ComputedValueText answers
 * box-side, layout, font and text properties from the style's own accessors. Any other known
 * property goes through GenericText, which reads the stored value according to the property
 * record's type. Lengths are written in pixels except for auto and non-calc percentages, and
 * colours go through ColorToRGBText, with transparent written as rgba(0, 0, 0, 0).
 */
#include "css/computed_value_text.h"

#include <cstdio>
#include <string>

#include "css/css_color.h"
#include "css/css_measure.h"
#include "css/element_style.h"
#include "css/styled_node.h"

namespace qb {

namespace {

// The name of the ordinal-th keyword of an enum, as UTF-16.
UString Keyword(const TCSSEnumInfo& info, int32_t ordinal)
{
    return FromASCII(info.Keyword(ordinal));
}

// Auto and percentages without calc keep their written form; every other length, calc included, is
// converted to pixels.
UString MeasureText(const TMeasure& m)
{
    if (m.IsAuto())
        return u"auto";
    if (m.FMUnit == muPercent && !m.Calc) {
        TMeasure copy = m;
        copy.FMUnit = muPercent;
        return MeasureToText(copy);
    }
    return PixelText(MeasureToPx(m));
}

// Only four weights are told apart, checked in this order, so bold (700) wins over ultra-light
// (200) and light (300). A style with none of these bits gives 400.
UString FontWeightText(const TBaseElementStyle& s)
{
    TCSSFontStyles f = s.TextStyle();
    if (f & FontStyleBit(hfsBold))
        return u"700";
    if (f & FontStyleBit(hfsUltraLight))
        return u"200";
    if (f & FontStyleBit(hfsLight))
        return u"300";
    return u"400";
}

// An absent enum gives the enum's first keyword. An inherit value repeats the lookup on the parent
// style, giving an empty string at the root. A slot past the keyword list falls back to the
// value's text.
UString GenericText(const TBaseElementStyle& s, const TCSSPropRec* rec)
{
    TCSSProperty id = rec->PropID;
    switch (rec->PropType) {
    case cptEnum: {
        const TCSSValue* v = s.FindProp(id, rec->Inherit);
        if (!v)
            return rec->EnumTypeInfo ? Keyword(*rec->EnumTypeInfo, 0) : UString();
        if (v->Slot() == kInheritValue) {
            const TBaseElementStyle* parent = s.ParentStyle();
            return parent ? GenericText(*parent, rec) : UString();
        }
        if (rec->EnumTypeInfo && v->Slot() < rec->EnumTypeInfo->Names.size())
            return Keyword(*rec->EnumTypeInfo, int32_t(v->Slot()));
        return v->ValueText();
    }
    case cptLength: {
        TMeasure m;
        s.GetMeasureProp(id, m, true, rec->Inherit, s.GetPropParent(rec));
        return MeasureText(m);
    }
    case cptColor: {
        uint32_t c = 0;
        // An absent colour reads as transparent.
        if (!s.GetColorProp(id, c, rec->Inherit, true))
            return u"rgba(0, 0, 0, 0)";
        return ColorToRGBText(c);
    }
    case cptNumber: {
        // Starts from the record's default number; %g writes 1.5 as "1.5" and 2 as "2".
        float v = rec->DefaultNumber;
        s.GetNumberProp(id, v, rec->Inherit, true);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", double(v));
        return FromASCII(buffer);
    }
    case cptString:
    case cptComplex: {
        const TCSSValue* v = s.FindProp(id, rec->Inherit);
        // Strings and complex values with no stored value read as "none".
        return v ? v->ValueText() : UString(u"none");
    }
    }
    return UString();
}

} // namespace

UString PixelText(float Px)
{
    return DecimalText(Px) + u"px";
}

UString ComputedValueText(const TBaseElementStyle& s, UStringView Property)
{
    static constexpr UStringView kMargins[] = {u"margin-top", u"margin-right", u"margin-bottom", u"margin-left"};
    static constexpr UStringView kPaddings[] = {u"padding-top", u"padding-right", u"padding-bottom", u"padding-left"};
    static constexpr UStringView kWidths[] = {u"border-top-width", u"border-right-width", u"border-bottom-width",
        u"border-left-width"};
    static constexpr UStringView kStyles[] = {u"border-top-style", u"border-right-style", u"border-bottom-style",
        u"border-left-style"};
    static constexpr UStringView kColors[] = {u"border-top-color", u"border-right-color", u"border-bottom-color",
        u"border-left-color"};
    // A cheap test run before comparing with the twenty side names, all of which are longer than
    // six characters and start with m, p or b.
    if (Property.size() > 6 && (Property[0] == u'm' || Property[0] == u'p' || Property[0] == u'b')) {
        for (int side = 0; side < 4; ++side) {
            if (Property == kMargins[side])
                return MeasureText(s.Margin(TBoxSide(side)));
            if (Property == kPaddings[side])
                return MeasureText(s.Padding(TBoxSide(side)));
            if (Property == kWidths[side])
                return PixelText(s.BorderWidthPx(TBoxSide(side)));
            if (Property == kStyles[side])
                return Keyword(TLineStyleInfo, s.BorderSideStyle(TBoxSide(side)));
            if (Property == kColors[side]) {
                uint32_t c = s.BorderSideColor(TBoxSide(side));
                // A border colour of 0 is written as the text colour.
                return ColorToRGBText(c == 0 ? s.TextColor() : c);
            }
        }
    }
    if (Property == u"display")
        return Keyword(TDisplayStyleInfo, s.Display());
    if (Property == u"position")
        return Keyword(TElementPositionInfo, s.Position());
    if (Property == u"float")
        return Keyword(TFloatInfo, s.Float());
    if (Property == u"width")
        return MeasureText(s.Width());
    if (Property == u"height")
        return MeasureText(s.Height());
    if (Property == u"color")
        return ColorToRGBText(s.TextColor());
    if (Property == u"background-color") {
        uint32_t c = s.BackgroundColor();
        // 0, clTransparent and clNone all read as transparent.
        return c == 0 || c == clTransparent || c == clNone ? UString(u"rgba(0, 0, 0, 0)") : ColorToRGBText(c);
    }
    if (Property == u"font-family")
        return s.FontFamily();
    if (Property == u"font-size")
        return PixelText(s.IntFontSize());
    if (Property == u"font-weight")
        return FontWeightText(s);
    if (Property == u"font-style")
        return s.TextStyle() & FontStyleBit(hfsItalic) ? UString(u"italic") : UString(u"normal");
    if (Property == u"line-height")
        return PixelText(MeasureToPx(s.LineHeight()));
    if (Property == u"text-align")
        return Keyword(THAlignInfo, s.TextAlign());
    if (Property == u"white-space")
        return Keyword(TWhiteSpaceInfo, s.WhiteSpace());
    if (Property == u"visibility")
        return Keyword(TCSSVisibilityInfo, s.Visibility());
    if (Property == u"vertical-align")
        return Keyword(TVAlignInfo, s.VerticalAlign());
    if (Property == u"text-decoration-line" || Property == u"text-decoration") {
        TCSSFontStyles f = s.TextStyle();
        UString out;
        if (f & FontStyleBit(hfsUnderline))
            out = u"underline";
        if (f & FontStyleBit(hfsStrikeOut))
            out += out.empty() ? u"line-through" : u" line-through";
        return out.empty() ? UString(u"none") : out;
    }
    if (Property == u"list-style-type")
        return Keyword(TListStyleTypeInfo, s.ListStyleType());
    if (Property == u"z-index")
        return FromASCII(std::to_string(s.ZIndex()));
    if (Property == u"opacity") {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", double(s.Opacity()));
        return FromASCII(buffer);
    }
    if (Property == u"direction")
        return Keyword(TCSSDirectionInfo, s.CalculatedDirection());
    if (Property == u"overflow-x")
        return Keyword(TElementOverflowInfo, s.OverflowX());
    if (Property == u"overflow-y")
        return Keyword(TElementOverflowInfo, s.OverflowY());
    const TCSSPropRec* rec = CSSPropertyByName(Property);
    // A name the property table does not know gives an empty string.
    if (rec->PropID == cspUnknown)
        return UString();
    return GenericText(s, rec);
}

} // namespace qb
