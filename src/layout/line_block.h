#pragma once

// THtLineBlock: one box in a flow. The boxes of a flow form a chain in
// document order (NextBlock, PreviousBlock); the flow breaks the chain into
// lines. A box is owned by its element's LineBlocks and unlinks itself from
// its flow's chain when freed.

#include <memory>
#include <vector>

#include "core/geometry.h"
#include "css/css_enums.h"
#include "graphics/text_run.h"

namespace qb {

class TElement;
class TFlow;

class THtLineBlock : public THtTextRun {
public:
    ~THtLineBlock() override;

    THtLineBlock* NextBlock = nullptr;
    THtLineBlock* PreviousBlock = nullptr;
    TFlow* Flow = nullptr; // the flow whose chain holds the box, none when unlinked
    TElement* E = nullptr;
    float Left = 0, Top = 0; // in the flow owner's content coordinates
    float LogicalHeight = 0;
    float Ascent = 0; // box top to baseline
    TVAlign VAlign = vaBaseLine;

    bool Has(THtTextRunFlag f) const { return Flags.Has(f); }
    void Set(THtTextRunFlag f, bool on)
    {
        if (on)
            Flags.Include(f);
        else
            Flags.Exclude(f);
    }
    float Descent() const { return LogicalHeight - Ascent; }
    TRectF R() const { return TRectF{Left, Top, Left + LogicalWidth, Top + LogicalHeight}; }
    bool IsLineBreak() const { return Has(trfLineBreak); }
    bool IsText() const { return Has(trfText); }
    bool InFlow() const { return !Has(trfOutofFlow); }
    // Break opportunities as the line breaker sees them.
    bool CanBreakBefore() const { return CanBreakAt(trfBreakBefore); }
    bool CanBreakAfter() const { return CanBreakAt(trfBreakAfter); }
    // A break on that side: the run allows it, a line break always does,
    // blocks and nowrap text never do.
    bool CanBreakAt(THtTextRunFlag Side) const;
    TWhiteSpace WhiteSpace() const;
    // Takes the box out of its flow's chain.
    void RemoveFromFlow();
    // Sets the block and out-of-flow flags from the element's display.
    void UpdateFlags();
};

// The boxes of one element, owned.
class THtLineBlocks {
public:
    int32_t Count() const { return int32_t(FItems.size()); }
    THtLineBlock* operator[](int32_t Index) const { return FItems[size_t(Index)].get(); }
    THtLineBlock* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
    THtLineBlock* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
    // Appends a new box of E with flags from E's display.
    THtLineBlock* CreateBlock(TElement* E);
    // The box at Index, made when the list is shorter.
    THtLineBlock* Reuse(TElement* E, int32_t Index);
    // Inserts a new box right after Index (a split text box's second part).
    THtLineBlock* InsertAfter(TElement* E, int32_t Index);
    int32_t IndexOf(const THtLineBlock* B) const;
    // Frees the boxes from Count on.
    void Truncate(int32_t NewCount);
    void Clear() { Truncate(0); }

private:
    std::vector<std::unique_ptr<THtLineBlock>> FItems;
};

} // namespace qb
