#pragma once

// Reading and writing numbers the way markup and style text carries them:
// a strict decimal reader that accepts a comma or a full stop, hexadecimal
// numbers, rounding and short fixed-point text.

#include <cstdint>

#include "core/ustring.h"

namespace qb {

enum class TExponent : uint8_t { Refused, Allowed };

// Reads blanks, an optional sign, decimal digits and an optional fraction
// after "." or "," (its first eight digits count), with Allowed an exponent
// ("12.5e2"), and nothing else: "12,5" and "12.5" give 12.5, ".5" gives 0.5;
// integer parts of any length are read in the range of a double. Anything
// else gives 0: text after the number ("12 ", "1e3" when the exponent is
// refused), an empty text, and a value too large for a double.
double StrToFloatStrict(UStringView s, TExponent Exponent = TExponent::Refused);

// The value of a hexadecimal number, with an optional "0x" in front and an
// optional "h" or "H" behind, digits in either case. 0 for an empty text,
// for any other character and for a value past 32 bits.
uint32_t ParseHexNumber(UStringView s);

// x rounded to the nearest integer with halves away from zero, limited to
// the 32-bit range (NaN gives 0).
int32_t RoundHalfAway(double x);

// x with at most digits decimals: a whole number when the fraction does not
// show, else a full stop, no zero before it and no trailing zeros ("1.5",
// ".05", "-.25"). The same text the string builder writes.
UString FloatToStrDigits(int32_t digits, double x);

constexpr bool InRange(int32_t v, int32_t low, int32_t high)
{
    return low <= v && v <= high;
}
constexpr bool InRange(float v, float low, float high)
{
    return low <= v && v <= high;
}

} // namespace qb
