#pragma once

// A list of strings, each with an object, that can be kept sorted for binary
// search; comparison is ordinal, or ignores ASCII case when the list is not
// case-sensitive. An owning list frees the objects it holds.

#include <cstdint>
#include <vector>

#include "core/id_list.h"
#include "core/object.h"
#include "core/ustring.h"

namespace qb {

class TFastStringList : public TObject {
public:
    explicit TFastStringList(bool AOwnsObjects = false);
    ~TFastStringList() override;
    TFastStringList(const TFastStringList&) = delete;
    TFastStringList& operator=(const TFastStringList&) = delete;

    // On a sorted list inserts at the sorted place, where an existing equal
    // string is ignored (its index returned), accepted, or refused, as
    // Duplicates says; on an unsorted list appends.
    int32_t Add(UStringView s);
    int32_t AddObject(UStringView s, TObject* AObject);
    // Positional insertion; only on an unsorted list.
    void Insert(int32_t Index, UStringView s);
    void InsertObject(int32_t Index, UStringView s, TObject* AObject);
    // Removes one item; an owning list frees its object.
    void Delete(int32_t Index);
    // Empties the list; an owning list frees the objects.
    void Clear();
    // Frees every item's object and empties the list, owning or not.
    void FreeListObjects();

    virtual int32_t CompareStrings(UStringView S1, UStringView S2) const;
    // Binary search with CompareStrings; Index receives the first equal item
    // or the insertion point. Meaningful on a sorted list.
    bool Find(UStringView s, int32_t& Index) const;
    // Ordinal binary search for the Len characters at p; Index is set only when found.
    bool FindPChar(const char16_t* p, int32_t Len, int32_t& Index) const;
    int32_t IndexOf(UStringView s) const;
    int32_t IndexOfObject(const TObject* AObject) const;
    void Sort();

    int32_t Count() const { return int32_t(FItems.size()); }
    const UString& Strings(int32_t Index) const;
    void SetString(int32_t Index, UStringView s);
    TObject* Objects(int32_t Index) const;
    void SetObject(int32_t Index, TObject* AObject);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool ASorted);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool ACaseSensitive);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates ADuplicates) { FDuplicates = ADuplicates; }
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool AOwnsObjects) { FOwnsObjects = AOwnsObjects; }

private:
    struct Item {
        UString FString;
        TObject* FObject = nullptr;
    };

    void CheckIndex(int32_t Index) const;

    std::vector<Item> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
    TDuplicates FDuplicates = dupIgnore;
};

// Frees the object of every item of list and empties it, owning or not.
inline void FreeListObjects(TFastStringList& list)
{
    list.FreeListObjects();
}

} // namespace qb
