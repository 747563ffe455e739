// Shadows and transforms.

#include <cmath>

#include "css/css_color.h"
#include "css/element_style.h"
#include "css/styled_node.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

bool IsLengthToken(const TCSSToken& t)
{
    return t.CType == ctNumber || t.CType == ctDimension || t.CType == ctPercentage;
}

// A shadow whose lengths are measured against style, percentages of width.
TElementShadow BlankShadow(const TBaseElementStyle* style, const float* width)
{
    // Each of the three lengths gets this style for resolving its units and the width that
    // percentages are taken of; with no element the width pointer is null.
    TElementShadow shadow;
    for (TMeasure* m : {&shadow.HOffset, &shadow.VOffset, &shadow.Blur}) {
        m->Style = style;
        m->Parent = width;
    }
    return shadow;
}

// Reads up to three lengths in order: the horizontal and vertical offsets,
// then the blur; stops at the first token that is not a length.
void ReadShadowLengths(TCSSTokenSequence& ts, TElementShadow& shadow)
{
    for (TMeasure* m : {&shadow.HOffset, &shadow.VOffset, &shadow.Blur}) {
        if (ts.Eof || !IsLengthToken(*ts.T))
            break;
        // Every token read here is followed by Next to step past it; "2px 3px red" fills both
        // offsets, leaves Blur unset and stops at red.
        ReadMeasure(*m, ts);
        ts.Next();
    }
}

} // namespace

TElementShadow TBaseElementStyle::BoxShadow() const
{
    // Percentages resolve against the element's inner width; without an element the width pointer
    // is null.
    TElementShadow shadow = BlankShadow(this, FElement ? &FElement->InnerWidth : nullptr);
    const TCSSValue* v = OwnProp(cspBoxShadow);
    if (!v)
        return shadow;
    TCSSTokenSequence ts(v->Value);
    // Both a missing property and "none" return the blank shadow, whose Opacity keeps
    // TElementShadow's default instead of the 1 set below.
    if (ts.T && ts.T->IsIdent(u"none"))
        return shadow;
    // Box shadows are read in this order: an optional leading inset, up to three lengths, an
    // optional spread, then a colour from whatever remains.
    if (ts.T && ts.T->IsIdent(u"inset")) {
        shadow.Inset = true;
        ts.Next();
    }
    ReadShadowLengths(ts, shadow);
    // The spread length is stepped over and not stored.
    if (!ts.Eof && IsLengthToken(*ts.T))
        ts.Next(); // the spread
    if (!ts.Eof)
        ReadColor(ts, shadow.Color);
    shadow.Opacity = 1;
    return shadow;
}

TElementShadow TBaseElementStyle::TextShadow() const
{
    TElementShadow shadow = BlankShadow(this, FElement ? &FElement->InnerWidth : nullptr);
    const TCSSValue* v = FindProp(cspTextShadow, true);
    if (!v)
        return shadow;
    TCSSTokenSequence ts(v->Value);
    if (ts.T && ts.T->IsIdent(u"none"))
        return shadow;
    // A text shadow may give its colour first, so an ident, hash or function token is tried as a
    // colour before the lengths.
    if (ts.T && (ts.T->CType == ctIdent || ts.T->CType == ctHash || ts.T->CType == ctFunction)) {
        int32_t before = ts.Index;
        ReadColor(ts, shadow.Color);
        // When ReadColor took nothing, such as an ident that is no colour, the token is skipped
        // anyway so that ReadShadowLengths does not stop on it at once.
        if (ts.Index == before)
            ts.Next();
    }
    ReadShadowLengths(ts, shadow);
    if (!ts.Eof)
        ReadColor(ts, shadow.Color);
    shadow.Opacity = 1;
    return shadow;
}

bool TBaseElementStyle::NoShadow() const
{
    if (!HasProp(cspBoxShadow) || Opacity() == 0)
        return true;
    TElementShadow s = BoxShadow();
    // A box shadow counts only when both offsets and the blur are given, so "2px 2px red" yields
    // true here because Blur is unset.
    return !s.HOffset.Given() || !s.VOffset.Given() || !s.Blur.Given() || s.Opacity == 0;
}

