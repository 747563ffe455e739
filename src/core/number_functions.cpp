#include "core/number_functions.h"

#include <cmath>

#include "core/char_classes.h"
#include "core/decimal.h"

namespace qb {

double StrToFloatStrict(UStringView s)
{
    size_t i = 0;
    while (i < s.size() && s[i] <= u' ')
        ++i;
    // The first character must be a sign, a separator or a digit.
    if (i == s.size() || s[i] < u'+' || s[i] > u'9' || s[i] == u'/')
        return 0;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') {
        negative = s[i] == u'-';
        ++i;
    }
    const size_t digitsStart = i;
    uint64_t whole = 0;
    for (; i < s.size() && IsDigitChar(s[i]); ++i) {
        whole = whole * 10 + uint64_t(s[i] - u'0');
        // Past the range the reader works in, the text is not read at all
        // rather than read as a wrapped, wrong number.
        if (whole > UINT32_MAX)
            return 0;
    }
    bool anyDigit = i > digitsStart;
    uint32_t fraction = 0;
    double scale = 1;
    if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
        int taken = 0;
        for (++i; i < s.size() && IsDigitChar(s[i]); ++i) {
            anyDigit = true;
            if (taken == 8)
                continue;
            fraction = fraction * 10 + uint32_t(s[i] - u'0');
            scale *= 10;
            ++taken;
        }
    }
    // A lone sign or separator is no number.
    if (i != s.size() || !anyDigit)
        return 0;
    double value = double(whole) + double(fraction) / scale;
    // Zero comes back without a sign, whatever the text says.
    return negative && value != 0 ? -value : value;
}

uint32_t ParseHexNumber(UStringView s)
{
    if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'))
        s.remove_prefix(2);
    if (!s.empty() && (s.back() == u'h' || s.back() == u'H'))
        s.remove_suffix(1);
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
