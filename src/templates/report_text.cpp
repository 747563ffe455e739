/*
 * Text helpers shared by report output: escaping attribute text, reading a row's attribute with a
 * lower-case fallback, spotting totals rows and parsing whole numbers.
 */
#include "templates/report_text.h"

#include "markup/html_escape.h"
#include "markup/name_table.h"
#include "markup/node.h"

namespace qb {

void AppendAttributeText(UString& Out, UStringView Name, UStringView Value)
{
    Out.append(u" ").append(Name).append(u"=\"");
    AppendHtmlAttribute(Out, Value);
    Out.push_back(u'"');
}

const UString& RowValue(const THtNode* Row, UStringView Name)
{
    UString lower = AsciiLower(Name);
    return RowValue(Row, Name, lower);
}

const UString& RowValue(const THtNode* Row, UStringView Name, UStringView LowerName)
{
    static const UString kEmpty;
    const THtAttributes* attributes = Row ? Row->Attributes() : nullptr;
    if (!attributes)
        return kEmpty;
    int32_t index = attributes->Indexof(Name);
    // The second lookup runs only when lower-casing changed the name, e.g. "Total" tries "Total"
    // then "total"; the result refers into the row's attributes or to a static empty string.
    if (index < 0 && LowerName != Name)
        index = attributes->Indexof(LowerName);
    return index >= 0 ? attributes->GetValue(index) : kEmpty;
}

bool IsTotalsRow(const THtNode* Row)
{
    return BeginsWith(Row->GetAttribute(u"class"), u"total");
}

bool ReadInteger(UStringView s, int32_t& Value)
{
    s = TrimBlanks(s);
    bool negative = !s.empty() && s.front() == u'-';
    if (negative)
        s.remove_prefix(1);
    // Allowing at most 10 digits keeps v below 10^10, well inside int64, so the range test sees
    // the true value: "-2147483648" passes, "2147483648" fails.
    if (s.empty() || s.size() > 10)
        return false;
    int64_t v = 0;
    for (char16_t c : s) {
        if (!IsDigitChar(c))
            return false;
        v = v * 10 + (c - u'0');
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    Value = int32_t(v);
    return true;
}

} // namespace qb
