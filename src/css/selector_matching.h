#pragma once

// Matching selector chains against styled nodes.

#include "css/css_selector.h"

namespace qb {

// Whether chain S (its subject compound) matches element E, for the
// pseudo-elements Pseudo (pcBefore, pcAfter) being asked for.
bool MatchSelectorChain(const TStyledHTMLNode* E, const TCSSSelector* S, TCSSPseudo Pseudo);

// A node that selectors see as an element (the root counts when it has a tag).
inline bool IsSelectableElement(const THtNode* N)
{
    return N->TagType == htIdent || (!N->Parent() && !N->Tag().empty());
}

} // namespace qb
