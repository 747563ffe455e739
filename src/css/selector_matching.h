#pragma once

// Matching selector chains against styled nodes.

#include "css/css_selector.h"

namespace qb {

// Whether chain S (its subject compound) matches element E, for the
// pseudo-elements Pseudo (pcBefore, pcAfter) being asked for.
bool MatchSelectorChain(const TStyledHTMLNode* E, const TCSSSelector* S, TCSSPseudo Pseudo);

} // namespace qb
