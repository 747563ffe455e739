#pragma once

// The formats of value markers, "{{price(#,##0.00)}}" and
// "{{publishedAt(dd.mm.yy hh:nn:ss)}}": a format that starts with "#", ",",
// "." or a digit writes the value as a number, any other as a date.

#include "core/ustring.h"

namespace qb {

// Writes Value by Format into Out and returns true; returns false when the
// value stays as it is: a date that cannot be read or written, or an empty
// value with a date format (a missing date is not the first day of the
// calendar). Text that is no number counts as 0 for a number format.
bool FormatTemplateValue(UStringView Value, UStringView Format, bool NumberFormat, UString& Out);

} // namespace qb
