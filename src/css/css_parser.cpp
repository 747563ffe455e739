/*
 * Turns style text into rule sections one call at a time: NextSection looks at the tokenizer's
 * current token and sends at-rules to ReadAtRule, selector starts to ReadSelector and a "{" after
 * selectors to ReadDeclarations. ReadDeclarations calls ReadDeclaration once per property, and
 * each kept declaration passes through PrepareValue before it is added to Section. ReadMedia and
 * the @keyframes branch leave state behind (CurrentMedias, CurrentAt, KeyFrameName) that later
 * sections pick up. That state lasts until a top-level "}" calls EndBlock. Every reader expects
 * the tokenizer to sit on the token it examines, and Next advances it.
 */
#include "css/css_parser.h"

#include <cmath>

#include "css/css_color.h"

namespace qb {

namespace {

// Blanks and comments carry no meaning inside values or after "!", so readers step over them.
bool Skippable(TCSSTokenType t)
{
    return t == ctSpace || t == ctComment;
}

// Builds a throwaway token so the feature name is compared by the same NameIs rule that tokens use
// everywhere else.
bool IsMediaFeature(UStringView name, UStringView lower)
{
    TCSSToken t;
    t.Name.assign(name);
    return t.NameIs(lower);
}

} // namespace

TCSSParser::TCSSParser(UString s, bool ConvertNumbers)
    : FConvertNumbers(ConvertNumbers)
{
    Tokenizer = std::make_unique<TCSSTokenizer>(std::move(s), ConvertNumbers);
}

TCSSParser::~TCSSParser() = default;

// ctUnknown marks the end of the text, so every loop driven by Next stops there.
bool TCSSParser::Next()
{
    Tokenizer->NextToken();
    return Tokenizer->Token.CType != ctUnknown;
}

// Starts by advancing, so the token that is current at the call is not part of the result.
TCSSTokens TCSSParser::ParseValue()
{
    TCSSTokens result;
    while (Next())
        if (!Skippable(T().CType))
            result.push_back(T());
    return result;
}

// If the current token is already "}", this only steps past it. At the end of the text it stops
// without error.
void TCSSParser::SkipRule()
{
    while (T().CType != ctBlockEnd && T().CType != ctUnknown)
        Next();
    if (T().CType == ctBlockEnd)
        Next();
}

// The first Next steps off the current token before counting. For "@foo x { b }", "{" raises depth
// to 1, "}" brings it back to 0, and the parser steps past it.
void TCSSParser::SkipAtRule()
{
    // Past the at-keyword: up to ";" or through the balanced block.
    int32_t depth = 0;
    while (Next()) {
        TCSSTokenType type = T().CType;
        // A ";" ends the rule only at depth 0; inside a block it belongs to the block's content.
        if (type == ctSemicolon && depth == 0) {
            Next();
            return;
        }
        if (type == ctBlockStart) {
            ++depth;
        } else if (type == ctBlockEnd) {
            if (depth == 0) {
                // A "}" before any block closes the enclosing one: leave it.
                return;
            }
            if (--depth == 0) {
                Next();
                return;
            }
        }
    }
}

// Called at each "}" that NextSection sees itself, which closes an @media or @keyframes block, so
// the rules that follow fall back to the default media and no key frame.
void TCSSParser::EndBlock()
{
    CurrentAt = 0;
    // A query naming no medium and no other word, such as "@media (min-width: 600px)", widens to
    // all media here. Sections read inside the block hold this same pointer, so they see the
    // change.
    if (CurrentMedias && CurrentMedias->Medias == 0)
        CurrentMedias->Medias = MediaBit(cmAll);
    CurrentMedias = nullptr;
    KeyFrameName.clear();
}

// Builds the query text from identifiers joined by a space and commas appended, with features left
// out. For example "screen, print" comes out as "screen, print". The text is then looked up in
// AtSelectors, so repeated queries share one index.
void TCSSParser::ReadMedia()
{
    auto set = std::make_unique<TCSSMediaSet>();
    UString text;
    bool otherWords = false;
    while (Next()) {
        const TCSSToken& t = T();
        if (t.CType == ctBlockStart || t.CType == ctSemicolon || t.CType == ctBlockEnd)
            break;
        if (t.CType == ctIdent) {
            // Find is negative for names it does not know. The cmUnknown bit is set only through
            // otherWords below.
            int32_t medium = TCSSMediaInfo.Find(t.Name);
            if (medium >= 0 && medium != cmUnknown)
                set->Medias |= MediaBit(TCSSMedia(medium));
            else if (!t.IsIdent(u"only") && !t.IsIdent(u"and"))
                otherWords = true;
            if (!text.empty())
                text += u' ';
            text += t.Name;
        } else if (t.CType == ctComma) {
            text += u',';
        } else if (t.CType == ctOpenPar) {
            // A feature: (name: value).
            UString name;
            float value = 0;
            bool haveValue = false;
            // The loop also stops at "{" or ";", so an unclosed "(" cannot swallow the rule block.
            while (Next() && T().CType != ctClosePar && T().CType != ctBlockStart && T().CType != ctSemicolon) {
                if (T().CType == ctIdent && name.empty())
                    name = T().Name;
                else if ((T().CType == ctDimension || T().CType == ctNumber) && !haveValue) {
                    value = T().AsFloat;
                    haveValue = true;
                }
            }
            if (haveValue) {
                // The unit is ignored: "(max-width: 600px)" gives MaxWidth 600, and "(max-width:
                // 40em)" gives 40.
                int32_t v = RoundEven(value);
                bool known = true;
                if (IsMediaFeature(name, u"min-width"))
                    set->MinWidth = v;
                else if (IsMediaFeature(name, u"max-width"))
                    set->MaxWidth = v;
                else if (IsMediaFeature(name, u"min-device-width"))
                    set->MinDeviceWidth = v;
                else if (IsMediaFeature(name, u"max-device-width"))
                    set->MaxDeviceWidth = v;
                else
                    known = false;
                if (known)
                    set->HasSizes = true;
            }
            // The feature ended the query itself. Without this break, the outer loop's Next would
            // step past the "{".
            if (T().CType == ctBlockStart || T().CType == ctSemicolon)
                break;
        }
    }
    // If the query ended at ";", "}" or the end of the text, the new set is freed and the current
    // media context stays as it was.
    if (T().CType != ctBlockStart) {
        // A query without a block applies to nothing.
        if (T().CType == ctSemicolon)
            Next();
        return;
    }
    // A query of unknown words only gets the cmUnknown bit, so EndBlock will not widen it to all
    // media.
    if (set->Medias == 0 && otherWords)
        set->Medias = MediaBit(cmUnknown);
    // AtSelectors starts with "default", so index 0 always means outside any @media.
    size_t index = 0;
    while (index < AtSelectors.size() && AtSelectors[index] != text)
        ++index;
    if (index == AtSelectors.size())
        AtSelectors.push_back(text);
    CurrentAt = int32_t(index);
    // Only the owning pointer moves into MediaSets, so CurrentMedias and the sections' copies stay
    // valid after TakeMediaSets.
    CurrentMedias = set.get();
    MediaSets.push_back(std::move(set));
    Next(); // past "{"
}

void TCSSParser::ReadAtRule()
{
    const TCSSToken& at = T();
    if (at.NameIs(u"@charset")) {
        while (Next() && T().CType != ctSemicolon && T().CType != ctBlockStart && T().CType != ctBlockEnd)
            if (T().CType == ctIdent || T().CType == ctString)
                Charset += T().Name;
        if (T().CType == ctSemicolon)
            Next();
        return;
    }
    // The first non-blank token is the URL, and the import is kept only if that is a url() or a
    // string. For "@import url(a.css) screen;", URL is the URI token and Media is [screen].
    if (at.NameIs(u"@import")) {
        TCSSImport import;
        bool haveUrl = false;
        while (Next() && T().CType != ctSemicolon && T().CType != ctBlockStart && T().CType != ctBlockEnd) {
            if (Skippable(T().CType))
                continue;
            if (!haveUrl) {
                import.URL = T();
                haveUrl = true;
            } else if (T().CType == ctIdent || T().CType == ctString || T().CType == ctFunction) {
                import.Media.push_back(T());
            }
        }
        if (haveUrl && (import.URL.CType == ctURI || import.URL.CType == ctString))
            Imports.push_back(std::move(import));
        if (T().CType == ctSemicolon)
            Next();
        return;
    }
    // Only the name is recorded before stepping into the block. The frames inside are read by
    // NextSection as ordinary sections until the closing "}" calls EndBlock. A nameless rule gets
    // "-", so KeyFrameName is non-empty inside any key frame block.
    if (at.NameIs(u"@keyframes")) {
        UString name;
        while (Next() && T().CType != ctBlockStart && T().CType != ctSemicolon && T().CType != ctBlockEnd)
            if ((T().CType == ctIdent || T().CType == ctString) && name.empty())
                name = T().Name;
        if (T().CType != ctBlockStart) {
            if (T().CType == ctSemicolon)
                Next();
            return;
        }
        KeyFrameName = name.empty() ? UString(u"-") : name;
        Next();
        return;
    }
    if (at.NameIs(u"@media")) {
        ReadMedia();
        return;
    }
    // Any other at-rule is dropped whole, together with its block.
    SkipAtRule();
}

// A section that was not taken is discarded here. The first Next steps past the token the previous
// call stopped on, usually the rule's "}".
bool TCSSParser::NextSection()
{
    Section.reset();
    L.clear();
    if (!Next())
        return false;
    Section = std::make_unique<TCSSSection>();
    // BlockStartPos is moved each time something is skipped, so it ends up at the start of the
    // rule that is kept.
    Section->BlockStartPos = T().StartPos;
    for (;;) {
        const TCSSToken& t = T();
        switch (t.CType) {
        case ctUnknown: {
            // The text ended before a block.
            bool read = Section->Selectors.Count() > 0 || !Section->Values.empty();
            // A section is returned at the end of the text only if it read selectors or values.
            if (!read)
                Section.reset();
            return read;
        }
        case ctAtKeyword:
            // @font-face and @page are read like selectors. ReadSelector starts at the at-keyword,
            // and the "{" case then reads their declarations.
            if (t.NameIs(u"@font-face") || t.NameIs(u"@page")) {
                Section->FontFace = t.NameIs(u"@font-face");
                if (!ReadSelector())
                    Section->Selectors.Clear();
                continue;
            }
            ReadAtRule();
            Section->BlockStartPos = T().StartPos;
            continue;
        // These tokens cannot start a selector, so the rest of the rule through its "}" is
        // dropped, along with any selectors read so far.
        case ctString:
        case ctURI:
        case ctSemicolon:
        case ctOpenPar:
        case ctClosePar:
        case ctCloseBr:
            SkipRule();
            Section->Selectors.Clear();
            Section->BlockStartPos = T().StartPos;
            continue;
        // Rule blocks are consumed by ReadDeclarations, so a "}" that reaches this switch closes
        // an @media or @keyframes block.
        case ctBlockEnd:
            EndBlock();
            Next();
            Section->BlockStartPos = T().StartPos;
            continue;
        case ctCDO:
        case ctCDC:
        case ctComment:
        case ctComma:
        case ctSpace:
            Next();
            continue;
        case ctDelimiter:
            // Only "*" and "." start a selector. Any other delimiter is dropped by itself.
            if (!t.IsDelimiter(u'*') && !t.IsDelimiter(u'.')) {
                Next();
                continue;
            }
            [[fallthrough]];
        case ctIdent:
        case ctHash:
        case ctNumber:
        case ctPercentage:
        case ctDimension:
        case ctFunction:
        case ctColon:
        case ctOpenBr:
            if (!ReadSelector())
                Section->Selectors.Clear();
            continue;
        case ctBlockStart:
            if (Section->Selectors.Count() == 0) {
                // A block without selectors: skipped whole.
                SkipAtRule();
                Section->BlockStartPos = T().StartPos;
                continue;
            }
            ReadDeclarations();
            Section->BlockEndPos = T().EndPos;
            if (Section->Selectors.Count() > 0)
                Section->Selectors.EndPos = Section->Selectors.Selector(Section->Selectors.Count() - 1)->EndPos;
            // Outside any @media block, the section gets the process-wide set that matches every
            // medium.
            Section->MediaSet = CurrentMedias ? CurrentMedias : DefaultMediaSet();
            Section->Compile();
            return true;
        default:
            throw ECSSParserError("Unknown token type");
        }
    }
}

void TCSSParser::ReadDeclarations()
{
    // At "{"; ends at "}" or "-->" (left as the current token) or at the end.
    Next();
    for (;;) {
        const TCSSToken& t = T();
        switch (t.CType) {
        case ctUnknown:
        case ctBlockEnd:
        case ctCDC:
            return;
        // ReadDeclaration leaves the token on its terminator. A ";" is then skipped by the case
        // below, and a "}" ends the loop.
        case ctIdent:
            ReadDeclaration();
            continue;
        case ctCDO:
        case ctComment:
        case ctSemicolon:
        // Stray delimiters are dropped, so "*zoom: 1" is read as "zoom: 1".
        case ctDelimiter:
        case ctSpace:
            Next();
            continue;
        default:
            // Not a declaration.
            SkipDeclarationRest();
            continue;
        }
    }
}

void TCSSParser::SkipDeclarationRest()
{
    int32_t depth = 0;
    // depth counts nested "{". "depth-- == 0" stops only at a "}" that closes no nested block; a
    // nested "}" just decrements. The check starts at the current token, so a current ";" returns
    // at once.
    for (; T().CType != ctUnknown; Next()) {
        TCSSTokenType type = T().CType;
        if (type == ctBlockStart)
            ++depth;
        else if (type == ctBlockEnd && depth-- == 0)
            return;
        else if ((type == ctSemicolon || type == ctCDC) && depth == 0)
            return;
    }
}

// "color: red !important;" gives Value [red] with Important set. After any other "!", the "!"
// itself is dropped and the following token is kept.
void TCSSParser::ReadDeclaration()
{
    TCSSValue V;
    V.Prop = T();
    V.Name = T().Name;
    while (Next() && Skippable(T().CType)) {
    }
    // A name not followed by ":" is no declaration; the rest of it up to its terminator is
    // skipped.
    if (T().CType != ctColon) {
        SkipDeclarationRest();
        return;
    }
    L.clear();
    while (Next()) {
        const TCSSToken& t = T();
        TCSSTokenType type = t.CType;
        if (type == ctSemicolon || type == ctBlockEnd || type == ctCDC)
            break;
        if (Skippable(type))
            continue;
        // An at-keyword or "{" inside a value drops the whole declaration.
        if (type == ctAtKeyword || type == ctBlockStart) {
            SkipDeclarationRest();
            return;
        }
        if (t.IsDelimiter(u'!')) {
            while (Next() && Skippable(T().CType)) {
            }
            // If the text ends right after "!", the value read so far is still kept.
            if (T().CType == ctUnknown)
                break;
            if (T().IsIdent(u"important")) {
                V.Important = true;
                continue;
            }
            if (T().CType == ctSemicolon || T().CType == ctBlockEnd || T().CType == ctCDC)
                break;
        }
        L.push_back(T());
    }
    // An empty value such as "color: ;" adds nothing.
    if (L.empty())
        return;
    V.Value = std::move(L);
    L.clear();
    // Section is always set by NextSection before ReadDeclarations runs.
    if (PrepareValue(V, Section.get()))
        Section->AddValue(std::move(V));
}

} // namespace qb
