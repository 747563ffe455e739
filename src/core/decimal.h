#pragma once

// Fixed-point writing of numbers with at most a given count of decimals,
// shared by the string builder and the number-to-text functions: an integer
// when the fraction is too small to show, otherwise digits with a full stop,
// no zero before the point and no trailing zeros ("1.5", ".05", "-.25", "12").

namespace qb {

struct DecimalText {
    char Chars[64];
    int Length = 0;
};

DecimalText FormatDecimal(double value, int digits);

} // namespace qb
