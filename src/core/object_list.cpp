/*
 * Implements the list operations over a vector of raw pointers. An index out of range throws
 * EListError through ThrowIndexError. Only Clear, which the destructor also calls, deletes items,
 * and then only when the list owns them.
 */
#include "core/object_list.h"

#include <algorithm>
#include <string>

namespace qb {

void THtObjectList::ThrowIndexError(int32_t Index)
{
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void THtObjectList::Insert(int32_t Index, TObject* AObject)
{
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count())
        ThrowIndexError(Index);
    FItems.insert(FItems.begin() + Index, AObject);
}

void THtObjectList::Delete(int32_t Index)
{
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
}

int32_t THtObjectList::Remove(const TObject* AObject)
{
    int32_t index = IndexOf(AObject);
    // Only the first occurrence goes, and it is not freed.
    if (index >= 0)
        FItems.erase(FItems.begin() + index);
    return index;
}

TObject* THtObjectList::Extract(TObject* AObject)
{
    return Remove(AObject) >= 0 ? AObject : nullptr;
}

void THtObjectList::Clear()
{
    if (fOwnsObjects) {
        // Take the items out first, so that a destructor that looks at this
        // list finds it already empty.
        std::vector<TObject*> items;
        items.swap(FItems);
        for (TObject* item : items)
            delete item;
    }
    // A non-owning list just drops its pointers.
    FItems.clear();
}

int32_t THtObjectList::IndexOf(const TObject* AObject) const
{
    auto it = std::find(FItems.begin(), FItems.end(), AObject);
    return it == FItems.end() ? -1 : int32_t(it - FItems.begin());
}

void THtObjectList::Exchange(int32_t Index1, int32_t Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

void THtObjectList::Move(int32_t CurIndex, int32_t NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // The item is erased before the insert, so it ends at NewIndex of the final list: Move(0, 2)
    // on [a, b, c] gives [b, c, a].
    TObject* item = FItems[size_t(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

void THtObjectList::Sort(const std::function<bool(const TObject*, const TObject*)>& less)
{
    // Equal items keep their order; less must be a strict weak ordering.
    std::stable_sort(FItems.begin(), FItems.end(), less);
}

} // namespace qb
