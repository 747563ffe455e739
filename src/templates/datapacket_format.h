#pragma once

// The display formats of data-packet cells (a field's "format" and
// "total_format"): dates for fields of type "date" and "datetime", numbers,
// minutes and long durations for the others.

#include "core/ustring.h"

namespace qb {

// Value written by Format for a field of type FieldType. Fields of type
// "date" and "datetime" read the value as a date and write it with the date
// pattern. Other values are numbers: decimal text, a date-time of 19
// characters ("yyyy-mm-dd hh:nn:ss" or "dd.mm.yyyy hh:nn:ss") or a
// duration "h:nn[:ss]" with any number of hours, as days; then a format
// beginning with "#", "-" or "0" is a number pattern, "mmm" writes the
// whole minutes, "hhh:nn:ss" the duration with all its hours, and any other
// format is a date pattern. An empty value, and a value that cannot be read
// or written, comes back unchanged.
UString FormatCellValue(UStringView Value, UStringView FieldType, UStringView Format);

// The number pattern that rounds to Precision decimals: "0." and that many
// "#" (at most 15).
UString PrecisionFormat(int32_t Precision);

// Reads a time of day "h:nn" or "h:nn:ss" (hours below 24) as a fraction of
// a day; false for anything else.
bool ReadClockTime(UStringView Text, double& Days);

} // namespace qb
