// The flow: chain building with content widths, lines, and line placement.
// Block lines and floats are handed to the element side (block_content.cpp).

#include "layout/flow.h"

#include <algorithm>
#include <cmath>

#include "core/exception.h"
#include "layout/document.h"
#include "layout/floats.h"
#include "layout/line_order.h"
#include "layout/text_element.h"
#include "layout/pixels.h"

namespace qb {

namespace {

// Atomic inlines are non-text elements displayed inline-block, inline-flex or inline-table, or
// table cells not laid out as blocks; text and unstyled elements never are.
bool IsAtomicInline(const TElement* E)
{
    if (E->IsText() || !E->Style())
        return false;
    TDisplayStyle d = E->Style()->Display();
    return d == dsInlineBlock || d == dsInlineFlex || d == dsInlineTable || (d == dsTableCell && !E->IsBlock());
}

// Boxes marked trfInlineStart or trfInlineEnd open or close an inline element and are passed over
// wherever only content counts.
bool IsOpenOrClose(const THtLineBlock* b)
{
    return b->Has(trfInlineStart) || b->Has(trfInlineEnd);
}

// The style a box's text reads: a text element reads its parent's.
const TBaseElementStyle* BoxStyle(const THtLineBlock* b)
{
    return b->E->IsText() ? b->E->StyledParent()->Style() : b->E->Style();
}

bool Wraps(TWhiteSpace ws)
{
    // Only nowrap and pre forbid wrapping; every other white-space value lets lines break.
    return ws != wsNowrap && ws != wsPre;
}

} // namespace

TFlow::TFlow(TElement* AOwner)
    : Owner(AOwner)
{
    FLines.resize(1);
}

TFlow::~TFlow()
{
    Reset();
}

void TFlow::Reset()
{
    // Blocks are unlinked from the chain and from this flow, not deleted.
    for (THtLineBlock* b = FirstBlock; b;) {
        THtLineBlock* next = b->NextBlock;
        b->Flow = nullptr;
        b->NextBlock = b->PreviousBlock = nullptr;
        b = next;
    }
    FirstBlock = LastBlock = nullptr;
    const TBaseElementStyle* s = Owner->Style();
    TextIndent = s && s->HasProp(cspTextIndent) ? MeasureToPx(s->TextIndent()) : 0;
    // The indent counts toward the first line's widths; a negative indent counts as 0 there, while
    // ContentWidth keeps it rounded, sign included.
    MinWidth = MaxContentWidth = FCurMinRun = FCurMaxLine = std::max(0.f, TextIndent);
    FFloatMax = 0;
    ContentWidth = std::round(TextIndent);
    ContentRect = TRectF{};
}

TLineInfo& TFlow::GetLine(int32_t Index)
{
    // Only lines in [0, FLineCount) are valid, even though doubling may leave FLines with more
    // entries.
    if (Index < 0 || Index >= FLineCount)
        throw EHtException("flow line index out of range");
    return FLines[size_t(Index)];
}

const TLineInfo& TFlow::GetLine(int32_t Index) const
{
    if (Index < 0 || Index >= FLineCount)
        throw EHtException("flow line index out of range");
    return FLines[size_t(Index)];
}

void TFlow::UpdateContentRect(const TRectF& R)
{
    // Edges are floored and ceiled so the rect covers every partly touched pixel; it only grows
    // until Reset.
    ContentRect.Left = std::min(ContentRect.Left, std::floor(R.Left));
    ContentRect.Top = std::min(ContentRect.Top, std::floor(R.Top));
    ContentRect.Right = std::max(ContentRect.Right, std::ceil(R.Right));
    ContentRect.Bottom = std::max(ContentRect.Bottom, std::ceil(R.Bottom));
}

// Links ABlock at the end of the chain and folds its width into the min-content and max-content
// widths; returns false only when a collapsible blank is hidden and left unlinked.
bool TFlow::AddBlock(THtLineBlock* ABlock)
{
    // P: the previous in-flow box, past out-of-flow, opening and closing boxes.
    THtLineBlock* P = LastBlock;
    while (P && (P->Has(trfOutofFlow) || IsOpenOrClose(P)))
        P = P->PreviousBlock;
    // A blank after nothing, a block or another blank loses its width; it is hidden and not linked
    // unless it carries a break flag and follows a blank without break-after, and then it stays
    // with zero width.
    if (ABlock->Has(trfCollapsible)) {
        if (!P || P->Has(trfBlock) || P->Has(trfCollapsible)) {
            ABlock->LogicalWidth = 0;
            bool noBreak = !ABlock->Has(trfBreakBefore) && !ABlock->Has(trfBreakAfter);
            if (noBreak || !P || P->Has(trfBreakAfter) || P->Has(trfBlock)) {
                ABlock->Set(trfHidden, true);
                return false;
            }
        }
    }
    bool block = ABlock->Has(trfBlock);
    bool outOfFlow = ABlock->Has(trfOutofFlow);
    // Blanks at the end of the chain are hidden, taken out of the current line's max width and
    // removed before an in-flow block; this loop advances only because RemoveFromFlow takes b off
    // the end.
    if (block && !outOfFlow) {
        // Blanks before a block go.
        while (LastBlock && LastBlock->Has(trfCollapsible)) {
            THtLineBlock* b = LastBlock;
            FCurMaxLine -= b->LogicalWidth;
            b->LogicalWidth = 0;
            b->Set(trfHidden, true);
            b->RemoveFromFlow();
        }
    }
    ABlock->Flow = this;
    ABlock->PreviousBlock = LastBlock;
    ABlock->NextBlock = nullptr;
    if (LastBlock)
        LastBlock->NextBlock = ABlock;
    else
        FirstBlock = ABlock;
    LastBlock = ABlock;

    TElement* E = ABlock->E;
    // A forced break closes the current run and line: both fold into the totals and every running
    // width restarts at 0.
    if (ABlock->Has(trfLineBreak)) {
        MinWidth = std::max(MinWidth, FCurMinRun);
        MaxContentWidth = std::max(MaxContentWidth, FCurMaxLine);
        FCurMinRun = FCurMaxLine = FFloatMax = 0;
        return true;
    }
    bool floating = E->Style() && !E->IsText() && E->Style()->Float() != fNone;
    // An in-flow block stands alone, so it closes the current run and line and adds its own min
    // and max widths plus its horizontal deltas; pending float widths join the max.
    if (block && !floating) {
        if (outOfFlow)
            return true;
        float d = E->InnerDeltaX() + E->OuterDeltaX();
        MinWidth = std::max({MinWidth, FCurMinRun, E->MinContentWidth() + d});
        MaxContentWidth = std::max({MaxContentWidth, FCurMaxLine, E->MaxContentWidth() + d, FFloatMax});
        FCurMinRun = FCurMaxLine = FFloatMax = 0;
        return true;
    }
    float c, w;
    // Floats sit side by side on a line, so their widths add to FFloatMax only, never to the min
    // width or the current run.
    if (floating) {
        float d = E->InnerDeltaX() + E->OuterDeltaX();
        FFloatMax += std::max(ABlock->LogicalWidth, d + E->MaxContentWidth());
        return true;
    }
    if (outOfFlow)
        return true;
    // An atomic inline's min and max come from its content plus deltas, the max never below the
    // min; a calculated fixed width makes both equal the box width.
    if (IsAtomicInline(E)) {
        float d = E->InnerDeltaX() + E->OuterDeltaX();
        c = E->MinContentWidth() + d;
        w = std::max(c, E->MaxContentWidth() + d);
        if (E->HasFlag(efStyleCalculated) && (E->SizeFlags & sfWidthFixed))
            c = w = ABlock->LogicalWidth;
    } else {
        w = c = ABlock->LogicalWidth;
        const TBaseElementStyle* s = BoxStyle(ABlock);
        // Wrapping text that may break inside words adds nothing to the min width.
        if (s && ABlock->IsText() && Wraps(s->WhiteSpace())
            && (s->CalculatedWordBreak() == wbBreakWord || s->CalculatedWordBreak() == wbBreakAll))
            c = 0;
    }
    FCurMaxLine += w;
    const TBaseElementStyle* os = Owner->Style();
    TWhiteSpace ows = os ? os->WhiteSpace() : wsNormal;
    // The box joins the previous one when no break is allowed between them. Joined boxes grow the
    // unbreakable run; otherwise the run closes into MinWidth and a new one starts. Example: words
    // 30 and 20 wide make a run of 50 when joined, else MinWidth becomes at least 30 and the run
    // 20.
    bool joins = (!ABlock->CanBreakBefore() || (P && P->Has(trfProhibitRightBreak)))
        && (ABlock->Has(trfProhibitLeftBreak) || !P || !P->CanBreakAfter());
    if (!Wraps(ows) || joins) {
        FCurMinRun += c;
    } else {
        MinWidth = std::max(MinWidth, FCurMinRun);
        FCurMinRun = c;
    }
    return true;
}

void TFlow::UpdateMinMax()
{
    // Trailing blanks leave the widths.
    for (THtLineBlock* b = LastBlock; b; b = b->PreviousBlock) {
        // Out-of-flow, opening and closing boxes are passed over; the first other box that is not
        // blank ends the trim.
        if (b->Has(trfOutofFlow) || IsOpenOrClose(b))
            continue;
        if (!b->Has(trfCollapsible))
            break;
        FCurMaxLine -= b->LogicalWidth;
        // The run is kept from going below 0 when blanks were not part of it.
        FCurMinRun = std::max(0.f, FCurMinRun - b->LogicalWidth);
        b->LogicalWidth = 0;
        b->Set(trfHidden, true);
    }
    MinWidth = std::max(MinWidth, FCurMinRun);
    ContentMinWidth = MinWidth;
    // Floats left on the last line count toward its max width.
    FCurMaxLine = std::max(FCurMaxLine, FFloatMax);
    MaxContentWidth = std::max(MaxContentWidth, FCurMaxLine);
    const TBaseElementStyle* s = Owner->Style();
    // A floating owner with a given non-percentage width caps its max-content width at that width.
    if (s && s->Float() != fNone && s->HasProp(cspWidth)) {
        TMeasure w = s->Width();
        if (w.Given() && w.FMUnit != muPercent)
            MaxContentWidth = std::min(MaxContentWidth, MeasureToPx(w));
    }
}

void TFlow::ResetLines()
{
    FLineCount = 1;
    FLines[0] = TLineInfo{};
    const TBaseElementStyle* s = Owner->Style();
    if (s)
        FLines[0].Align = s->TextAlign();
    Line = 0;
    CurX = TextIndent;
    CurY = StartY;
}

// Width for a line of the given Height at CurY: the rounded inner width minus float intrusions
// over the current line's margins and that height, never negative. Example: InnerWidth 600 with
// intrusions 100 and 50 leaves 450.
float TFlow::AvailableWidth(float Height) const
{
    float a = std::round(Owner->InnerWidth);
    if (TBlockFloats* map = Owner->FloatMap(); map && !map->Empty()) {
        const TLineInfo& L = FLines[size_t(Line)];
        int32_t ol, orr;
        int32_t h = CeilPx(L.TopMargin + Height + L.BottomMargin);
        map->MaxWidth(RoundPx(CurY), std::max(h, 1), ol, orr);
        a -= float(ol + orr);
    }
    return std::max(0.f, a);
}

void TFlow::NextLine()
{
    const TLineInfo& L = FLines[size_t(Line)];
    // The next line starts below this one's height and bottom margin, rounded to whole pixels.
    CurY = std::round(CurY + L.Height + L.BottomMargin);
    MaxY = std::max(MaxY, CurY);
    THAlign align = L.Align;
    ++Line;
    // Storage doubles when full; the constructor's single entry keeps the size from staying 0.
    if (size_t(Line) >= FLines.size())
        FLines.resize(FLines.size() * 2);
    FLineCount = Line + 1;
    TLineInfo& N = FLines[size_t(Line)];
    N = TLineInfo{};
    // Alignment carries over from the previous line.
    N.Align = align;
    N.Y = CurY;
    const TBaseElementStyle* s = Owner->Style();
    // A given line-height presets the new line's height; otherwise it starts from the fresh
    // TLineInfo.
    if (s && s->HasProp(cspLineHeight)) {
        TMeasure lh = s->LineHeight();
        if (lh.Given() && !lh.Has(mfInitial))
            N.Height = MeasureToPx(lh);
    }
    CurX = 0;
}

// Grows L by box b according to b's vertical alignment: Ascent and Descent track text around the
// baseline, Leading and Trailing the full extent above and below it.
void TFlow::TakeMetrics(TLineInfo& L, THtLineBlock* b)
{
    bool text = b->IsText();
    bool blank = b->Has(trfSpace) || b->Has(trfCollapsible);
    // Opening, closing and blank text boxes add no height unless their text keeps white space
    // (nowrap, pre, pre-wrap); line breaks always count.
    if ((IsOpenOrClose(b) || (blank && text)) && !b->IsLineBreak()) {
        const TBaseElementStyle* s = BoxStyle(b);
        bool keeps = text && s && (s->WhiteSpace() == wsNowrap || s->WhiteSpace() == wsPre || s->WhiteSpace() == wsPreWrap);
        if (!keeps)
            return;
    }
    float h = b->LogicalHeight, a = b->Ascent, d = b->Descent();
    TElement* E = b->E;
    THtFont* font = E->IsText() ? static_cast<TTextElement*>(E)->Font() : nullptr;
    float fontAscent = font ? font->Ascent : a;
    float fontDescent = font ? font->Descent : d;
    switch (b->VAlign) {
    case vaBaseLine:
        if (text) {
            L.Ascent = std::max(L.Ascent, a);
            L.Descent = std::max(L.Descent, d);
            // The text's line height shares its extra space above and below (half-leading).
            if (E->IsText()) {
                // Example: line height 20 with ascent 12 and descent 4 gives half = 2, so Leading
                // reaches at least 14 and Trailing at least 6.
                float half = (static_cast<TTextElement*>(E)->LineHeight() - (a + d)) / 2;
                L.Leading = std::max(L.Leading, a + half);
                L.Trailing = std::max(L.Trailing, d + half);
            }
        } else {
            L.Leading = std::max(L.Leading, a);
            L.Trailing = std::max(L.Trailing, h - a);
        }
        break;
    case vaBottom:
        // A bottom-aligned box taller than the line pushes the baseline down by the excess.
        if (L.Height < h) {
            if (text)
                L.Ascent += h - L.Height;
            else
                L.Leading += h - L.Height;
        }
        break;
    case vaSub:
        if (text) {
            L.Ascent = std::max(L.Ascent, a);
            // Subscript text deepens the descent by a quarter of the box height; superscript below
            // raises the ascent the same way.
            L.Descent = std::max(L.Descent, d + h / 4);
        }
        break;
    case vaSuper:
        if (text) {
            L.Ascent = std::max(L.Ascent, a + h / 4);
            L.Descent = std::max(L.Descent, d);
        }
        break;
    case vaTextTop:
        if (!text) {
            L.Height = std::max(L.Height, L.Ascent - fontAscent + h);
            L.Trailing = std::max(L.Trailing, L.Height - L.Ascent);
        }
        break;
    case vaTextBottom:
        L.Leading += std::max(0.f, fontDescent + L.Ascent - h);
        L.Height = std::max(L.Height, L.Leading + L.Trailing);
        break;
    case vaMiddle:
        L.Ascent = std::max(L.Ascent, a);
        // A replaced element in middle alignment adds only half its descent.
        L.Descent = std::max(L.Descent, E->IsReplacedElement() ? d / 2 : d);
        break;
    case vaTop:
        break;
    }
    // These keep Leading at least Ascent and Trailing at least Descent, with Height covering both
    // sums and the box's own height.
    L.Leading = std::max(L.Leading, L.Ascent);
    L.Trailing = std::max(L.Trailing, L.Descent);
    L.Height = std::max({L.Height, L.Leading + L.Trailing, h});
    L.Height = std::max(L.Height, L.Ascent + L.Descent);
}

// Sets b->Top from the line's top, height and baseline, so it needs TakeMetrics to have finished
// the whole line.
void TFlow::PlaceVertically(const TLineInfo& L, THtLineBlock* b)
{
    // The line's baseline: below the tallest ascent, text ascents counting
    // their half-leading.
    float baseline = L.Y + L.Leading;
    float h = b->LogicalHeight;
    float top;
    switch (b->VAlign) {
    case vaTop:
    case vaTextTop:
        top = L.Y;
        break;
    case vaBottom:
    case vaTextBottom:
        top = L.Y + L.Height - h;
        break;
    case vaMiddle: {
        const TBaseElementStyle* s = Owner->Style();
        float fs = s ? s->IntFontSize() : 16;
        // Middle alignment puts a text box on the baseline and centres any other box on a point
        // fs/3.5 above it, with fs 16 when the owner has no style.
        top = b->IsText() ? baseline - b->Ascent : baseline - fs / 3.5f - h / 2;
        break;
    }
    case vaSub:
        // Example: baseline 114, ascent 12, height 16 gives a subscript top of 106.
        top = baseline - b->Ascent + h / 4;
        break;
    case vaSuper:
        top = baseline - b->Ascent - h / 4;
        break;
    default:
        top = baseline - b->Ascent;
        break;
    }
    // Nothing starts above the line's top.
    b->Top = std::max(L.Y, top);
}

float TFlow::TabWidth(THtLineBlock* Tab, THtLineBlock* LastBox, float X) const
{
    // The text up to the next tab: a right or centre stop aligns it.
    float following = 0;
    // Sums the widths of visible in-flow boxes after the tab, up to the next tab or LastBox.
    for (THtLineBlock* b = Tab; b != LastBox && b->NextBlock;) {
        b = b->NextBlock;
        if (b->Has(trfTab))
            break;
        if (!b->Has(trfOutofFlow) && !b->Has(trfHidden))
            following += b->LogicalWidth;
    }
    auto* te = static_cast<TTextElement*>(Tab->E);
    const TBaseElementStyle* s = BoxStyle(Tab);
    // Without a style the tab keeps its measured width.
    if (!s)
        return Tab->LogicalWidth;
    float at = X;
    // Each tab in the box, at least one, advances to the next stop; the width is the distance from
    // X, never negative.
    for (int32_t i = 0; i < std::max(1, Tab->Count); ++i)
        at = NextTabStop(*s, at, following, te->SpaceWidth());
    return std::max(0.f, at - X);
}

void TFlow::Justify(THtLineBlock* FirstBox, THtLineBlock* LastBox, float LineSpace, const TLineInfo& L)
{
    // Trailing spaces and closing boxes do not count.
    THtLineBlock* end = LastBox;
    // end steps back over trailing spaces, closing boxes and hidden boxes, never past FirstBox.
    while (end != FirstBox && (end->Has(trfSpace) || end->Has(trfInlineEnd) || end->Has(trfHidden)))
        end = end->PreviousBlock;
    float spaces = 0, total = 0;
    for (THtLineBlock* b = FirstBox;; b = b->NextBlock) {
        if (!b->Has(trfOutofFlow) && !b->Has(trfHidden)) {
            total += b->LogicalWidth;
            if (b->Has(trfSpace) && b->IsText())
                spaces += b->LogicalWidth;
        }
        if (b == end)
            break;
    }
    // Nothing is stretched without spaces or spare room.
    if (spaces <= 0)
        return;
    float room = LineSpace - float(L.LeftOffset + L.RightOffset) - total;
    if (room <= 0)
        return;
    // Each visible text space is scaled so the spaces together also take up the spare room.
    // Example: spaces 20, room 30 gives f 2.5, so the spaces total 50.
    float f = (spaces + room) / spaces;
    for (THtLineBlock* b = FirstBox;; b = b->NextBlock) {
        if (b->Has(trfSpace) && b->IsText() && !b->Has(trfHidden))
            b->LogicalWidth *= f;
        if (b == end)
            break;
    }
}

// Lays out FirstBox through LastBox, both included, as line Line at CurY: metrics, float offsets,
// horizontal positions, bidi order and alignment, then vertical placement and positioned elements.
bool TFlow::CalcCurrentLine(THtLineBlock* FirstBox, THtLineBlock* LastBox, float LineSpace, bool IsLastLine)
{
    bool result = false;
    TLineInfo& L = FLines[size_t(Line)];
    L.FirstBox = FirstBox;
    L.IsBlock = false;
    L.Y = CurY;
    const TBaseElementStyle* os = Owner->Style();
    L.Align = os ? os->TextAlign() : thStart;
    bool rtl = os && os->CalculatedDirection() == cdRTL;
    bool forcedEnd = LastBox->IsLineBreak();
    // Justified text does not stretch its last line or a line ended by a forced break; those align
    // to the start side.
    if (L.Align == thJustify && (IsLastLine || forcedEnd))
        L.Align = rtl ? thRight : thLeft;

    // Metrics first, so that a float intrusion is asked over the final height.
    for (THtLineBlock* b = FirstBox;; b = b->NextBlock) {
        if (!b->Has(trfOutofFlow) && !b->Has(trfHidden)) {
            TakeMetrics(L, b);
            if (!IsOpenOrClose(b) && !(b->Has(trfCollapsible)))
                L.HasContent = true;
            if (IsAtomicInline(b->E))
                L.TopMargin = std::max(L.TopMargin, 0);
        }
        if (b == LastBox)
            break;
    }
    L.Height = std::max(L.Height, L.Leading + L.Trailing);

    bool first = Line == 0;
    if (TBlockFloats* map = Owner->FloatMap(); map && !map->Empty()) {
        int32_t ol, orr;
        int32_t y = RoundPx(L.Y);
        // The float query covers the line's height less one pixel, at least one, so a float
        // starting on the line's last pixel row does not narrow it. Example: Height 20 at y 0 asks
        // over [0,19).
        map->MaxWidth(y, std::max(1, CeilPx(L.Height) - 1), ol, orr);
        L.LeftOffset = ol;
        L.RightOffset = orr;
    } else {
        L.LeftOffset = L.RightOffset = 0;
    }
    float indent = first ? TextIndent : 0;
    // Justifying before positions are set lets widened spaces move the boxes after them.
    if (L.Align == thJustify)
        Justify(FirstBox, LastBox, LineSpace - indent, L);

    float x = indent;
    bool hasRTL = false;
    // Positions are relative to the line start, the first box after the indent; tab widths depend
    // on the x where the tab starts.
    for (THtLineBlock* b = FirstBox;; b = b->NextBlock) {
        b->Line = Line;
        if (!b->Has(trfOutofFlow)) {
            if (b->Has(trfTab) && !b->Has(trfHidden) && b->IsText())
                b->LogicalWidth = TabWidth(b, LastBox, x);
            b->Left = x;
            if (!b->Has(trfHidden))
                x += b->LogicalWidth;
            hasRTL = hasRTL || b->Bidi == bdRTL;
        }
        if (b == LastBox)
            break;
    }
    // Trailing blanks hang.
    for (THtLineBlock* b = LastBox; b; b = b->PreviousBlock) {
        if (b->Has(trfInlineEnd) || b->Has(trfOutofFlow) || b->Has(trfHidden)) {
            if (b == FirstBox)
                break;
            continue;
        }
        // Collapsible blanks and line breaks at the end come off the measured width; the walk
        // passes over closing, out-of-flow and hidden boxes and stops at the first other box.
        if (!b->Has(trfCollapsible) && !(b->IsLineBreak()))
            break;
        x -= b->LogicalWidth;
        if (b == FirstBox)
            break;
    }
    x = std::fabs(x);
    // L.Width excludes the indent.
    L.Width = CeilPx(x - indent);
    // Bidi reordering runs once widths are known; in a right-to-left paragraph every box then
    // moves left by the width of the hanging trailing blanks.
    if (hasRTL || rtl) {
        ReorderBidi(FirstBox, LastBox, rtl);
        // Trailing blanks hang at the paragraph's end: at the left in a
        // right-to-left line, where the text starts after them.
        float hang = 0;
        for (THtLineBlock* b = LastBox; b && rtl; b = b->PreviousBlock) {
            if (!b->Has(trfOutofFlow) && !b->Has(trfHidden) && !b->Has(trfInlineEnd)) {
                if (!b->Has(trfCollapsible) && !b->IsLineBreak())
                    break;
                hang += b->LogicalWidth;
            }
            if (b == FirstBox)
                break;
        }
        if (hang != 0)
            for (THtLineBlock* b = FirstBox;; b = b->NextBlock) {
                if (!b->Has(trfOutofFlow))
                    b->Left -= hang;
                if (b == LastBox)
                    break;
            }
    }
    // ContentWidth grows to the widest line, indent included.
    ContentWidth = std::max({ContentWidth, float(L.Width) + indent});

    float x0;
    // free is the room left between the float intrusions after the indent and the text.
    float free = LineSpace - L.LeftOffset - L.RightOffset - indent - L.Width;
    switch (L.Align) {
    case thRight:
    case thEnd:
        // Right and end put the line against the right intrusion; end in a right-to-left line goes
        // to the left intrusion, start in one mirrors to the right, and left or justify take the
        // left intrusion.
        x0 = LineSpace - L.RightOffset - L.Width - indent;
        if (L.Align == thEnd && rtl)
            x0 = L.LeftOffset;
        break;
    case thCenter:
    case thXCenter:
        // Centering splits the free room and never goes left of the left intrusion. Example:
        // LineSpace 600, offsets 100 and 50, width 250: free 200, x0 200.
        x0 = L.LeftOffset + std::max(0.f, free / 2);
        break;
    case thStart:
        x0 = rtl ? LineSpace - L.RightOffset - L.Width - indent : L.LeftOffset;
        break;
    default:
        x0 = L.LeftOffset;
        break;
    }
    x0 = std::round(x0);
    // Relatively positioned inline elements move their fragments and all
    // that is inside them.
    bool shifts = Owner->HasFlag(efHasOutOfFlowElements);
    // The static position of an absolutely positioned box: after the content
    // before it; a box that was block-level goes below a line that has some.
    float staticX = x0 + indent;
    bool contentBefore = false;
    for (THtLineBlock* b = FirstBox;; b = b->NextBlock) {
        TElement* E = b->E;
        if (!b->Has(trfOutofFlow)) {
            PlaceVertically(L, b);
            // Positions so far were relative to the line start; x0 moves them into the content
            // box.
            b->Left += x0;
            if (!b->Has(trfHidden)) {
                // staticX follows the right edge of the last visible box, for absolutely
                // positioned boxes later in the line.
                staticX = b->Left + b->LogicalWidth;
                contentBefore |= !IsOpenOrClose(b) && !b->Has(trfCollapsible);
            }
            if (shifts) {
                TPointF shift = E->InlineShift(Owner, IsOpenOrClose(b));
                b->Left += shift.X;
                b->Top += shift.Y;
            }
            // Atomic inlines and inline replaced elements lay out their own content once the box
            // has its final position.
            if (IsAtomicInline(E) || (E->IsReplacedElement() && !b->Has(trfBlock)))
                E->PlaceElement(*this);
            if (!b->Has(trfHidden))
                UpdateContentRect(b->R());
        } else if (E->IsAbsolutelyPositioned()) {
            // An inline-level absolute box sits at staticX on the line top; a block-level one sits
            // at left 0, below the line once content precedes it.
            bool inlineLevel = E->StaticPositionInline();
            b->Left = inlineLevel ? staticX : 0;
            b->Top = inlineLevel || !contentBefore ? L.Y : L.Y + L.Height;
            if (shifts) {
                TPointF shift = E->InlineShift(Owner, false);
                b->Left += shift.X;
                b->Top += shift.Y;
            }
            b->Line = Line;
            E->PlaceElement(*this);
        }
        if (b == LastBox)
            break;
    }
    // LeftOffset now holds the line's start x, truncated, instead of the float intrusion.
    L.LeftOffset = int32_t(x0);
    // Only lines with content extend MaxY.
    if (L.HasContent)
        MaxY = std::max(MaxY, L.Y + L.Height);
    // CurY stays at this line's top; NextLine moves it down.
    CurY = L.Y;
    return result;
}

} // namespace qb
