#include "css/ancestor_filter.h"

#include "core/string_hash.h"

namespace qb {

namespace {

// Spreads the bits of a string hash (short names hash poorly) and keeps the
// three kinds of name apart; 0 stands for "no hash".
uint32_t Mix(uint32_t Hash, uint32_t Kind)
{
    uint32_t h = (Hash ^ Kind) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    return h ? h : 1;
}

} // namespace

uint32_t TagFilterHash(const THtName& Tag)
{
    return Mix(Tag.Hash(), 0x7A6u);
}

uint32_t IdFilterHash(UStringView Id)
{
    return Mix(HashStringRS(Id.data(), int32_t(Id.size())), 0x1D5u);
}

uint32_t ClassFilterHash(uint32_t ClassHash)
{
    return Mix(ClassHash, 0xC1A55u);
}

void TAncestorFilter::Add(uint32_t Hash)
{
    FHashes.push_back(Hash);
    for (uint32_t index : {Hash & kMask, (Hash >> kBits) & kMask})
        if (FCounts[index] != 0xFF)
            ++FCounts[index];
}

void TAncestorFilter::Push(const TStyledHTMLNode* E)
{
    FFrames.push_back({E, FHashes.size()});
    Add(TagFilterHash(E->Tag()));
    if (E->Attributes() && E->Attributes()->Count() > 0) {
        const UString& id = E->GetAttribute(u"id");
        if (!id.empty())
            Add(IdFilterHash(id));
        for (const TCSSClassRec& c : E->ClassHashes())
            Add(ClassFilterHash(c.hash));
    }
}

void TAncestorFilter::Pop()
{
    size_t first = FFrames.back().FirstHash;
    FFrames.pop_back();
    for (size_t i = first; i < FHashes.size(); ++i) {
        uint32_t hash = FHashes[i];
        // A saturated counter stays: it no longer knows how many names it holds.
        for (uint32_t index : {hash & kMask, (hash >> kBits) & kMask})
            if (FCounts[index] != 0xFF)
                --FCounts[index];
    }
    FHashes.resize(first);
}

bool TAncestorFilter::MayMatch(const TCSSSelector* S) const
{
    for (uint32_t hash : S->AncestorHashes) {
        if (!hash)
            break;
        if (!MayContain(hash))
            return false;
    }
    return true;
}

void CollectAncestorHashes(TCSSSelector* S)
{
    S->AncestorHashes.fill(0);
    size_t count = 0;
    auto add = [&](uint32_t hash) {
        if (count < S->AncestorHashes.size())
            S->AncestorHashes[count++] = hash;
    };
    // A compound is matched by an ancestor when it is joined to the compound
    // on its right by a blank or ">"; after "+" or "~" it is a sibling.
    for (const TCSSSelector* right = S; right->Parent && count < S->AncestorHashes.size(); right = right->Parent) {
        if (right->Position != spDescendant && right->Position != spChild)
            continue;
        const TCSSSelector* s = right->Parent;
        if (!s->ID.empty())
            add(IdFilterHash(s->ID));
        for (const TCSSClassRec& c : s->Classes)
            add(ClassFilterHash(c.hash));
    }
    for (const TCSSSelector* right = S; right->Parent && count < S->AncestorHashes.size(); right = right->Parent) {
        if (right->Position != spDescendant && right->Position != spChild)
            continue;
        const TCSSSelector* s = right->Parent;
        if (!s->Tag.empty() && s->Tag != u"*")
            add(TagFilterHash(s->Tag));
    }
}

} // namespace qb
