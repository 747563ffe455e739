#pragma once

// A trie from exact strings to objects, used to intern names met while
// tokenizing. Each UTF-16 character descends two levels of 256-way tables,
// first by its high byte and then by its low byte, so a lookup costs two
// table steps per character and no hashing. Tables are made only when a
// child must be stored in them.

#include <array>
#include <cstdint>
#include <memory>

#include "core/object.h"
#include "core/ustring.h"

namespace qb {

class THtStringTrieItem {
public:
    explicit THtStringTrieItem(bool AOwnsObjects)
        : fOwnsObjects(AOwnsObjects)
    {
    }
    ~THtStringTrieItem();
    THtStringTrieItem(const THtStringTrieItem&) = delete;
    THtStringTrieItem& operator=(const THtStringTrieItem&) = delete;

    using Table = std::array<THtStringTrieItem*, 256>;

    bool fOwnsObjects;
    TObject* Value = nullptr;
    std::unique_ptr<Table> Items; // none until a child is stored

    THtStringTrieItem* Child(uint8_t b) const { return Items ? (*Items)[b] : nullptr; }
};

class THtStringTrie {
public:
    explicit THtStringTrie(bool AOwnsObjects = false);
    ~THtStringTrie();
    THtStringTrie(const THtStringTrie&) = delete;
    THtStringTrie& operator=(const THtStringTrie&) = delete;

    // Stores Value under Key, freeing a value the key held and owned before.
    void Add(UStringView Key, TObject* Value);
    // A key is present when it leads to an item holding a value; the empty
    // key is never reported by these two.
    bool Find(UStringView Key, TObject*& Value) const;
    bool ContainsKey(UStringView Key) const;
    // Looks up the Len characters at p; the empty key is found at the root.
    bool FindPChar(const char16_t* p, int32_t Len, TObject*& Value) const;
    // Makes this trie a copy of Source's keys; the copied values are shared, never owned.
    void Assign(const THtStringTrie& Source);
    void Clear();

    bool OwnsObjects() const { return fOwnsObjects; }

private:
    const THtStringTrieItem* Walk(const char16_t* p, size_t Len) const;

    std::unique_ptr<THtStringTrieItem> Root;
    bool fOwnsObjects;
};

} // namespace qb
