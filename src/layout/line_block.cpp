// Boxes of a flow and their break opportunities.

#include "layout/line_block.h"

#include "layout/element.h"
#include "layout/flow.h"

namespace qb {

// Freeing a box unlinks it first, so its flow's chain never keeps a pointer to freed memory.
THtLineBlock::~THtLineBlock()
{
    RemoveFromFlow();
}

void THtLineBlock::RemoveFromFlow()
{
    // A box with no flow is already unlinked, so a second call (from Reuse, then the destructor)
    // does nothing.
    if (!Flow)
        return;
    // When the box is the chain's head or tail, the flow's FirstBlock or LastBlock moves to the
    // neighbour; removing the only box leaves both null.
    if (PreviousBlock)
        PreviousBlock->NextBlock = NextBlock;
    else if (Flow->FirstBlock == this)
        Flow->FirstBlock = NextBlock;
    if (NextBlock)
        NextBlock->PreviousBlock = PreviousBlock;
    else if (Flow->LastBlock == this)
        Flow->LastBlock = PreviousBlock;
    // Clearing the box's own links lets a reused box start a fresh chain.
    PreviousBlock = NextBlock = nullptr;
    Flow = nullptr;
}

TWhiteSpace THtLineBlock::WhiteSpace() const
{
    // A line break reports pre-line whatever its style. A text element has no style of its own and
    // reads its styled parent's. A non-text box whose display is not one of the inline kinds
    // reports nowrap, so blocks never offer a soft break.
    if (E->IsLineBreak())
        return wsPreLine;
    const TBaseElementStyle* s = E->IsText() ? E->StyledParent()->Style() : E->Style();
    if (!s)
        return wsNormal;
    if (!IsText() && !E->IsText()) {
        TDisplayStyle d = s->Display();
        if (d != dsInline && d != dsInlineBlock && d != dsInlineFlex && d != dsInlineTable)
            return wsNowrap;
    }
    return s->WhiteSpace();
}

bool THtLineBlock::CanBreakAt(THtTextRunFlag Side) const
{
    // The run's own flag comes first: even a line break offers no break on a side the run does not
    // allow.
    if (!Has(Side))
        return false;
    if (E->IsLineBreak())
        return true;
    if (!IsText() && E->IsBlock())
        return false;
    return WhiteSpace() != wsNowrap;
}

void THtLineBlock::UpdateFlags()
{
    const TBaseElementStyle* s = E->Style();
    bool block = false, outOfFlow = false;
    // Text elements are never block or out of flow. Inline-block, inline-flex and inline-table
    // stay in the line and are not blocks.
    if (s && !E->IsText()) {
        TDisplayStyle d = s->Display();
        block = d == dsBlock || d == dsListItem || d == dsTable || d == dsTableRow || d == dsTableRowGroup
            || d == dsFlex || d == dsTableCell;
        outOfFlow = E->OutofFlow();
    }
    Set(trfBlock, block);
    Set(trfOutofFlow, outOfFlow);
}

THtLineBlock* THtLineBlocks::CreateBlock(TElement* E)
{
    auto box = std::make_unique<THtLineBlock>();
    box->E = E;
    box->UpdateFlags();
    FItems.push_back(std::move(box));
    return FItems.back().get();
}

THtLineBlock* THtLineBlocks::Reuse(TElement* E, int32_t Index)
{
    // Only an existing slot is reused. Its flags are cleared to none and its element replaced
    // after it leaves its old chain, so its former neighbours stay linked.
    if (Index < Count()) {
        THtLineBlock* b = FItems[size_t(Index)].get();
        b->RemoveFromFlow();
        b->Flags = {};
        b->E = E;
        return b;
    }
    return CreateBlock(E);
}

THtLineBlock* THtLineBlocks::InsertAfter(TElement* E, int32_t Index)
{
    auto box = std::make_unique<THtLineBlock>();
    box->E = E;
    // Index + 1 places the box right after Index: Index = Count() - 1 appends, and -1 inserts at
    // the front. The new box has no flags and no chain.
    auto it = FItems.insert(FItems.begin() + Index + 1, std::move(box));
    return it->get();
}

int32_t THtLineBlocks::IndexOf(const THtLineBlock* B) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == B)
            return int32_t(i);
    // -1 when this list does not own B.
    return -1;
}

void THtLineBlocks::Truncate(int32_t NewCount)
{
    // Each popped box is destroyed, and its destructor unlinks it from its flow. A NewCount at or
    // above Count() frees nothing.
    while (Count() > NewCount)
        FItems.pop_back();
}

} // namespace qb
