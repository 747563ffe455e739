/*
 * Parses and formats numbers for markup and style text. StrToFloatStrict rewrites the accepted
 * input as ASCII for std::from_chars. ParseHexNumber adds up digits with an overflow check,
 * RoundHalfAway clamps before converting, and FloatToStrDigits copies the text FormatDecimal
 * builds.
 */
#include "core/number_functions.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/char_classes.h"
#include "core/decimal.h"

namespace qb {

double StrToFloatStrict(UStringView s, TExponent Exponent)
{
    size_t i = 0;
    // Every code unit up to and including the space counts as a blank, so tabs and line breaks are
    // skipped too.
    while (i < s.size() && s[i] <= u' ')
        ++i;
    // The first character must be a sign, a separator or a digit.
    if (i == s.size() || s[i] < u'+' || s[i] > u'9' || s[i] == u'/')
        return 0;
    // The number in the form the standard reader takes.
    std::string text;
    // A plus is dropped because std::from_chars takes no leading plus; a minus is kept.
    if (s[i] == u'+' || s[i] == u'-') {
        if (s[i] == u'-')
            text += '-';
        ++i;
    }
    bool anyDigit = false;
    for (; i < s.size() && IsDigitChar(s[i]); ++i) {
        text += char(s[i]);
        anyDigit = true;
    }
    if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
        text += '.';
        int taken = 0;
        for (++i; i < s.size() && IsDigitChar(s[i]); ++i) {
            anyDigit = true;
            // Digits past the eighth are read but dropped: "0.123456789" is read as 0.12345678.
            if (taken < 8) {
                text += char(s[i]);
                ++taken;
            }
        }
    }
    // An exponent counts only after a digit; "1e" and "1e+" give 0.
    if (anyDigit && Exponent == TExponent::Allowed && i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        text += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            text += char(s[i++]);
        size_t exponentStart = i;
        for (; i < s.size() && IsDigitChar(s[i]); ++i)
            text += char(s[i]);
        if (i == exponentStart)
            return 0;
    }
    // A lone sign or separator is no number.
    if (i != s.size() || !anyDigit)
        return 0;
    // A separator with no digits after it is cut, so "12," is read as "12".
    if (text.back() == '.')
        text.pop_back();
    if (text == "-")
        return 0;
    double value = 0;
    const char* first = text.data();
    auto [end, error] = std::from_chars(first, first + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small rounds to 0; too large has no value.
        return 0;
    }
    if (error != std::errc() || end != first + text.size())
        return 0;
    // Zero comes back without a sign, whatever the text says.
    return value == 0 ? 0 : value;
}

uint32_t ParseHexNumber(UStringView s)
{
    if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        s.remove_prefix(2);
    if (!s.empty() && (s.back() == u'h' || s.back() == u'H'))
        s.remove_suffix(1);
    // Adding up in 64 bits lets the check below catch a value past 32 bits before it wraps:
    // "100000000" gives 0. An empty text, or one that is only "0x" or "h", skips the loop and
    // gives 0.
    uint64_t value = 0;
    for (char16_t c : s) {
        int d = HexDigitValue(c);
        if (d < 0)
            return 0;
        value = value * 16 + uint64_t(d);
        if (value > UINT32_MAX)
            return 0;
    }
    return uint32_t(value);
}

int32_t RoundHalfAway(double x)
{
    if (std::isnan(x))
        return 0;
    double r = std::round(x);
    // Out-of-range doubles are clamped before the cast, which would otherwise be undefined;
    // std::round sends -2.5 to -3.
    if (r >= double(INT32_MAX))
        return INT32_MAX;
    if (r <= double(INT32_MIN))
        return INT32_MIN;
    return int32_t(r);
}

UString FloatToStrDigits(int32_t digits, double x)
{
    DecimalText text = FormatDecimal(x, digits);
    return UString(text.Chars, text.Chars + text.Length);
}

} // namespace qb
