/*
 * Turns the current CSS token into a TMeasure, resolves a measure to pixels and writes it back as
 * text. ReadMeasure sets flags, unit and value from identifiers, numbers, dimensions and calc().
 * MeasureToPx then works from the unit. It uses the attached style for zoom, font size, root
 * element and viewport, and Parent for percentages. A calc() expression, when present, takes
 * precedence over the stored value.
 */
#include "css/css_measure.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/ascii_text.h"
#include "css/css_color.h"
#include "css/element_style.h"
#include "css/styled_node.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

struct TKeywordMeasure {
    UStringView Name;
    float Value;
    TMeasureUnit Unit;
    TMeasureFlags Flag;
};

// Keywords are matched case-insensitively in this order. Position keywords give a percentage and a
// flag; the others give a fixed size whatever the property, so "medium" is always 2 px.
constexpr TKeywordMeasure kKeywords[] = {
    {u"left", 0, muPercent, mfLeft}, {u"top", 0, muPercent, mfTop}, {u"center", 50, muPercent, mfCenter},
    {u"right", 100, muPercent, mfRight}, {u"bottom", 100, muPercent, mfBottom},
    {u"smaller", 80, muPercent, 0}, {u"larger", 120, muPercent, 0}, {u"xx-small", 9, muPX, 0},
    {u"x-small", 10, muPX, 0}, {u"small", 14, muPX, 0}, {u"large", 22, muPX, 0}, {u"x-large", 24, muPX, 0},
    {u"xx-large", 26, muPX, 0}, {u"thin", 1, muPX, 0}, {u"medium", 2, muPX, 0}, {u"thick", 3, muPX, 0},
};

float RootFontSize(const TBaseElementStyle* style)
{
    const TStyledHTMLNode* root = style->Element() ? style->Element()->RootElement() : nullptr;
    // Falls back to the element's own style when it has no root or the root has no style.
    const TBaseElementStyle* rootStyle = root && root->Style() ? root->Style() : style;
    return float(RoundEven(rootStyle->IntFontSize()));
}

} // namespace

TMeasure MakeMeasure(float v, TMeasureUnit u)
{
    TMeasure m;
    m.FValue = v;
    m.FMUnit = u;
    m.Flags = mfNotAuto | (v == 0 ? mfZero : 0);
    return m;
}

void SetMeasureValue(TMeasure& M, float V)
{
    // Setting the value the measure already holds changes nothing, not even mfInitial or Calc.
    // Otherwise Calc is cleared, since MeasureToPx would evaluate it instead of the value.
    if (V == M.FValue && (M.Flags & mfNotAuto))
        return;
    M.FValue = V;
    M.Flags = TMeasureFlags((M.Flags | mfNotAuto) & ~mfInitial);
    if (V == 0)
        M.Flags |= mfZero;
    else
        M.Flags &= TMeasureFlags(~mfZero);
    M.Calc = nullptr;
}

void SetMeasurePx(TMeasure& M, float V)
{
    SetMeasureValue(M, V);
    M.FMUnit = muPX;
}

void ReadMeasure(TMeasure& M, TCSSTokenSequence& TS)
{
    // Flags restart as given, dropping old zero and position flags. An unrecognized token, or no
    // token at all, leaves the previous value and unit in place with the measure still given.
    M.Flags = mfNotAuto;
    M.Calc = nullptr;
    const TCSSToken* t = TS.T;
    if (!t)
        return;
    auto store = [&M](float v, TMeasureUnit u) {
        M.FMUnit = u;
        M.FValue = v;
        if (v == 0)
            M.Flags |= mfZero;
    };
    switch (t->CType) {
    case ctIdent: {
        const UString& n = t->Name;
        // "auto" and "none" make the measure auto. "initial" keeps only mfInitial, so the measure
        // is not given and resolves to 0, while "inherit" stays given. "none" alone is compared
        // case-sensitively.
        if (AsciiSameText(n, u"auto")) {
            M.FValue = 0;
            M.Flags = 0;
        } else if (AsciiSameText(n, u"initial")) {
            M.Flags = mfInitial;
        } else if (AsciiSameText(n, u"inherit")) {
            M.Flags |= mfInherit;
        } else if (AsciiSameText(n, u"normal")) {
            M.Flags = mfNotAuto | mfInitial;
            M.FMUnit = muNone;
            M.FValue = 0;
        } else if (n == u"none") {
            M.Flags = 0;
        } else {
            for (const TKeywordMeasure& k : kKeywords) {
                if (AsciiSameText(n, k.Name)) {
                    M.Flags |= k.Flag;
                    store(k.Value, k.Unit);
                    break;
                }
            }
        }
        break;
    }
    case ctNumber:
        // A unitless number counts as pixels.
        store(t->AsFloat, muPX);
        break;
    case ctPercentage:
        store(t->AsFloat, muPercent);
        break;
    case ctDimension:
        store(t->AsFloat, t->MUnit);
        break;
    case ctFunction:
        // Only the token pointer is kept, and MeasureToPx evaluates the expression later. Any
        // other function makes the measure auto.
        if (AsciiSameText(t->Name, u"calc"))
            M.Calc = TS.fPTokens;
        else
            M.Flags = 0;
        break;
    default:
        break;
    }
}

