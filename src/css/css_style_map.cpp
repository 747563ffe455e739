/*
 * Builds and searches the selector indexes. A TCSSStyleMap maps a key string to a TCSSSelectors
 * list that it owns. It uses a hashed dictionary, or for pseudo-classes a small vector plus a bit
 * set of the classes present. TCSSStyleMaps::File picks one map per chain in a fixed order (tag,
 * id, first class, lowercased condition, pseudo-class), creates the map and list on first use, and
 * adds the chain to that list.
 */
#include "css/css_style_map.h"

#include "core/string_hash.h"
#include "css/ancestor_filter.h"
#include "markup/name_table.h"

namespace qb {

// Keys are hashed with HashStringRS, the function Find also uses, so a caller holding a
// precomputed HashStringRS value can go straight to FindHashed.
TCSSStyleMap::TCSSStyleMap(bool AIsPseudo)
    : THtObjectDictionary(0, true, ObjectName<TCSSSelectors, &TCSSSelectors::Key>, HashStringRS)
    , IsPseudo(AIsPseudo)
{
}

TCSSSelectors* TCSSStyleMap::Obtain(UStringView Key)
{
    if (TCSSSelectors* list = Find(Key))
        return list;
    auto* list = new TCSSSelectors(false);
    list->Key.assign(Key);
    AddObject(list);
    return list;
}

TCSSSelectors* TCSSStyleMap::FindHashed(uint32_t Hash, UStringView Key) const
{
    // An empty dictionary returns at once, before any lookup.
    if (Count() == 0)
        return nullptr;
    uint32_t index;
    bool found = Lookup(Hash, [&](const void* item) {
        return static_cast<const TCSSSelectors*>(static_cast<const TObject*>(item))->Key == Key;
    }, index);
    return found ? static_cast<TCSSSelectors*>(FItems[index].Obj) : nullptr;
}

TCSSSelectors* TCSSStyleMap::Find(UStringView Key) const
{
    return FindHashed(HashStringRS(Key), Key);
}

TCSSSelectors* TCSSStyleMap::ObtainPseudo(TCSSPseudoClass PC)
{
    for (auto& entry : PseudoMap)
        if (entry.Pseudo == PC)
            return entry.Selectors.get();
    PseudoMap.push_back({PC, std::make_unique<TCSSSelectors>(false)});
    // PseudoSet gets one bit per pseudo-class that has a list, so a caller can skip the vector
    // when none of its wanted bits is set.
    PseudoSet |= PseudoBit(PC);
    return PseudoMap.back().Selectors.get();
}

bool TCSSStyleMaps::File(TCSSSelector* S)
{
    CollectAncestorHashes(S);
    // Only chains whose first ancestor hash is nonzero are counted.
    if (S->AncestorHashes[0] != 0)
        ++AncestorChains;
    auto obtain = [](std::unique_ptr<TCSSStyleMap>& map, bool pseudo = false) -> TCSSStyleMap& {
        if (!map)
            map = std::make_unique<TCSSStyleMap>(pseudo);
        return *map;
    };
    if (!S->Tag.empty()) {
        TCSSSelectors* list = obtain(Tags).Obtain(S->Tag.View());
        // The list of a universal chain is also kept in Universal, so lookups reach it without a
        // key.
        if (S->Universal)
            Universal = list;
        list->Add(S);
        return true;
    }
    if (!S->ID.empty()) {
        obtain(Ids).Obtain(S->ID)->Add(S);
        return true;
    }
    if (!S->Classes.empty()) {
        obtain(Classes).Obtain(S->Classes[0].s)->Add(S);
        return true;
    }
    if (!S->Condition.empty()) {
        UString key = AsciiLower(S->Condition);
        obtain(Conditions).Obtain(key)->Add(S);
        return true;
    }
    // ::before and ::after are not used as keys; Before and After maps in the style sheet hold
    // those chains.
    TCSSPseudo others = S->Pseudo & ~(PseudoBit(pcBefore) | PseudoBit(pcAfter));
    if (others) {
        TCSSPseudoClass first = S->FirstPseudo;
        // When FirstPseudo is before/after, the key is the lowest remaining pseudo-class in enum
        // order.
        if (first == pcBefore || first == pcAfter) {
            for (int pc = 0; pc <= pcUnknown; ++pc)
                if (HasPseudo(others, TCSSPseudoClass(pc))) {
                    first = TCSSPseudoClass(pc);
                    break;
                }
        }
        obtain(Pseudo, true).ObtainPseudo(first)->Add(S);
        return true;
    }
    // A chain with no tag, id, class, condition or other pseudo-class is not filed anywhere.
    return false;
}

} // namespace qb
