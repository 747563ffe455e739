#pragma once

// Interning of tag and attribute names. A page names the same few tags and
// attributes thousands of times; each distinct spelling is stored once, in a
// record that nodes and attribute lists point to.
//
// Names are keyed by their exact spelling in string tries. A trie item per
// character carries 256-entry tables, so what outside input can add is
// bounded: names longer than a table's limit, and names that would take the
// table past its character budget, are not interned (the caller then keeps
// its own copy, see THtName).

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/ascii_text.h"
#include "core/object.h"
#include "core/string_trie.h"
#include "core/ustring.h"
#include "markup/tag_id.h"

namespace qb {

// A shared name: its text and its hash (the string dictionaries' default hash).
class THtStringRec : public TObject {
public:
    UString Value;
    uint32_t Hash = 0;
    // The tag id of this spelling; kept for attribute names too, unused there.
    THtTagId TagId = THtTagId::Unknown;
    // The record of the ASCII lower-case spelling (this record when the
    // spelling has no upper-case letter); none when that spelling could not
    // be interned.
    const THtStringRec* Lower = nullptr;
};

// One trie of names with its limits. Not synchronized: the process-wide
// tables below wrap it in a lock, a parser in XML mode owns its own.
class THtNameTable {
public:
    THtNameTable(size_t AMaxLength, size_t ACharBudget);
    THtNameTable(const THtNameTable&) = delete;
    THtNameTable& operator=(const THtNameTable&) = delete;

    // The record of the name, added when absent and within the limits;
    // none when it cannot be interned.
    const THtStringRec* Intern(const char16_t* p, size_t Len);
    const THtStringRec* Find(const char16_t* p, size_t Len) const;

    size_t MaxLength() const { return FMaxLength; }
    size_t CharsLeft() const { return FCharsLeft; }

private:
    THtStringRec* Add(const char16_t* p, size_t Len);

    THtStringTrie FTrie{true};
    size_t FMaxLength;
    size_t FCharsLeft;
};

enum class THtNameKind : uint8_t { Tag, Attribute };

// Longest names interned: attribute names of 16 characters or more are never
// interned; tag names are bounded so a huge name cannot bloat the trie.
constexpr size_t kMaxInternedTagLength = 32;
constexpr size_t kMaxInternedAttributeLength = 15;

// The process-wide record of a tag or attribute name, or none when the name
// is not interned. Safe to call from any thread: every thread keeps a small
// cache of the records it met, and only misses take the table's lock.
const THtStringRec* InternName(THtNameKind Kind, const char16_t* p, size_t Len);
inline const THtStringRec* InternName(THtNameKind Kind, UStringView Name)
{
    return InternName(Kind, Name.data(), Name.size());
}

} // namespace qb
