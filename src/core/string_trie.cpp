/*
 * Maps UTF-16 keys to TObject pointers through a tree of items, where each character descends two
 * levels, first by its high byte and then by its low byte. Add builds the path with ChildFor, Walk
 * follows it without creating anything, and the Find methods report the value at its end. Items
 * that own their values delete them when destroyed, so Clear, Assign and the destructor free owned
 * values by dropping the old tree.
 */
#include "core/string_trie.h"

#include <utility>
#include <vector>

namespace qb {

namespace {

// Frees the children of item. Keys can be long, so the walk keeps its own
// stack instead of recursing once per level.
void FreeChildren(THtStringTrieItem& item)
{
    std::vector<THtStringTrieItem*> pending;
    auto collect = [&](THtStringTrieItem& from) {
        if (!from.Items)
            return;
        // Each slot is emptied as it is collected, so no child is reachable from two places while
        // the walk runs.
        for (THtStringTrieItem*& child : *from.Items) {
            if (child)
                pending.push_back(std::exchange(child, nullptr));
        }
    };
    collect(item);
    while (!pending.empty()) {
        THtStringTrieItem* child = pending.back();
        pending.pop_back();
        collect(*child);
        delete child; // has no children left, so its destructor recurses no further
    }
}

// Returns the child in slot b, making the 256-slot table and then the child only when they are
// missing, so later keys reuse an existing path.
THtStringTrieItem* ChildFor(THtStringTrieItem& item, uint8_t b, bool owns)
{
    if (!item.Items) {
        item.Items = std::make_unique<THtStringTrieItem::Table>();
        item.Items->fill(nullptr);
    }
    THtStringTrieItem*& slot = (*item.Items)[b];
    if (!slot)
        slot = new THtStringTrieItem(owns);
    return slot;
}

} // namespace

THtStringTrieItem::~THtStringTrieItem()
{
    FreeChildren(*this);
    if (fOwnsObjects)
        delete Value;
}

THtStringTrie::THtStringTrie(bool AOwnsObjects)
    : Root(std::make_unique<THtStringTrieItem>(AOwnsObjects))
    , fOwnsObjects(AOwnsObjects)
{
}

THtStringTrie::~THtStringTrie() = default;

void THtStringTrie::Clear()
{
    Root = std::make_unique<THtStringTrieItem>(fOwnsObjects);
}

void THtStringTrie::Add(UStringView Key, TObject* Value)
{
    THtStringTrieItem* item = Root.get();
    for (char16_t c : Key) {
        // A key of "A" (U+0041) ends two levels down, at slot 0x00 of the root's table and then
        // slot 0x41 of that child's table.
        item = ChildFor(*item, uint8_t(c >> 8), fOwnsObjects);
        item = ChildFor(*item, uint8_t(c & 0xFF), fOwnsObjects);
    }
    // Re-adding the same pointer keeps it alive; a different value frees an owned old one first.
    if (item->Value && item->fOwnsObjects && item->Value != Value)
        delete item->Value;
    item->Value = Value;
    // The end item takes the trie's ownership, even when Assign had copied it as not owning.
    item->fOwnsObjects = fOwnsObjects;
}

const THtStringTrieItem* THtStringTrie::Walk(const char16_t* p, size_t Len) const
{
    const THtStringTrieItem* item = Root.get();
    for (size_t i = 0; i < Len && item; ++i) {
        item = item->Child(uint8_t(p[i] >> 8));
        if (item)
            item = item->Child(uint8_t(p[i] & 0xFF));
    }
    return item;
}

bool THtStringTrie::FindPChar(const char16_t* p, int32_t Len, TObject*& Value) const
{
    // A negative Len counts as 0, so the walk stops at the root.
    const THtStringTrieItem* item = Walk(p, size_t(Len > 0 ? Len : 0));
    if (!item || !item->Value)
        return false;
    Value = item->Value;
    return true;
}

bool THtStringTrie::Find(UStringView Key, TObject*& Value) const
{
    if (Key.empty())
        return false;
    return FindPChar(Key.data(), int32_t(Key.size()), Value);
}

bool THtStringTrie::ContainsKey(UStringView Key) const
{
    TObject* value;
    return Find(Key, value);
}

void THtStringTrie::Assign(const THtStringTrie& Source)
{
    if (&Source == this)
        return;
    Clear();
    std::vector<std::pair<const THtStringTrieItem*, THtStringTrieItem*>> pending;
    pending.emplace_back(Source.Root.get(), Root.get());
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        // Copies are marked not owning, so clearing or destroying this trie never frees the shared
        // values.
        to->Value = from->Value;
        to->fOwnsObjects = false;
        if (!from->Items)
            continue;
        to->Items = std::make_unique<THtStringTrieItem::Table>();
        to->Items->fill(nullptr);
        for (size_t b = 0; b < 256; ++b) {
            if (const THtStringTrieItem* child = (*from->Items)[b]) {
                auto* copy = new THtStringTrieItem(false);
                (*to->Items)[b] = copy;
                pending.emplace_back(child, copy);
            }
        }
    }
}

} // namespace qb
