#pragma once

// The context of rendering: the data node that names are looked up in and
// the position in the innermost list being iterated; and the stack of the
// contexts that enclosing sections saved.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

class THtNode;

struct THtContext {
    int32_t IndexVar = 0;   // 0-based position in the innermost iterated section
    int32_t IndexCount = 0; // the number of items of that section
    THtNode* Context = nullptr;
};

// Saved contexts are kept by value in one vector that keeps its capacity
// between sections, so entering a section allocates nothing.
class THtContextStack {
public:
    // Saves CT; CT itself stays current, unchanged.
    void Push(const THtContext& CT) { FItems.push_back(CT); }
    // Makes the last saved context current again (into CT) and drops it.
    // Raises EHtTemplate "Pop from empty stack" when nothing is saved.
    void Pop(THtContext& CT);
    // The last saved context; raises like Pop when nothing is saved.
    const THtContext& Last() const;
    // The context saved Depth levels out: 0 is the last one.
    const THtContext* Saved(int32_t Depth) const
    {
        return Depth >= 0 && size_t(Depth) < FItems.size() ? &FItems[FItems.size() - 1 - size_t(Depth)] : nullptr;
    }
    int32_t Count() const { return int32_t(FItems.size()); }

private:
    std::vector<THtContext> FItems;
};

} // namespace qb
