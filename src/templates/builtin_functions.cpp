/*
 * Supplies the template engine's built-in functions as a name-to-function table, returned by
 * BuiltinTemplateFunctions. Each function receives the template being rendered and the body text
 * it was given, and returns the text to insert. Only Include and PadLeft use the template, for its
 * include folder and its output limit. Functions that parse dates or numbers return their body
 * unchanged when parsing fails, while PadLeft raises.
 */
#include "templates/builtin_functions.h"

#include <charconv>
#include <string>

#include "core/ascii_text.h"
#include "core/case_mapping.h"
#include "core/date_by_mask.h"
#include "core/exception.h"
#include "core/format_date_time.h"
#include "core/format_float.h"
#include "core/number_functions.h"
#include "templates/template.h"
#include "templates/template_errors.h"
#include "templates/template_include.h"

namespace qb {

namespace {

UString Upper(const THtTemplate&, UStringView Body)
{
    return UpperCase(Body);
}

UString Lower(const THtTemplate&, UStringView Body)
{
    return LowerCase(Body);
}

UString Trim(const THtTemplate&, UStringView Body)
{
    return UString(TrimBlanks(Body));
}

UString Include(const THtTemplate& Sender, UStringView Body)
{
    return IncludeTemplateFile(Sender.IncludeFolder, Body);
}

UString CharsToRects(const THtTemplate&, UStringView Body)
{
    static constexpr UStringView kOpen = u"<div class=\"charrect\">";
    static constexpr UStringView kClose = u"</div>";
    UString result;
    // The reserve covers the worst case of one wrapper per code unit.
    result.reserve(Body.size() * (kOpen.size() + kClose.size() + 1));
    for (size_t i = 0; i < Body.size(); ++i) {
        // A surrogate pair is one character and stays in one rectangle.
        size_t length = IsHighSurrogate(Body[i]) && i + 1 < Body.size() && IsLowSurrogate(Body[i + 1]) ? 2 : 1;
        result.append(kOpen).append(Body.substr(i, length)).append(kClose);
        i += length - 1;
    }
    return result;
}

// A decimal integer with an optional sign and nothing else, as the
// conversion of a count reads it; raises EConvertError otherwise.
int64_t ReadCount(UStringView Text)
{
    std::string ascii;
    for (char16_t c : Text)
        ascii.push_back(c < 0x80 ? char(c) : '?');
    int64_t value = 0;
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    // from_chars reads a leading '-' but not '+', so the '+' is skipped here and "+12" reads as
    // 12.
    if (first != last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // An empty text is refused, and the range is that of a 32-bit integer even though the result
    // is 64-bit.
    if (ascii.empty() || error != std::errc() || end != last || value < INT32_MIN || value > INT32_MAX)
        throw EConvertError(u"'" + UString(Text) + u"' is not a valid integer value");
    return value;
}

// "count text": the text with blanks in front up to count characters.
UString PadLeft(const THtTemplate& Sender, UStringView Body)
{
    size_t blank = Body.find(u' ');
    // Without a blank the whole body is the text and the count is empty, which ReadCount refuses.
    UStringView countText = blank == UStringView::npos ? UStringView() : Body.substr(0, blank);
    UStringView text = blank == UStringView::npos ? Body : Body.substr(blank + 1);
    int64_t count = ReadCount(countText);
    // The check comes before any allocation, so a huge width raises instead of building a huge
    // string; a zero or negative count returns the text as it is.
    if (count > Sender.MaxOutputLength)
        throw EHtTemplate(u"padleft: the width " + FromASCII(std::to_string(count))
            + u" is larger than the output limit");
    if (count <= int64_t(text.size()))
        return UString(text);
    // A count of 5 with "ab" gives three blanks followed by "ab".
    UString result(size_t(count) - text.size(), u' ');
    result.append(text);
    return result;
}

UString DateNow(const THtTemplate&, UStringView Body)
{
    return FormatDateTime(Body, Now());
}

UString FormatMoney(const THtTemplate&, UStringView Body)
{
    try {
        return FormatFloat(u"# ### ### ##0.##", StrToFloatStrict(Body, TExponent::Allowed));
    } catch (const EHtException&) {
        return UString(Body);
    }
}

// "value|pattern", or "value pattern" when there is no "|".
UString FormatDate(const THtTemplate&, UStringView Body)
{
    // A "|" wins over blanks, so "v|p q" splits at the bar and keeps the blank in the pattern;
    // with no separator at all the pattern is empty.
    size_t split = Body.find(u'|');
    if (split == UStringView::npos)
        split = Body.find(u' ');
    UStringView value = Body.substr(0, split);
    UStringView pattern = split == UStringView::npos ? UStringView() : Body.substr(split + 1);
    try {
        return FormatDateTime(pattern, DateByMask(value));
    } catch (const EHtException&) {
        return UString(Body);
    }
}

// "a=b:c": c when a equals b, else nothing; a body without "=" or ":"
// after it gives nothing.
UString Equals(const THtTemplate&, UStringView Body)
{
    size_t eq = Body.find(u'=');
    if (eq == UStringView::npos)
        return {};
    size_t colon = Body.find(u':', eq + 1);
    if (colon == UStringView::npos)
        return {};
    // "x=x:yes" gives "yes" and "x=y:yes" gives nothing. Only the first ":" after "=" splits, so
    // the result may itself contain ":".
    if (Body.substr(0, eq) != Body.substr(eq + 1, colon - eq - 1))
        return {};
    return UString(Body.substr(colon + 1));
}

constexpr THtBuiltinFunction kBuiltins[] = {
    {u"upper", Upper},
    {u"lower", Lower},
    {u"trim", Trim},
    {u"include", Include},
    {u"charstorects", CharsToRects},
    {u"padleft", PadLeft},
    {u"date", DateNow},
    {u"formatmoney", FormatMoney},
    {u"formatdate", FormatDate},
    {u"eq", Equals},
};

} // namespace

std::span<const THtBuiltinFunction> BuiltinTemplateFunctions()
{
    // The span refers to the static table, so it stays valid for the whole run.
    return kBuiltins;
}

} // namespace qb
