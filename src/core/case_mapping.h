#pragma once

// Upper and lower case beyond ASCII, for the template section functions and
// the hyphenation dictionaries: the letters of Latin (with Latin-1 and Latin
// Extended-A), Greek and Cyrillic, and fullwidth Latin. Other characters stay
// as they are.

#include "core/ustring.h"

namespace qb {

char16_t UpperChar(char16_t c);
char16_t LowerChar(char16_t c);

UString UpperCase(UStringView s);
UString LowerCase(UStringView s);

} // namespace qb
