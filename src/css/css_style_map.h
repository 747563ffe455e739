#pragma once

// The indexes of a style sheet: each selector chain is filed under its
// subject's tag, id, first class, attribute condition or pseudo-class, so an
// element tests only the chains that could match it.

#include <memory>
#include <vector>

#include "core/string_dictionary.h"
#include "css/css_selector.h"

namespace qb {

// Key to a list of chains (the lists are owned, the chains are not).
class TCSSStyleMap : public THtObjectDictionary {
public:
    explicit TCSSStyleMap(bool AIsPseudo = false);

    // The list under Key, made when absent.
    TCSSSelectors* Obtain(UStringView Key);
    // The list under Key whose HashStringRS is Hash, or none.
    TCSSSelectors* FindHashed(uint32_t Hash, UStringView Key) const;
    TCSSSelectors* Find(UStringView Key) const;
    // Visits every list.
    template<typename F>
    void ForEach(F f) const
    {
        if (IsPseudo) {
            for (const auto& entry : PseudoMap)
                f(*entry.Selectors);
            return;
        }
        int32_t from = 0;
        while (TObject* list = GetNext(from))
            f(*static_cast<TCSSSelectors*>(list));
    }

    struct TPseudoEntry {
        TCSSPseudoClass Pseudo;
        std::unique_ptr<TCSSSelectors> Selectors;
    };

    bool IsPseudo;
    std::vector<TPseudoEntry> PseudoMap;
    TCSSPseudo PseudoSet = 0;
    // The list under the pseudo-class, made when absent.
    TCSSSelectors* ObtainPseudo(TCSSPseudoClass PC);
};

struct TCSSStyleMaps {
    std::unique_ptr<TCSSStyleMap> Ids, Tags, Classes, Conditions, Pseudo;
    // The Tags list of "*", kept at hand.
    TCSSSelectors* Universal = nullptr;
    // How many filed chains name something their subject's ancestors must
    // have (what an ancestor filter can drop).
    int32_t AncestorChains = 0;

    bool Empty() const { return !Ids && !Tags && !Classes && !Conditions && !Pseudo; }
    void Clear() { *this = TCSSStyleMaps(); }
    // Files chain S (its subject); false when it has nothing to be filed under.
    bool File(TCSSSelector* S);
    template<typename F>
    void ForEachList(F f) const
    {
        for (const auto* map : {&Ids, &Tags, &Classes, &Conditions, &Pseudo})
            if (*map)
                (*map)->ForEach(f);
    }
};

} // namespace qb
