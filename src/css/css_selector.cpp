/*
 * Builds compound selectors and writes them back as text. Each compound owns the compound on its
 * left through Parent, and the destructor frees that leftward chain in a loop rather than by
 * recursion. The reader fills a compound with AddClass and AddPseudo. Prepare must run after that,
 * because it parses the raw Condition text into Conditions and picks Test from the parts present.
 * CalcWeight sums over the whole chain. AsString walks Parent to the leftmost compound and writes
 * the compounds back from left to right, using CompoundText and the combinator stored on each
 * right-hand compound.
 */
#include "css/css_selector.h"

#include <cmath>

#include "core/ascii_text.h"
#include "core/string_hash.h"
#include "css/css_color.h"
#include "css/css_token.h"

namespace qb {

namespace {

} // namespace

// Names the table lacks and the pcNone entry both map to pcUnknown.
TCSSPseudoClass PseudoClassByName(UStringView Name)
{
    int32_t v = TCSSPseudoClassInfo.Find(Name);
    if (v < 0 || v == pcNone)
        return pcUnknown;
    return TCSSPseudoClass(v);
}

// Setting the parent's Child keeps the chain linked both ways; from here on this compound owns
// AParent.
TCSSSelector::TCSSSelector(TCSSSelector* AParent)
    : Parent(AParent)
{
    if (AParent)
        AParent->Child = this;
}

TCSSSelector::~TCSSSelector()
{
    // Chains can be long: free the compounds on the left without recursing.
    TCSSSelector* p = Parent;
    Parent = nullptr;
    while (p) {
        TCSSSelector* next = p->Parent;
        // Detaching the compound before delete stops its own destructor from walking the rest of
        // the chain a second time.
        p->Parent = nullptr;
        delete p;
        p = next;
    }
}

// Sums every compound from this one leftwards. Attribute conditions count 16 once per compound,
// whatever their number, and a universal "*" adds nothing. For "div.a #x", div.a gives 1 + 16 and
// #x gives 256, a total of 273.
uint32_t TCSSSelector::CalcWeight() const
{
    uint32_t w = 0;
    for (const TCSSSelector* s = this; s; s = s->Parent) {
        if (!s->Tag.empty() && !s->Universal)
            w += 1;
        w += 16 * uint32_t(s->Classes.size());
        w += 16 * uint32_t(s->PseudoCount);
        if (!s->ID.empty())
            w += 256;
        if (!s->Condition.empty())
            w += 16;
    }
    return w;
}

void TCSSSelector::AddClass(UStringView AClass)
{
    TCSSClassRec rec;
    // The class is trimmed and lower-cased before hashing, and a blank name adds nothing.
    rec.s = AsciiLower(TrimBlanks(AClass));
    if (rec.s.empty())
        return;
    rec.hash = HashStringRS(rec.s);
    Classes.push_back(std::move(rec));
}

void TCSSSelector::AddPseudo(TCSSPseudoClass APseudo, const TCSSToken* PValue)
{
    // A repeated pseudo-class leaves PseudoCount and FirstPseudo unchanged, but its argument still
    // overwrites PseudoParam.
    if (!HasPseudo(Pseudo, APseudo)) {
        Pseudo |= PseudoBit(APseudo);
        if (PseudoCount == 0)
            FirstPseudo = APseudo;
        ++PseudoCount;
    }
    // odd and even are stored as -1 and -2, and a number is rounded with RoundEven. Any other
    // argument leaves PseudoParam as it was.
    if (PValue) {
        if (PValue->IsIdent(u"odd"))
            PseudoParam = -1;
        else if (PValue->IsIdent(u"even"))
            PseudoParam = -2;
        else if (PValue->CType == ctNumber)
            PseudoParam = RoundEven(PValue->AsFloat);
    }
}

void TCSSSelector::Prepare()
{
    Universal = Tag == u"*";
    Conditions.clear();
    size_t start = 0;
    // Each U+0001-separated group is either "name" or "name op= value", where the op is the last
    // char before "=". For example, "href^=http" splits into "href^" and "http"; the "^" gives
    // acStarts and is dropped from the name.
    while (start < Condition.size()) {
        size_t end = Condition.find(u'\x01', start);
        if (end == UString::npos)
            end = Condition.size();
        UStringView group = UStringView(Condition).substr(start, end - start);
        start = end + 1;
        TCSSCondition c;
        size_t eq = group.find(u'=');
        UString name(TrimBlanks(eq == UStringView::npos ? group : group.substr(0, eq)));
        if (eq != UStringView::npos) {
            c.Value = TrimBlanks(group.substr(eq + 1));
            c.HasValue = true;
            if (!name.empty()) {
                switch (name.back()) {
                case u'^': c.Compare = acStarts; break;
                case u'$': c.Compare = acEnds; break;
                case u'*': c.Compare = acContains; break;
                case u'~': c.Compare = acWord; break;
                case u'|': c.Compare = acStarts2; break;
                default: break;
                }
                if (c.Compare != acMatch)
                    name.pop_back();
            }
        }
        c.Name = AsciiLower(TrimBlanks(name));
        // A group with an empty name is skipped.
        if (c.Name.empty())
            continue;
        Conditions.push_back(std::move(c));
    }
    FSingleAttrCondition = Conditions.size() == 1;
    bool hasTag = !Tag.empty() && !Universal;
    // Pseudo-classes, any condition text or :not entries select General, even when every condition
    // group was dropped. An id together with a tag or classes also ends in the final General.
    bool other = Pseudo != 0 || !Conditions.empty() || !Condition.empty() || !SNot.empty();
    if (other)
        Test = TSelectorTest::General;
    else if (hasTag && ID.empty() && Classes.empty())
        Test = TSelectorTest::TagOnly;
    else if (!hasTag && !ID.empty() && Classes.empty())
        Test = TSelectorTest::IdOnly;
    else if (!hasTag && ID.empty() && !Classes.empty())
        Test = TSelectorTest::ClassesOnly;
    else if (hasTag && ID.empty() && !Classes.empty())
        Test = TSelectorTest::TagAndClasses;
    else if (!hasTag && ID.empty() && Classes.empty())
        Test = TSelectorTest::UniversalOnly;
    else
        Test = TSelectorTest::General;
}

UString TCSSSelector::CompoundText() const
{
    UString out;
    if (!Tag.empty())
        out += Tag.Str();
    if (!ID.empty())
        out += u"#" + ID;
    for (const TCSSClassRec& c : Classes)
        out += u"." + c.s;
    for (const TCSSCondition& c : Conditions) {
        out += u"[" + c.Name;
        if (c.HasValue) {
            // This array is indexed by TAttrCompare, so its order must follow that enum; values
            // are always written quoted.
            static constexpr UStringView kOps[] = {u"=", u"^=", u"$=", u"*=", u"~=", u"|="};
            out += kOps[c.Compare];
            out += u"\"" + c.Value + u"\"";
        }
        out += u"]";
    }
    // The pseudo-classes come out in enum order, not source order. before, after, first-letter and
    // selection are written with "::".
    for (int pc = pcLink; pc <= pcUnknown; ++pc) {
        if (!HasPseudo(Pseudo, TCSSPseudoClass(pc)))
            continue;
        bool element = pc == pcBefore || pc == pcAfter || pc == pcFirstLetter || pc == pcSelection;
        std::string name = pc == pcUnknown ? "unknown" : TCSSPseudoClassInfo.Keyword(pc);
        out += element ? u"::" : u":";
        out += FromASCII(name);
        // Only nth-child and nth-of-type get their argument back, taken from PseudoParam; the
        // argument of any other pseudo-class is not written.
        if (pc == pcNthChild || pc == pcNthOfType) {
            UString param = PseudoParam == -1 ? UString(u"odd")
                : PseudoParam == -2          ? UString(u"even")
                                             : FromASCII(std::to_string(PseudoParam));
            out += u"(" + param + u")";
        }
    }
    for (const auto& n : SNot)
        out += u":not(" + n->CompoundText() + u")";
    // A compound with no parts is written as "*".
    if (out.empty())
        out = u"*";
    return out;
}

// Collects the chain from the subject leftwards, then writes it from the leftmost compound. A
// compound's Position is the combinator on its left, so it is written before every compound except
// the leftmost. For "div > p" this gives "div", then " > p".
UString TCSSSelector::AsString() const
{
    std::vector<const TCSSSelector*> chain;
    for (const TCSSSelector* s = this; s; s = s->Parent)
        chain.push_back(s);
    UString out;
    for (size_t i = chain.size(); i-- > 0;) {
        const TCSSSelector* s = chain[i];
        if (i + 1 < chain.size()) {
            static constexpr UStringView kCombinators[] = {u" ", u" > ", u" + ", u" ~ "};
            out += kCombinators[s->Position];
        }
        out += s->CompoundText();
    }
    return out;
}

} // namespace qb
