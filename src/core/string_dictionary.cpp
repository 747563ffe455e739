/*
 * Implements the string-keyed dictionaries over the slot table. Each lookup hashes the sought name
 * with FHash and lets LookupName compare it against names read from stored items through FNameOf.
 * Add reserves room first, then either replaces the matched entry or inserts at the slot the
 * lookup returned. THtStringList wraps each binding in a THtNameObjectPair.
 */
#include "core/string_dictionary.h"

namespace qb {

// THtObjectDictionary

THtObjectDictionary::THtObjectDictionary(int32_t Capacity, bool AOwnsObjects, TNameAccessor NameOf,
    THtStringHashFunc HashFunc)
    : THtIdObjectDictionary(Capacity, AOwnsObjects)
    , FHash(HashFunc ? HashFunc : static_cast<THtStringHashFunc>(HashStringDefault))
    , FNameOf(NameOf)
{
}

int32_t THtObjectDictionary::Add(UStringView Name, TObject* AObject)
{
    // Growing must come before FindName, because a resize moves entries and would leave the found
    // index pointing into the old layout.
    ReserveOne();
    uint32_t index;
    if (FindName(Name, index)) {
        ReplaceAt(index, AObject);
        return int32_t(index);
    }
    // The code is recomputed with FHash and matches the one LookupName used; the returned index
    // holds only until the next insert or removal shifts the cluster.
    InsertAt(index, FHash(Name.data(), int32_t(Name.size())), AObject);
    return int32_t(index);
}

TObject* THtObjectDictionary::AddObject(TObject* AObject)
{
    Add(FNameOf(AObject), AObject);
    return AObject;
}

TObject* THtObjectDictionary::Get(UStringView Name) const
{
    uint32_t index;
    // A stored null and a missing name both give null here; Find tells them apart.
    return FindName(Name, index) ? static_cast<TObject*>(FItems[index].Obj) : nullptr;
}

bool THtObjectDictionary::Find(UStringView Name, TObject*& Value) const
{
    uint32_t index;
    if (!FindName(Name, index))
        return false;
    Value = static_cast<TObject*>(FItems[index].Obj);
    return true;
}

bool THtObjectDictionary::Find(const char16_t* Name, int32_t Len, TObject*& Value) const
{
    // A negative Len is read as an empty name.
    return Find(UStringView(Name, size_t(Len > 0 ? Len : 0)), Value);
}

bool THtObjectDictionary::ContainsKey(UStringView Name) const
{
    uint32_t index;
    return FindName(Name, index);
}

TObject* THtObjectDictionary::Extract(UStringView Name)
{
    uint32_t index;
    // The entry leaves the table without being freed, even in an owning dictionary.
    return FindName(Name, index) ? static_cast<TObject*>(RemoveAt(index)) : nullptr;
}

void THtObjectDictionary::Remove(UStringView Name)
{
    TObject* value = Extract(Name);
    // A missing name gives null from Extract, and deleting null does nothing.
    if (FOwns)
        delete value;
}

// THtPointerDictionary

THtPointerDictionary::THtPointerDictionary(int32_t Capacity, TNameAccessor NameOf, THtStringHashFunc HashFunc)
    : THtIdPointerDictionary(Capacity)
    , FHash(HashFunc ? HashFunc : static_cast<THtStringHashFunc>(HashStringDefault))
    , FNameOf(NameOf)
{
}

int32_t THtPointerDictionary::Add(UStringView Name, void* AValue)
{
    ReserveOne();
    uint32_t index;
    if (FindName(Name, index)) {
        // The pointer is overwritten in place; the old one is not freed.
        FItems[index].Obj = AValue;
        return int32_t(index);
    }
    InsertAt(index, FHash(Name.data(), int32_t(Name.size())), AValue);
    return int32_t(index);
}

void* THtPointerDictionary::AddPointer(void* AValue)
{
    Add(FNameOf(AValue), AValue);
    return AValue;
}

void* THtPointerDictionary::Get(UStringView Name) const
{
    uint32_t index;
    return FindName(Name, index) ? FItems[index].Obj : nullptr;
}

bool THtPointerDictionary::Find(UStringView Name, void*& Value) const
{
    uint32_t index;
    if (!FindName(Name, index))
        return false;
    Value = FItems[index].Obj;
    return true;
}

bool THtPointerDictionary::Find(const char16_t* Name, int32_t Len, void*& Value) const
{
    return Find(UStringView(Name, size_t(Len > 0 ? Len : 0)), Value);
}

bool THtPointerDictionary::ContainsKey(UStringView Name) const
{
    uint32_t index;
    return FindName(Name, index);
}

void* THtPointerDictionary::Extract(UStringView Name)
{
    uint32_t index;
    return FindName(Name, index) ? RemoveAt(index) : nullptr;
}

// THtStringList

THtStringList::THtStringList(int32_t Capacity)
    : THtObjectDictionary(Capacity, true, &THtNameObjectPair::NameOffset)
{
}

void THtStringList::Add(UStringView Name, TObject* AObject)
{
    auto* pair = new THtNameObjectPair(Name, AObject);
    // The key views the pair's own copy of Name, so it outlives the caller's text and is the same
    // string NameOffset reads back.
    THtObjectDictionary::Add(pair->Name, pair);
}

} // namespace qb
