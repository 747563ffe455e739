// Checking and normalising one declaration as it is read.

#include "core/ascii_text.h"
#include "css/css_color.h"
#include "css/css_parser.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

// Identifiers a length accepts (see ReadMeasure).
bool IsLengthKeyword(const TCSSToken& t)
{
    // Any other identifier makes PrepareLength reject the declaration.
    static constexpr UStringView kKeywords[] = {u"auto", u"initial", u"inherit", u"normal", u"none", u"left",
        u"top", u"center", u"right", u"bottom", u"smaller", u"larger", u"xx-small", u"x-small", u"small",
        u"medium", u"large", u"x-large", u"xx-large", u"thin", u"thick"};
    for (UStringView k : kKeywords)
        if (t.NameIs(k))
            return true;
    return false;
}

// Collects the flags that PrepareValue stores in the first token's Color field. A quoted string
// naming both lines gives 3.
uint32_t DecorationFlags(const TCSSValue& V)
{
    // Underline 1, strike-out 2.
    uint32_t flags = 0;
    for (const TCSSToken& t : V.Value) {
        if (t.IsIdent(u"underline"))
            flags |= 1;
        else if (t.IsIdent(u"line-through"))
            flags |= 2;
        else if (t.CType == ctString && (t.Name == u"underline line-through" || t.Name == u"line-through underline "))
            flags |= 3;
    }
    return flags;
}

// Reads up to two measures. "margin: 1px 2px" fills M and M2. With a single value, or a "/" after
// the first, M2 is left as mfInitial.
bool PrepareLength(TCSSValue& PS, TCSSSection* ASection)
{
    const TCSSToken& first = PS.Value[0];
    const TCSSTokens* tokens = &PS.Value;
    bool isCalc = first.CType == ctFunction && first.NameIs(u"calc");
    if (isCalc) {
        if (!ASection)
            return false;
        // calc() tokens are handed to the section, and the measure is read from the tokens it
        // returns. Without a section there is nowhere to store them, so the value is dropped.
        tokens = ASection->AddCalcValue(PS.Value);
    } else if (first.CType == ctIdent && !IsLengthKeyword(first)) {
        return false; // a keyword no length knows
    } else if (first.CType == ctString || first.CType == ctHash || first.CType == ctURI) {
        return false;
    }
    TCSSTokenSequence ts(*tokens);
    ReadMeasure(PS.M, ts);
    PS.M2 = TMeasure{};
    if (isCalc) {
        PS.M2.Flags = mfInitial;
    } else {
        ts.Next();
        if (ts.Eof || ts.T->IsDelimiter(u'/'))
            PS.M2.Flags = mfInitial;
        else
            ReadMeasure(PS.M2, ts);
    }
    // A line-height without a unit or percentage, such as "1.5" or "normal", keeps no unit.
    if (PS.Id() == cspLineHeight && first.CType != ctPercentage && first.CType != ctDimension && !isCalc)
        PS.M.FMUnit = muNone;
    // The keyword "medium" for font-size is fixed at 18px.
    if (PS.Id() == cspFontSize && first.IsIdent(u"medium")) {
        PS.M = MakeMeasure(18, muPX);
    }
    return true;
}

// The colour is stored in the first token's Color field. A named colour also sets Flags to 1 when
// ParseColorName reports a system colour.
bool PrepareColor(TCSSValue& PS)
{
    TCSSToken& first = PS.Value[0];
    if (first.CType == ctIdent) {
        bool isSystem;
        uint32_t c = ParseColorName(first.Name, isSystem);
        if (c == clNotAColor)
            return false;
        first.Color = c;
        first.Flags = isSystem ? 1 : 0;
        return true;
    }
    TCSSTokenSequence ts(PS.Value);
    uint32_t color = 0;
    if (!ReadColor(ts, color))
        return false;
    first.Color = color;
    return true;
}

// The first token's Color field holds the enum ordinal for the applier.
bool PrepareEnum(TCSSValue& PS)
{
    TCSSToken& first = PS.Value[0];
    const TCSSPropRec* rec = PS.PropID;
    // Enum properties registered without enum info, such as overflow, always store 0.
    if (!rec->EnumTypeInfo) {
        first.Color = 0;
        return true;
    }
    int32_t ordinal = first.CType == ctIdent ? rec->EnumTypeInfo->Find(first.Name) : -1;
    if (ordinal >= 0) {
        first.Color = uint32_t(ordinal);
        return true;
    }
    if (rec->PropID == cspFontWeight) {
        if (first.CType != ctNumber)
            return false;
        // Numeric weights are clamped to 0..1000 and offset by kNumericWeight, so 1200 is stored
        // as kNumericWeight + 1000.
        float w = first.AsFloat < 0 ? 0 : first.AsFloat > 1000 ? 1000 : first.AsFloat;
        first.Color = kNumericWeight + uint32_t(w);
        return true;
    }
    // Unrecognised keywords are kept and marked rather than rejected.
    first.Color = kUnknownKeyword;
    return true;
}

} // namespace

// The steps run in order: the later ones depend on the lower-cased name and on the colours filled
// in by step 2.
bool TCSSParser::PrepareValue(TCSSValue& PS, TCSSSection* ASection)
{
    if (PS.Value.empty())
        return false;
    // 1. The name in lower case; the generic applier until told otherwise.
    AsciiLowerInPlace(PS.Name);
    PS.Proc = capGeneric;
    // 2. Hashes that are colours get their value.
    for (TCSSToken& t : PS.Value) {
        if (t.CType == ctHash) {
            uint32_t c = ParseColor(u"#" + t.Name);
            if (c != clNotAColor)
                t.Color = c;
        }
    }
    // 3. Appliers of their own.
    TCSSApplier special = capNone;
    if (PS.Name == u"background")
        special = capBackground;
    else if (PS.Name == u"display")
        special = capDisplay;
    else if (PS.Name == u"font-weight")
        special = capFontWeight;
    else if (PS.Name == u"white-space")
        special = capWhiteSpace;
    else if (PS.Name == u"text-decoration")
        PS.Value[0].Color = DecorationFlags(PS);
    // 4. Vendor declarations and inherited values.
    PS.Vendor = !PS.Name.empty() && PS.Name[0] == u'-';
    // Only a leading "inherit" counts.
    PS.Inherit = PS.Value[0].IsIdent(u"inherit");
    // 5. The property.
    PS.PropID = CSSPropertyByName(PS.Name);
    // A special applier wins over the property's HasApplier flag. Without either, the declaration
    // has no applier.
    if (special != capNone)
        PS.Proc = special;
    else if (!PS.PropID->HasApplier)
        PS.Proc = capNone;
    // 6. The value by the property's kind.
    if (PS.Inherit) {
        // An inherited value skips all checks by kind.
        PS.Value[0].Color = kInheritValue;
        return true;
    }
    switch (PS.PropID->PropType) {
    case cptLength:
        return PrepareLength(PS, ASection);
    case cptColor:
        return PrepareColor(PS);
    case cptEnum:
        return PrepareEnum(PS);
    // Numbers, strings and complex values are kept as read.
    default:
        return true;
    }
}

} // namespace qb
