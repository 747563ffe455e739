/*
 * Implements the slot table's storage: sizing, insertion by shifting a cluster up, removal by
 * shifting it back, growth by reinsertion, clearing and walks in slot order. Allocate marks every
 * slot empty by giving it its own index as code, and FLast serves as the index mask.
 */
#include "core/slot_table.h"

#include <algorithm>
#include <utility>

namespace qb {

THtSlotTable::THtSlotTable(int32_t Capacity)
{
    Allocate(SizeFor(std::max(Capacity, 0)));
}

uint32_t THtSlotTable::SizeFor(int64_t entries)
{
    if (entries > int64_t(kMaxSize))
        throw EOutOfMemory("Out of memory");
    uint32_t size = 4;
    // Doubles until three quarters of the size exceed entries: 3 entries give 8 slots (room for
    // 6), and 6 entries give 16.
    while (size < kMaxSize && int64_t(size - size / 4) <= entries)
        size *= 2;
    return size;
}

void THtSlotTable::Allocate(uint32_t size)
{
    FItems.reset(new TSlot[size]);
    for (uint32_t i = 0; i < size; ++i)
        FItems[i] = {i, nullptr};
    FLast = size - 1;
    FMaxCount = size == kMaxSize ? int32_t(size - 1) : int32_t(size - size / 4);
}

void THtSlotTable::InsertAt(uint32_t index, uint32_t code, void* obj)
{
    if (!IsEmptySlot(index)) {
        uint32_t empty = index;
        // The walk finds the cluster's next empty slot; each entry from index up to it moves one
        // slot up, which opens index.
        do
            empty = (empty + 1) & FLast;
        while (!IsEmptySlot(empty));
        for (uint32_t p = empty; p != index;) {
            uint32_t previous = (p - 1) & FLast;
            FItems[p] = FItems[previous];
            p = previous;
        }
    }
    FItems[index] = {code, obj};
    ++FCount;
}

void* THtSlotTable::RemoveAt(uint32_t index)
{
    void* obj = FItems[index].Obj;
    for (;;) {
        uint32_t next = (index + 1) & FLast;
        // Only residents away from their home move back; one at home (distance 1)
        // or an empty slot (distance 0) ends the cluster.
        if (((next - FItems[next].Code) & FLast) < 2)
            break;
        // Each shifted resident moves one slot nearer its home, which keeps the cluster ordered.
        FItems[index] = FItems[next];
        index = next;
    }
    FItems[index] = {index, nullptr};
    --FCount;
    return obj;
}

void THtSlotTable::SetSlotCapacity(int32_t Capacity)
{
    uint32_t size = SizeFor(std::max<int64_t>(Capacity, FCount));
    uint32_t oldSize = FLast + 1;
    // A non-empty table keeps its size when a smaller one is asked for; an empty one can shrink.
    if (size == oldSize || (size < oldSize && FCount > 0))
        return;
    std::unique_ptr<TSlot[]> old = std::move(FItems);
    Allocate(size);
    if (FCount == 0)
        return;
    // Walk the old array once around, starting after its highest empty slot,
    // so entries arrive in the order of their home slots and clusters stay ordered.
    uint32_t oldLast = oldSize - 1;
    uint32_t start = oldLast;
    while (old[start].Code != start)
        --start;
    for (uint32_t k = 1; k <= oldSize; ++k) {
        const TSlot& slot = old[(start + k) & oldLast];
        if (slot.Code == ((start + k) & oldLast))
            continue;
        // Each entry goes to the first empty slot at or after its new home, code + 1.
        uint32_t i = (slot.Code + 1) & FLast;
        while (!IsEmptySlot(i))
            i = (i + 1) & FLast;
        FItems[i] = slot;
    }
}

void THtSlotTable::ClearSlots(int32_t Capacity, void (*release)(void*))
{
    uint32_t size = FLast + 1;
    for (uint32_t i = 0; i < size; ++i) {
        if (!IsEmptySlot(i)) {
            void* obj = FItems[i].Obj;
            // Each slot is emptied before release receives its pointer.
            FItems[i] = {i, nullptr};
            if (release)
                release(obj);
        }
    }
    FCount = 0;
    // The array is reallocated only when the size for Capacity differs; a negative Capacity counts
    // as 0.
    uint32_t wanted = SizeFor(std::max(Capacity, 0));
    if (wanted != size)
        Allocate(wanted);
}

void THtSlotTable::TraverseSlots(void* UserData, THtTraverseProc proc) const
{
    for (uint32_t i = 0; i <= FLast; ++i)
        if (!IsEmptySlot(i))
            proc(UserData, FItems[i].Obj);
}

void* THtSlotTable::NextOccupied(int32_t& from) const
{
    uint32_t size = FLast + 1;
    // A negative from starts at slot 0; at the end from becomes the size, so later calls keep
    // returning null.
    for (uint32_t i = uint32_t(std::max(from, 0)); i < size; ++i) {
        if (!IsEmptySlot(i)) {
            from = int32_t(i + 1);
            return FItems[i].Obj;
        }
    }
    from = int32_t(size);
    return nullptr;
}

} // namespace qb
