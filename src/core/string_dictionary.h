#pragma once

// Hash dictionaries keyed by strings. A dictionary stores no names of its
// own: each entry's name is read from the stored object or record through
// the accessor given at construction, and compared against the sought name.

#include <cstdint>

#include "core/id_dictionary.h"
#include "core/object.h"
#include "core/ustring.h"

namespace qb {

// An accessor for objects of class T whose name is the UString member Field.
template<typename T, UString T::*Field>
UStringView ObjectName(const void* Item)
{
    return static_cast<const T*>(static_cast<const TObject*>(Item))->*Field;
}

// An accessor for plain records of type T whose name is the UString member Field.
template<typename T, UString T::*Field>
UStringView RecordName(const void* Item)
{
    return static_cast<const T*>(Item)->*Field;
}

// Name to object; frees its objects when created owning.
class THtObjectDictionary : public THtIdObjectDictionary {
public:
    THtObjectDictionary(int32_t Capacity, bool AOwnsObjects, TNameAccessor NameOf,
        THtStringHashFunc HashFunc = nullptr);

    // Inserts under the hash of Name; an existing entry of that name gets
    // the new value (the old one freed when owning, unless it is AObject).
    // AObject's own name must equal Name. Returns the slot index.
    int32_t Add(UStringView Name, TObject* AObject);
    TObject* AddObject(TObject* AObject);
    void Put(UStringView Name, TObject* AObject) { Add(Name, AObject); }
    TObject* Get(UStringView Name) const;
    bool Find(UStringView Name, TObject*& Value) const;
    bool Find(const char16_t* Name, int32_t Len, TObject*& Value) const;
    bool ContainsKey(UStringView Name) const;
    TObject* Extract(UStringView Name);
    void Remove(UStringView Name);
    void Traverse(void* UserData, THtTraverseProc TraverseProc) const { TraverseSlots(UserData, TraverseProc); }

    THtStringHashFunc HashFunc() const { return FHash; }

protected:
    bool FindName(UStringView Name, uint32_t& index) const { return LookupName(Name, FHash, FNameOf, index); }

    THtStringHashFunc FHash;
    TNameAccessor FNameOf;
};

// Name to record pointer; never owns what it holds.
class THtPointerDictionary : public THtIdPointerDictionary {
public:
    THtPointerDictionary(int32_t Capacity, TNameAccessor NameOf, THtStringHashFunc HashFunc = nullptr);

    int32_t Add(UStringView Name, void* AValue);
    void* AddPointer(void* AValue);
    void Put(UStringView Name, void* AValue) { Add(Name, AValue); }
    void* Get(UStringView Name) const;
    bool Find(UStringView Name, void*& Value) const;
    bool Find(const char16_t* Name, int32_t Len, void*& Value) const;
    bool ContainsKey(UStringView Name) const;
    void* Extract(UStringView Name);
    void* Remove(UStringView Name) { return Extract(Name); }
    void Traverse(void* UserData, THtTraverseProc TraverseProc) const { TraverseSlots(UserData, TraverseProc); }

    THtStringHashFunc HashFunc() const { return FHash; }

protected:
    bool FindName(UStringView Name, uint32_t& index) const { return LookupName(Name, FHash, FNameOf, index); }

    THtStringHashFunc FHash;
    TNameAccessor FNameOf;
};

class THtNameObjectPair : public TObject {
public:
    THtNameObjectPair(UStringView AName, TObject* AValue)
        : Name(AName)
        , Value(AValue)
    {
    }
    UString Name;
    TObject* Value;

    // The accessor of Name, for a dictionary of pairs.
    static UStringView NameOffset(const void* Item) { return ObjectName<THtNameObjectPair, &THtNameObjectPair::Name>(Item); }
};

// Name to object through owned pairs; the bound objects are never freed.
class THtStringList : public THtObjectDictionary {
public:
    explicit THtStringList(int32_t Capacity = 31);

    // Binds Name to AObject; a previous binding of Name is replaced.
    void Add(UStringView Name, TObject* AObject);
    void AddKey(UStringView Name) { Add(Name, nullptr); }
    bool HasKey(UStringView Name) const { return ContainsKey(Name); }
    // The pair bound to Name, or none.
    THtNameObjectPair* Pair(UStringView Name) const { return static_cast<THtNameObjectPair*>(Get(Name)); }
};

} // namespace qb
