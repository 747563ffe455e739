#include "css/selector_matching.h"

#include <unordered_set>
#include <vector>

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

// One step of the search: compound S matched at node N; Cursor is the last
// candidate tried for the compound on S's left.
struct TFrame {
    const TCSSSelector* S;
    const TStyledHTMLNode* N;
    const TStyledHTMLNode* Cursor;
    bool Started;
};

struct TPairHash {
    size_t operator()(const std::pair<const void*, const void*>& p) const
    {
        return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
};

const TStyledHTMLNode* NextCandidate(TFrame& f)
{
    const TStyledHTMLNode* next = nullptr;
    switch (f.S->Position) {
    case spChild:
        next = f.Started ? nullptr : ParentElement(f.N);
        break;
    case spSibling:
        next = f.Started ? nullptr : f.N->PreviousElementSibling();
        break;
    case spDescendant:
        next = ParentElement(f.Started ? f.Cursor : f.N);
        break;
    case spAllSiblings:
        next = (f.Started ? f.Cursor : f.N)->PreviousElementSibling();
        break;
    }
    f.Started = true;
    f.Cursor = next;
    return next;
}

} // namespace

bool MatchSelectorChain(const TStyledHTMLNode* E, const TCSSSelector* S, TCSSPseudo Pseudo)
{
    if ((Pseudo & S->Pseudo) != Pseudo)
        return false;
    if (!S->TestCompound(E, NodePseudo(E) | Pseudo))
        return false;
    if (!S->Parent)
        return true;
    // A depth-first search over the candidates of each compound, leftwards.
    // Pairs (compound, node) from which the rest of the chain failed are
    // remembered, so each is explored once and the search stays polynomial.
    thread_local std::vector<TFrame> frames;
    thread_local std::unordered_set<std::pair<const void*, const void*>, TPairHash> failed;
    frames.clear();
    bool useMemo = false;
    frames.push_back({S, E, nullptr, false});
    bool result = false;
    while (!frames.empty()) {
        TFrame& f = frames.back();
        if (!f.S->Parent) {
            result = true;
            break;
        }
        const TStyledHTMLNode* candidate = NextCandidate(f);
        if (!candidate) {
            if (useMemo)
                failed.insert({f.S, f.N});
            frames.pop_back();
            useMemo = true; // from here on the search backtracks
            continue;
        }
        const TCSSSelector* left = f.S->Parent;
        if (!left->TestCompound(candidate, NodePseudo(candidate)))
            continue;
        if (useMemo && failed.count({left, candidate}))
            continue;
        frames.push_back({left, candidate, nullptr, false});
    }
    if (useMemo)
        failed.clear();
    return result;
}

} // namespace qb
