#pragma once

// Character encodings of HTML text: detection from the bytes of a file, the
// charset names of meta elements, and decoding in a code page.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ansi_codepage.h"
#include "core/ustring.h"

namespace qb {

enum THtmlEncoding : uint8_t { heDefault, heUTF8, heUTF16, heANSI };

// Whether Bytes read as UTF-8 text: no malformed two-byte sequence, and at
// least one well-formed multi-byte sequence before anything that ends the
// scan (a malformed longer sequence, a stray byte). With SampleCut, Bytes are
// the start of a longer text, so a sequence cut off at their end ends the
// scan instead of failing it.
bool IsUTF8Text(std::string_view Bytes, bool SampleCut = false);

// The code page of a charset name ("windows-1251" gives 1251), 0 when unknown.
uint32_t CharsettoCodepage(UStringView ACharset);

// The charset name of a code page, as CharsettoCodepage reads it back
// ("windows-1251" for 1251; 0 is the ANSI code page, "windows-1252").
UString CodepagetoCharset(uint32_t CodePage);

// The byte order of UTF-16 text without a mark, from the pattern of NULs in
// its first bytes: 1 little-endian, 2 big-endian, 0 when they are no UTF-16.
int UTF16ByteOrder(std::string_view Head);

// The encoding of a file from its first 4096 bytes: a byte-order mark (FF FE
// or FE FF), a consistent pattern of NULs (UTF-16), UTF-8 text, or else
// heDefault with the code page of a charset the bytes name (0 when none).
THtmlEncoding DetectEncoding(std::string_view Bytes, uint32_t& ACodePage);
// The same for a file; raises EHtException when it cannot be read.
THtmlEncoding GetFileEncoding(const std::string& AFileName, uint32_t& ACodePage);

// Decodes bytes in a code page; 0 and unknown code pages mean the ANSI
// code page (Windows-1252). Bytes a code page does not map become U+FFFD.
UString DecodeCodepage(std::string_view Bytes, uint32_t CodePage);
// Encodes text in a code page (the ANSI code page for 0); unmappable characters become "?".
std::string EncodeCodepage(UStringView Text, uint32_t CodePage);
// The same, with characters the code page lacks handed to Unmapped.
std::string EncodeCodepage(UStringView Text, uint32_t CodePage, const TUnmappedChar& Unmapped);
// HTML text in a code page: a character the code page lacks becomes a
// character reference ("&#8364;"), so nothing is lost.
std::string EncodeCodepageHtml(UStringView Text, uint32_t CodePage);

// HTML bytes as text, decoded as the detection says (bytes past the first
// 4096 that are UTF-8 count too); the byte-order mark is dropped, and an odd
// last byte of UTF-16 becomes U+FFFD. Encoding
// and Codepage are what a parser of the text starts with.
struct THtmlText {
    UString Text;
    THtmlEncoding Encoding = heDefault;
    uint32_t Codepage = 0;
};
THtmlText DecodeHtmlBytes(std::string_view Bytes);

} // namespace qb
