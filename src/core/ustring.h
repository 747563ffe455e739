#pragma once

// The engine's text type. Text is UTF-16, as the node tree, the style engine
// and the layout engine index it; byte strings (files, network, zlib) are
// std::string and cross into UTF-16 only through the conversions below.

#include <string>
#include <string_view>

namespace qb {

using UString = std::u16string;
using UStringView = std::u16string_view;

// Decodes UTF-8. Malformed input never fails: every byte that does not start
// a well-formed sequence (overlong forms, surrogates, values past U+10FFFF,
// truncated sequences) becomes one U+FFFD.
UString FromUTF8(std::string_view bytes);
// The same decoding, appended to out.
void AppendFromUTF8(UString& out, std::string_view bytes);

// Encodes UTF-16 as UTF-8. A surrogate pair becomes one four-byte sequence;
// an unpaired surrogate becomes U+FFFD.
std::string ToUTF8(UStringView text);

// Writes the UTF-8 form of text to out, which has room for three bytes per
// code unit (a surrogate pair takes four), and returns the end of what it wrote.
char* EncodeUTF8(UStringView text, char* out);

// Appends the UTF-8 form of text to out (the encoder above, without a fresh string).
void AppendUTF8(std::string& out, UStringView text);

// ASCII-only text, for literals and messages built from narrow strings.
UString FromASCII(std::string_view ascii);
// True when every byte is below 0x80.
bool IsASCII(std::string_view bytes);

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace qb
