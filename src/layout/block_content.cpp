// Laying out an element's content at the place its box got (CalcLayout),
// block lines, and placing an element after its line was laid out.

#include <algorithm>
#include <cmath>

#include "layout/document.h"
#include "layout/floats.h"
#include "layout/flow.h"
#include "layout/text_element.h"
#include "layout/pixels.h"

namespace qb {

namespace {

// Inline-level boxes that are laid out as one atomic box holding block content of their own.
bool IsInlineAtomic(TDisplayStyle d)
{
    return d == dsInlineBlock || d == dsInlineFlex || d == dsInlineTable;
}

} // namespace

// Sizes the element at the place its box got in the parent's flow, then lays out its content
// lines. Text, styleless, inline and display:none elements are left alone. Every path here returns
// false.
bool TElement::CalcLayout()
{
    SetFlagBit(efVMProcessed, false);
    const TBaseElementStyle* s = Style();
    if (IsText() || !s || s->Display() == dsInline || s->Display() == dsNone)
        return false;
    // The size comes first because the lines of LayoutContent break within InnerWidth.
    SizeForLayout();
    LayoutContent();
    // A positioned block places the absolutely positioned elements it holds,
    // the root those of the initial containing block and the fixed ones.
    if (IsLayoutRoot() || s->Position() != epStatic || s->HasTransform())
        PlacePositionedDescendants();
    return false;
}

void TElement::SizeForLayout()
{
    const TBaseElementStyle* s = Style();
    TDisplayStyle d = s->Display();
    if (s->HasGeneral(cgMargin) && (s->RelativeProps() & GeneralBit(cgMargin)) && d != dsTableRow
        && d != dsTableRowGroup && d != dsTableCell) {
        MarginLeft = s->MarginPx(bsdLeft);
        MarginRight = s->MarginPx(bsdRight);
    }
    // Percentage paddings refer to the containing block's width of this layout.
    UpdateRelativeEdges();
    // CalcSizeFlags overwrites SizeFlags. The width flags that CalcBlockBoxes derived from the
    // container are ORed back in so they survive.
    uint32_t keep = SizeFlags;
    CalcSizeFlags();
    SizeFlags |= keep & (sfWidthFixed | sfWidthDefinite);
    THtLineBlock* box = LineBlocks.First();
    // The flow has already set the box's Left and Top, so the rect moves there and keeps its size
    // until CalcSize recomputes it. A layout root keeps its rect where it is.
    if (box && !IsLayoutRoot()) {
        float w = OuterRect.Width(), h = OuterRect.Height();
        OuterRect = TRectF{box->Left, box->Top, box->Left + w, box->Top + h};
    }
    float D = InnerDeltaX() + OuterDeltaX();
    float Dv = InnerDeltaY() + OuterDeltaY();
    float maxW = float(MaxWidth()), minW = float(MinWidth());
    CalcSize(D, Dv, maxW, minW);
    // For example, a content min of 80, a max of 300 and 200 available gives 200; min-width and
    // max-width then clamp the result.
    if (IsInlineAtomic(d) && !s->Width().Given() && FlexWidth < 0) {
        // Shrink to fit: the content's widths are known now.
        TElement* c = LayoutContainer();
        // The available width is the container's inner width less this element's own edges, or its
        // own InnerWidth when there is no other container.
        float avail = c && c != this ? c->InnerWidth - D : InnerWidth;
        InnerWidth = std::max(MinContentWidth(), std::min(MaxContentWidth(), avail));
        InnerWidth = std::max(minW, std::min(maxW, InnerWidth));
        OuterRect.Right = OuterRect.Left + InnerWidth + D;
    }
}

// Lays out the content in SelfFlow, then gives the element its height, the flow box its final size
// and ascent, and the content rect that scrolling uses. When a scroll bar appears or goes away,
// the whole layout here runs again.
void TElement::LayoutContent()
{
    THtLineBlock* box = LineBlocks.First();
    if (!box)
        return;
    const TBaseElementStyle* s = Style();
    TDisplayStyle d = s->Display();
    if (SelfFlow) {
        // ContentHeight is reset so that the max with MaxY reflects only this pass.
        ContentHeight = 0;
        CalcRects();
        if (FFloatMap)
            FFloatMap->Clear();
        // An element that shares its container's float context copies the container's floats, so
        // its lines flow around them.
        if (!StartsFloatContext()) {
            TElement* c = LayoutContainer();
            if (c && c != this && c->FloatMap() && !c->FloatMap()->Empty())
                EnsureFloatMap().AddContainerFloats();
        }
        SelfFlow->StartY = 0;
        if (d == dsFlex || d == dsInlineFlex)
            SelfFlow->CalcFlexLines();
        else
            SelfFlow->CalcLines();
        ContentHeight = std::max(ContentHeight, SelfFlow->MaxY);
        // With overflow-x hidden, the lines do not widen ContentWidth.
        if (s->OverflowX() != eoHidden)
            ContentWidth = std::max(ContentWidth, SelfFlow->ContentWidth);
        // An auto height is the content height clamped to min/max-height; for example, content of
        // 500 with max-height 300 gives 300.
        if (!(SizeFlags & sfHeightDefinite)) {
            InnerHeight = ContentHeight;
            InnerHeight = std::max(float(MinHeight()), std::min(float(MaxHeight()), InnerHeight));
        }
    } else if (!(SizeFlags & sfHeightDefinite)) {
        // Without a flow, an auto height is 0 raised to min-height.
        InnerHeight = std::max(float(MinHeight()), std::min(float(MaxHeight()), 0.f));
    }
    // The body of a page fills at least the viewport (less its own margins and borders).
    if (TagId() == THtTagId::Body && Document && StyledParent() && StyledParent()->TagId() == THtTagId::Html
        && Document->QuirksMode() && !s->Height().Given()) {
        TElement* html = static_cast<TElement*>(StyledParent());
        // For example, a client height of 600, html edges of 0 and body margins of 8 and 8 give
        // 584.
        float fill = Document->ClientHeight() - html->InnerDeltaY() - html->OuterDeltaY() - InnerDeltaY() - OuterDeltaY();
        InnerHeight = std::max(InnerHeight, fill);
    }
    OuterRect.Bottom = OuterRect.Top + InnerHeight + InnerDeltaY() + OuterDeltaY();
    CalcRects();
    // The flow box takes the final outer size, which is what the parent's line measures.
    box->LogicalHeight = OuterRect.Height();
    box->LogicalWidth = OuterRect.Width();
    if (IsInlineAtomic(d)) {
        // The baseline of the last line with text, else the bottom edge.
        float ascent = box->LogicalHeight;
        if (SelfFlow && SelfFlow->LineCount() > 0) {
            bool found = false;
            for (int32_t i = SelfFlow->LineCount() - 1; i >= 0 && !found; --i) {
                const TLineInfo& L = SelfFlow->GetLine(i);
                if (!L.IsBlock && L.HasContent) {
                    // The line's top plus its leading is measured from the content top, so the top
                    // padding, border and margin are added.
                    ascent = L.Y + L.Leading + PaddingTop + BorderTop + MarginTop;
                    found = true;
                }
            }
            // There are lines but none with text: the ascent is the bottom edge without the bottom
            // margin.
            if (!found)
                ascent = box->LogicalHeight - MarginBottom;
        }
        box->Ascent = std::min(ascent, box->LogicalHeight);
    } else {
        // A block box's ascent is its full height.
        box->Ascent = box->LogicalHeight;
    }
    // The content's extent, for scrolling: the lines and blocks, as far as they reach.
    float extentWidth = 0, extentHeight = 0;
    if (SelfFlow) {
        extentWidth = ContentWidth;
        extentHeight = ContentHeight;
        extentWidth = std::max(extentWidth, SelfFlow->ContentRect.Right);
        extentHeight = std::max(extentHeight, SelfFlow->ContentRect.Bottom);
    }
    if (SelfFlow) {
        TRectF& cr = SelfFlow->ContentRect;
        // The rect grows to cover the edges on every side and is at least the outer box.
        cr.Left = std::min(cr.Left, -LeftDelta());
        cr.Top = std::min(cr.Top, -TopDelta());
        cr.Right = std::max(cr.Right + RightDelta(), OuterRect.Width());
        cr.Bottom = std::max(cr.Bottom + BottomDelta(), OuterRect.Height());
    }
    // A scroll bar that appeared or went changes the inner box: the content
    // is laid out again (twice at most, and a bar that showed stays then).
    if (SetupOverflow(extentWidth, extentHeight, FOverflowPass == 0) && FOverflowPass < 2 && Document
        && Document->TakeExtraLayout()) {
        // The counter is raised around the nested call, so that call sees its pass number, and
        // restored afterwards.
        ++FOverflowPass;
        CalcRects();
        LayoutContent();
        --FOverflowPass;
    }
}

// Moves the element to its box's position after the line is laid out, keeping its size.
// Out-of-flow positioned elements stop at their static position. Floats are then placed by the
// float map, and a relative offset shifts all rects.
void TElement::PlaceElement(TFlow& Flow)
{
    THtLineBlock* box = LineBlocks.First();
    if (!box)
        return;
    const TBaseElementStyle* s = Style();
    float w = OuterRect.Width(), h = OuterRect.Height();
    float top = box->Top;
    if (IsInlineAtomic(s->Display()))
        top = box->Top;
    OuterRect = TRectF{box->Left, top, box->Left + w, top + h};
    TElementPosition p = s->Position();
    if (p == epAbsolute || p == epFixed || p == epRunning) {
        // The static position; the containing block places it when its layout is done.
        CalcRects();
        return;
    }
    if (s->Float() == fLeft || s->Float() == fRight)
        PlaceFloat(Flow);
    TPointF shift = RelativeOffset();
    if (shift.X != 0 || shift.Y != 0)
        OffsetRects(shift.Y, shift.X);
    CalcRects();
}

// Puts a float at the first place the float map finds room for its ceiled size, at or below its
// current top and honouring both clear bits. It then registers the float, so later lines and
// floats avoid it.
void TElement::PlaceFloat(TFlow& Flow)
{
    TBlockFloats& map = Flow.Owner->EnsureFloatMap();
    const TBaseElementStyle* s = Style();
    float w = OuterRect.Width(), h = OuterRect.Height();
    // Sizes are rounded up to whole pixels, so a fractional width still reserves enough room in
    // the map.
    int32_t iw = CeilPx(w), ih = CeilPx(h);
    uint8_t clear = s->Clear();
    int32_t ol = 0, orr = 0;
    int32_t y = map.Y(iw, RoundPx(OuterRect.Top), ih, ol, orr, clear & 1, clear & 2);
    float blockWidth = std::round(Flow.Owner->InnerWidth);
    // A right float sits against the right offset; for example, a block of 600, orr 100 and w 150
    // give x 350.
    float x = s->Float() == fRight ? std::round(blockWidth - float(orr) - w) : float(ol);
    OuterRect = TRectF{x, float(y), x + w, float(y) + h};
    map.AddBlock(this);
    if (THtLineBlock* box = LineBlocks.First()) {
        box->Left = x;
        box->Top = float(y);
    }
}

// Lays out a block-level box as a line of its own. It places the box under the previous content,
// applies clearance, and narrows or lowers a new float context beside floats. It then lays out the
// element, takes the line's height from its margins, and aligns it by auto margins. The result of
// CalcLayout is returned.
bool TFlow::PlaceBlockLine(THtLineBlock* Box, float LineSpace)
{
    TElement* E = Box->E;
    const TBaseElementStyle* s = E->Style();
    TLineInfo& L = FLines[size_t(Line)];
    L.FirstBox = Box;
    L.IsBlock = true;
    L.Height = 0;
    L.Ascent = L.Descent = L.Leading = L.Trailing = 0;
    L.TopMargin = L.BottomMargin = 0;
    // The collapsed top margin is taken off so that it overlaps the space already below the
    // previous line.
    L.Y = CurY - E->CollapsedTopMargin(*this, Line);
    TBlockFloats* map = Owner->FloatMap();
    uint8_t clear = s->Clear();
    if (clear && map && !map->Empty()) {
        int32_t ol, orr;
        // A zero size asks only for the first y below the floats of the cleared sides. For
        // example, with L.Y 100, MarginTop 20 and a float bottom of 150, L.Y becomes 130 and the
        // border top lands at 150.
        int32_t y = map->Y(0, RoundPx(L.Y), 0, ol, orr, clear & 1, clear & 2);
        // Clearance: the border box goes below the floats, the margin above it collapses.
        float borderTop = L.Y + E->MarginTop;
        if (float(y) > borderTop)
            L.Y = float(y) - E->MarginTop;
    }
    L.LeftOffset = L.RightOffset = 0;
    // A non-floating block that starts its own float context must not overlap floats, so it is
    // either narrowed beside them or pushed down.
    if (E->StartsFloatContext() && map && !map->Empty() && s->Float() == fNone) {
        // A height of at least 1 still probes a one-pixel band for an empty block.
        float h = std::max(1.f, E->OuterRect.Height());
        int32_t ol, orr;
        map->MaxWidth(RoundPx(L.Y), CeilPx(h), ol, orr);
        float avail = LineSpace;
        if (ol + orr > 0 && std::ceil(Box->LogicalWidth + ol + orr) > avail) {
            // Narrowing needs the min content plus edges to fit, and no given width. For example,
            // avail 800 and ol 200 with a min content of 300 gives a width of 600.
            if (E->MinContentWidth() + E->InnerDeltaX() + E->OuterDeltaX() <= avail - ol - orr && !s->Width().Given()) {
                // Narrowed beside the floats.
                float nw = avail - ol - orr;
                E->OuterRect.Right = E->OuterRect.Left + nw;
                Box->LogicalWidth = nw;
            } else {
                // Otherwise the block moves down to where its width fits, and the offsets are read
                // again at the new y.
                int32_t y = map->Y(CeilPx(Box->LogicalWidth), RoundPx(L.Y), CeilPx(h), ol,
                    orr, clear & 1, clear & 2);
                L.Y = std::max(L.Y, float(y));
                map->MaxWidth(RoundPx(L.Y), CeilPx(h), ol, orr);
            }
        }
        L.LeftOffset = ol;
        L.RightOffset = orr;
    }
    Box->Left = float(L.LeftOffset);
    Box->Top = L.Y;
    Box->Line = Line;
    bool result = E->CalcLayout();
    float d = E->InnerDeltaX() + E->OuterDeltaX();
    ContentWidth = std::max(ContentWidth, E->ContentWidth + d);
    // Height of the line: the border box and the positive margins; a negative top margin pulls up.
    float borderHeight = E->OuterRect.Height() - E->MarginTop - E->MarginBottom;
    if (borderHeight > 0 || E->OutofFlow()) {
        L.Height = borderHeight + std::max(0.f, E->MarginTop) + std::max(0.f, E->MarginBottom);
        if (E->MarginTop < 0)
            L.Height += E->MarginTop;
        LastBorderBottom = L.Y + E->MarginTop + borderHeight;
    } else {
        // An empty block: its own margins collapse with each other.
        L.Height = std::max({0.f, E->MarginTop, E->MarginBottom});
    }
    Box->LogicalHeight = E->OuterRect.Height();
    Box->LogicalWidth = E->OuterRect.Width();
    L.Width = CeilPx(Box->LogicalWidth);
    // Auto margins centre or right-align the block.
    float x0 = float(L.LeftOffset);
    // For example, LineSpace 800, no offsets and width 600 give free 200. Two auto margins put x0
    // at 100, a left one alone at 200, and a right one alone leaves it at the offset.
    float free = LineSpace - float(L.LeftOffset + L.RightOffset) - Box->LogicalWidth;
    bool autoLeft = E->MarginIsAuto(cspMarginLeft), autoRight = E->MarginIsAuto(cspMarginRight);
    if ((autoLeft || autoRight) && free > 0) {
        if (autoLeft && autoRight)
            x0 += std::floor(free / 2);
        else if (autoLeft)
            x0 += free;
    } else if (free > 0 && E->TagId() == THtTagId::Table
        && (AsciiSameText(E->GetAttribute(u"align"), u"center") || Owner->Style()->TextAlign() == thXCenter)) {
        x0 += std::floor(free / 2);
    }
    Box->Left = x0;
    if (x0 != E->OuterRect.Left) {
        float dx = x0 - E->OuterRect.Left;
        E->OuterRect.Left += dx;
        E->OuterRect.Right += dx;
    }
    E->PlaceElement(*this);
    UpdateContentRect(E->OuterRect);
    MaxY = std::max(MaxY, L.Y + L.Height);
    // CurY is left at the line's top, while MaxY carries its bottom.
    CurY = L.Y;
    return result;
}

} // namespace qb
