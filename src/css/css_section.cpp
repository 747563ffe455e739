/*
 * Holds one style rule. AddSelector links each selector chain back to this section, and AddValue
 * keeps one declaration per name. The lookups scan Values or CompiledValues by exact name. All
 * text output sends a declaration's tokens through TokensToText, which rebuilds CSS by putting
 * blanks only where the token kinds need them and by re-quoting strings and urls. AsString,
 * AsInlineString and Minify differ only in blanks and separators.
 */
#include "css/css_section.h"

#include "core/fast_string.h"

namespace qb {

namespace {

// The lookups return this by reference when a name is absent; it is static, so the reference stays
// valid after the call.
const TCSSTokens kNoTokens;

// Decides the blank between two neighbouring tokens: none after a function or "(", none before
// ")", "," or "(", and none on either side of "/". So "a" "," "b" gives "a, b" and "1px" "/" "2px"
// gives "1px/2px".
bool NeedsBlankBetween(const TCSSToken& a, const TCSSToken& b)
{
    if (a.CType == ctFunction || a.CType == ctOpenPar || b.CType == ctClosePar || b.CType == ctComma
        || b.CType == ctOpenPar)
        return false;
    if (a.IsDelimiter(u'/') || b.IsDelimiter(u'/'))
        return false;
    return true;
}

void AppendToken(UString& out, const TCSSToken& t)
{
    switch (t.CType) {
    // Strings go out in double quotes, with quote and backslash escaped and a newline written as
    // the CSS escape "\a " with its ending blank. So a"b is written as "a\"b".
    case ctString: {
        out += u'"';
        for (char16_t c : t.Name) {
            if (c == u'"' || c == u'\\')
                out += u'\\';
            if (c == u'\n') {
                out += u"\\a ";
                continue;
            }
            out += c;
        }
        out += u'"';
        break;
    }
    case ctHash:
        out += u'#';
        out += t.Name;
        break;
    case ctURI:
        out += u"url(\"";
        out += t.Name;
        out += u"\")";
        break;
    default:
        out += t.Name;
        break;
    }
}

} // namespace

UString TokensToText(const TCSSTokens& Tokens)
{
    UString out;
    for (size_t i = 0; i < Tokens.size(); ++i) {
        if (i > 0 && NeedsBlankBetween(Tokens[i - 1], Tokens[i]))
            out += u' ';
        AppendToken(out, Tokens[i]);
    }
    return out;
}

UString TCSSValue::ValueText() const
{
    return TokensToText(Value);
}

TCSSSection::TCSSSection(bool FOwnsSelectors)
    : Selectors(FOwnsSelectors)
{
}

TCSSSection::~TCSSSection() = default;

void TCSSSection::AddSelector(TCSSSelector* S)
{
    S->Section = this;
    Selectors.Add(S);
}

// Replacing moves the entry to the end: with [color, margin], adding color again gives [margin,
// color].
void TCSSSection::AddValue(TCSSValue V)
{
    for (size_t i = 0; i < Values.size(); ++i) {
        if (Values[i].Name == V.Name) {
            Values.erase(Values.begin() + ptrdiff_t(i));
            break;
        }
    }
    Values.push_back(std::move(V));
}

// Indexes out of range, negative ones included, are ignored.
void TCSSSection::DeleteValue(int32_t Index)
{
    if (Index >= 0 && size_t(Index) < Values.size())
        Values.erase(Values.begin() + Index);
}

const TCSSTokens& TCSSSection::ValuebyName(UStringView Name) const
{
    for (const TCSSValue& v : Values)
        if (v.Name == Name)
            return v.Value;
    return kNoTokens;
}

const TCSSTokens& TCSSSection::CompiledValuebyName(UStringView Name) const
{
    for (const TCSSValue& v : CompiledValues)
        if (v.Name == Name)
            return v.Value;
    return kNoTokens;
}

TCSSValue* TCSSSection::ItembyName(UStringView Name)
{
    for (TCSSValue& v : Values)
        if (v.Name == Name)
            return &v;
    return nullptr;
}

// The copy lives in an object held by FCalcValues, which is built owning its objects, so the
// returned pointer stays valid while the section lives.
const TCSSTokens* TCSSSection::AddCalcValue(const TCSSTokens& Tokens)
{
    auto* calc = new TCSSCalcValueObject;
    calc->Value = Tokens;
    FCalcValues.Add(calc);
    return &calc->Value;
}

// Gives "color: red; margin: 0 !important;": each declaration ends with ";" and one blank
// separates them.
UString TCSSSection::AsInlineString() const
{
    UString out;
    for (const TCSSValue& v : Values) {
        if (!out.empty())
            out += u' ';
        out += v.Name;
        out += u": ";
        out += v.ValueText();
        if (v.Important)
            out += u" !important";
        out += u';';
    }
    return out;
}

UString TCSSSection::AsString() const
{
    UString out;
    for (int32_t i = 0; i < Selectors.Count(); ++i) {
        if (i > 0)
            out += u", ";
        out += Selectors.Selector(i)->AsString();
    }
    out += u" { ";
    out += AsInlineString();
    out += u" }";
    return out;
}

// Same content as AsString with no optional blanks and no final ";", as in
// "a,b{color:red;margin:0!important}".
UString TCSSSection::Minify() const
{
    UString out;
    for (int32_t i = 0; i < Selectors.Count(); ++i) {
        if (i > 0)
            out += u',';
        out += Selectors.Selector(i)->AsString();
    }
    out += u'{';
    for (size_t i = 0; i < Values.size(); ++i) {
        const TCSSValue& v = Values[i];
        if (i > 0)
            out += u';';
        out += v.Name;
        out += u':';
        out += v.ValueText();
        if (v.Important)
            out += u"!important";
    }
    out += u'}';
    return out;
}

} // namespace qb
