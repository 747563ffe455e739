#pragma once

// Text forms of typed attribute values that core has no function for:
// whole numbers that must be whole numbers, and doubles written in full.

#include <cstdint>

#include "core/ustring.h"

namespace qb::attribute_values {

// A decimal integer (blanks before it, an optional sign); raises
// EConvertError for anything else, the empty text included.
int32_t ReadInteger(UStringView Text);
// The shortest text that reads back as the same double, "." as separator.
UString FormatFloatFull(double Value);

} // namespace qb::attribute_values