bool TBaseElementStyle::NoTextShadow() const
{
    // The value is not parsed; any text-shadow value that FindProp returns counts as a shadow.
    return Opacity() == 0 || !FindProp(cspTextShadow, true);
}

void ReadTransformItems(const TCSSTokens& Tokens, TTransform& T)
{
    TCSSTokenSequence ts(Tokens);
    while (!ts.Eof) {
        // A token that is not a function, or a function name that TTransformTypeInfo does not map
        // above ttNone, ends the whole list; items read so far stay in T.
        int32_t type = ts.T->CType == ctFunction ? TTransformTypeInfo.Find(ts.T->Name) : -1;
        if (type <= ttNone)
            break;
        TTransformItem item;
        item.TransformType = TTransformType(type);
        ts.Next(); // the name
        if (!ts.Eof && ts.T->CType == ctOpenPar)
            ts.Next();
        // Each non-comma token up to the closing parenthesis becomes one value, so
        // "translate(10px, 20px)" and "translate(10px 20px)" both give two values.
        while (!ts.Eof && ts.T->CType != ctClosePar) {
            if (ts.T->CType != ctComma) {
                TMeasure m;
                m.Style = T.Style;
                ReadMeasure(m, ts);
                item.Values.push_back(m);
            }
            ts.Next();
        }
        if (!ts.Eof)
            ts.Next();
        // "translate(10px)" gets a y of 0 so readers of index 1 find a value, and "scale(2)"
        // becomes scale(2, 2).
        if ((item.TransformType == ttTranslate || item.TransformType == ttTranslate3d) && item.Values.size() == 1)
            item.Values.push_back(MakeMeasure(0));
        if (item.TransformType == ttScale && item.Values.size() == 1)
            item.Values.push_back(item.Values[0]);
        T.Items.push_back(std::move(item));
    }
}

void TBaseElementStyle::GetTransform(TTransform& T, bool UseTransitions) const
{
    T.Style = this;
    T.Items.clear();
    T.OriginX = TMeasure{};
    // Both origins start centred before any origin is read, so a one-value origin such as "left"
    // leaves OriginY at the centre.
    T.OriginX.Flags = mfNotAuto | mfCenter;
    T.OriginX.Style = this;
    T.OriginY = T.OriginX;
    if (const TCSSValue* v = OwnProp(cspTransform))
        ReadTransformItems(v->Value, T);
    // Running transitions are applied after the declared items, so they overwrite or append to
    // them; the origin below is not affected.
    if (UseTransitions && FTransitions)
        ApplyTransformTransitions(T);
    if (const TCSSValue* v = OwnProp(cspTransformOrigin)) {
        TCSSTokens values;
        // Commas are dropped so that "left, top" reads like "left top".
        for (const TCSSToken& t : v->Value)
            if (t.CType != ctComma)
                values.push_back(t);
        TCSSTokenSequence ts(values);
        // When the first value is vertical, the order is swapped: "top left" sets OriginY from top
        // and OriginX from left, while "left top" or "10px 20px" give X first.
        if (ts.T && (ts.T->IsIdent(u"top") || ts.T->IsIdent(u"bottom"))) {
            ReadMeasure(T.OriginY, ts);
            ts.Next();
            if (!ts.Eof)
                ReadMeasure(T.OriginX, ts);
        } else {
            ReadMeasure(T.OriginX, ts);
            ts.Next();
            if (!ts.Eof)
                ReadMeasure(T.OriginY, ts);
        }
    }
}

TRect TBaseElementStyle::ScaleRect(const TRectF& R) const
{
    // Each edge is multiplied by the device scale before RoundEven; Left 10.25 at scale 2 becomes
    // 20.5 before rounding, and without an element the scale is 1.
    float scale = FElement ? FElement->DeviceScale() : 1;
    return TRect{RoundEven(R.Left * scale), RoundEven(R.Top * scale), RoundEven(R.Right * scale),
        RoundEven(R.Bottom * scale)};
}

} // namespace qb
