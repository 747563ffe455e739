/*
 * Maps between Windows-1252 bytes and UTF-16 code units: only bytes 80 to 9F go through the table,
 * every other byte is its own code unit, and encoding searches the table for the characters
 * outside those ranges.
 */
#include "core/ansi_codepage.h"

#include <array>

namespace qb {

namespace {

// Characters of bytes 80 to 9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t CharOfByte(unsigned char b)
{
    return b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t(b);
}

int ByteOfChar(char16_t c)
{
    // Below 80 and from A0 to FF a character is its own byte; for the rest the table is searched,
    // and -1 means the code page has no byte for it.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return int(0x80 + i);
    return -1;
}

} // namespace

UString DecodeAnsi(std::string_view bytes)
{
    // One code unit per byte, so the text has exactly as many units as there are bytes.
    UString text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        text[i] = CharOfByte(static_cast<unsigned char>(bytes[i]));
    return text;
}

std::string EncodeAnsi(UStringView text)
{
    // The default writes one '?' for each unmapped character, a whole surrogate pair included.
    return EncodeAnsi(text, [](std::string& out, char32_t) { out.push_back('?'); });
}

std::string EncodeAnsi(UStringView text, const TUnmappedChar& Unmapped)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int b = ByteOfChar(text[i]);
        if (b >= 0) {
            bytes.push_back(char(b));
            continue;
        }
        char32_t c = text[i];
        // A surrogate pair becomes one code point so Unmapped runs once per character, and a lone
        // surrogate is passed as it is: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i; // one replacement for the whole character
        }
        Unmapped(bytes, c);
    }
    return bytes;
}

} // namespace qb
