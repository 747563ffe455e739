/*
 * Keeps items as string and object pairs in a vector. When Sorted is set, AddObject and IndexOf
 * rely on Find's binary search, so Insert and SetString throw on a sorted list, and SetSorted and
 * SetCaseSensitive re-sort. Comparison goes through the virtual CompareStrings, except in
 * FindPChar, which is always ordinal. Delete and Clear free objects only when the list owns them.
 */
#include "core/fast_string_list.h"

#include <algorithm>

#include "core/ascii_text.h"
#include "core/exception.h"

namespace qb {

namespace {

// Compares UTF-16 code units, with the result folded to -1, 0 or 1.
int32_t CompareOrdinal(UStringView a, UStringView b)
{
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Only ASCII letters are folded, one unit at a time; on an equal prefix the shorter string sorts
// first, so "AB" < "abc".
int32_t CompareFolded(UStringView a, UStringView b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = LowerASCII(a[i]), y = LowerASCII(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

TFastStringList::TFastStringList(bool AOwnsObjects)
    : FOwnsObjects(AOwnsObjects)
{
}

TFastStringList::~TFastStringList()
{
    Clear();
}

void TFastStringList::CheckIndex(int32_t Index) const
{
    // Both Strings and Objects go through this check, so a bad index throws rather than reading
    // outside the vector.
    if (Index < 0 || Index >= Count())
        throw EStringListError("SListIndexError");
}

int32_t TFastStringList::CompareStrings(UStringView S1, UStringView S2) const
{
    return FCaseSensitive ? CompareOrdinal(S1, S2) : CompareFolded(S1, S2);
}

bool TFastStringList::Find(UStringView s, int32_t& Index) const
{
    // A lower-bound search: lo ends on the first item not less than s. Example: with items
    // "a","b","b","c", s "b" gives 1, and s "d" gives 4 (Count) with false.
    int32_t lo = 0, hi = Count();
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (CompareStrings(FItems[size_t(mid)].FString, s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    Index = lo;
    return lo < Count() && CompareStrings(FItems[size_t(lo)].FString, s) == 0;
}

bool TFastStringList::FindPChar(const char16_t* p, int32_t Len, int32_t& Index) const
{
    // A negative Len is read as an empty key.
    UStringView key(p, size_t(std::max(Len, 0)));
    // The search is ordinal whatever CaseSensitive says, and it stops at any equal item it meets,
    // not necessarily the first.
    int32_t lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        int32_t c = CompareOrdinal(FItems[size_t(mid)].FString, key);
        if (c == 0) {
            Index = mid;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

int32_t TFastStringList::Add(UStringView s)
{
    return AddObject(s, nullptr);
}

int32_t TFastStringList::AddObject(UStringView s, TObject* AObject)
{
    // Index defaults to Count, which appends. On a sorted list Find supplies the insertion point;
    // under dupAccept that is the first equal item, so the new string goes before its equals.
    int32_t index = Count();
    if (FSorted && Find(s, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            throw EStringListError("SDuplicateString");
    }
    FItems.insert(FItems.begin() + index, Item{UString(s), AObject});
    return index;
}

void TFastStringList::Insert(int32_t Index, UStringView s)
{
    InsertObject(Index, s, nullptr);
}

void TFastStringList::InsertObject(int32_t Index, UStringView s, TObject* AObject)
{
    // Placing an item by position would break the order a sorted list keeps.
    if (FSorted)
        throw EStringListError("SSortedListError");
    // Index equal to Count is allowed and appends.
    if (Index < 0 || Index > Count())
        throw EStringListError("SListIndexError");
    FItems.insert(FItems.begin() + Index, Item{UString(s), AObject});
}

void TFastStringList::Delete(int32_t Index)
{
    CheckIndex(Index);
    // The object is read before the erase so it can still be freed afterwards.
    TObject* object = FItems[size_t(Index)].FObject;
    FItems.erase(FItems.begin() + Index);
    if (FOwnsObjects)
        delete object;
}

void TFastStringList::Clear()
{
    // Owned objects are freed before the vector drops the pointers.
    if (FOwnsObjects)
        for (Item& item : FItems)
            delete item.FObject;
    FItems.clear();
}

void TFastStringList::FreeListObjects()
{
    // Ignores OwnsObjects; every non-null object is deleted.
    for (Item& item : FItems)
        delete item.FObject;
    FItems.clear();
}

int32_t TFastStringList::IndexOf(UStringView s) const
{
    int32_t index;
    // Both the binary and the linear search use CompareStrings, so both honour CaseSensitive.
    if (FSorted)
        return Find(s, index) ? index : -1;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (CompareStrings(FItems[i].FString, s) == 0)
            return int32_t(i);
    return -1;
}

int32_t TFastStringList::IndexOfObject(const TObject* AObject) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].FObject == AObject)
            return int32_t(i);
    return -1;
}

void TFastStringList::Sort()
{
    // A stable sort keeps equal strings in their previous relative order.
    std::stable_sort(FItems.begin(), FItems.end(),
        [this](const Item& a, const Item& b) { return CompareStrings(a.FString, b.FString) < 0; });
}

const UString& TFastStringList::Strings(int32_t Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)].FString;
}

void TFastStringList::SetString(int32_t Index, UStringView s)
{
    if (FSorted)
        throw EStringListError("SSortedListError");
    CheckIndex(Index);
    FItems[size_t(Index)].FString = s;
}

TObject* TFastStringList::Objects(int32_t Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)].FObject;
}

void TFastStringList::SetObject(int32_t Index, TObject* AObject)
{
    CheckIndex(Index);
    // The object previously stored at Index is not freed here, even on an owning list.
    FItems[size_t(Index)].FObject = AObject;
}

void TFastStringList::SetSorted(bool ASorted)
{
    // The list is sorted before the flag is set; turning Sorted off keeps the current order.
    if (ASorted && !FSorted)
        Sort();
    FSorted = ASorted;
}

void TFastStringList::SetCaseSensitive(bool ACaseSensitive)
{
    if (ACaseSensitive == FCaseSensitive)
        return;
    FCaseSensitive = ACaseSensitive;
    // The two comparisons can order items differently: ordinal puts "B" before "a", while folded
    // puts "a" first.
    if (FSorted)
        Sort();
}

} // namespace qb
