// Border sides and corners.

#include <algorithm>

#include "css/css_color.h"
#include "css/element_style.h"
#include "css/styled_node.h"
#include "css/token_sequence.h"

namespace qb {

namespace {

// Each table is indexed by TBoxSide in top, right, bottom, left order, the same order the
// four-value shorthands use.
constexpr TCSSProperty kSideStyle[] = {cspBorderTopStyle, cspBorderRightStyle, cspBorderBottomStyle, cspBorderLeftStyle};
constexpr TCSSProperty kSideColor[] = {cspBorderTopColor, cspBorderRightColor, cspBorderBottomColor, cspBorderLeftColor};
constexpr TCSSProperty kSideWidth[] = {cspBorderTopWidth, cspBorderRightWidth, cspBorderBottomWidth, cspBorderLeftWidth};
constexpr TCSSProperty kSideShort[] = {cspBorderTop, cspBorderRight, cspBorderBottom, cspBorderLeft};

// Any token that is not a known line-style ident maps to lsNone, so callers test for the ident
// none separately when they must tell the two apart.
TLineStyle LineStyleOf(const TCSSToken& t)
{
    int32_t v = t.CType == ctIdent ? TLineStyleInfo.Find(t.Name) : -1;
    return v >= 0 ? TLineStyle(v) : lsNone;
}

// Returns the node's used border width for the side, or 0 without a node.
float UsedBorder(const TStyledHTMLNode* e, TBoxSide side)
{
    if (!e)
        return 0;
    switch (side) {
    case bsdTop: return e->BorderTop;
    case bsdRight: return e->BorderRight;
    case bsdBottom: return e->BorderBottom;
    case bsdLeft: return e->BorderLeft;
    }
    return 0;
}

} // namespace

TLineStyle TBaseElementStyle::BorderSideStyle(TBoxSide Side) const
{
    // A table cell that sets no border style through any of these properties gets solid on a side
    // whose used border is nonzero, else none.
    if (fDisplay == dsTableCell && !HasProp(cspBorder) && !HasProp(cspBorderStyle) && !HasProp(kSideStyle[Side])
        && !HasProp(kSideShort[Side]))
        return UsedBorder(FElement, Side) != 0 ? lsSolid : lsNone;
    // FProps is scanned in order and the first property covering this side decides, so that order
    // chooses between a longhand and a shorthand.
    for (const TCSSValue* v : FProps) {
        TCSSProperty id = v->Id();
        if (id == kSideStyle[Side]) {
            return v->Slot() < TLineStyleInfo.Names.size() ? TLineStyle(v->Slot()) : lsNone;
        }
        if (id == cspBorderStyle) {
            size_t n = v->Value.size();
            // One value applies to every side; otherwise the side index is taken modulo the count,
            // so with two values top and bottom get the first and right and left the second.
            return LineStyleOf(v->Value[n == 1 ? 0 : size_t(Side) % n]);
        }
        if (id == kSideShort[Side] || id == cspBorder) {
            // The first line-style token or explicit none in the shorthand decides; a shorthand
            // with neither gives none.
            for (const TCSSToken& t : v->Value) {
                TLineStyle s = LineStyleOf(t);
                if (s != lsNone || t.IsIdent(u"none"))
                    return s;
            }
            return lsNone;
        }
    }
    return lsNone;
}

uint32_t TBaseElementStyle::BorderSideColor(TBoxSide Side) const
{
    // Without any border property the color is 0 unless the element is a table cell.
    bool any = HasProp(cspBorderColor) || HasProp(kSideShort[Side]) || HasProp(kSideColor[Side])
        || HasProp(kSideStyle[Side]) || HasProp(cspBorderStyle) || HasProp(cspBorder);
    if (!any && fDisplay != dsTableCell)
        return 0;
    uint32_t color;
    // A running transition on this side's color or on border-color takes priority.
    if (FTransitions && (TransitionColor(kSideColor[Side], color) || TransitionColor(cspBorderColor, color)))
        return color;
    // Starts from the element's default border color, or a fixed fallback without an element, and
    // keeps it when no matching property is found.
    color = FElement ? FElement->DefaultBorderColor() : 0xFF808080;
    for (const TCSSValue* v : FProps) {
        TCSSProperty id = v->Id();
        if (id == kSideColor[Side]) {
            GetColorProp(id, color, false, false);
            return color;
        }
        if (id == cspBorderColor) {
            size_t n = v->Value.size();
            TCSSTokenSequence ts(v->Value);
            ts.Seek(int32_t(n == 1 ? 0 : size_t(Side) % n));
            if (ts.T && ts.T->CType == ctIdent && ts.T->Color != 0 && ts.Index == 0)
                return v->Value[0].Color;
            ReadColor(ts, color);
            return color;
        }
        if (id == kSideShort[Side] || id == cspBorder) {
            TCSSTokenSequence ts(v->Value);
            for (; !ts.Eof; ts.Next()) {
                const TCSSToken& t = *ts.T;
                // Line-style idents are skipped, so in "1px solid blue" only blue reaches
                // ReadColor; an ident that reads as 0 is passed over and scanning goes on.
                if (t.CType == ctIdent) {
                    if (LineStyleOf(t) != lsNone || t.IsIdent(u"none"))
                        continue;
                    uint32_t c = 0;
                    ReadColor(ts, c);
                    if (c != 0) {
                        color = c;
                        return color;
                    }
                } else if (t.CType == ctHash || t.CType == ctFunction) {
                    // Hash and function tokens are always taken as the color.
                    ReadColor(ts, color);
                    return color;
                }
            }
        }
    }
    return color;
}

TMeasure TBaseElementStyle::BorderSideWidth(TBoxSide Side) const
{
    TMeasure m;
    m.Style = this;
    if (FTransitions && (TransitionMeasure(kSideWidth[Side], m) || TransitionMeasure(cspBorderWidth, m)))
        return m;
    // With no width property at all, m keeps its default, which BorderWidth turns into 3.
    if (!HasProp(cspBorderWidth) && !HasProp(kSideWidth[Side]) && !HasProp(kSideShort[Side]) && !HasProp(cspBorder))
        return m;
    for (const TCSSValue* v : FProps) {
        TCSSProperty id = v->Id();
        if (id == kSideWidth[Side]) {
            m.FValue = v->M.FValue;
            m.FMUnit = v->M.FMUnit;
            m.Flags = v->M.Flags;
            m.Calc = v->M.Calc;
            return m;
        }
        if (id == cspBorderWidth) {
            size_t n = v->Value.size();
            TCSSTokenSequence ts(v->Value);
            // Picks the side's token with the same modulo rule as border-style.
            ts.Seek(int32_t(n == 1 ? 0 : size_t(Side) % n));
            ReadMeasure(m, ts);
            return m;
        }
        if (id == kSideShort[Side] || id == cspBorder) {
            TCSSTokenSequence ts(v->Value);
            for (; !ts.Eof; ts.Next()) {
                const TCSSToken& t = *ts.T;
                if (t.IsIdent(u"none"))
                    return m;
                // Keywords map to fixed widths: thin 1, medium 3, thick 5; none returns the
                // default measure.
                if (t.IsIdent(u"thin"))
                    return m = MakeMeasure(1), m.Style = this, m;
                if (t.IsIdent(u"medium"))
                    return m = MakeMeasure(3), m.Style = this, m;
                if (t.IsIdent(u"thick"))
                    return m = MakeMeasure(5), m.Style = this, m;
                if (t.CType == ctNumber || t.CType == ctDimension) {
                    ReadMeasure(m, ts);
                    return m;
                }
            }
            return m;
        }
    }
    return m;
}

TMeasure TBaseElementStyle::BorderWidth(TBoxSide Side) const
{
    TLineStyle style = BorderSideStyle(Side);
    TMeasure m;
    m.Style = this;
    // A none or hidden side has zero width whatever width is set; on other sides an auto width
    // becomes 3.
    if (style == lsNone || style == lsHidden) {
        m = MakeMeasure(0);
        m.Style = this;
        return m;
    }
    m = BorderSideWidth(Side);
    if (m.IsAuto()) {
        m = MakeMeasure(3);
        m.Style = this;
    }
    return m;
}

float TBaseElementStyle::BorderWidthPx(TBoxSide Side) const
{
    if (!HasGeneral(cgBorder))
        return 0;
    // Without a property that can carry a style, the side is 0 pixels even when a width is set.
    if (!HasProp(cspBorder) && !HasProp(cspBorderStyle) && !HasProp(kSideStyle[Side]) && !HasProp(kSideShort[Side]))
        return 0;
    TLineStyle style = BorderSideStyle(Side);
    if (style == lsNone || style == lsHidden)
        return 0;
    TMeasure m = BorderSideWidth(Side);
    // An auto width counts as 3 pixels.
    return m.IsAuto() ? 3 : MeasureToPx(m);
}

TMeasure TBaseElementStyle::CornerRadius(int32_t Corner, bool Vertical) const
{
    static constexpr TCSSProperty kCorners[] = {cspBorderTopLeftradius, cspBorderTopRightRadius,
        cspBorderBottomRightRadius, cspBorderBottomLeftRadius};
    TMeasure m;
    m.Style = this;
    // Percentages refer to the larger of the inner width and height.
    const float* base = nullptr;
    if (FElement)
        base = FElement->InnerWidth >= FElement->InnerHeight ? &FElement->InnerWidth : &FElement->InnerHeight;
    // A transition value gets the same percentage base as a cascaded one.
    if (FTransitions && (TransitionMeasure(kCorners[Corner], m) || TransitionMeasure(cspBorderRadius, m))) {
        m.Parent = base;
        return m;
    }
    for (const TCSSValue* v : FProps) {
        TCSSProperty id = v->Id();
        if (id == kCorners[Corner]) {
            // For a per-corner value the second measure gives the vertical radius when present;
            // otherwise both axes share the first.
            const TMeasure& given = Vertical && v->M2.Given() ? v->M2 : v->M;
            m.FValue = given.FValue;
            m.FMUnit = given.FMUnit;
            m.Flags = given.Flags;
            m.Parent = base;
            break;
        }
        if (id == cspBorderRadius) {
            // "8px/4px" gives every corner 8px across and 4px down.
            const TCSSTokens& tokens = v->Value;
            // The slash form is recognized only as exactly three tokens; otherwise a corner uses
            // its own token when there is one, else the first, so with "4px 8px" the two bottom
            // corners get 4px.
            bool slash = tokens.size() == 3 && tokens[1].CType == ctDelimiter;
            size_t index = 0;
            if (slash)
                index = Vertical ? 2 : 0;
            else if (size_t(Corner) < tokens.size() && tokens[size_t(Corner)].CType != ctDelimiter)
                index = size_t(Corner);
            TCSSTokenSequence ts(tokens);
            ts.Seek(int32_t(index));
            ReadMeasure(m, ts);
            m.Parent = base;
            break;
        }
    }
    return m;
}

void TBaseElementStyle::BorderRadius(float& RX, float& RY) const
{
    // Both radii get the same value, the largest corner radius in whole pixels.
    RX = RY = float(MaxBorderRadius());
}

int32_t TBaseElementStyle::MaxBorderRadius() const
{
    int32_t result = 0;
    for (int32_t corner = 0; corner < 4; ++corner)
        result = std::max(result, MeasureToIntPx(CornerRadius(corner)));
    return result;
}

bool TBaseElementStyle::BorderPresent() const
{
    if (!HasGeneral(cgBorder))
        return false;
    // Only styles are checked, so a side with a style and zero width still counts as a border.
    for (TBoxSide side : {bsdTop, bsdRight, bsdBottom, bsdLeft})
        if (BorderSideStyle(side) != lsNone)
            return true;
    return false;
}

bool TBaseElementStyle::BorderOneStyle() const
{
    // Without any border the sides trivially agree.
    if (!HasGeneral(cgBorder))
        return true;
    TLineStyle style = BorderSideStyle(bsdTop);
    float width = BorderWidthPx(bsdTop);
    for (TBoxSide side : {bsdRight, bsdBottom, bsdLeft})
        if (BorderSideStyle(side) != style || BorderWidthPx(side) != width)
            return false;
    // Colors are compared only when some color property is set; otherwise all sides share the
    // default color.
    bool anyColor = HasProp(cspBorderColor);
    for (TCSSProperty id : kSideColor)
        anyColor |= HasProp(id);
    if (!anyColor)
        return true;
    uint32_t color = BorderSideColor(bsdTop);
    for (TBoxSide side : {bsdRight, bsdBottom, bsdLeft})
        if (BorderSideColor(side) != color)
            return false;
    return true;
}

bool TBaseElementStyle::BorderOneRadius(int32_t RX, int32_t RY) const
{
    bool any = HasProp(cspBorderRadius) || HasProp(cspBorderTopLeftradius) || HasProp(cspBorderTopRightRadius)
        || HasProp(cspBorderBottomLeftRadius) || HasProp(cspBorderBottomRightRadius);
    // With no radius property the result matches only when both requested radii are zero.
    if (!any)
        return RX == 0 && RY == 0;
    // Each corner's radius in whole pixels is compared with RX alone.
    for (int32_t corner = 0; corner < 4; ++corner)
        if (MeasureToIntPx(CornerRadius(corner)) != RX)
            return false;
    return true;
}

} // namespace qb
