#pragma once

// Character tests shared by the readers of markup, style and numbers.

namespace qb {

// Blanks as the readers skip them: every code unit up to U+0020.
constexpr bool IsBlankChar(char16_t c)
{
    return c <= u' ';
}

// c with A to Z mapped to a to z; every other code unit unchanged.
constexpr char16_t LowerASCII(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

constexpr bool IsDigitChar(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The value of a hexadecimal digit of either case, or -1.
constexpr int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace qb
