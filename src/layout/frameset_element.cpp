/*
 * Turns a frame set's rows or cols list into CSS flex layout. ParseFrameLengths reads the list,
 * ParseAttribute stores it and picks the flex direction, and AfterInternalParse gives each frame
 * or nested frame set child the flex item for its place in the list. It also makes a frame set
 * that is not nested fill the viewport. Only frame and frameset children take a length:
 * FrameIndex, FrameSize and FrameLeft count them alone, reading the sizes from the finished
 * layout.
 */
#include "layout/frameset_element.h"

#include "layout/document.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qb {

namespace {

bool TakesLength(const TElement* E)
{
    return E && (E->TagId() == THtTagId::Frame || E->TagId() == THtTagId::FrameSet);
}

// A number as CSS writes it (no exponent).
UString CSSNumber(float V)
{
    // std::to_string writes six decimals, and the trailing zeros and dot are stripped: 2.5 gives
    // "2.500000", then "2.5"; 100 gives "100.000000", then "100.", then "100".
    std::string s = std::to_string(double(V));
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return FromUTF8(s);
}

// The flex item of a length: a fixed basis for pixels and percentages, a
// grow factor over nothing for shares.
UString FlexOf(const TFrameLength& L)
{
    switch (L.Kind) {
    case TFrameLength::flPixels: return u"flex:0 0 " + CSSNumber(L.Value) + u"px";
    case TFrameLength::flPercent: return u"flex:0 0 " + CSSNumber(L.Value) + u"%";
    case TFrameLength::flShare: break;
    }
    // "2*" gives "flex:2 1 0px": it grows twice as fast as "*" from a zero basis.
    return u"flex:" + CSSNumber(L.Value) + u" 1 0px";
}

} // namespace

std::vector<TFrameLength> ParseFrameLengths(UStringView List)
{
    std::vector<TFrameLength> lengths;
    size_t i = 0;
    // At most 1000 lengths are read. Using <= lets a trailing comma yield one more, empty item,
    // which becomes 0 pixels.
    while (i <= List.size() && lengths.size() < 1000) {
        size_t comma = List.find(u',', i);
        UStringView item = List.substr(i, comma == UStringView::npos ? UStringView::npos : comma - i);
        while (!item.empty() && item.front() <= u' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() <= u' ')
            item.remove_suffix(1);
        TFrameLength l;
        float v = 0;
        bool digits = false;
        size_t k = 0;
        // The integer part is capped at 100000; digits after a dot are skipped, so "2.5*" is a
        // share of 2 and "30.7%" is 30%.
        for (; k < item.size() && item[k] >= u'0' && item[k] <= u'9'; ++k, digits = true)
            v = std::min(v * 10 + float(item[k] - u'0'), 100000.f);
        if (k < item.size() && item[k] == u'.')
            for (++k; k < item.size() && item[k] >= u'0' && item[k] <= u'9'; ++k)
                ;
        UStringView unit = item.substr(k);
        if (unit.starts_with(u"*")) {
            l.Kind = TFrameLength::flShare;
            // A bare "*" is one share; "0*" is a share of 0.
            l.Value = digits ? v : 1;
        } else if (unit.starts_with(u"%")) {
            l.Kind = TFrameLength::flPercent;
            l.Value = std::min(v, 100.f);
        } else {
            l.Kind = TFrameLength::flPixels;
            l.Value = v;
        }
        lengths.push_back(l);
        if (comma == UStringView::npos)
            break;
        i = comma + 1;
    }
    return lengths;
}

void TFrameSetElement::ParseAttribute(UStringView Param, UStringView Value)
{
    if (Param == u"rows" || Param == u"cols") {
        // When both attributes are given, the one parsed last decides the direction and the list.
        IsRows = Param == u"rows";
        Rows = ParseFrameLengths(Value);
        FHasList = true;
        AddVirtualCSS(IsRows ? u"display:flex;flex-direction:column" : u"display:flex;flex-direction:row");
        return;
    }
    TFrameElement::ParseAttribute(Param, Value);
}

void TFrameSetElement::AfterInternalParse()
{
    TFrameElement::AfterInternalParse();
    if (!FHasList) {
        // Without a list, the frame set has a single length, the default share of 1, laid out as a
        // column.
        Rows = {TFrameLength{}};
        AddVirtualCSS(u"display:flex;flex-direction:column");
    }
    // A frame set of its own fills the viewport: the html and body around
    // it are as high as the viewport (a body without its margins).
    if (!TakesLength(ElementParent())) {
        AddVirtualCSS(u"width:100%;height:100%");
        for (TElement* p = ElementParent(); p && (p->TagId() == THtTagId::Html || p->TagId() == THtTagId::Body);
             p = p->ElementParent())
            p->AddVirtualCSS(p->TagId() == THtTagId::Body ? u"height:100%;margin:0;padding:0" : u"height:100%");
    }
    size_t n = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* c = Child(i);
        if (!TakesLength(c))
            continue;
        // Children beyond the list get a zero basis and no growth: with rows "100,*" and three
        // frames, the third gets "flex:0 0 0px".
        c->AddVirtualCSS(n < Rows.size() ? FlexOf(Rows[n]) : UString(u"flex:0 0 0px"));
        // Frames fill the other way; their content is clipped to them.
        c->AddVirtualCSS(u"min-width:0;min-height:0;overflow:hidden");
        ++n;
    }
}

int32_t TFrameSetElement::FrameIndex(const TElement& Frame) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        if (Child(i) == &Frame)
            return TakesLength(&Frame) ? n : -1;
        if (TakesLength(Child(i)))
            ++n;
    }
    return -1;
}

float TFrameSetElement::FrameSize(const TElement& Frame) const
{
    TRectF r = Frame.AbsoluteBorderRect();
    return IsRows ? r.Height() : r.Width();
}

float TFrameSetElement::FrameLeft(const TElement& Frame) const
{
    float sum = 0;
    // A Frame that is not a child gives the sum of all the sizes.
    for (int32_t i = 0; i < Count() && Child(i) != &Frame; ++i)
        if (TakesLength(Child(i)))
            sum += FrameSize(*Child(i));
    return sum;
}

} // namespace qb
