#pragma once

// Escaping of text and attribute values for HTML output.
//
// Text: U+0001 to U+0009 as decimal references, & < > as named ones, U+00A0
// as "&#160;", a surrogate pair as one hexadecimal reference of six digits,
// and characters from U+0100 up that have a name in the reverse entity table
// by that name. Attribute values: U+0001 to U+0009 as decimal references,
// line feed as "&#xA;", the double quote, & < > by name and U+00A0 as
// "&nbsp;". Everything else is copied.

#include <cstdint>

#include "core/fast_string.h"
#include "core/ustring.h"

namespace qb {

// Extra is how much longer than Text the result is, or -1 to have it
// computed; it only sizes the result, which is always escaped in full.
// When nothing needs escaping the text comes back unchanged.
UString EncodeHtmlText(UStringView Text, int32_t Extra = -1);
UString EncodeHtmlAttribute(UStringView Text, int32_t Extra = -1);

// How much longer the escaped text is than Text.
int32_t HtmlTextGrowth(UStringView Text);
int32_t HtmlAttributeGrowth(UStringView Text);

// Escape straight into a builder or a string, without a string in between.
void AppendHtmlText(TFastString& FS, UStringView Text);
void AppendHtmlAttribute(TFastString& FS, UStringView Text);
void AppendHtmlAttribute(UString& Out, UStringView Text);

} // namespace qb
