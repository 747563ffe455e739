#pragma once

// The named character references of HTML and the table that turns a
// character back into its name when text is written out.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/id_dictionary.h"
#include "core/string_dictionary.h"

namespace qb {

struct THtmlEntity {
    std::u16string_view Name; // without the trailing semicolon
    uint32_t Value;           // the first code point the reference stands for
};

// All 2125 references, ordered by name ignoring case, an upper-case letter
// before its lower-case twin.
std::span<const THtmlEntity> HtmlEntities();

// Name to entity record; names are compared case-sensitively.
class THtEntityDictionary : public THtPointerDictionary {
public:
    THtEntityDictionary();
    // The code point of the reference, or 0 when there is no such name.
    uint32_t CodePoint(const char16_t* Name, size_t Len) const;
};

// Code point to the entity record whose name the writer uses. Characters
// that text usually carries as they are (Latin, Greek, Cyrillic, Armenian to
// Syriac, the general punctuation block) have no entry.
class THtEntityReverseDictionary : public THtIdPointerDictionary {
public:
    THtEntityReverseDictionary();
    const THtmlEntity* Entity(uint32_t CodePoint) const { return static_cast<const THtmlEntity*>(Get(int32_t(CodePoint))); }
};

// The shared tables, built on first use and only read afterwards.
const THtEntityDictionary& EntityDictionary();
const THtEntityReverseDictionary& EntityReverseDictionary();

} // namespace qb
