#pragma once

// Hash dictionaries keyed by 32-bit integers. Keys are their own codes.

#include <cstdint>

#include "core/object.h"
#include "core/slot_table.h"

namespace qb {

// Integer key to pointer; never owns what it holds.
class THtIdPointerDictionary : public THtSlotTable {
public:
    explicit THtIdPointerDictionary(int32_t Capacity = 0)
        : THtSlotTable(Capacity)
    {
    }

    // Inserts and returns the slot index; an existing Id is left unchanged
    // and the complement of its slot index (a negative number) is returned.
    int32_t Add(int32_t Id, void* AValue);
    // Inserts, or replaces the value of an existing Id.
    void Put(int32_t Id, void* AValue);
    void* Get(int32_t Id) const;
    bool ContainsKey(int32_t Id) const;
    // Removes the entry and returns its value; none when absent.
    void* Extract(int32_t Id);
    void* Remove(int32_t Id) { return Extract(Id); }
    // Iteration in slot order: the value of the first entry at or after
    // AFromIndex, which moves past it; none at the end. Start with 0.
    void* GetNext(int32_t& AFromIndex) const { return NextOccupied(AFromIndex); }
    void Clear(int32_t Capacity = 0) { ClearSlots(Capacity, nullptr); }
    void SetCapacity(int32_t Capacity) { SetSlotCapacity(Capacity); }

protected:
    bool FindSlot(int32_t Id, uint32_t& index) const
    {
        return Lookup(uint32_t(Id), [](const void*) { return true; }, index);
    }
};

// Integer key to object; frees its objects when created owning.
class THtIdObjectDictionary : public THtSlotTable {
public:
    explicit THtIdObjectDictionary(int32_t Capacity = 0, bool OwnsObjects = false)
        : THtSlotTable(Capacity)
        , FOwns(OwnsObjects)
    {
    }
    ~THtIdObjectDictionary();

    int32_t Add(int32_t Id, TObject* AObject);
    // Inserts, or replaces the value of an existing Id; when owning, the
    // replaced value is freed unless it is AObject itself.
    void Put(int32_t Id, TObject* AObject);
    TObject* Get(int32_t Id) const;
    bool ContainsKey(int32_t Id) const;
    TObject* Extract(int32_t Id);
    // Extract, then free the value when owning.
    void Remove(int32_t Id);
    TObject* GetNext(int32_t& AFromIndex) const { return static_cast<TObject*>(NextOccupied(AFromIndex)); }
    void Clear(int32_t Capacity = 0);
    void SetCapacity(int32_t Capacity) { SetSlotCapacity(Capacity); }
    bool OwnsObjects() const { return FOwns; }

protected:
    static void FreeObject(void* p) { delete static_cast<TObject*>(p); }
    // Replaces the value at index, freeing the old one when owning.
    void ReplaceAt(uint32_t index, TObject* AObject);

    bool FindSlot(int32_t Id, uint32_t& index) const
    {
        return Lookup(uint32_t(Id), [](const void*) { return true; }, index);
    }

    bool FOwns;
};

} // namespace qb
