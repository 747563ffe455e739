/*
 * Turns template markers in report statements into forms that cannot change a statement's
 * structure: ":name" parameters in SQL, quoted literals in data paths. Both go through
 * ReplaceMarkers, which finds each "{{...}}", checks that it holds a plain name and asks a
 * replacer for its text. StatementParameterNames then lists the ":name" parameters of a statement,
 * lower-cased and without repeats.
 */
#include "templates/sql_statement.h"

#include <algorithm>
#include <functional>

#include "core/ascii_text.h"
#include "core/text_functions.h"
#include "templates/template_errors.h"

namespace qb {

namespace {

bool EndsWord(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'\r': case u'\n':
    case u',': case u'.': case u'+': case u'-': case u'*': case u'/':
    case u'<': case u'>': case u'=': case u'?': case u'(': case u')':
    case u'[': case u']': case u';': case u':':
        return true;
    default:
        return false;
    }
}

bool IsNameChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

} // namespace

std::vector<UString> StatementParameterNames(UStringView SQL)
{
    std::vector<UString> names;
    for (size_t i = 0; i < SQL.size(); ++i) {
        if (SQL[i] != u':')
            continue;
        if (i + 1 < SQL.size() && SQL[i + 1] == u':') {
            ++i; // a type cast, "value::type"
            continue;
        }
        size_t end = i + 1;
        while (end < SQL.size() && !EndsWord(SQL[end]))
            ++end;
        if (end > i + 1) {
            // "where id = :Id or parent = :ID" gives the single name "id".
            UString name = AsciiLower(SQL.substr(i + 1, end - i - 1));
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
        // end stops on an ending character, which may itself be a colon: in ":a:b" the loop's ++i
        // lands on the second colon and reads "b" too; a colon followed at once by an ending
        // character gives no name.
        i = end - 1;
    }
    return names;
}

bool HasTemplateMarker(UStringView Text)
{
    return Text.find(u"{{") != UStringView::npos;
}

namespace {

// Text with every marker "{{name}}" (also "{{{name}}}" and "{{&name}}")
// replaced by Replace(name). Kind names the text in errors ("SQL
// statement"): a marker without end, or one that is not a plain name.
template<typename TReplace>
UString ReplaceMarkers(UStringView Text, UStringView Article, UStringView Kind, TReplace Replace)
{
    UString result;
    size_t at = 0;
    for (;;) {
        size_t open = Text.find(u"{{", at);
        if (open == UStringView::npos)
            break;
        // The close is searched from after the open, so "{{}}" yields an empty name and is refused
        // below.
        size_t close = Text.find(u"}}", open + 2);
        if (close == UStringView::npos)
            throw EHtReportException(AsciiUpper(Article.substr(0, 1)) + UString(Article.substr(1)) + u" "
                + UString(Kind) + u" has a template marker without end: "
                + UString(Text.substr(open, 40)));
        UStringView name = Text.substr(open + 2, close - open - 2);
        size_t end = close + 2;
        // For "{{{id}}}" the first "}}" is the inner pair, so the name is "{id"; the brace is
        // dropped and end steps over the third "}". "{{&id}}" just drops the "&".
        if (!name.empty() && (name[0] == u'{' || name[0] == u'&')) {
            if (name[0] == u'{' && end < Text.size() && Text[end] == u'}')
                ++end;
            name.remove_prefix(1);
        }
        // Blanks inside are allowed: "{{ id }}" names "id".
        name = TrimBlanks(name);
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar))
            throw EHtReportException(u"A template marker in " + UString(Article) + u" " + UString(Kind)
                + u" must name a parameter: {{"
                + UString(name) + u"}}");
        result.append(Text.substr(at, open - at));
        result.append(Replace(name));
        at = end;
    }
    result.append(Text.substr(at));
    return result;
}

} // namespace

UString MarkersToParameters(UStringView SQL)
{
    // "where id = {{Id}}" becomes "where id = :Id"; the name keeps its case here.
    return ReplaceMarkers(SQL, u"an", u"SQL statement", [](UStringView Name) { return u":" + UString(Name); });
}

UString QuotedPathLiteral(UStringView Value)
{
    // He said "hi" becomes 'He said "hi"' and an empty value becomes ""; the second test fails
    // only when the value holds both quotes.
    char16_t quote = Value.find(u'"') == UStringView::npos ? u'"' : u'\'';
    if (Value.find(quote) != UStringView::npos)
        throw EHtReportException(u"A value for a data path holds both quote characters: " + UString(Value.substr(0, 40)));
    UString literal(1, quote);
    literal.append(Value).push_back(quote);
    return literal;
}

UString MarkersToPathLiterals(UStringView Path, const std::function<UString(UStringView)>& ValueOf)
{
    return ReplaceMarkers(Path, u"a", u"data path",
        [&](UStringView Name) { return QuotedPathLiteral(ValueOf ? ValueOf(Name) : UString()); });
}

} // namespace qb
