// Building an element's boxes for its parent's flow (CalcBoxes) and
// resolving widths and heights.

#include <algorithm>
#include <cmath>

#include "layout/document.h"
#include "layout/floats.h"
#include "layout/flow.h"
#include "layout/text_element.h"
#include "layout/pixels.h"

namespace qb {

namespace {

// Boxes whose auto width lies between the min and max content widths rather than filling the
// container.
bool IsShrinkToFit(const TBaseElementStyle* s)
{
    TDisplayStyle d = s->Display();
    TElementPosition p = s->Position();
    return d == dsInlineBlock || d == dsTableCell || d == dsInlineFlex || d == dsInlineTable || p == epAbsolute
        || p == epFixed || p == epRunning || s->Float() != fNone;
}

bool IsInlineAtomic(TDisplayStyle d)
{
    return d == dsInlineBlock || d == dsInlineFlex || d == dsInlineTable;
}

bool IsBlockDisplay(TDisplayStyle d)
{
    // Block boxes whose auto width fills the container and is therefore definite.
    return d == dsBlock || d == dsListItem || d == dsFlex;
}

constexpr float kNoMax = float(1 << 30);

} // namespace

bool TElement::StartsFloatContext() const
{
    // The boxes that start a new float context are those the styled node
    // already calls block containers (roots, body, inline-blocks, table
    // parts, flex boxes, out-of-flow boxes, floats, clipped overflow).
    return IsBlockContainer();
}

float TElement::GetLeft(float y1, float y2) const
{
    if (!FFloatMap)
        return 0;
    // The largest left-float offset over the band y1 to y2 in whole pixels. The band is at least
    // one pixel tall, and there is no offset without a float map.
    return float(FFloatMap->LeftSide.MaxOffset(RoundPx(y1), RoundPx(std::max(y2, y1 + 1))));
}

float TElement::GetRight(float y1, float y2) const
{
    if (!FFloatMap)
        return 0;
    return float(FFloatMap->RightSide.MaxOffset(RoundPx(y1), RoundPx(std::max(y2, y1 + 1))));
}

bool TElement::GetIntrinsicSize(float& W, float& H, bool& KeepRatio) const
{
    // No intrinsic size here: returning false makes CalcSize keep the resolved width and height.
    W = H = 0;
    KeepRatio = false;
    return false;
}

float TElement::MinContentWidth() const
{
    // The flow's min width is used unless the element is vertical. Otherwise only a replaced
    // element or a given fixed width counts, and everything else reports 0.
    if (SelfFlow && !HasFlag(efVertical))
        return SelfFlow->MinWidth;
    // A width the style gives (not one that fills the container).
    if ((SizeFlags & sfWidthFixed) && (IsReplacedElement() || (Style() && Style()->Width().Given())))
        return IsReplacedElement() ? ContentWidth : InnerWidth;
    return 0;
}

float TElement::MaxContentWidth() const
{
    if (SelfFlow && !HasFlag(efVertical))
        return SelfFlow->MaxContentWidth;
    return ContentWidth;
}

// Derives the size flags from the style and the container's flags. A layout root, or an element
// without a container, sees all four flags as set. A styleless element keeps its old flags, and an
// inline one gets every flag.
void TElement::CalcSizeFlags()
{
    const TBaseElementStyle* s = Style();
    const TElement* c = LayoutContainer();
    uint32_t cf = c && c != this ? c->SizeFlags : (sfWidthFixed | sfWidthDefinite | sfHeightFixed | sfHeightDefinite);
    uint32_t f = 0;
    if (IsLayoutRoot()) {
        SizeFlags = sfWidthFixed | sfWidthDefinite | sfHeightFixed | sfHeightDefinite;
        return;
    }
    if (!s)
        return;
    TDisplayStyle d = s->Display();
    if (d == dsInline) {
        SizeFlags = sfWidthFixed | sfWidthDefinite | sfHeightFixed | sfHeightDefinite | sfHEdgesFixed | sfVEdgesFixed;
        return;
    }
    TMeasure w = s->Width();
    if (w.Given()) {
        // A non-percentage width is fixed and definite. A percentage is definite only when the
        // container's width is.
        if (w.FMUnit != muPercent)
            f |= sfWidthFixed | sfWidthDefinite;
        else if (cf & sfWidthDefinite)
            f |= sfWidthDefinite;
    } else if (IsBlockDisplay(d) && !OutofFlow()) {
        // An auto in-flow block fills its container, so its width is definite, and fixed when the
        // container's is.
        f |= sfWidthDefinite;
        if (cf & sfWidthFixed)
            f |= sfWidthFixed;
    }
    TMeasure h = s->Height();
    if (h.Given()) {
        if (h.FMUnit != muPercent)
            f |= sfHeightFixed | sfHeightDefinite;
        else if (StyledParent() && StyledParent()->TagId() == THtTagId::Body)
            f |= sfHeightFixed | sfHeightDefinite;
        else if (cf & sfHeightDefinite)
            f |= sfHeightDefinite;
    }
    SizeFlags = f;
}

// Clears the line boxes of the whole subtree, recursively, so a hidden subtree leaves no boxes in
// any flow.
void TElement::SkipLayout()
{
    LineBlocks.Clear();
    for (int32_t i = 0; i < Count(); ++i)
        Child(i)->SkipLayout();
}

// First layout pass: adds the element's boxes to the parent's flow and measures min/max widths. It
// resets the content sizes, and -1 in FlexWidth and FlexHeight means the flex layout set no size.
void TElement::CalcBoxes(TFlow& Flow)
{
    if (HasFlag(efDestroying))
        return;
    CalcSizeFlags();
    ContentWidth = ContentHeight = 0;
    FlexWidth = FlexHeight = -1;
    const TBaseElementStyle* s = Style();
    if (!s || s->Display() == dsNone) {
        SkipLayout();
        return;
    }
    // Percentage paddings refer to the containing block's width, known by
    // now in this layout (the cascade computed them against the last one's).
    UpdateRelativeEdges();
    if (s->Display() == dsInline)
        CalcInlineBoxes(Flow);
    else
        CalcBlockBoxes(Flow);
    SetFlagBit(efNeedRecalc, false);
}

// A replaced element gives one atomic box. Any other element gives an opening box, its pseudo and
// child boxes, and a closing box, in that order, so the flow sees the edges around the content.
void TElement::CalcInlineBoxes(TFlow& Flow)
{
    const TBaseElementStyle* s = Style();
    if (IsReplacedElement()) {
        // One atomic box of the element's size, its bottom on the baseline.
        float D = InnerDeltaX() + OuterDeltaX();
        float Dv = InnerDeltaY() + BorderTop + BorderBottom + MarginTop + MarginBottom;
        CalcSize(D, Dv, float(MaxWidth()), float(MinWidth()));
        THtLineBlock* box = LineBlocks.Reuse(this, 0);
        LineBlocks.Truncate(1);
        box->Flags = {trfBreakBefore, trfBreakAfter};
        box->Bidi = bdNeutral;
        box->Start = 1;
        box->Count = 1;
        box->LogicalWidth = InnerWidth + D;
        box->LogicalHeight = InnerHeight + Dv;
        // The full height as ascent puts the bottom of the box on the baseline.
        box->Ascent = box->LogicalHeight;
        box->VAlign = s->VerticalAlign();
        OuterRect.Right = OuterRect.Left + box->LogicalWidth;
        OuterRect.Bottom = OuterRect.Top + box->LogicalHeight;
        Flow.AddBlock(box);
        return;
    }
    // The opening box: height and ascent of the first text child's font, else the style's.
    THtFont* font = nullptr;
    for (int32_t i = 0; i < Count() && !font; ++i)
        if (Child(i)->IsText())
            font = &StyleFont(*Document, *s);
    if (!font)
        font = &StyleFont(*Document, *s);
    THtLineBlock* open = LineBlocks.Reuse(this, 0);
    open->Flags = {trfInlineStart, trfProhibitRightBreak};
    open->Bidi = bdNeutral;
    open->VAlign = s->VerticalAlign();
    open->Start = 1;
    open->Count = 0;
    // The opening box carries the left margin, border and padding, and the closing box the right
    // ones.
    open->LogicalWidth = MarginLeft + BorderLeft + PaddingLeft;
    open->LogicalHeight = font->LineHeight;
    open->Ascent = font->Ascent + BorderTop;
    bool empty = Count() == 0 && !Before() && !After();
    // An element with no content and no left edges gets no height, so it does not raise the line.
    if (empty && open->LogicalWidth == 0)
        open->LogicalHeight = open->Ascent = 0;
    Flow.AddBlock(open);
    if (Before())
        BeforeElement()->CalcBoxes(Flow);
    for (int32_t i = 0; i < Count(); ++i) {
        TElement* child = Child(i);
        // Text has no display of its own and is always measured.
        if (child->Style() && child->Style()->Display() == dsNone && !child->IsText())
            child->SkipLayout();
        else
            child->CalcBoxes(Flow);
    }
    THtLineBlock* close = LineBlocks.Reuse(this, 1);
    close->Flags = {trfInlineEnd};
    close->Bidi = bdNeutral;
    close->Start = 1;
    close->Count = 0;
    close->LogicalWidth = MarginRight + BorderRight + PaddingRight;
    close->LogicalHeight = open->LogicalHeight;
    close->Ascent = open->Ascent;
    close->VAlign = open->VAlign;
    Flow.AddBlock(close);
    // Keeps only the opening and closing boxes, so stale boxes of an earlier layout are dropped.
    LineBlocks.Truncate(2);
    // The ::after boxes follow the closing box.
    if (After())
        AfterElement()->CalcBoxes(Flow);
}

// Creates or resets the element's own flow and sizes the element. It then adds its children's
// boxes to that flow, derives the content widths, and adds the element's single box to the
// parent's flow. A float also raises the container flow's min width.
void TElement::CalcBlockBoxes(TFlow& Flow)
{
    const TBaseElementStyle* s = Style();
    if (FFloatMap)
        FFloatMap->Clear();
    // A replaced element's children are not laid out (an svg draws its own).
    if (!IsReplacedElement() && (Count() > 0 || Before() || After())) {
        if (!SelfFlow)
            SelfFlow = std::make_unique<TFlow>(this);
        SelfFlow->Reset();
    } else if (SelfFlow) {
        SelfFlow->Reset();
    }
    PrepareOverflow();
    float D = InnerDeltaX() + OuterDeltaX();
    float Dv = InnerDeltaY() + OuterDeltaY();
    float maxW = float(MaxWidth()), minW = float(MinWidth());
    CalcSize(D, Dv, maxW, minW);
    const TElement* c = LayoutContainer();
    bool containerFixed = c && c != this && (c->SizeFlags & sfWidthFixed);
    TDisplayStyle d = s->Display();
    // A definite width inside a fixed-width container is fixed too, except in table cells.
    if ((SizeFlags & sfWidthDefinite) && containerFixed && d != dsTableCell)
        SizeFlags |= sfWidthFixed;
    if (containerFixed && (d == dsBlock || d == dsListItem) && !OutofFlow())
        SizeFlags |= sfWidthFixed | sfWidthDefinite;

    if (SelfFlow) {
        TFlow& own = *SelfFlow;
        if (Before())
            BeforeElement()->CalcBoxes(own);
        for (int32_t i = 0; i < Count(); ++i) {
            TElement* child = Child(i);
            if (!child->IsText() && (!child->Style() || child->Style()->Display() == dsNone))
                child->SkipLayout();
            else
                child->CalcBoxes(own);
        }
        if (After())
            AfterElement()->CalcBoxes(own);
        // The min/max widths can only be gathered once every child has added its boxes.
        own.UpdateMinMax();
        if (d == dsFlex || d == dsInlineFlex)
            own.UpdateFlexMinMax();
    }
    CalcContentWidths(minW, maxW);
    // For example, max content 320 with no limits gives an inline-block an inner width of 320.
    if (IsInlineAtomic(d) && !(SizeFlags & sfWidthDefinite))
        InnerWidth = std::min(maxW, std::max(minW, MaxContentWidth()));
    OuterRect.Right = OuterRect.Left + InnerWidth + D;

    THtLineBlock* box = ResetOwnBox();
    if (s->Float() != fNone)
        box->LogicalWidth = std::max(box->LogicalWidth, MinContentWidth());
    if (SizeFlags & sfHeightFixed)
        box->LogicalHeight = InnerDeltaY() + InnerHeight + OuterDeltaY();
    else
        box->LogicalHeight = OuterRect.Height();
    if (IsInlineAtomic(d)) {
        MakeAtomicInlineBox(box);
        // A provisional ascent; LayoutContent sets it from the lines once they are laid out.
        if (IsReplacedElement() || d == dsInlineTable || Count() == 0)
            box->Ascent = std::max(0.f, box->LogicalHeight - BorderTop - MarginTop);
        else
            box->Ascent = std::max(0.f, box->LogicalHeight - PaddingBottom - MarginBottom - BorderBottom - MarginTop);
    } else {
        box->Ascent = box->LogicalHeight;
    }
    Flow.AddBlock(box);
    if (s->Float() == fLeft || s->Float() == fRight) {
        if (TFlow* cf = ContainerFlow()) {
            // For example, edges 20, min content 100 and a fixed width of 150 give 170, so the
            // container's min content width always fits the float.
            float m = D + MinContentWidth();
            if (SizeFlags & sfWidthFixed)
                m = std::max(m, D + InnerWidth);
            cf->MinWidth = std::max(cf->MinWidth, m);
        }
    }
}

// Keeps one box at index 0, drops the rest and clears trfProcessed so the flow handles the box
// again.
THtLineBlock* TElement::ResetOwnBox()
{
    THtLineBlock* box = LineBlocks.Reuse(this, 0);
    LineBlocks.Truncate(1);
    box->UpdateFlags();
    box->Set(trfProcessed, false);
    box->LogicalWidth = OuterRect.Width();
    box->VAlign = Style()->VerticalAlign();
    return box;
}

void TElement::MakeAtomicInlineBox(THtLineBlock* Box) const
{
    Box->Start = 1;
    Box->Count = 1;
    TWhiteSpace ws = Style()->WhiteSpace();
    // Break opportunities around the box only exist where white-space lets lines wrap.
    if (ws != wsNowrap && ws != wsPre) {
        Box->Flags.Include(trfBreakBefore);
        Box->Flags.Include(trfBreakAfter);
    }
}

// Adjusts the flow's min and max content widths to the min-width/max-width limits and to a given
// width. Table rows and inline tables are skipped.
void TElement::CalcContentWidths(float AMin, float AMax)
{
    const TBaseElementStyle* s = Style();
    TDisplayStyle d = s->Display();
    if (d == dsTableRow || d == dsInlineTable)
        return;
    TMeasure w = s->Width();
    bool percent = w.Given() && w.FMUnit == muPercent;
    // A given fixed width raises both flow widths to InnerWidth. Without a flow, ContentWidth
    // takes the width in pixels.
    if ((SizeFlags & sfWidthFixed) && d != dsTableCell && !percent && w.Given()) {
        if (SelfFlow) {
            SelfFlow->MaxContentWidth = std::max(SelfFlow->MaxContentWidth, SelfFlow->MinWidth);
            SelfFlow->MinWidth = std::max(SelfFlow->MinWidth, InnerWidth);
            SelfFlow->MaxContentWidth = std::max(SelfFlow->MaxContentWidth, InnerWidth);
        } else {
            ContentWidth = MeasureToPx(w);
        }
    } else if (SelfFlow) {
        SelfFlow->MinWidth = std::max(AMin, SelfFlow->MinWidth);
        SelfFlow->MaxContentWidth = std::max(SelfFlow->MaxContentWidth, SelfFlow->MinWidth);
    }
    if (SelfFlow)
        SelfFlow->MaxContentWidth = std::min(SelfFlow->MaxContentWidth, std::max(AMax, SelfFlow->MinWidth));
}

// Resolves InnerWidth in order of priority: a user width, a flex width, a given width, an absolute
// box between its left and right offsets, shrink-to-fit, the root, a vertical element (0), and
// finally the container's width. The result is clamped to AMin and AMax, then box-sizing is
// applied. The definite flag is only ever set here.
void TElement::ResolveWidth(float D, float AMax, float AMin)
{
    const TBaseElementStyle* s = Style();
    if (int32_t uw = GetUserWidth(); uw > 0) {
        InnerWidth = float(uw);
        SizeFlags |= sfWidthDefinite;
        return;
    }
    if (FlexWidth >= 0) {
        InnerWidth = FlexWidth;
        SizeFlags |= sfWidthDefinite;
        return;
    }
    TMeasure W = s->Width();
    bool given = W.Given();
    TBoxSizing bs = s->BoxSizing();
    float borders = BorderLeft + BorderRight, paddings = PaddingLeft + PaddingRight;
    // q is the room around the content taken from the reference width. With a given width it
    // depends on box-sizing.
    float q = D;
    if (given && bs == bsBorderbox)
        q = std::max(0.f, MarginLeft + MarginRight);
    else if (given && bs == bsPaddingbox)
        q = borders + paddings;
    TElement* c = LayoutContainer();
    bool root = IsLayoutRoot() || !c || c == this;
    float r = root ? *RootWidthRef() : c->InnerWidth;
    TElementPosition p = s->Position();
    bool absolute = !root && (p == epAbsolute || p == epFixed);
    // Widths of an absolutely positioned element refer to its containing
    // block's padding box, less the offsets that are given.
    float offsets = 0;
    if (absolute) {
        r = PositionedReferenceWidth();
        W.Parent = &r;
        if (s->Left().Given())
            offsets += MeasureToPxAgainst(s->Left(), r);
        if (s->Right().Given())
            offsets += MeasureToPxAgainst(s->Right(), r);
    }
    // A block starting its own float context beside the container's floats loses their offsets
    // over its band.
    if (!root && StartsFloatContext() && s->Float() == fNone && !absolute && c->FloatMap()) {
        THtLineBlock* box = LineBlocks.First();
        float top = box ? box->Top : OuterRect.Top;
        r -= c->GetLeft(top, top + std::max(1.f, OuterRect.Height())) + c->GetRight(top, top + std::max(1.f, OuterRect.Height()));
    }
    bool containerDefinite = root || absolute || (c->SizeFlags & sfWidthDefinite);
    float sw;
    bool definite = false;
    if (given && (containerDefinite || W.FMUnit != muPercent)) {
        // A vertical scroll bar takes its room from the given width.
        sw = MeasureToPx(W) - VScrollBarWidth();
        definite = true;
    } else if (absolute && s->Left().Given() && s->Right().Given()) {
        // Fills the containing block between the offsets, less its own edges.
        sw = r - offsets - q;
        definite = true;
    } else if (IsShrinkToFit(s)) {
        float minc = MinContentWidth(), maxc = MaxContentWidth();
        if (absolute)
            sw = std::max(minc, std::min(maxc, r - offsets - q));
        else if (containerDefinite)
            sw = std::max(minc, std::min(maxc, r - q));
        else if ((s->Float() != fNone || absolute) && given)
            sw = MeasureToPx(W);
        else
            sw = std::min(maxc, std::max(minc, r - q));
    } else if (root) {
        sw = r - q; // a tagged root keeps its margins inside the viewport

    } else if (HasFlag(efVertical)) {
        sw = 0;
    } else {
        sw = r - q;
    }
    sw = std::max(AMin, std::min(AMax, sw));
    if (!root && given) {
        // For example, a border-box width of 200 with borders 2 and paddings 20 leaves an inner
        // width of 178.
        if (bs == bsBorderbox || bs == bsPaddingbox)
            sw -= (bs == bsBorderbox ? borders : 0) + paddings;
    }
    InnerWidth = std::max(0.f, sw);
    if (definite)
        SizeFlags |= sfWidthDefinite;
}

// Resolves InnerHeight like the width: user height, flex height, a given height, an absolute box
// between top and bottom, then the content height. The result is clamped to min/max-height and
// reduced by box-sizing for given heights.
void TElement::CalcElementHeight()
{
    if (IsLayoutRoot())
        return;
    const TBaseElementStyle* s = Style();
    if (int32_t uh = GetUserHeight(); uh > 0) {
        InnerHeight = float(uh);
        SizeFlags |= sfHeightDefinite;
        return;
    }
    if (FlexHeight >= 0) {
        InnerHeight = FlexHeight;
        SizeFlags |= sfHeightDefinite;
        return;
    }
    TElement* c = LayoutContainer();
    bool containerDefinite = !c || c == this || (c->SizeFlags & sfHeightDefinite);
    TMeasure H = s->Height();
    // Heights of an absolutely positioned element refer to its containing
    // block's padding box, when that height is known.
    float ref = -1;
    // A negative reference height means it is unknown, and then a percentage height is not
    // definite.
    if (IsAbsolutelyPositioned() && c && c != this) {
        ref = PositionedReferenceHeight();
        containerDefinite = ref >= 0;
        H.Parent = &ref;
    }
    float h;
    if (H.Given() && (containerDefinite || (SizeFlags & sfHeightFixed) || H.FMUnit != muPercent)) {
        // A horizontal scroll bar takes its room from the given height.
        h = std::round(MeasureToPx(H)) - HScrollBarHeight();
        SizeFlags |= sfHeightDefinite;
    } else if (ref >= 0 && s->Top().Given() && s->Bottom().Given()) {
        // For example, ref 600, top 100, bottom 100 and edges 20 give 380.
        h = ref - MeasureToPxAgainst(s->Top(), ref) - MeasureToPxAgainst(s->Bottom(), ref) - InnerDeltaY() - OuterDeltaY();
        SizeFlags |= sfHeightDefinite;
    } else {
        // ContentHeight as it stands; CalcBoxes resets it to 0, and LayoutContent sets auto
        // heights later.
        h = ContentHeight;
    }
    h = std::max(float(MinHeight()), std::min(float(MaxHeight()), h));
    // Box-sizing subtracts only the edges the style itself sets.
    if (H.Given()) {
        TBoxSizing bs = s->BoxSizing();
        if (bs == bsBorderbox) {
            if (s->HasGeneral(cgBorder))
                h -= BorderTop + BorderBottom;
            if (s->HasGeneral(cgPadding))
                h -= PaddingTop + PaddingBottom;
        } else if (bs == bsPaddingbox && s->HasGeneral(cgPadding)) {
            h -= PaddingTop + PaddingBottom;
        }
    }
    InnerHeight = std::max(0.f, h);
}

// Resolves width, then height, since a percentage-free height may still depend on flags set by the
// width. An intrinsic size then replaces the auto dimensions, scaled by zoom, and a kept ratio
// derives one side from the other. Max limits apply before min ones. The outer rect always follows
// from the inner size and the edges D and Dv.
void TElement::CalcSize(float D, float Dv, float AMax, float AMin)
{
    ResolveWidth(D, AMax, AMin);
    CalcElementHeight();
    float iw, ih;
    bool ratio;
    if (GetIntrinsicSize(iw, ih, ratio)) {
        const TBaseElementStyle* s = Style();
        float scale = s->Zoom() > 0 ? s->Zoom() : 1; // the CSS zoom of the element
        bool wGiven = s->Width().Given(), hGiven = s->Height().Given();
        SizeFlags |= sfWidthDefinite | sfHeightDefinite;
        if (!wGiven) {
            InnerWidth = iw * scale;
            SizeFlags |= sfWidthFixed;
        }
        if (!hGiven) {
            InnerHeight = ih * scale;
            SizeFlags |= sfHeightFixed;
        }
        if (ratio && iw > 0 && ih > 0) {
            // For example, an intrinsic 400×300 with a given width of 200 gives a height of 150.
            if (wGiven && !hGiven)
                InnerHeight = ih / iw * InnerWidth;
            else if (!wGiven && hGiven)
                InnerWidth = iw / ih * InnerHeight;
        }
        if (InnerWidth > AMax) {
            InnerWidth = AMax;
            if (ratio && !hGiven && iw > 0)
                InnerHeight = ih / iw * InnerWidth;
        }
        float maxH = float(MaxHeight());
        if (InnerHeight > maxH) {
            InnerHeight = maxH;
            if (ratio && !wGiven && ih > 0)
                InnerWidth = iw / ih * InnerHeight;
        }
        // The min limits come last, so they win over the max ones.
        InnerWidth = std::max(AMin, InnerWidth);
        InnerHeight = std::max(float(MinHeight()), InnerHeight);
        ContentWidth = InnerWidth;
        ContentHeight = InnerHeight;
    }
    OuterRect.Right = OuterRect.Left + InnerWidth + D;
    OuterRect.Bottom = OuterRect.Top + InnerHeight + Dv;
}

// Resets the per-layout state of the subtree before a layout: page-break flags, vertical margins,
// flow lines and the processed flag of the first box. Elements are taken from a stack in any
// order, since none depends on another.
void TElement::BeforeCalcLayout()
{
    // Iterative over the tree: deep pages must not exhaust the stack.
    std::vector<TElement*> stack{this};
    while (!stack.empty()) {
        TElement* e = stack.back();
        stack.pop_back();
        e->SetFlagBit(efPBBeforeProcessed, false);
        e->SetFlagBit(efPBAfterProcessed, false);
        const TBaseElementStyle* s = e->Style();
        if (e->IsText() || !s)
            continue;
        TDisplayStyle d = s->Display();
        // Vertical margins restart at 0, so table rows, row groups, cells and elements without
        // margins get none. Horizontal margins are re-read only when they are relative.
        e->MarginTop = e->MarginBottom = 0;
        if (s->HasGeneral(cgMargin) && d != dsTableRow && d != dsTableRowGroup && d != dsTableCell) {
            e->MarginTop = s->MarginPx(bsdTop);
            e->MarginBottom = s->MarginPx(bsdBottom);
            if (s->RelativeProps() & GeneralBit(cgMargin)) {
                e->MarginLeft = s->MarginPx(bsdLeft);
                e->MarginRight = s->MarginPx(bsdRight);
            }
            if (e->HasFlag(efVertical)) {
                // In vertical writing the swaps exchange top with left and bottom with right.
                std::swap(e->MarginTop, e->MarginLeft);
                std::swap(e->MarginBottom, e->MarginRight);
            }
        }
        if (d == dsInline)
            e->MarginTop = e->MarginBottom = 0;
        if (e->SelfFlow)
            e->SelfFlow->ResetLines();
        if (THtLineBlock* b = e->LineBlocks.First())
            b->Set(trfProcessed, false);
        // A display:none element is reset, but its content is not visited.
        if (d == dsNone)
            continue;
        e->PushContent(stack);
    }
}

} // namespace qb
