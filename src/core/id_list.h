#pragma once

// A list of items keyed by 32-bit integers, kept in one contiguous array and
// sorted by key; each item carries an object pointer and a tag for its users.

#include <cstdint>
#include <vector>

#include "core/object.h"

namespace qb {

// What a sorted list does with a key it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

struct TIDItem {
    int32_t FID = 0;
    void* FObject = nullptr;
    uint32_t FTag = 0;
};

class TIDList : public TObject {
public:
    explicit TIDList(int32_t ACapacity = 0);

    // Inserts ID at its sorted place, after the items with an equal key; on
    // an unsorted list appends. Returns the new item's index.
    virtual int32_t Add(int32_t ID);
    int32_t AddObject(int32_t ID, void* APointer);
    // Count to 0; the capacity stays.
    virtual void Clear();
    virtual void Delete(int32_t Index);
    // Swaps two items; only on an unsorted list.
    virtual void Exchange(int32_t Index1, int32_t Index2);
    // Binary search, signed comparison. Index receives the first item with
    // that key, or the insertion point.
    virtual bool Find(int32_t ID, int32_t& Index) const;
    // The same search with unsigned comparison.
    virtual bool FindCardinal(uint32_t ID, int32_t& Index) const;
    virtual int32_t IndexOf(int32_t ID) const;
    int32_t IndexOfObject(const void* AObject) const;
    // Positional insertion; only on an unsorted list.
    virtual void Insert(int32_t Index, int32_t ID);
    void InsertObject(int32_t Index, int32_t ID, void* AObject);
    // Sorts an unsorted list by key, keys compared as unsigned numbers.
    virtual void Sort();
    // Frees the object of every item (they must be TObjects); the items stay.
    void FreeObjects();

    int32_t Get(int32_t Index) const;
    void Put(int32_t Index, int32_t ID);
    int32_t Ids(int32_t Index) const { return Get(Index); }
    void* GetObject(int32_t Index) const;
    void PutObject(int32_t Index, void* AObject);
    void* Objects(int32_t Index) const { return GetObject(Index); }

    int32_t Count() const { return int32_t(FList.size()); }
    int32_t Capacity() const { return int32_t(FList.capacity()); }
    void SetCapacity(int32_t ACapacity);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates ADuplicates) { FDuplicates = ADuplicates; }
    bool Sorted() const { return FSorted; }
    // Turning sorting on sorts the items.
    void SetSorted(bool ASorted);
    TIDItem* List() { return FList.data(); }
    const TIDItem* List() const { return FList.data(); }

    // A value for the list's owner.
    int32_t Tag = 0;

protected:
    void CheckIndex(int32_t Index) const;
    void CheckUnsorted() const;
    void InsertItem(int32_t Index, int32_t ID);

private:
    void Grow();
    void QuickSort(int32_t L, int32_t R);

    std::vector<TIDItem> FList;
    bool FSorted = true;
    TDuplicates FDuplicates = dupIgnore;
};

} // namespace qb
