#include "css/selector_matching.h"

namespace qb {

namespace {

TCSSPseudo NodePseudo(const TStyledHTMLNode* N)
{
    const TBaseElementStyle* style = N->Style();
    return style ? style->CurrentPC() : 0;
}

const TStyledHTMLNode* ParentElement(const TStyledHTMLNode* N)
{
    const TStyledHTMLNode* p = N->StyledParent();
    return p && p->IsElement() ? p : nullptr;
}

bool HasClasses(const TStyledHTMLNode* N, const TClassesArray& classes)
{
    const TClassesArray& own = N->ClassHashes();
    if (own.size() < classes.size())
        return false;
    for (const TCSSClassRec& c : classes) {
        bool found = false;
        for (const TCSSClassRec& o : own) {
            if (o.hash == c.hash && o.s == c.s) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool HasWord(UStringView value, UStringView word)
{
    if (word.empty())
        return false;
    size_t pos = 0;
    while ((pos = value.find(word, pos)) != UStringView::npos) {
        bool startOk = pos == 0 || value[pos - 1] == u' ';
        size_t end = pos + word.size();
        bool endOk = end == value.size() || value[end] == u' ';
        if (startOk && endOk)
            return true;
        ++pos;
    }
    return false;
}

bool TestCondition(const TStyledHTMLNode* N, const TCSSCondition& c)
{
    const THtAttributes* attributes = N->Attributes();
    if (!attributes)
        return false;
    int32_t index;
    if (!attributes->Find(c.Name, index))
        return false;
    if (!c.HasValue)
        return true;
    UStringView value = attributes->GetValue(index);
    UStringView wanted = c.Value;
    switch (c.Compare) {
    case acMatch:
        return value == wanted;
    case acStarts:
        return !wanted.empty() && value.substr(0, wanted.size()) == wanted;
    case acEnds:
        return !wanted.empty() && value.size() >= wanted.size() && value.substr(value.size() - wanted.size()) == wanted;
    case acContains:
        return !wanted.empty() && value.find(wanted) != UStringView::npos;
    case acWord:
        return HasWord(value, wanted);
    case acStarts2:
        return value == wanted
            || (value.size() > wanted.size() && value.substr(0, wanted.size()) == wanted && value[wanted.size()] == u'-');
    }
    return false;
}

bool TagMatches(const TCSSSelector* S, const TStyledHTMLNode* N)
{
    // Equal known names have equal ids; only other names need their text compared.
    THtTagId id = S->Tag.TagId();
    return id != THtTagId::Unknown ? id == N->TagId() : S->Tag == N->Tag();
}

bool IdMatches(const TCSSSelector* S, const TStyledHTMLNode* N)
{
    return N->GetAttribute(u"id") == S->ID;
}

int32_t PositionOf(const TStyledHTMLNode* N)
{
    if (N->ElementIndex() > 0)
        return N->ElementIndex();
    int32_t index = 0;
    for (const TStyledHTMLNode* p = N; p; p = p->PreviousElementSibling())
        ++index;
    return index;
}

} // namespace

bool TCSSSelector::TestCompound(const TStyledHTMLNode* N, TCSSPseudo P) const
{
    switch (Test) {
    case TSelectorTest::TagOnly:
        return TagMatches(this, N);
    case TSelectorTest::IdOnly:
        return IdMatches(this, N);
    case TSelectorTest::ClassesOnly:
        return HasClasses(N, Classes);
    case TSelectorTest::TagAndClasses:
        return TagMatches(this, N) && HasClasses(N, Classes);
    case TSelectorTest::UniversalOnly:
        return true;
    case TSelectorTest::General:
        break;
    }
    return TestGeneral(N, P);
}

bool TCSSSelector::TestGeneral(const TStyledHTMLNode* N, TCSSPseudo P) const
{
    if (!Tag.empty() && !Universal && !TagMatches(this, N))
        return false;
    if (!ID.empty() && !IdMatches(this, N))
        return false;
    if (!Classes.empty() && !HasClasses(N, Classes))
        return false;
    if (Pseudo) {
        TCSSPseudo rest = Pseudo;
        if (HasPseudo(Pseudo, pcNthChild)) {
            int32_t position = PositionOf(N);
            bool ok = PseudoParam == -1 ? position % 2 == 1 : PseudoParam == -2 ? position % 2 == 0 : position == PseudoParam;
            if (!ok)
                return false;
            rest &= ~PseudoBit(pcNthChild);
        }
        if ((rest & P) != rest)
            return false;
    }
    for (const TCSSCondition& c : Conditions)
        if (!TestCondition(N, c))
            return false;
    if (Conditions.empty() && !Condition.empty())
        return false; // conditions that name no attribute never hold
    for (const auto& n : SNot)
        if (n->TestCompound(N, P))
            return false;
    return true;
}

namespace {

// A chain is matched from its subject leftwards. Blanks and "~" search (among
// the ancestors, among the previous siblings); ">" and "+" pin one node. A
// search takes the nearest candidate from which the pinned compounds on its
// left match, and never comes back to try a farther one: the nearer the
// candidate, the more candidates the searches further left have (a nearer
// ancestor has every ancestor of a farther one above it, a nearer previous
// sibling every farther one before it), so a farther candidate cannot succeed
// where the nearest failed. The cost per element is linear in its depth and
// siblings, times the length of the pinned runs, plus the chain's length.

const TStyledHTMLNode* PinnedCandidate(const TCSSSelector* S, const TStyledHTMLNode* N)
{
    return S->Position == spChild ? ParentElement(N) : N->PreviousElementSibling();
}

bool IsPinned(const TCSSSelector* S)
{
    return S->Parent && (S->Position == spChild || S->Position == spSibling);
}

// S matched at N: follows the compounds joined to it by ">" and "+" on its
// left. On success S and N move to the run's leftmost compound and its node.
bool FollowPins(const TCSSSelector*& S, const TStyledHTMLNode*& N)
{
    while (IsPinned(S)) {
        N = PinnedCandidate(S, N);
        S = S->Parent;
        if (!N || !S->TestCompound(N, NodePseudo(N)))
            return false;
    }
    return true;
}

// The nearest candidate from First on (Step gives the next one) at which
// Match succeeds for the compounds from S->Parent on; S and N move to where
// Match left them.
template<typename TStep, typename TMatch>
bool SearchNearest(const TCSSSelector*& S, const TStyledHTMLNode*& N, const TStyledHTMLNode* First, TStep Step,
    TMatch Match)
{
    for (const TStyledHTMLNode* c = First; c; c = Step(c)) {
        const TCSSSelector* left = S->Parent;
        const TStyledHTMLNode* node = c;
        if (Match(left, node)) {
            S = left;
            N = node;
            return true;
        }
    }
    return false;
}

// Compound S and its pinned run, with S at N.
bool MatchPinnedRun(const TCSSSelector*& S, const TStyledHTMLNode*& N)
{
    return S->TestCompound(N, NodePseudo(N)) && FollowPins(S, N);
}

// Continues with the "~" searches on the left of S (matched at N), up to the
// next blank or the end of the chain.
bool MatchSiblingSearches(const TCSSSelector*& S, const TStyledHTMLNode*& N)
{
    auto previous = [](const TStyledHTMLNode* c) { return c->PreviousElementSibling(); };
    while (S->Parent && S->Position == spAllSiblings)
        if (!SearchNearest(S, N, N->PreviousElementSibling(), previous, MatchPinnedRun))
            return false;
    return true;
}

// The part of the chain between two blanks, with its rightmost compound S at N.
bool MatchBlock(const TCSSSelector*& S, const TStyledHTMLNode*& N)
{
    return MatchPinnedRun(S, N) && MatchSiblingSearches(S, N);
}

thread_local TSelectorMatchMemo* tMemo = nullptr;

// Whether the part of the chain from S to the next blank on its left is
// long enough to be worth a record: four compounds or more, or a "~". Looks
// at no more than four.
bool IsLongBlock(const TCSSSelector* S)
{
    for (int i = 0; i < 3; ++i, S = S->Parent) {
        if (!S->Parent || S->Position == spDescendant)
            return false;
        if (S->Position == spAllSiblings)
            return true;
    }
    return true;
}

// MatchBlock for an ancestor, with the failures of long parts recorded.
bool MatchBlockAbove(const TCSSSelector*& S, const TStyledHTMLNode*& N)
{
    TSelectorMatchMemo* memo = tMemo;
    if (!memo || !IsLongBlock(S))
        return MatchBlock(S, N);
    std::pair<const TCSSSelector*, const TStyledHTMLNode*> key(S, N);
    if (memo->Failed.count(key))
        return false;
    if (MatchBlock(S, N))
        return true;
    memo->Failed.insert(key);
    return false;
}

} // namespace

bool MatchSelectorChain(const TStyledHTMLNode* E, const TCSSSelector* S, TCSSPseudo Pseudo)
{
    if ((Pseudo & S->Pseudo) != Pseudo)
        return false;
    // The subject alone sees the pseudo-elements asked for.
    if (!S->TestCompound(E, NodePseudo(E) | Pseudo))
        return false;
    if (!S->Parent)
        return true; // most chains are one compound
    const TCSSSelector* s = S;
    const TStyledHTMLNode* n = E;
    if (!FollowPins(s, n) || !MatchSiblingSearches(s, n))
        return false;
    // Each blank: the nearest ancestor where the next block matches.
    while (s->Parent)
        if (!SearchNearest(s, n, ParentElement(n), ParentElement, MatchBlockAbove))
            return false;
    return true;
}

TSelectorMatchMemo::TSelectorMatchMemo()
    : FOuter(tMemo)
{
    tMemo = this;
}

TSelectorMatchMemo::~TSelectorMatchMemo()
{
    tMemo = FOuter;
}

} // namespace qb
