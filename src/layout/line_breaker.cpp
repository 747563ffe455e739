// Breaking a flow's chain into lines (TFlow::CalcLines).

#include <algorithm>
#include <cmath>

#include "layout/document.h"
#include "layout/floats.h"
#include "layout/flow.h"
#include "layout/text_element.h"

namespace qb {

namespace {

bool IsOpenOrClose(const THtLineBlock* b)
{
    // Opening and closing boxes of inline elements take part in breaking but do not count as
    // content that stops a block from taking the line.
    return b->Has(trfInlineStart) || b->Has(trfInlineEnd);
}

bool IsAtomic(const TElement* E)
{
    // Atomic inlines are laid out whole, so their width is known before the line is measured.
    if (E->IsText() || !E->Style())
        return false;
    TDisplayStyle d = E->Style()->Display();
    return d == dsInlineBlock || d == dsInlineFlex || d == dsInlineTable;
}

const TBaseElementStyle* BoxStyle(const THtLineBlock* b)
{
    return b->E->IsText() ? b->E->StyledParent()->Style() : b->E->Style();
}

bool Wraps(TWhiteSpace ws)
{
    // Only nowrap and pre forbid wrapping. Pre-line and the other values still wrap at break
    // opportunities.
    return ws != wsNowrap && ws != wsPre;
}

// Grows the content height of the float context root that holds the flow's
// owner to include a float whose bottom is Bottom in the owner's content box.
void GrowContextToFloat(TElement* Owner, float Bottom)
{
    TElement* e = Owner;
    // Walks up to the float context root, turning Bottom into each container's content
    // coordinates. For example, Bottom 50 in an element at top 20 with margin 5, border 1 and
    // padding 4 becomes 80 in its container's coordinates. The walk also stops at an element with
    // no container, or one that is its own container.
    while (!e->StartsFloatContext()) {
        TElement* c = e->LayoutContainer();
        if (!c || c == e)
            break;
        Bottom += e->OuterRect.Top + e->MarginTop + e->BorderTop + e->PaddingTop;
        e = c;
    }
    // The context only grows, so one float cannot shrink a height another float set.
    e->ContentHeight = std::max(e->ContentHeight, Bottom);
}

} // namespace

bool TFlow::CalcLines()
{
    bool result = false;
    MaxY = 0;
    ResetLines();
    // The rectangle starts inverted so that the first union sets it. If nothing widens it, the
    // check at the end turns it into an empty rectangle.
    ContentRect = TRectF{400000, 400000, -400000, -400000};
    ContentRect.Left = std::min(ContentRect.Left, CurX);
    FLastFloatTop = 0;
    LastBorderBottom = StartY;
    const TBaseElementStyle* os = Owner->Style();
    bool justify = os && os->TextAlign() == thJustify;
    for (THtLineBlock* b = FirstBlock; b; b = b->NextBlock) {
        // Each pass lays out every box again, so the processed marks from the last pass are
        // cleared first.
        b->Set(trfProcessed, false);
        // Justification stretched spaces in the last pass: back to their natural width.
        if (justify && b->IsText() && b->Has(trfSpace) && !b->Has(trfHidden) && b->LogicalWidth > 0) {
            auto* te = static_cast<TTextElement*>(b->E);
            // A collapsible space shrinks to one space width; a preserved run shrinks to Count
            // spaces.
            b->LogicalWidth = b->Has(trfCollapsible) ? te->SpaceWidth() : b->Count * te->SpaceWidth();
        }
    }
    float lineSpace = std::round(Owner->InnerWidth);
    THtLineBlock* g = FirstBlock;
    // Each pass builds one line starting at g. R is the last box after which a break is allowed, S
    // is a break-all word that starts a new break point, and P is the previous visible box.
    while (g) {
        TLineInfo& L = FLines[size_t(Line)];
        float A = AvailableWidth(L.Height);
        THtLineBlock *R = nullptr, *S = nullptr, *P = nullptr, *end = nullptr, *split = nullptr, *hyphen = nullptr;
        int32_t hyphenKeep = 0;
        bool forced = false, blockLine = false, hasContent = false;
        float x = CurX, splitX = 0;
        for (THtLineBlock* b = g; b; b = b->NextBlock) {
            end = b;
            // Hidden boxes are skipped, but one that is LastBlock still ends the scan.
            if (b->Has(trfHidden)) {
                if (b == LastBlock)
                    break;
                continue;
            }
            TElement* E = b->E;
            if (b->Has(trfBlock) && b->InFlow()) {
                // A block after inline content ends the line before it. A block at the line's
                // start, or after opening boxes only, gets a block line of its own.
                if (b != g && hasContent) {
                    end = b->PreviousBlock;
                } else {
                    blockLine = true;
                }
                break;
            }
            if (b->Has(trfOutofFlow)) {
                bool floating = E->Style() && E->Style()->Float() != fNone;
                if (!floating) {
                    // Absolutely positioned: laid out here, moved to its static
                    // position with its line and placed by its containing block.
                    b->Left = x;
                    b->Top = CurY;
                    if (!b->Has(trfProcessed)) {
                        result |= E->CalcLayout();
                        b->Set(trfProcessed, true);
                    }
                } else if (!b->Has(trfProcessed)) {
                    // A float never goes above an earlier float's top.
                    float top = std::max(FLastFloatTop, CurY);
                    b->Left = 0;
                    b->Top = top;
                    result |= E->CalcLayout();
                    b->Set(trfProcessed, true);
                    // A float wider than the room left moves below the current line. For example,
                    // with A = 300 and x = 250, an 80-wide float does not fit in 50 and drops to
                    // the next line's top.
                    if (hasContent && E->OuterRect.Width() > A - x)
                        top = CurY + L.Height + L.TopMargin + L.BottomMargin;
                    b->Top = top;
                    E->PlaceElement(*this);
                    FLastFloatTop = std::max(FLastFloatTop, E->OuterRect.Top);
                    GrowContextToFloat(Owner, E->OuterRect.Bottom);
                    if (TElement* bc = Owner; bc->SelfFlow)
                        bc->SelfFlow->MinWidth = std::max(bc->SelfFlow->MinWidth,
                            std::ceil(E->OuterDeltaX() + E->InnerDeltaX() + E->MinContentWidth()));
                    // The placed float narrows the line. If the content so far no longer fits and
                    // a wrapping break exists, the line ends at R or just before S.
                    A = AvailableWidth(L.Height);
                    if (x > A && (R || S) && Wraps(BoxStyle(b)->WhiteSpace())) {
                        end = R ? R : S->PreviousBlock;
                        break;
                    }
                }
                if (b == LastBlock)
                    break;
                continue;
            }
            if (b->IsLineBreak()) {
                forced = true;
                break;
            }
            const TBaseElementStyle* bs = BoxStyle(b);
            TCSSWordBreak wb = bs ? bs->CalculatedWordBreak() : wbNormal;
            // A break between P and b needs P to allow one after it or b before it, and the other
            // side must not prohibit it.
            if (P && ((P->CanBreakAfter() && !b->Has(trfProhibitLeftBreak))
                    || (b->CanBreakBefore() && !P->Has(trfProhibitRightBreak))))
                R = P;
            // Under break-all, every word is its own break point, and it drops any earlier R.
            if (wb == wbBreakAll && b->IsText() && !b->Has(trfSpace)) {
                S = b;
                R = nullptr;
            }
            if (IsAtomic(E) && !b->Has(trfProcessed)) {
                b->Left = x;
                b->Top = CurY;
                result |= E->CalcLayout();
                b->Set(trfProcessed, true);
            }
            float w = b->LogicalWidth;
            bool wraps = Wraps(b->WhiteSpace());
            bool blank = b->Has(trfCollapsible) || (b->Has(trfSpace) && b->IsText());
            // An overflowing word is hyphenated when the element finds a point that fits in A - x.
            // That check runs before any break point R is tried.
            if (!blank && wraps && x + std::trunc(w) > A && b->IsText() && E->IsText()) {
                // A word that overflows ends the line with a hyphen where it may.
                auto* te = static_cast<TTextElement*>(E);
                int32_t keep = te->HyphenationPoint(b, A - x, te->SpaceWidth());
                if (keep > 0) {
                    hyphen = b;
                    hyphenKeep = keep;
                    break;
                }
            }
            // With content already on the line, the line prefers the last break point R. Under
            // break-all a splittable word is cut instead. If there is neither a break point nor a
            // cut, the box stays and overflows.
            if (!blank && wraps && x + std::trunc(w) > A && x > 0) {
                bool canSplit = b->IsText() && b->Count >= 2
                    && (wb == wbBreakWord || wb == wbBreakAll || wb == wbHyphens || bs->WordWrap() == wwBreakWord);
                if (R && !(wb == wbBreakAll && canSplit)) {
                    end = R;
                    break;
                }
                if (canSplit) {
                    split = b;
                    splitX = x;
                    break;
                }
                if (R) {
                    end = R;
                    break;
                }
            } else if (!blank && wraps && x + std::trunc(w) > A && b->IsText() && b->Count >= 2
                && (wb == wbBreakWord || wb == wbBreakAll || bs->WordWrap() == wwBreakWord)) {
                // Alone on its line and still too wide: cut it.
                split = b;
                splitX = x;
                break;
            }
            x += w;
            if (!IsOpenOrClose(b))
                hasContent = true;
            P = b;
            if (b == LastBlock)
                break;
        }
        if (hyphen) {
            auto* te = static_cast<TTextElement*>(hyphen->E);
            // If the split fails, end is still the hyphen box from the loop, which ends the line
            // unhyphenated. On success, the line's part gains one space width for the hyphen.
            if (te->SplitBlockAtChar(hyphen, hyphenKeep)) {
                // The hyphen shows at the end of the line.
                hyphen->Set(trfHyphen, true);
                hyphen->LogicalWidth += te->SpaceWidth();
                end = hyphen;
            }
        }
        if (split) {
            auto* te = static_cast<TTextElement*>(split->E);
            // The first part keeps what fits in A - splitX. If no cut is made, the word moves to
            // the next line unless it is the line's first box, which must stay.
            THtLineBlock* second = te->SplitBlock(split, A - splitX);
            if (second)
                end = split;
            else if (split != g && split->PreviousBlock)
                end = split->PreviousBlock;
            else
                end = split;
        }
        if (!end)
            end = LastBlock;
        // Closing boxes and collapsible blanks right after the line belong to it.
        while (!blockLine && end != LastBlock && end->NextBlock) {
            THtLineBlock* n = end->NextBlock;
            if (n->Has(trfInlineEnd)) {
                end = n;
            } else if (n->Has(trfCollapsible) && !n->IsLineBreak()) {
                n->LogicalWidth = 0;
                end = n;
            } else {
                break;
            }
        }
        if (forced)
            end->LogicalWidth = 0;
        if (blockLine) {
            // Empty boxes before the block (opening boxes) share its line.
            float top = CurY;
            result |= PlaceBlockLine(end, lineSpace);
            for (THtLineBlock* b = g; b != end; b = b->NextBlock) {
                b->Left = 0;
                b->Top = FLines[size_t(Line)].Y;
                b->Line = Line;
                // Absolutely positioned boxes before the block are placed at the top of the
                // block's margin rather than at its line's top.
                if (b->Has(trfOutofFlow) && b->E->IsAbsolutelyPositioned()) {
                    // Where the block's margin starts.
                    b->Top = top;
                    b->E->PlaceElement(*this);
                }
            }
        } else {
            // The final or forced line is flagged; presumably justification leaves that line
            // unstretched.
            result |= CalcCurrentLine(g, end, lineSpace, end == LastBlock || forced);
        }
        if (end == LastBlock || !end->NextBlock)
            break;
        g = end->NextBlock;
        NextLine();
    }
    TLineInfo& last = FLines[size_t(Line)];
    // A trailing empty inline line adds nothing to MaxY.
    if (last.IsBlock || last.HasContent)
        MaxY = std::max(MaxY, last.Y + last.Height + last.BottomMargin);
    CollapseLastBottomMargin();
    if (ContentRect.Left > ContentRect.Right)
        ContentRect = TRectF{};
    return result;
}

} // namespace qb
