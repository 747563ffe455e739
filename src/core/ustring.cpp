#include "core/ustring.h"

#include <cstdint>
#include <cstring>

namespace qb {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Reads the UTF-8 sequence starting at s[i]. Returns the number of bytes it
// takes; valid is false for an ill-formed sequence, whose length is then its
// longest well-formed prefix (at least one byte), so one bad sequence yields
// one replacement character. The ranges are those of the Unicode standard's
// table of well-formed byte sequences.
size_t ReadSequence(std::string_view s, size_t i, char32_t& cp, bool& valid)
{
    unsigned char b0 = static_cast<unsigned char>(s[i]);
    size_t length;
    unsigned lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0; // overlong
        if (b0 == 0xED)
            hi = 0x9F; // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90; // overlong
        if (b0 == 0xF4)
            hi = 0x8F; // past U+10FFFF
    } else {
        valid = false;
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        if (i + k >= s.size()) {
            valid = false;
            return k;
        }
        unsigned char b = static_cast<unsigned char>(s[i + k]);
        if (b < lo || b > hi) {
            valid = false;
            return k;
        }
        cp = (cp << 6) | (b & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    valid = true;
    return length;
}

} // namespace

void AppendFromUTF8(UString& out, std::string_view s)
{
    // Never more code units than bytes: write into room of that size,
    // copying runs of ASCII eight bytes at a time.
    size_t at = out.size();
    out.resize(at + s.size());
    char16_t* o = out.data() + at;
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    size_t i = 0;
    while (i < s.size()) {
        while (i + 8 <= s.size()) {
            uint64_t word;
            std::memcpy(&word, b + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            for (int k = 0; k < 8; ++k)
                o[k] = char16_t(b[i + k]);
            o += 8;
            i += 8;
        }
        if (i >= s.size())
            break;
        unsigned char b0 = b[i];
        if (b0 < 0x80) {
            *o++ = b0;
            ++i;
            continue;
        }
        char32_t cp = 0;
        bool valid;
        size_t n = ReadSequence(s, i, cp, valid);
        if (!valid) {
            *o++ = kReplacement;
            i += n;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = char16_t(0xD800 + (cp >> 10));
            *o++ = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = char16_t(cp);
        }
        i += n;
    }
    out.resize(size_t(o - out.data()));
}

UString FromUTF8(std::string_view s)
{
    UString out;
    AppendFromUTF8(out, s);
    return out;
}

char* EncodeUTF8(UStringView s, char* out)
{
    for (size_t i = 0; i < s.size(); ++i) {
        // Runs of ASCII, four units at a time: most text of a page is ASCII.
        while (i + 4 <= s.size()) {
            uint64_t units;
            std::memcpy(&units, s.data() + i, sizeof units);
            if (units & 0xFF80FF80FF80FF80ull)
                break;
            out[0] = char(s[i]);
            out[1] = char(s[i + 1]);
            out[2] = char(s[i + 2]);
            out[3] = char(s[i + 3]);
            out += 4;
            i += 4;
        }
        if (i == s.size())
            break;
        char32_t c = s[i];
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        if (IsHighSurrogate(char16_t(c)) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

void AppendUTF8(std::string& out, UStringView s)
{
    size_t old = out.size();
    out.resize(old + s.size() * 3);
    char* end = EncodeUTF8(s, out.data() + old);
    out.resize(size_t(end - out.data()));
}

std::string ToUTF8(UStringView s)
{
    std::string out;
    AppendUTF8(out, s);
    return out;
}

bool IsASCII(std::string_view bytes)
{
    size_t i = 0;
    uint64_t word;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < bytes.size(); ++i)
        if (uint8_t(bytes[i]) >= 0x80)
            return false;
    return true;
}

UString FromASCII(std::string_view ascii)
{
    return UString(ascii.begin(), ascii.end());
}

} // namespace qb
