// Used edge widths, containing blocks and the geometry helpers of a styled node.

#include <cmath>

#include "core/text_functions.h"
#include "css/css_color.h"
#include "css/styled_node.h"
#include "markup/node_list.h"

namespace qb {

namespace {

bool IsPositioned(TElementPosition p)
{
    return p == epRelative || p == epAbsolute || p == epFixed || p == epRunning;
}

bool IsOutOfFlowPosition(TElementPosition p)
{
    return p == epAbsolute || p == epFixed || p == epRunning;
}

// 0 stays 0, anything up to half a pixel is one, the rest is rounded.
float UsedBorderWidth(float w)
{
    if (w == 0)
        return 0;
    // Any nonzero width up to half a pixel, such as 0.3, is drawn as one pixel.
    if (w <= 0.5f)
        return 1;
    return float(RoundEven(w));
}

} // namespace

void TStyledHTMLNode::BindStyle()
{
    TBaseElementStyle* style = EnsureStyle();
    TMeasure size = style->FontSize();
    // A zoom of 0 would divide by zero, so the integer font size is set to 1 instead; otherwise
    // 32px at zoom 2 gives 16.
    if (style->Zoom() == 0)
        style->SetIntFontSize(1);
    else
        style->SetIntFontSize(MeasureToPx(size) / style->Zoom());
}

void TStyledHTMLNode::ResetStyle()
{
    EnsureStyle()->Reset();
    // Counters belong to the computed style, so they are dropped with it.
    FCounters.clear();
    SetFlagBit(efHasCounters, false);
}

void TStyledHTMLNode::ComputeBoxEdges()
{
    const TBaseElementStyle* s = FStyle.get();
    // All twelve edges are zeroed first, so a node without a style, or without a given property
    // group, keeps zero edges.
    MarginTop = MarginRight = MarginBottom = MarginLeft = 0;
    PaddingTop = PaddingRight = PaddingBottom = PaddingLeft = 0;
    BorderTop = BorderRight = BorderBottom = BorderLeft = 0;
    if (!s)
        return;
    TDisplayStyle display = s->Display();
    // Only the left and right margins are taken here; table rows, row groups and cells get none,
    // and margins or padding that depend on other sizes are left at zero for later.
    if (s->HasGeneral(cgMargin) && !(s->RelativeProps() & GeneralBit(cgMargin)) && display != dsTableRow
        && display != dsTableRowGroup && display != dsTableCell) {
        MarginLeft = s->MarginPx(bsdLeft);
        MarginRight = s->MarginPx(bsdRight);
    }
    if (s->HasGeneral(cgPadding) && !(s->RelativeProps() & GeneralBit(cgPadding))) {
        PaddingTop = s->PaddingPx(bsdTop);
        PaddingRight = s->PaddingPx(bsdRight);
        PaddingBottom = s->PaddingPx(bsdBottom);
        PaddingLeft = s->PaddingPx(bsdLeft);
    }
    if (s->HasGeneral(cgBorder)) {
        BorderTop = UsedBorderWidth(s->BorderWidthPx(bsdTop));
        BorderRight = UsedBorderWidth(s->BorderWidthPx(bsdRight));
        BorderBottom = UsedBorderWidth(s->BorderWidthPx(bsdBottom));
        BorderLeft = UsedBorderWidth(s->BorderWidthPx(bsdLeft));
    }
    // In vertical writing, top and left and bottom and right trade places for all three edge
    // kinds.
    if (HasFlag(efVertical)) {
        std::swap(MarginTop, MarginLeft);
        std::swap(MarginBottom, MarginRight);
        std::swap(PaddingTop, PaddingLeft);
        std::swap(PaddingBottom, PaddingRight);
        std::swap(BorderTop, BorderLeft);
        std::swap(BorderBottom, BorderRight);
    }
}

// Fills in the padding that ComputeBoxEdges left at zero because it is relative, applying the same
// vertical swap.
void TStyledHTMLNode::UpdateRelativeEdges()
{
    const TBaseElementStyle* s = FStyle.get();
    if (!s || !(s->RelativeProps() & GeneralBit(cgPadding)))
        return;
    PaddingTop = s->PaddingPx(bsdTop);
    PaddingRight = s->PaddingPx(bsdRight);
    PaddingBottom = s->PaddingPx(bsdBottom);
    PaddingLeft = s->PaddingPx(bsdLeft);
    if (HasFlag(efVertical)) {
        std::swap(PaddingTop, PaddingLeft);
        std::swap(PaddingBottom, PaddingRight);
    }
}

TStyledHTMLNode* TStyledHTMLNode::FindContainer()
{
    TStyledHTMLNode* container = StyledParent();
    // Climbs past non-floated inline ancestors; an ancestor without a style stops the climb.
    while (container) {
        const TBaseElementStyle* s = container->Style();
        if (!(s && s->Display() == dsInline && s->Float() == fNone))
            break;
        container = container->StyledParent();
    }
    // With no such ancestor the topmost ancestor is used, or the node itself when it has no
    // parent.
    if (!container) {
        container = this;
        while (container->StyledParent())
            container = container->StyledParent();
    }
    // BindStyle is rerun only when the container actually changes.
    if (container != Container) {
        Container = container;
        if (FStyle)
            BindStyle();
    }
    return container;
}

TStyledHTMLNode* TStyledHTMLNode::BlockContainer() const
{
    TStyledHTMLNode* c = Container;
    int32_t guard = 0;
    // Follows the Container chain to the first block container, stopping at a node that is its own
    // container, at null, or after a million steps if the chain loops.
    while (c && !c->IsBlockContainer() && c->Container != c && c->Container && ++guard < 1000000)
        c = c->Container;
    return c;
}

TStyledHTMLNode* TStyledHTMLNode::NearestBlockParent() const
{
    // A parent without a style counts as a block parent.
    for (TStyledHTMLNode* p = StyledParent(); p; p = p->StyledParent())
        if (!p->Style() || p->Style()->Display() != dsInline)
            return p;
    return nullptr;
}

TStyledHTMLNode* TStyledHTMLNode::AbsoluteContainer() const
{
    TStyledHTMLNode* p = StyledParent();
    TStyledHTMLNode* last = const_cast<TStyledHTMLNode*>(this);
    for (; p; p = p->StyledParent()) {
        const TBaseElementStyle* s = p->Style();
        // The first positioned or floated ancestor is the container; without one, the topmost
        // ancestor (or this node when it has no parent) is returned.
        if (s && (IsPositioned(s->Position()) || s->Float() != fNone))
            return p;
        last = p;
    }
    return last;
}

TStyledHTMLNode* TStyledHTMLNode::RootElement() const
{
    const TStyledHTMLNode* node = this;
    for (;;) {
        // Stops at the html element or at a node with no parent, whichever comes first.
        if (node->TagId() == THtTagId::Html || !node->FParent)
            return const_cast<TStyledHTMLNode*>(node);
        node = node->StyledParent();
    }
}

bool TStyledHTMLNode::IsBlock() const
{
    if (IsText() || !FStyle)
        return false;
    switch (FStyle->Display()) {
    case dsBlock:
    case dsTable:
    case dsTableRow:
    case dsTableRowGroup:
    case dsListItem:
    case dsFlex:
        return true;
    default:
        return false;
    }
}

bool TStyledHTMLNode::IsBlockOrInlineBlock() const
{
    if (IsText() || !FStyle)
        return false;
    TDisplayStyle d = FStyle->Display();
    // Unlike IsBlock, this accepts every display but inline, none and inline-flex, so inline-block
    // and table cells count.
    return d != dsInline && d != dsNone && d != dsInlineFlex;
}

bool TStyledHTMLNode::IsBlockContainer() const
{
    if (IsText())
        return false;
    // Root and body are always block containers, whatever their style; plain display block alone
    // is not enough.
    if (IsRoot() || TagId() == THtTagId::Body)
        return true;
    if (!FStyle)
        return false;
    switch (FStyle->Display()) {
    case dsInlineBlock:
    case dsTable:
    case dsTableRow:
    case dsTableCell:
    case dsFlex:
    case dsInlineFlex:
    case dsInlineTable:
        return true;
    default:
        break;
    }
    return IsOutOfFlowPosition(FStyle->Position()) || FStyle->Float() != fNone || FStyle->OverflowX() != eoVisible
        || FStyle->OverflowY() != eoVisible;
}

bool TStyledHTMLNode::IsAbsoluteContainer() const
{
    if (IsText())
        return false;
    if (IsRoot())
        return true;
    if (!FStyle)
        return false;
    // Unlike IsBlockContainer, a transform also makes the node a container for absolutely
    // positioned descendants.
    return IsPositioned(FStyle->Position()) || FStyle->Float() != fNone || FStyle->HasTransform();
}

bool TStyledHTMLNode::OutofFlow() const
{
    if (!FStyle)
        return false;
    return IsOutOfFlowPosition(FStyle->Position()) || FStyle->Float() != fNone;
}

bool TStyledHTMLNode::RelativeWidth() const
{
    if (IsRoot() || !FStyle)
        return false;
    TMeasure width = FStyle->Width();
    // A fixed width is never relative, while a percentage is relative only when the container
    // chain is; the Container != this test stops a self-referencing loop.
    if (width.Given()) {
        if (width.FMUnit != muPercent)
            return false;
        return Container && Container != this ? Container->RelativeWidth() : false;
    }
    TDisplayStyle d = FStyle->Display();
    // Without a given width, out-of-flow and inline-level boxes always count as relative.
    if (OutofFlow() || d == dsInlineBlock || d == dsInlineFlex || d == dsInlineTable)
        return true;
    return Container && Container != this ? Container->RelativeWidth() : false;
}

bool TStyledHTMLNode::RelativeHeight() const
{
    if (IsRoot() || !FStyle)
        return false;
    // A missing or auto height is relative; a percentage follows the container and counts as
    // relative when no distinct container exists.
    if (!FStyle->HasProp(cspHeight))
        return true;
    TMeasure height = FStyle->Height();
    if (height.IsAuto())
        return true;
    if (height.FMUnit == muPercent)
        return Container && Container != this ? Container->RelativeHeight() : true;
    return false;
}

void TStyledHTMLNode::CalcRects()
{
    InnerWidth = OuterRect.Width() - VScrollBarWidth();
    InnerHeight = OuterRect.Height() - HScrollBarHeight();
    const TBaseElementStyle* s = FStyle.get();
    if (!s)
        return;
    // Table cells keep their margins inside the inner size.
    if (s->Display() != dsTableCell) {
        InnerWidth -= MarginLeft + MarginRight;
        InnerHeight -= MarginTop + MarginBottom;
    }
    // The edge fields are what the node uses: the style's (ComputeBoxEdges)
    // or what its layout gave it (a table's cell padding, collapsed borders).
    InnerWidth -= PaddingLeft + PaddingRight + BorderLeft + BorderRight;
    InnerHeight -= PaddingTop + PaddingBottom + BorderTop + BorderBottom;
}

TRectF TStyledHTMLNode::BorderRect() const
{
    // The rectangles nest: outer minus margins gives the border box, minus borders the padding
    // box, minus padding and scrollbars the inner box.
    return TRectF{OuterRect.Left + MarginLeft, OuterRect.Top + MarginTop, OuterRect.Right - MarginRight,
        OuterRect.Bottom - MarginBottom};
}

TRectF TStyledHTMLNode::PaddingRect() const
{
    TRectF r = BorderRect();
    return TRectF{r.Left + BorderLeft, r.Top + BorderTop, r.Right - BorderRight, r.Bottom - BorderBottom};
}

TRectF TStyledHTMLNode::InnerRect() const
{
    TRectF r = PaddingRect();
    return TRectF{r.Left + PaddingLeft, r.Top + PaddingTop, r.Right - PaddingRight - VScrollBarWidth(),
        r.Bottom - PaddingBottom - HScrollBarHeight()};
}

// Vertical offset comes first; only OuterRect moves, since the other boxes are derived from it.
void TStyledHTMLNode::OffsetRects(float dy, float dx)
{
    OuterRect.Left += dx;
    OuterRect.Right += dx;
    OuterRect.Top += dy;
    OuterRect.Bottom += dy;
}

float TStyledHTMLNode::InnerDeltaX() const
{
    if (HasFlag(efText))
        return 0;
    float padding = FStyle ? PaddingLeft + PaddingRight : 0;
    // Text nodes have no inner edges; the padding sum is rounded and the vertical scrollbar width
    // added.
    return VScrollBarWidth() + float(RoundEven(padding));
}

float TStyledHTMLNode::InnerDeltaY() const
{
    if (HasFlag(efText))
        return 0;
    float padding = FStyle ? PaddingTop + PaddingBottom : 0;
    return HScrollBarHeight() + float(RoundEven(padding));
}

float TStyledHTMLNode::OuterDeltaX() const
{
    if (HasFlag(efText) || !FStyle)
        return 0;
    // Margins count without margin properties too: layout collapses
    // margins of children into an element.
    float m = MarginLeft + MarginRight;
    float b = float(RoundEven(BorderLeft + BorderRight));
    return m + b;
}

float TStyledHTMLNode::OuterDeltaY() const
{
    // Inline elements add nothing vertically, unlike OuterDeltaX, which still counts their margins
    // and borders.
    if (HasFlag(efText) || !FStyle || FStyle->Display() == dsInline)
        return 0;
    float m = MarginTop + MarginBottom;
    float b = float(RoundEven(BorderTop + BorderBottom));
    return m + b;
}

float TStyledHTMLNode::LeftDelta() const { return PaddingLeft + MarginLeft + BorderLeft; }
float TStyledHTMLNode::TopDelta() const { return PaddingTop + MarginTop + BorderTop; }
float TStyledHTMLNode::RightDelta() const { return PaddingRight + MarginRight + BorderRight + VScrollBarWidth(); }
float TStyledHTMLNode::BottomDelta() const { return PaddingBottom + MarginBottom + BorderBottom + HScrollBarHeight(); }

int32_t TStyledHTMLNode::MinWidth() const
{
    return FStyle && FStyle->HasProp(cspMinWidth) ? MeasureToIntPx(FStyle->MinWidth()) : 0;
}

int32_t TStyledHTMLNode::MinHeight() const
{
    return FStyle && FStyle->HasProp(cspMinHeight) ? MeasureToIntPx(FStyle->MinHeight()) : 0;
}

int32_t TStyledHTMLNode::MaxWidth() const
{
    // 1 << 30 means no limit; a percentage with no container, or a container without a positive
    // inner width, has no limit either.
    constexpr int32_t kNone = 1 << 30;
    if (!FStyle || !FStyle->HasProp(cspMaxWidth))
        return kNone;
    TMeasure m = FStyle->MaxWidth();
    if (m.IsAuto() || (m.FMUnit == muPercent && (!Container || Container->InnerWidth <= 0)))
        return kNone;
    return MeasureToIntPx(m);
}

int32_t TStyledHTMLNode::MaxHeight() const
{
    constexpr int32_t kNone = 1 << 30;
    if (!FStyle || !FStyle->HasProp(cspMaxHeight))
        return kNone;
    TMeasure m = FStyle->MaxHeight();
    return m.IsAuto() ? kNone : MeasureToIntPx(m);
}

int32_t TStyledHTMLNode::ColumnCount() const
{
    if (!FStyle)
        return 1;
    int32_t count = FStyle->ColumnCount();
    // An explicit count above 1 wins; otherwise the count is how many column widths plus gaps fit,
    // with one gap fewer than columns.
    if (count > 1)
        return count;
    TMeasure width = FStyle->ColumnWidth();
    if (width.IsAuto())
        return 1;
    float gap = MeasureToPx(FStyle->ColumnGap());
    float w = MeasureToPx(width);
    if (w + gap <= 0)
        return 1;
    // For example width 100, gap 20 and inner width 340 give trunc(360 / 120) = 3.
    float n = std::trunc((gap + InnerWidth) / (w + gap));
    // The negated test also catches NaN; results are clamped to between 1 and 1000.
    if (!(n >= 1))
        return 1;
    return n > 1000 ? 1000 : int32_t(n);
}

float TStyledHTMLNode::RTLInc(float X, float Value) const
{
    // In right-to-left direction the value is subtracted from X instead of added.
    return FStyle && FStyle->CalculatedDirection() == cdRTL ? X - Value : X + Value;
}

uint32_t TStyledHTMLNode::BackgroundColor() const
{
    // Unstyled nodes are skipped; the first background found wins, but the climb stops with 0 at
    // the first non-inline node without one.
    for (const TStyledHTMLNode* n = this; n; n = n->StyledParent()) {
        const TBaseElementStyle* s = n->Style();
        if (!s)
            continue;
        if (s->BackgroundPresent())
            return s->BackgroundColor();
        if (s->Display() != dsInline)
            return 0;
    }
    return 0;
}

UString TStyledHTMLNode::Lang() const
{
    // The lang attribute is searched through every ancestor, defaulting to "en".
    for (const THtNode* n = this; n; n = n->Parent()) {
        const UString& lang = n->GetAttribute(u"lang");
        if (!lang.empty())
            return lang;
    }
    return u"en";
}

namespace {

bool IsEmptyText(const THtNode* n)
{
    // A node of unknown tag type whose content is blank counts as empty text.
    return n->TagType == htUnknown && IsBlank(n->Content());
}

} // namespace

THtNode* TStyledHTMLNode::FirstNonEmptyChild() const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (!IsEmptyText(ChildNodes(i)))
            return ChildNodes(i);
    return nullptr;
}

