// Reading one selector chain of a rule: "div > p.note:first-child a[href]".

#include "css/css_parser.h"
#include "markup/name_table.h"

namespace qb {

namespace {

// Token kinds taken as the tag of a compound. Identifiers, at-keywords, strings, numbers,
// percentages and dimensions count by their Name, and a "*" delimiter gives the universal tag.
bool IsTagToken(const TCSSToken& t)
{
    switch (t.CType) {
    case ctIdent:
    case ctAtKeyword:
    case ctString:
    case ctNumber:
    case ctPercentage:
    case ctDimension:
        return true;
    default:
        return t.IsDelimiter(u'*');
    }
}

bool IsEmptyCompound(const TCSSSelector* s)
{
    return s->Tag.empty() && s->ID.empty() && s->Classes.empty() && s->Pseudo == 0 && s->Condition.empty()
        && s->SNot.empty();
}

// Lower-cases the tag; names of 100 chars or more go through THtName::Counted instead of
// THtName::Tag.
THtName InternedTag(UStringView text)
{
    UString lower = AsciiLower(text);
    if (lower.size() < 100)
        return THtName::Tag(lower);
    return THtName::Counted(lower);
}

// Reads the simple selectors of tokens[i..] into compound S, up to the end of
// the compound; returns the index after it. AllowNot: ":not(...)" may appear.
class TCompoundReader {
public:
    explicit TCompoundReader(const TCSSTokens& tokens)
        : FTokens(tokens)
    {
    }

    size_t Read(TCSSSelector* S, size_t i, size_t end, bool AllowNot)
    {
        // Only the first token can be the tag; a tag-like token after other parts ends the
        // compound.
        if (i < end && IsTagToken(FTokens[i])) {
            const TCSSToken& t = FTokens[i];
            S->Tag = t.IsDelimiter(u'*') ? THtName::Tag(u"*") : InternedTag(t.Name);
            ++i;
        }
        while (i < end) {
            const TCSSToken& t = FTokens[i];
            // A later #id replaces an earlier one.
            if (t.CType == ctHash) {
                S->ID = t.Name;
                ++i;
            } else if (t.IsDelimiter(u'.')) {
                // A "." not followed by an identifier, number or dimension is consumed alone and
                // adds no class.
                ++i;
                if (i < end && (FTokens[i].CType == ctIdent || FTokens[i].CType == ctNumber || FTokens[i].CType == ctDimension)) {
                    S->AddClass(FTokens[i].Name);
                    ++i;
                }
            } else if (t.CType == ctOpenBr) {
                // The tokens between the brackets are joined without blanks or comments, and
                // groups are separated by U+0001 for Prepare to split. The "]" is skipped when
                // present.
                if (!S->Condition.empty())
                    S->Condition += u'\x01';
                ++i;
                while (i < end && FTokens[i].CType != ctCloseBr) {
                    if (FTokens[i].CType != ctSpace && FTokens[i].CType != ctComment)
                        S->Condition += FTokens[i].Name;
                    ++i;
                }
                if (i < end)
                    ++i;
            } else if (t.CType == ctColon) {
                // ":" and "::" are read the same way, so pseudo-elements join the Pseudo set too.
                ++i;
                if (i < end && FTokens[i].CType == ctColon)
                    ++i;
                if (i >= end)
                    break;
                const TCSSToken& name = FTokens[i];
                if (name.CType == ctIdent) {
                    S->AddPseudo(PseudoClassByName(name.Name), nullptr);
                    ++i;
                } else if (name.CType == ctFunction) {
                    size_t argStart = i + 2; // after "("
                    size_t close = MatchingParen(i + 1, end);
                    if (name.NameIs(u"not") && AllowNot) {
                        ReadNot(S, argStart, close);
                    } else {
                        const TCSSToken* arg = nullptr;
                        for (size_t k = argStart; k < close && !arg; ++k)
                            if (FTokens[k].CType != ctSpace && FTokens[k].CType != ctComment)
                                arg = &FTokens[k];
                        // A :not where it is not allowed, that is inside another :not, becomes
                        // pcUnknown. Other functional pseudo-classes keep only their first
                        // argument token that is not a blank or comment.
                        S->AddPseudo(name.NameIs(u"not") ? pcUnknown : PseudoClassByName(name.Name), arg);
                    }
                    i = close < end ? close + 1 : end;
                } else {
                    // The token after the colon is not consumed: the loop reads it as the next
                    // part, or ends the compound on it.
                    S->AddPseudo(pcUnknown, nullptr);
                }
            } else if (t.CType == ctFunction) {
                // A bare function token inside a compound adds its arguments, minus blanks, to
                // Condition as a group of their own.
                size_t close = MatchingParen(i + 1, end);
                if (!S->Condition.empty())
                    S->Condition += u'\x01';
                for (size_t k = i + 2; k < close; ++k)
                    if (FTokens[k].CType != ctSpace)
                        S->Condition += FTokens[k].Name;
                i = close < end ? close + 1 : end;
            } else {
                break;
            }
        }
        return i;
    }

private:
    // The index of the ")" closing the "(" at open (end when unclosed).
    size_t MatchingParen(size_t open, size_t end) const
    {
        // Function tokens open a level just as "(" does, so nested calls are skipped whole. The
        // search stops at the ")" that brings the depth back to zero.
        int32_t depth = 0;
        for (size_t k = open; k < end; ++k) {
            if (FTokens[k].CType == ctOpenPar || FTokens[k].CType == ctFunction)
                ++depth;
            else if (FTokens[k].CType == ctClosePar && --depth <= 0)
                return k;
        }
        return end;
    }

