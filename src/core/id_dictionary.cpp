/*
 * Implements both integer-keyed dictionaries on THtSlotTable. Each call finds the key's slot with
 * FindSlot, whose predicate accepts any entry so the key alone decides, then inserts, replaces,
 * reads or removes there through the base's slot methods. The object dictionary also deletes the
 * values it drops when FOwns is set.
 */
#include "core/id_dictionary.h"

namespace qb {

// THtIdPointerDictionary

int32_t THtIdPointerDictionary::Add(int32_t Id, void* AValue)
{
    // Reserving comes first so no growth happens between FindSlot and InsertAt on the same index.
    ReserveOne();
    uint32_t index;
    // The complement turns slot 5 into -6, so an existing entry in slot 0 still gives a negative
    // result.
    if (FindSlot(Id, index))
        return ~int32_t(index);
    InsertAt(index, uint32_t(Id), AValue);
    return int32_t(index);
}

void THtIdPointerDictionary::Put(int32_t Id, void* AValue)
{
    ReserveOne();
    uint32_t index;
    if (FindSlot(Id, index))
        FItems[index].Obj = AValue;
    else
        InsertAt(index, uint32_t(Id), AValue);
}

void* THtIdPointerDictionary::Get(int32_t Id) const
{
    uint32_t index;
    return FindSlot(Id, index) ? FItems[index].Obj : nullptr;
}

bool THtIdPointerDictionary::ContainsKey(int32_t Id) const
{
    uint32_t index;
    return FindSlot(Id, index);
}

void* THtIdPointerDictionary::Extract(int32_t Id)
{
    uint32_t index;
    return FindSlot(Id, index) ? RemoveAt(index) : nullptr;
}

// THtIdObjectDictionary

THtIdObjectDictionary::~THtIdObjectDictionary()
{
    // Only an owning dictionary passes FreeObject, so the values are freed as the slots are
    // cleared.
    if (FOwns)
        ClearSlots(0, FreeObject);
}

void THtIdObjectDictionary::ReplaceAt(uint32_t index, TObject* AObject)
{
    auto* old = static_cast<TObject*>(FItems[index].Obj);
    FItems[index].Obj = AObject;
    // Putting the object already stored frees nothing.
    if (FOwns && old != AObject)
        delete old;
}

int32_t THtIdObjectDictionary::Add(int32_t Id, TObject* AObject)
{
    ReserveOne();
    uint32_t index;
    if (FindSlot(Id, index))
        return ~int32_t(index);
    InsertAt(index, uint32_t(Id), AObject);
    return int32_t(index);
}

void THtIdObjectDictionary::Put(int32_t Id, TObject* AObject)
{
    ReserveOne();
    uint32_t index;
    if (FindSlot(Id, index))
        ReplaceAt(index, AObject);
    else
        InsertAt(index, uint32_t(Id), AObject);
}

TObject* THtIdObjectDictionary::Get(int32_t Id) const
{
    uint32_t index;
    return FindSlot(Id, index) ? static_cast<TObject*>(FItems[index].Obj) : nullptr;
}

bool THtIdObjectDictionary::ContainsKey(int32_t Id) const
{
    uint32_t index;
    return FindSlot(Id, index);
}

TObject* THtIdObjectDictionary::Extract(int32_t Id)
{
    uint32_t index;
    return FindSlot(Id, index) ? static_cast<TObject*>(RemoveAt(index)) : nullptr;
}

void THtIdObjectDictionary::Remove(int32_t Id)
{
    TObject* value = Extract(Id);
    // An absent Id gives null, and deleting null does nothing.
    if (FOwns)
        delete value;
}

void THtIdObjectDictionary::Clear(int32_t Capacity)
{
    ClearSlots(Capacity, FOwns ? FreeObject : nullptr);
}

} // namespace qb
