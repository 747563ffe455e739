#pragma once

// Matching selector chains against styled nodes.

#include <functional>
#include <unordered_set>
#include <utility>

#include "css/css_selector.h"

namespace qb {

// Whether chain S (its subject compound) matches element E, for the
// pseudo-elements Pseudo (pcBefore, pcAfter) being asked for.
bool MatchSelectorChain(const TStyledHTMLNode* E, const TCSSSelector* S, TCSSPseudo Pseudo);

// While one lives, matching on its thread remembers at which ancestors the
// long parts of chains failed (four or more compounds joined by ">" and "+",
// or a "~" search): whether such a part matches at an ancestor does not
// depend on the element being styled, and without the record every
// descendant would test it again at every ancestor (".x>*>*>...>* *" over
// deep nesting costs depth times the part's length for each element). Make
// one for a pass over a tree that does not change during it; passes may
// nest.
class TSelectorMatchMemo {
public:
    TSelectorMatchMemo();
    ~TSelectorMatchMemo();
    TSelectorMatchMemo(const TSelectorMatchMemo&) = delete;
    TSelectorMatchMemo& operator=(const TSelectorMatchMemo&) = delete;

    struct TKeyHash {
        size_t operator()(const std::pair<const TCSSSelector*, const TStyledHTMLNode*>& Key) const
        {
            return std::hash<const void*>()(Key.first) * 31 + std::hash<const void*>()(Key.second);
        }
    };
    std::unordered_set<std::pair<const TCSSSelector*, const TStyledHTMLNode*>, TKeyHash> Failed;

private:
    TSelectorMatchMemo* FOuter;
};

} // namespace qb