    void ReadNot(TCSSSelector* S, size_t i, size_t end)
    {
        // Each compound in the list becomes its own prepared SNot entry, so ":not(.a, .b)" gives
        // two. ":not(a b)" also gives two, because a blank ends a compound.
        while (i < end) {
            while (i < end && (FTokens[i].CType == ctSpace || FTokens[i].CType == ctComma))
                ++i;
            if (i >= end)
                break;
            auto n = std::make_unique<TCSSSelector>();
            size_t next = Read(n.get(), i, end, false);
            if (next == i) {
                ++i; // a token no compound takes
                continue;
            }
            i = next;
            n->Prepare();
            S->SNot.push_back(std::move(n));
        }
    }

    const TCSSTokens& FTokens;
};

} // namespace

bool TCSSParser::ReadSelector()
{
    // Collects the tokens up to "," or "{".
    L.clear();
    int32_t depth = 0; // of the parentheses among the tokens collected
    for (;;) {
        TCSSTokenType type = T().CType;
        // An unknown token or "{" ends the selector and is left for the caller.
        if (type == ctUnknown || type == ctBlockStart)
            break;
        if (type == ctComma) {
            // Commas inside :not(...) and other parentheses belong to the selector.
            if (depth <= 0) {
                Next();
                break;
            }
        }
        // A selector cannot contain these tokens, so the whole rule is skipped and false is
        // returned.
        if (type == ctBlockEnd || type == ctURI || type == ctCDO || type == ctCDC || type == ctSemicolon) {
            SkipRule();
            return false;
        }
        if (type != ctComment) {
            if (type == ctFunction || type == ctOpenPar)
                ++depth;
            else if (type == ctClosePar)
                --depth;
            L.push_back(T());
        }
        Next();
    }
    // Blanks at both ends are ignored. A selector made only of blanks is accepted and adds
    // nothing.
    while (!L.empty() && L.back().CType == ctSpace)
        L.pop_back();
    size_t first = 0;
    while (first < L.size() && L[first].CType == ctSpace)
        ++first;
    if (first >= L.size())
        return true;

    // Take "div > p" as an example. div fills the first compound, then the blank and ">" set
    // needNew with spChild pending. At p a new compound is made with div as its Parent and
    // Position spChild. chain always owns the newest, rightmost compound, which owns the rest
    // through Parent.
    TCompoundReader reader(L);
    auto chain = std::make_unique<TCSSSelector>();
    TCSSSelector* current = chain.get();
    current->StartPos = L[first].StartPos;
    TSelectorPosition pending = spDescendant;
    bool needNew = false;
    size_t i = first;
    while (i < L.size()) {
        const TCSSToken& t = L[i];
        if (t.CType == ctSpace) {
            needNew = true;
            ++i;
            continue;
        }
        if (t.IsDelimiter(u'>') || t.IsDelimiter(u'+') || t.IsDelimiter(u'~')) {
            pending = t.IsDelimiter(u'>') ? spChild : t.IsDelimiter(u'+') ? spSibling : spAllSiblings;
            needNew = true;
            ++i;
            continue;
        }
        // While the current compound is still empty, as with a leading ">", no compound is added;
        // the combinator is just stored on the empty one.
        if (needNew && !IsEmptyCompound(current)) {
            chain.release();
            current = new TCSSSelector(current);
            chain.reset(current);
            current->StartPos = t.StartPos;
        }
        if (needNew)
            current->Position = pending;
        needNew = false;
        pending = spDescendant;
        size_t next = reader.Read(current, i, L.size(), true);
        if (next == i) {
            // A token that starts no simple selector: the chain cannot match.
            current->AddPseudo(pcUnknown, nullptr);
            ++i;
            continue;
        }
        i = next;
        current->EndPos = L[i - 1].EndPos;
    }
    // Prepare runs on each compound only after every compound is read, because it needs each one's
    // complete Condition.
    for (TCSSSelector* s = current; s; s = s->Parent)
        s->Prepare();
    // A chain whose subject is empty, as with ">" alone, is dropped. Otherwise the section takes
    // ownership of the chain.
    if (IsEmptyCompound(current))
        return true;
    current->EndPos = L.back().EndPos;
    Section->AddSelector(chain.release());
    return true;
}

} // namespace qb
