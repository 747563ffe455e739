// Collapsing vertical margins between block lines of a flow.

#include <algorithm>
#include <cmath>

#include "layout/element.h"
#include "layout/flow.h"

namespace qb {

namespace {

bool CollapsesThrough(const TElement* P, bool Top)
{
    if (P->IsLayoutRoot() || P->TagId() == THtTagId::Html || P->IsText() || !P->Style())
        return false;
    const TBaseElementStyle* s = P->Style();
    if (!P->IsBlock() || s->Display() == dsTable || P->OutofFlow() || s->Position() == epRelative)
        return false;
    if (s->OverflowX() != eoVisible || s->OverflowY() != eoVisible)
        return false;
    // A flex container and its items keep the margins of their content inside.
    const TStyledHTMLNode* parent = P->StyledParent();
    auto isFlex = [](const TBaseElementStyle* st) {
        return st && (st->Display() == dsFlex || st->Display() == dsInlineFlex);
    };
    if (isFlex(s) || (parent && isFlex(parent->Style())))
        return false;
    if (Top)
        return P->BorderTop == 0 && P->PaddingTop == 0;
    return P->BorderBottom == 0 && P->PaddingBottom == 0;
}

// The border box of E has no height.
bool IsEmptyBlock(const TElement* E)
{
    return E->InnerHeight <= 0 && E->BorderTop + E->BorderBottom + E->PaddingTop + E->PaddingBottom <= 0;
}

} // namespace

bool TElement::CanCollapseTop() const
{
    return CollapsesThrough(this, true);
}

bool TElement::CanCollapseBottom() const
{
    return CollapsesThrough(this, false) && !(SizeFlags & sfHeightDefinite);
}

// Whether E's top margin collapses into its container's: E is the first
// in-flow block of its container's flow and the container lets margins through.
static bool CollapsesIntoContainerTop(TElement* E)
{
    THtLineBlock* box = E->LineBlocks.First();
    TFlow* flow = E->ContainerFlow();
    if (!box || !flow || box->Flow != flow || E->TagId() == THtTagId::Body || E->OutofFlow() || !E->IsBlock())
        return false;
    for (int32_t i = box->Line - 1; i >= 0; --i) {
        const TLineInfo& L = flow->GetLine(i);
        if (L.IsBlock || L.HasContent || L.Height > 0)
            return false;
    }
    return flow->Owner->CanCollapseTop();
}

float TElement::CollapseThroughTop(float m)
{
    // The margins of a chain of first children collapse into one: the
    // outermost element of the chain carries the largest.
    TElement* top = this;
    while (CollapsesIntoContainerTop(top))
        top = top->LayoutContainer();
    if (top->MarginTop < m) {
        float old = top->MarginTop;
        float raise = m - old;
        // The raised margin also collapses with the bottom margin of the block
        // before it, which its line was placed against.
        THtLineBlock* box = top->LineBlocks.First();
        TFlow* flow = top->ContainerFlow();
        if (box && flow && box->Flow == flow) {
            int32_t prev = box->Line - 1;
            while (prev >= 0 && !flow->GetLine(prev).IsBlock && !flow->GetLine(prev).HasContent
                && flow->GetLine(prev).Height <= 0)
                --prev;
            if (prev >= 0 && flow->GetLine(prev).IsBlock && flow->GetLine(prev).FirstBox) {
                TElement* S = flow->GetLine(prev).FirstBox->E;
                float b = IsEmptyBlock(S) ? 0 : std::max(0.f, S->MarginBottom);
                raise -= std::min(b, m) - std::min(b, std::max(0.f, old));
            }
        }
        if (raise <= 0)
            return m;
        top->MarginTop = old + raise;
        top->OuterRect.Bottom += raise;
        top->CalcRects();
    }
    return m;
}

float TElement::CollapsedTopMargin(TFlow& Flow, int32_t LineIndex)
{
    float m = MarginTop;
    if (TagId() == THtTagId::Body || OutofFlow() || !IsBlock())
        return 0;
    // The previous line, past empty inline lines (blanks between blocks).
    int32_t prev = LineIndex - 1;
    while (prev >= 0 && !Flow.GetLine(prev).IsBlock && !Flow.GetLine(prev).HasContent
        && Flow.GetLine(prev).Height <= 0)
        --prev;
    if (prev >= 0 && !Flow.GetLine(prev).IsBlock)
        return 0;
    if (prev < 0) {
        if (m <= 0)
            return 0;
        TElement* P = Flow.Owner;
        if (!P->CanCollapseTop())
            return 0;
        if (P->MarginTop >= m)
            return m;
        return P->CollapseThroughTop(m);
    }
    const TLineInfo& line = Flow.GetLine(prev);
    TElement* S = line.FirstBox ? line.FirstBox->E : nullptr;
    if (!S)
        return 0;
    if (IsEmptyBlock(S)) {
        // The margins run on through an empty block.
        float b = Flow.CurY - Flow.LastBorderBottom;
        return b <= 0 || m <= 0 ? 0 : std::min(b, m);
    }
    // The line starts below S's positive bottom margin and B's border top is
    // its own top margin further: move it up so that the gap is the largest
    // positive margin plus the most negative one.
    float b = S->MarginBottom;
    float gap = std::max({0.f, b, m}) + std::min({0.f, b, m});
    return std::max(0.f, b) + m - gap;
}

void TFlow::CollapseLastBottomMargin()
{
    const TLineInfo& L = FLines[size_t(Line)];
    if (!L.IsBlock || !L.FirstBox)
        return;
    TElement* E = L.FirstBox->E;
    if (!Owner->CanCollapseBottom() || E->OutofFlow())
        return;
    float mb = IsEmptyBlock(E) ? (L.Y + L.Height) - LastBorderBottom : E->MarginBottom;
    if (mb <= 0)
        return;
    Owner->MarginBottom = std::max(Owner->MarginBottom, mb);
    FLines[size_t(Line)].Height -= mb;
    MaxY = std::max(0.f, MaxY - mb);
}

} // namespace qb
