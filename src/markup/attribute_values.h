#pragma once

// Text forms of the typed attribute values of a node. Numbers use "." as the
// decimal separator whatever the locale; dates are days since 1899-12-30.
//
// These readers and writers cover only the formats the node accessors use.

#include <cstdint>

#include "core/ustring.h"

namespace qb::attribute_values {

// A decimal integer (blanks before it, an optional sign); raises
// EConvertError for anything else, the empty text included.
int32_t ReadInteger(UStringView Text);
// A number such as "-12.5" or "3e2"; 0 for empty or malformed text.
double ReadFloat(UStringView Text);
// At most two decimals, trailing zeros dropped ("0.##").
UString FormatFloat2(double Value);
// The shortest text that reads back as the same double.
UString FormatFloatFull(double Value);

// "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss" (a "T" may stand for the blank) and
// "hh:nn:ss"; 0 for empty or unreadable text.
double ReadDate(UStringView Text);
double ReadDateTime(UStringView Text);
double ReadTime(UStringView Text);
UString FormatDate(double Value);
// yyyy-mm-ddThh:nn:ss
UString FormatDateTime(double Value);
UString FormatTime(double Value);

} // namespace qb::attribute_values
