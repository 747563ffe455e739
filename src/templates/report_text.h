#pragma once

// Small text steps the report and data-packet files share: the attribute
// texts of generated rows and cells, and reading row values.

#include <cstdint>

#include "core/ascii_text.h"
#include "core/char_classes.h"
#include "core/ustring.h"

namespace qb {

class THtNode;

// Whether s begins with prefix (an empty prefix too).
inline bool BeginsWith(UStringView s, UStringView prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Appends ' name="value"', the value escaped for an attribute.
void AppendAttributeText(UString& Out, UStringView Name, UStringView Value);

// The value of a row's attribute: Name as written, else Name in lower case
// (rows written in a page have their attribute names lower-cased).
const UString& RowValue(const THtNode* Row, UStringView Name);
// The same with Name in lower case at hand.
const UString& RowValue(const THtNode* Row, UStringView Name, UStringView LowerName);

// The row is a totals row: its class begins with "total".
bool IsTotalsRow(const THtNode* Row);

// Reads a whole number (an optional minus and decimal digits, blanks
// around); false for anything else or a number past 32 bits.
bool ReadInteger(UStringView s, int32_t& Value);

} // namespace qb
