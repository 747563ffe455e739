/*
 * Serves one compiled-in entity table in two directions: name to record through a hash dictionary,
 * and code point to record for the writer. Each direction is a function-local static built on its
 * first call.
 */
#include "markup/entities.h"

#include "core/string_hash.h"

namespace qb {

namespace {

constexpr THtmlEntity kEntities[] = {
#include "markup/entity_table.inc"
};

UStringView EntityName(const void* item)
{
    return static_cast<const THtmlEntity*>(item)->Name;
}

// Ranges whose characters are written as they are, not by name.
bool WrittenAsIs(uint32_t cp)
{
    return cp < 592 || (cp >= 880 && cp <= 1279) || (cp >= 1328 && cp <= 1871) || (cp >= 8192 && cp <= 8351);
}

} // namespace

std::span<const THtmlEntity> HtmlEntities()
{
    return kEntities;
}

THtEntityDictionary::THtEntityDictionary()
    : THtPointerDictionary(int32_t(std::size(kEntities)), EntityName, HashStringRS)
{
    // The dictionaries hold non-const pointers, so the const of the static table is cast away; the
    // records live as long as the program.
    for (const THtmlEntity& entity : kEntities)
        Add(entity.Name, const_cast<THtmlEntity*>(&entity));
}

uint32_t THtEntityDictionary::CodePoint(const char16_t* Name, size_t Len) const
{
    void* found;
    if (!Find(Name, int32_t(Len), found))
        return 0;
    return static_cast<const THtmlEntity*>(found)->Value;
}

THtEntityReverseDictionary::THtEntityReverseDictionary()
    : THtIdPointerDictionary(1024)
{
    for (const THtmlEntity& entity : kEntities) {
        // Characters in these ranges get no entry in the reverse dictionary.
        if (WrittenAsIs(entity.Value))
            continue;
        Add(int32_t(entity.Value), const_cast<THtmlEntity*>(&entity)); // keeps the first name met
    }
}

const THtEntityDictionary& EntityDictionary()
{
    static const THtEntityDictionary dictionary;
    return dictionary;
}

const THtEntityReverseDictionary& EntityReverseDictionary()
{
    static const THtEntityReverseDictionary dictionary;
    return dictionary;
}

} // namespace qb
