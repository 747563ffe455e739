#pragma once

// Addresses: resolving the references of a page against its address, and
// the percent-encoding of query strings.

#include "core/ustring.h"

namespace qb {

// Resolves reference against the address of the page that holds it:
//  - a reference with a scheme ("https:", "data:", "mailto:") is kept;
//  - "//host/path" takes the scheme of base ("http:" when base has none);
//  - "/path" follows the scheme and host of base;
//  - anything else follows the folder of base (its text up to the last "/"
//    before any query or fragment; a base of a bare host gets a "/").
// A base without "/" (a file name) is taken as the folder itself.
UString CombineURL(UStringView base, UStringView reference);

// Percent-encoding for query strings: letters, digits and ! ( ) * - . \ _ ~
// stay, a blank becomes "+", every other character becomes the "%xx" bytes
// (lower-case hexadecimal) of its UTF-8 form; an unpaired surrogate is
// written as U+FFFD.
UString URLEncode(UStringView s);

// The inverse: "+" gives a blank, "%%" a percent sign, "%" with two
// hexadecimal digits that byte, other characters themselves; the bytes are
// then read as UTF-8 (malformed sequences as U+FFFD). A "%" without two
// hexadecimal digits after it is kept as it is.
UString URLDecode(UStringView s);

} // namespace qb