THtNode* TStyledHTMLNode::LastNonEmptyChild() const
{
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (!IsEmptyText(ChildNodes(i)))
            return ChildNodes(i);
    return nullptr;
}

void TStyledHTMLNode::SetFlag(TElementFlag Flag, bool Value, TStyledHTMLNode* StopNode, bool Down, bool Up)
{
    // Going up, every node from this one to StopNode (inclusive) or the root is set, and Down is
    // ignored.
    if (Up) {
        for (TStyledHTMLNode* n = this; n; n = n->StyledParent()) {
            n->SetFlagBit(Flag, Value);
            if (n == StopNode)
                break;
        }
        return;
    }
    std::vector<TStyledHTMLNode*> stack{this};
    while (!stack.empty()) {
        TStyledHTMLNode* n = stack.back();
        stack.pop_back();
        n->SetFlagBit(Flag, Value);
        // StopNode is itself set but its subtree is not; without Down only this node is set.
        if (n == StopNode || !Down)
            continue;
        for (int32_t i = 0; i < n->Count(); ++i)
            stack.push_back(static_cast<TStyledHTMLNode*>(n->ChildNodes(i)));
        // The before and after pseudo nodes are walked along with the children.
        for (TStyledHTMLNode* pseudo : {n->Before(), n->After()})
            if (pseudo)
                stack.push_back(pseudo);
    }
}

int32_t TStyledHTMLNode::StyleHeight() const
{
    // 0 means no height property is set.
    return FStyle && FStyle->HasProp(cspHeight) ? MeasureToIntPx(FStyle->Height()) : 0;
}

} // namespace qb
