#include "core/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace qb {

namespace {

// Largest magnitude whose rounding still fits a signed 64-bit integer.
constexpr double kInt64Limit = 9.0e18;

void WriteInteger(DecimalText& out, int64_t v)
{
    char digits[24];
    int n = 0;
    uint64_t u = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0)
        out.Chars[out.Length++] = '-';
    while (n > 0)
        out.Chars[out.Length++] = digits[--n];
}

} // namespace

DecimalText FormatDecimal(double value, int digits)
{
    DecimalText out;
    if (!std::isfinite(value)) {
        out.Chars[out.Length++] = '0';
        return out;
    }
    if (std::fabs(value) >= kInt64Limit) {
        // Too large for the fixed-point path; no fraction is visible at this size.
        out.Length = std::snprintf(out.Chars, sizeof out.Chars, "%.0f", value);
        return out;
    }
    if (digits > 15)
        digits = 15;
    double m = 1;
    for (int k = 0; k < digits; ++k)
        m *= 10;

    // Both roundings use the processor's default mode, halves to even.
    double i = std::nearbyint(value);
    if (digits <= 0 || std::fabs(value - i) * m < 0.5 || std::fabs(value * m) >= kInt64Limit) {
        WriteInteger(out, int64_t(i));
        return out;
    }

    int64_t v = std::llrint(value * m);
    if (v < 0)
        out.Chars[out.Length++] = '-';
    uint64_t u = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char rev[24];
    int n = 0;
    do {
        rev[n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    // Fraction digits: the last `digits` digits, padded with zeros on the left.
    char fraction[24];
    for (int k = 0; k < digits; ++k)
        fraction[digits - 1 - k] = k < n ? rev[k] : '0';
    int fractionLength = digits;
    while (fractionLength > 0 && fraction[fractionLength - 1] == '0')
        --fractionLength;
    for (int k = n - 1; k >= digits; --k)
        out.Chars[out.Length++] = rev[k];
    if (fractionLength > 0) {
        out.Chars[out.Length++] = '.';
        for (int k = 0; k < fractionLength; ++k)
            out.Chars[out.Length++] = fraction[k];
    } else if (out.Length == 0 || (out.Length == 1 && out.Chars[0] == '-')) {
        // Only reachable when rounding carries the value to zero.
        out.Chars[out.Length++] = '0';
    }
    return out;
}

} // namespace qb
