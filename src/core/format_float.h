#pragma once

// Writes a number by a pattern, as templates and reports let authors write
// them ("#,##0.00", "0.0#", "0.00E+00", "#,##0;(#,##0);-").
//
// Pattern characters:
//   0       a digit, always written
//   #       a digit, written when significant
//   .       the place of the decimal separator (written only when a decimal
//           digit follows it); the first one counts
//   ,       groups the integer digits by three with the thousands separator,
//           wherever it stands among the digit places
//   E+ E-   scientific notation; the zeros that follow give the least number
//           of exponent digits; E+ always writes the sign, E- only a minus
//   "..." '...'  copied without the quotes
//   ;       separates the patterns for positive, negative and zero values; a
//           missing or empty negative pattern gives the positive one with a
//           minus in front, a missing or empty zero pattern the positive one
// Every other character is copied where it stands. Integer digits beyond the
// digit places of the pattern are all written at the first place. Rounding is
// to the decimal digits the pattern shows, halves away from zero, on the
// number's 15 significant decimal digits. An empty pattern writes the number
// in the general notation (up to 15 significant digits).

#include "core/format_settings.h"
#include "core/ustring.h"

namespace qb {

UString FormatFloat(UStringView pattern, double value);
UString FormatFloat(UStringView pattern, double value, const TFormatSettings& settings);

} // namespace qb