float MeasureToPx(const TMeasure& M)
{
    // An auto measure resolves to 0, and a calc() expression wins over the stored value and its
    // zero flag.
    if (!(M.Flags & mfNotAuto))
        return 0;
    if (M.Calc)
        return EvaluateCalc(M);
    if (M.Flags & mfZero)
        return 0;
    const TBaseElementStyle* style = M.Style;
    float z = style ? style->Zoom() : 1;
    float v = M.FValue;
    switch (M.FMUnit) {
    case muPX:
        return v * z;
    case muPercent:
        // Percentages ignore zoom: 50% of a Parent of 300 is 150. Without Parent they resolve to
        // 0.
        return M.Parent ? v * *M.Parent / 100 : 0;
    case muIN:
        // 96 px to the inch at zoom 1, so 1in is 96, 12pt is 16, 1pc is 16 and 10mm is about 37.8.
        return v * z * 96;
    case muMM:
        return v * z * 96 / 25.4f;
    case muPt:
        return v * z * 96 / 72;
    case muCM:
        return v * z * 96 / 2.54f;
    case muEM:
        // Uses the style's integer font size, or 16 without a style: 1.5em at size 16 and zoom 1
        // is 24.
        return v * z * (style ? style->IntFontSize() : 16);
    case muEX:
        return v * z * 11;
    case muPC:
        return v * z * 96 / 6;
    case muREM:
        // The root element's own rem cannot refer to its own size: it is 13 px,
        // as for a node without parent.
        if (style && style->Element() && style->Element()->Parent()
            && style->Element()->RootElement() != style->Element())
            return v * z * RootFontSize(style);
        // This fallback is rounded; the root-relative case above is not. With a root font size of
        // 20, 2rem on a child is 40.
        return float(RoundEven(double(v) * z * 13));
    case muVW:
    case muVH: {
        const TStyledHTMLNode* e = style ? style->Element() : nullptr;
        if (!e)
            return 0;
        TRectF viewport = e->ViewportRect();
        float scale = e->DeviceScale();
        // A zero scale is taken as 1 so the division stays finite: 50vw of an 800-wide viewport at
        // scale 2 is 200.
        if (scale == 0)
            scale = 1;
        float extent = M.FMUnit == muVW ? viewport.Width() : viewport.Height();
        return v * z * extent / 100 / scale;
    }
    default:
        // Other units, muNone among them, act as factors of Parent: 1.5 with a Parent of 16 gives
        // 24.
        return M.Parent ? v * *M.Parent : v;
    }
}

int32_t MeasureToIntPx(const TMeasure& M)
{
    return RoundEven(MeasureToPx(M));
}

UString DecimalText(double v)
{
    // The value is rounded to thousandths before printing, then trailing zeros and a bare point
    // are cut. 2.5 prints "2.500" and becomes "2.5", 3 becomes "3", and 1.23456 becomes "1.235".
    v = std::round(v * 1000) / 1000;
    // -0 compares equal to 0, so this stores a positive zero.
    if (v == 0)
        v = 0; // no "-0"
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return FromASCII(s);
}

UString MeasureToText(const TMeasure& M)
{
    if (!(M.Flags & mfNotAuto))
        return u"auto";
    // A zero is written without a unit.
    if (M.Flags & mfZero)
        return u"0";
    return DecimalText(M.FValue) + UString(MeasureUnitName(M.FMUnit));
}

} // namespace qb
