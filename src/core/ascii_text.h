#pragma once

// ASCII case and blanks: the one set of helpers for names, keywords and
// header fields that the readers of markup, style, templates and HTTP
// share. Only the letters A to Z and a to z change case; every other code
// unit, ASCII or not, compares exactly. Blanks are every code unit up to
// U+0020, as the readers skip them (char_classes.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "core/char_classes.h"
#include "core/ustring.h"

namespace qb {

constexpr char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

constexpr char16_t UpperASCII(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

constexpr char UpperASCII(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// True when s has a letter from A to Z.
bool HasAsciiUpper(UStringView s);

// The text with A to Z lowered (raised, for AsciiUpper).
UString AsciiLower(UStringView s);
std::string AsciiLower(std::string_view s);
UString AsciiUpper(UStringView s);
void AsciiLowerInPlace(UString& s);
void AsciiLowerInPlace(std::string& s);

namespace detail {

template<typename View>
inline bool AsciiSameText(View a, View b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && LowerASCII(a[i]) != LowerASCII(b[i]))
            return false;
    return true;
}

} // namespace detail

// Equal ignoring ASCII case. Inline: names and keywords are compared on
// the hot paths of the readers.
inline bool AsciiSameText(UStringView a, UStringView b)
{
    return detail::AsciiSameText(a, b);
}
inline bool AsciiSameText(std::string_view a, std::string_view b)
{
    return detail::AsciiSameText(a, b);
}
// Whether s begins with prefix, ignoring ASCII case; an empty prefix always matches.
inline bool AsciiStartsText(UStringView s, UStringView prefix)
{
    return s.size() >= prefix.size() && AsciiSameText(s.substr(0, prefix.size()), prefix);
}
// Orders as the lowered texts would: negative, 0 or positive.
int AsciiCompareText(UStringView a, UStringView b);
// The offset of the first occurrence of word in text from offset from on,
// ignoring ASCII case; npos when there is none. An empty word is found at from.
size_t AsciiFindText(UStringView text, UStringView word, size_t from = 0);

// s without blanks at its ends (at its start, at its end).
UStringView TrimBlanks(UStringView s);
std::string_view TrimBlanks(std::string_view s);
UStringView TrimLeftBlanks(UStringView s);
UStringView TrimRightBlanks(UStringView s);

} // namespace qb
