#pragma once

// TAncestorFilter: while the cascade walks the tree, a counting Bloom filter
// of the tag, id and class names of the elements above the one being styled.
// A chain that needs an ancestor with a name the filter has never seen cannot
// match, and is dropped without walking up the tree. The filter can answer
// "maybe" for a name that is absent, never "no" for one that is present.

#include <array>
#include <cstdint>
#include <vector>

#include "css/css_selector.h"

namespace qb {

class TAncestorFilter {
public:
    // E becomes an ancestor of what is styled next.
    void Push(const TStyledHTMLNode* E);
    // Pushes E unless it is the last element pushed already.
    void PushOnce(const TStyledHTMLNode* E)
    {
        if (FFrames.empty() || FFrames.back().Node != E)
            Push(E);
    }
    // Undoes the last Push when it was for E; other nodes leave it alone.
    void PopIf(const TStyledHTMLNode* E)
    {
        if (!FFrames.empty() && FFrames.back().Node == E)
            Pop();
    }
    // False when chain S certainly needs an ancestor name that is absent.
    bool MayMatch(const TCSSSelector* S) const;
    bool Empty() const { return FFrames.empty(); }

private:
    static constexpr uint32_t kBits = 12;
    static constexpr uint32_t kMask = (1u << kBits) - 1;

    void Add(uint32_t Hash);
    void Pop();
    bool MayContain(uint32_t Hash) const
    {
        return FCounts[Hash & kMask] != 0 && FCounts[(Hash >> kBits) & kMask] != 0;
    }

    struct TFrame {
        const TStyledHTMLNode* Node;
        size_t FirstHash;
    };
    std::array<uint8_t, size_t(1) << kBits> FCounts{};
    std::vector<uint32_t> FHashes; // of every pushed element, in order
    std::vector<TFrame> FFrames;
};

// The filter hashes of names, as kept in TCSSSelector::AncestorHashes.
uint32_t TagFilterHash(const THtName& Tag);
uint32_t IdFilterHash(UStringView Id);
uint32_t ClassFilterHash(uint32_t ClassHash);

// Fills S->AncestorHashes with up to four names that ancestors of a matching
// element must carry (ids and classes first, they are the rarer).
void CollectAncestorHashes(TCSSSelector* S);

} // namespace qb
