/*
 * Implements TIDList over a std::vector of TIDItem. A sorted list places new IDs by binary search
 * and refuses positional edits through CheckUnsorted; an unsorted list appends and allows them.
 * Bad indexes raise EStringListError, and Grow runs only when the vector is full.
 */
#include "core/id_list.h"

#include <utility>

#include "core/exception.h"

namespace qb {

TIDList::TIDList(int32_t ACapacity)
{
    if (ACapacity > 0)
        FList.reserve(size_t(ACapacity));
}

void TIDList::CheckIndex(int32_t Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError("SListIndexError");
}

void TIDList::CheckUnsorted() const
{
    if (FSorted)
        throw EStringListError("SSortedListError");
}

void TIDList::Grow()
{
    int32_t capacity = Capacity();
    // Grows by a quarter above 64, by 16 above 8, else by 4: a capacity of 100 becomes 125.
    int32_t delta = capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4;
    FList.reserve(size_t(capacity) + size_t(delta));
}

void TIDList::InsertItem(int32_t Index, int32_t ID)
{
    if (FList.size() == FList.capacity())
        Grow();
    TIDItem item;
    item.FID = ID;
    FList.insert(FList.begin() + Index, item);
}

int32_t TIDList::Add(int32_t ID)
{
    int32_t index;
    // Keys above the last item or below the first skip the search; an ID equal to the last falls
    // through to it.
    if (!FSorted || FList.empty() || ID > FList.back().FID) {
        index = Count();
    } else if (ID < FList.front().FID) {
        index = 0;
    } else {
        bool found = Find(ID, index);
        if (found && FDuplicates == dupError)
            throw EStringListError("SDuplicateString");
        // Moves past equal keys so the new item comes after them: adding 5 to 2,5,5,9 inserts at
        // index 3.
        while (index < Count() && FList[size_t(index)].FID == ID)
            ++index;
    }
    InsertItem(index, ID);
    return index;
}

int32_t TIDList::AddObject(int32_t ID, void* APointer)
{
    // Add's return value is the new item's index, sorted or not.
    int32_t index = Add(ID);
    FList[size_t(index)].FObject = APointer;
    return index;
}

void TIDList::Clear()
{
    FList.clear();
}

void TIDList::Delete(int32_t Index)
{
    CheckIndex(Index);
    FList.erase(FList.begin() + Index);
}

void TIDList::Exchange(int32_t Index1, int32_t Index2)
{
    CheckUnsorted();
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

namespace {

template<typename Key>
bool LowerBound(const std::vector<TIDItem>& list, Key id, int32_t& index)
{
    int32_t lo = 0, hi = int32_t(list.size());
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        // Converting through Key makes the comparison signed or unsigned: -1 is the least int32_t
        // but the greatest uint32_t.
        if (Key(list[size_t(mid)].FID) < id)
            lo = mid + 1;
        else
            hi = mid;
    }
    index = lo;
    // index is the first item not below id, which is also the insertion point when id is absent.
    return lo < int32_t(list.size()) && Key(list[size_t(lo)].FID) == id;
}

} // namespace

bool TIDList::Find(int32_t ID, int32_t& Index) const
{
    return LowerBound<int32_t>(FList, ID, Index);
}

bool TIDList::FindCardinal(uint32_t ID, int32_t& Index) const
{
    return LowerBound<uint32_t>(FList, ID, Index);
}

int32_t TIDList::IndexOf(int32_t ID) const
{
    int32_t index;
    // Sorted lists search; unsorted ones scan for the first match.
    if (FSorted)
        return Find(ID, index) ? index : -1;
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].FID == ID)
            return int32_t(i);
    return -1;
}

int32_t TIDList::IndexOfObject(const void* AObject) const
{
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i].FObject == AObject)
            return int32_t(i);
    return -1;
}

void TIDList::Insert(int32_t Index, int32_t ID)
{
    CheckUnsorted();
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count())
        throw EStringListError("SListIndexError");
    InsertItem(Index, ID);
}

void TIDList::InsertObject(int32_t Index, int32_t ID, void* AObject)
{
    Insert(Index, ID);
    FList[size_t(Index)].FObject = AObject;
}

void TIDList::Sort()
{
    // On a sorted list this does nothing, which is why SetSorted clears FSorted before calling it.
    if (!FSorted && Count() > 1)
        QuickSort(0, Count() - 1);
}

void TIDList::QuickSort(int32_t L, int32_t R)
{
    auto key = [this](int32_t i) { return uint32_t(FList[size_t(i)].FID); };
    // Recurse into the left part, loop over the right one, so the stack
    // grows only with the depth of the left partitions.
    int32_t i;
    do {
        i = L;
        int32_t j = R;
        // The middle element is the pivot; the inner loops stop at it, so i and j stay within
        // L..R.
        uint32_t pivot = key(L + (R - L) / 2);
        do {
            while (key(i) < pivot)
                ++i;
            while (key(j) > pivot)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(FList[size_t(i)], FList[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // After the partition j < i; L..j is sorted by recursion, and i..R by the next pass of the
        // outer loop.
        if (L < j)
            QuickSort(L, j);
        L = i;
    } while (i < R);
}

void TIDList::FreeObjects()
{
    for (TIDItem& item : FList) {
        delete static_cast<TObject*>(item.FObject);
        // Nulling the pointer makes a second call delete nothing.
        item.FObject = nullptr;
    }
}

int32_t TIDList::Get(int32_t Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].FID;
}

void TIDList::Put(int32_t Index, int32_t ID)
{
    CheckUnsorted();
    CheckIndex(Index);
    FList[size_t(Index)].FID = ID;
}

void* TIDList::GetObject(int32_t Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].FObject;
}

void TIDList::PutObject(int32_t Index, void* AObject)
{
    CheckIndex(Index);
    FList[size_t(Index)].FObject = AObject;
}

void TIDList::SetCapacity(int32_t ACapacity)
{
    // Never shrinks.
    if (ACapacity > Capacity())
        FList.reserve(size_t(ACapacity));
}

void TIDList::SetSorted(bool ASorted)
{
    if (ASorted == FSorted)
        return;
    if (ASorted) {
        // Clears the flag so Sort does not return early.
        FSorted = false;
        Sort();
    }
    FSorted = ASorted;
}

} // namespace qb
