#pragma once

// The storage shared by the engine's hash dictionaries: one array of slots,
// open addressing with linear probing, power-of-two sizes, load at most three
// quarters, and no allocation per entry.
//
// A slot holds a 32-bit code (the integer key, or the hash of a name) and a
// pointer. The home slot of code k is k + 1, so a slot is empty exactly when
// its code equals its own index: an entry always sits at least one slot
// after the slot numbered like its code. Clusters stay ordered by home slot,
// so a lookup stops at the first resident that is closer to its home than the
// walk is to the sought key's home; removal shifts the cluster back, leaving
// no tombstones.

#include <cstdint>
#include <cstring>
#include <memory>

#include "core/exception.h"
#include "core/string_hash.h"
#include "core/ustring.h"

namespace qb {

// Reads the name of an item stored in a string dictionary (an object or a record).
using TNameAccessor = UStringView (*)(const void* Item);
using THtTraverseProc = void (*)(void* UserData, void* Value);

QB_DECLARE_EXCEPTION(EOutOfMemory, EHtException);

class THtSlotTable {
public:
    static constexpr uint32_t kMaxSize = uint32_t(1) << 30;

    int32_t Count() const { return FCount; }
    // Number of slots (a power of two).
    uint32_t Size() const { return FLast + 1; }

protected:
    struct TSlot {
        uint32_t Code;
        void* Obj;
    };

    explicit THtSlotTable(int32_t Capacity);
    ~THtSlotTable() = default;
    THtSlotTable(const THtSlotTable&) = delete;
    THtSlotTable& operator=(const THtSlotTable&) = delete;

    bool IsEmptySlot(uint32_t i) const { return FItems[i].Code == i; }

    // Walks the cluster of code. Returns true with index at the resident for
    // which matches(resident pointer) holds; false with index at the slot
    // where such an entry belongs.
    template<typename Matches>
    bool Lookup(uint32_t code, Matches matches, uint32_t& index) const
    {
        uint32_t i = (code + 1) & FLast;
        for (uint32_t j = 1;; ++j) {
            const TSlot& slot = FItems[i];
            if (((i - slot.Code) & FLast) < j) {
                index = i;
                return false;
            }
            if (slot.Code == code && matches(slot.Obj)) {
                index = i;
                return true;
            }
            i = (i + 1) & FLast;
        }
    }

    // Lookup by name: the code is hash(Name), and a resident matches when
    // its name, read through nameOf, is the same string or equal to Name.
    bool LookupName(UStringView Name, THtStringHashFunc hash, TNameAccessor nameOf, uint32_t& index) const
    {
        // The default hash is called directly, so it can be inlined.
        uint32_t code = hash == static_cast<THtStringHashFunc>(HashStringDefault) ? HashStringDefault(Name.data(), int32_t(Name.size()))
                                                  : hash(Name.data(), int32_t(Name.size()));
        return Lookup(code, [&](const void* item) {
            UStringView stored = nameOf(item);
            return stored.size() == Name.size()
                && (stored.data() == Name.data() || std::memcmp(stored.data(), Name.data(), Name.size() * 2) == 0);
        }, index);
    }
    // Calls proc with every stored pointer, in slot order.
    void TraverseSlots(void* UserData, THtTraverseProc proc) const;

    // Grows the table when it is full; call before a Lookup that may insert.
    void ReserveOne()
    {
        if (FCount >= FMaxCount)
            SetSlotCapacity(0);
    }
    // Puts an entry at index (as Lookup gave it), moving the rest of the cluster up.
    void InsertAt(uint32_t index, uint32_t code, void* obj);
    // Takes the entry at index out and returns its pointer.
    void* RemoveAt(uint32_t index);
    // Resizes for Capacity entries; never shrinks a non-empty table.
    void SetSlotCapacity(int32_t Capacity);
    // Empties the table, calling release on every pointer first when given.
    void ClearSlots(int32_t Capacity, void (*release)(void*));
    // The pointer of the first occupied slot at or after from, which is moved past it.
    void* NextOccupied(int32_t& from) const;

    std::unique_ptr<TSlot[]> FItems;
    int32_t FCount = 0;
    int32_t FMaxCount = 0;
    uint32_t FLast = 0;

private:
    static uint32_t SizeFor(int64_t entries);
    void Allocate(uint32_t size);
};

} // namespace qb
