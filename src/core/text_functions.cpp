/*
 * Implements the small text helpers on the standard string_view search and comparison members,
 * converting their 0-based indices to the 1-based positions CharPos returns.
 */
#include "core/text_functions.h"

namespace qb {

bool StartsWith(UStringView s, UStringView prefix)
{
    // Unlike EndsWith, an empty prefix gives false here.
    return !prefix.empty() && s.starts_with(prefix);
}

bool StartsWithBytes(std::string_view s, std::string_view prefix)
{
    return !prefix.empty() && s.starts_with(prefix);
}

bool EndsWith(UStringView s, UStringView suffix)
{
    return s.ends_with(suffix);
}

int32_t CharPos(char16_t c, UStringView s, int32_t from)
{
    if (from < 1)
        from = 1;
    if (size_t(from) > s.size())
        return 0;
    // For 'a' in "abcab" from 3, the search starts at index 2, finds index 3, and returns position
    // 4.
    size_t i = s.find(c, size_t(from - 1));
    return i == UStringView::npos ? 0 : int32_t(i + 1);
}

bool IsBlank(UStringView s)
{
    for (char16_t c : s)
        if (c > u' ')
            return false;
    return true;
}

bool StrInArray(UStringView s, std::span<const UStringView> list)
{
    for (UStringView item : list)
        if (item == s)
            return true;
    return false;
}

bool StrInArray(UStringView s, std::initializer_list<UStringView> list)
{
    return StrInArray(s, std::span<const UStringView>(list.begin(), list.size()));
}

UString CutToken(UString& s, UStringView delimiters)
{
    size_t start = 0;
    while (start < s.size() && delimiters.find(s[start]) != UStringView::npos)
        ++start;
    size_t end = start;
    while (end < s.size() && delimiters.find(s[end]) == UStringView::npos)
        ++end;
    UString token = s.substr(start, end - start);
    // The erase also drops the delimiter after the token: ",,ab,cd" with "," returns "ab" and
    // leaves "cd".
    s.erase(0, end < s.size() ? end + 1 : s.size());
    return token;
}

UString ReplaceAll(UStringView s, UStringView oldText, UStringView newText)
{
    if (oldText.empty() || oldText.size() > s.size())
        return UString(s);
    size_t hit = s.find(oldText);
    if (hit == UStringView::npos)
        return UString(s);
    UString out;
    out.reserve(s.size());
    size_t from = 0;
    while (hit != UStringView::npos) {
        out.append(s.substr(from, hit - from));
        out.append(newText);
        // The search resumes after the replaced text, so "aaa" with "aa" replaced by "b" gives
        // "ba".
        from = hit + oldText.size();
        hit = s.find(oldText, from);
    }
    out.append(s.substr(from));
    return out;
}

void ReplaceChar(UString& s, char16_t oldChar, char16_t newChar)
{
    for (char16_t& c : s)
        if (c == oldChar)
            c = newChar;
}

void AppendWithSeparator(UString& s, UStringView text, UStringView separator)
{
    if (s.empty()) {
        s.assign(text);
        return;
    }
    // A non-empty s gets the separator even when text is empty.
    s.append(separator);
    s.append(text);
}

} // namespace qb
