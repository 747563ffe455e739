/*
 * Case and blank helpers for UTF-16 and byte strings; case changes go through LowerASCII and
 * UpperASCII, so only A to Z and a to z move, and comparing, searching and trimming follow the
 * same rules.
 */
#include "core/ascii_text.h"

#include <algorithm>

namespace qb {

namespace {

// One loop serves both UString and std::string; the element type picks the LowerASCII overload.
template<typename String>
void LowerInPlace(String& s)
{
    for (auto& c : s)
        c = LowerASCII(c);
}

} // namespace

bool HasAsciiUpper(UStringView s)
{
    for (char16_t c : s)
        if (c >= u'A' && c <= u'Z')
            return true;
    return false;
}

UString AsciiLower(UStringView s)
{
    UString out(s);
    AsciiLowerInPlace(out);
    return out;
}

std::string AsciiLower(std::string_view s)
{
    std::string out(s);
    AsciiLowerInPlace(out);
    return out;
}

UString AsciiUpper(UStringView s)
{
    UString out(s);
    for (char16_t& c : out)
        c = UpperASCII(c);
    return out;
}

void AsciiLowerInPlace(UString& s)
{
    LowerInPlace(s);
}

void AsciiLowerInPlace(std::string& s)
{
    LowerInPlace(s);
}

int AsciiCompareText(UStringView a, UStringView b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = LowerASCII(a[i]);
        char16_t y = LowerASCII(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal prefixes the shorter text orders first: "ab" comes before "abc".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

size_t AsciiFindText(UStringView text, UStringView word, size_t from)
{
    // Rejects a start past the end or a word longer than what remains; the subtraction keeps from
    // + word.size() from overflowing. With text "abc", from 3 and an empty word, the loop still
    // runs once and returns 3.
    if (from > text.size() || word.size() > text.size() - from)
        return UStringView::npos;
    for (size_t i = from; i + word.size() <= text.size(); ++i)
        if (AsciiSameText(text.substr(i, word.size()), word))
            return i;
    return UStringView::npos;
}

UStringView TrimBlanks(UStringView s)
{
    return TrimRightBlanks(TrimLeftBlanks(s));
}

std::string_view TrimBlanks(std::string_view s)
{
    // Every byte up to 0x20 counts as blank; the cast to uint8_t keeps bytes 80 and above, which
    // are negative as char, from being trimmed.
    while (!s.empty() && uint8_t(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && uint8_t(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

UStringView TrimLeftBlanks(UStringView s)
{
    while (!s.empty() && IsBlankChar(s.front()))
        s.remove_prefix(1);
    return s;
}

UStringView TrimRightBlanks(UStringView s)
{
    while (!s.empty() && IsBlankChar(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace qb
