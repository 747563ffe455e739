#include "templates/sql_statement.h"

#include <algorithm>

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
            UString name = AsciiLower(SQL.substr(i + 1, end - i - 1));
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        }
        i = end - 1;
    }
    return names;
}

bool HasTemplateMarker(UStringView Text)
{
    return Text.find(u"{{") != UStringView::npos;
}

UString MarkersToParameters(UStringView SQL)
{
    UString result;
    size_t at = 0;
    for (;;) {
        size_t open = SQL.find(u"{{", at);
        if (open == UStringView::npos)
            break;
        size_t close = SQL.find(u"}}", open + 2);
        if (close == UStringView::npos)
            throw EHtReportException(u"An SQL statement has a template marker without end: "
                + UString(SQL.substr(open, 40)));
        UStringView name = SQL.substr(open + 2, close - open - 2);
        size_t end = close + 2;
        if (!name.empty() && (name[0] == u'{' || name[0] == u'&')) {
            if (name[0] == u'{' && end < SQL.size() && SQL[end] == u'}')
                ++end;
            name.remove_prefix(1);
        }
        name = TrimBlanks(name);
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar))
            throw EHtReportException(u"A template marker in an SQL statement must name a parameter: {{"
                + UString(name) + u"}}");
        result.append(SQL.substr(at, open - at)).append(u":").append(name);
        at = end;
    }
    result.append(SQL.substr(at));
    return result;
}

} // namespace qb
