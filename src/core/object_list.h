#pragma once

// A list of object pointers. An owning list frees its objects when it is
// cleared or destroyed; taking out a single item (Delete, Remove, Extract)
// never frees it.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/exception.h"
#include "core/object.h"

namespace qb {

QB_DECLARE_EXCEPTION(EListError, EHtException);

class THtObjectList : public TObject {
public:
    explicit THtObjectList(bool AOwnsObjects = false)
        : fOwnsObjects(AOwnsObjects)
    {
    }
    ~THtObjectList() override { Clear(); }
    THtObjectList(const THtObjectList&) = delete;
    THtObjectList& operator=(const THtObjectList&) = delete;

    int32_t Add(TObject* AObject)
    {
        FItems.push_back(AObject);
        return Count() - 1;
    }
    void Insert(int32_t Index, TObject* AObject);
    void Delete(int32_t Index);
    // Removes the first occurrence of AObject; returns its former index or -1.
    int32_t Remove(const TObject* AObject);
    // Removes AObject from the list and hands it to the caller; none when absent.
    TObject* Extract(TObject* AObject);
    virtual void Clear();
    int32_t IndexOf(const TObject* AObject) const;
    void Exchange(int32_t Index1, int32_t Index2);
    void Move(int32_t CurIndex, int32_t NewIndex);
    void Sort(const std::function<bool(const TObject*, const TObject*)>& less);

    int32_t Count() const { return int32_t(FItems.size()); }
    TObject* Items(int32_t Index) const
    {
        CheckIndex(Index);
        return FItems[size_t(Index)];
    }
    TObject* operator[](int32_t Index) const { return Items(Index); }
    void SetItem(int32_t Index, TObject* AObject)
    {
        CheckIndex(Index);
        FItems[size_t(Index)] = AObject;
    }
    TObject* First() const { return Items(0); }
    TObject* Last() const { return Items(Count() - 1); }
    void SetCapacity(int32_t ACapacity) { FItems.reserve(size_t(ACapacity > 0 ? ACapacity : 0)); }

    bool OwnsObjects() const { return fOwnsObjects; }
    void SetOwnsObjects(bool AOwnsObjects) { fOwnsObjects = AOwnsObjects; }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

protected:
    void CheckIndex(int32_t Index) const
    {
        if (Index < 0 || Index >= Count())
            ThrowIndexError(Index);
    }
    [[noreturn]] static void ThrowIndexError(int32_t Index);

    std::vector<TObject*> FItems;
    bool fOwnsObjects;
};

} // namespace qb
