/*
 * Encodes bytes three at a time into four characters of the standard alphabet with '=' padding,
 * breaking lines when asked. Decoding collects six bits per accepted character, and each group of
 * four gives three bytes.
 */
#include "core/base64.h"

#include <cstdint>

namespace qb {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 76;

int SextetOf(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

UString Base64Encode(std::string_view bytes, TBase64Lines lines)
{
    size_t encoded = (bytes.size() + 2) / 3 * 4;
    UString out;
    // Room for the characters plus a CR LF for each full line: 100 bytes give 136 characters and
    // one break.
    out.reserve(encoded + encoded / kLineLength * 2);
    size_t lineUsed = 0;
    auto put = [&](char c) {
        // The break is written before the character that would start a new line, so the text never
        // ends with CR LF: exactly 57 bytes give 76 characters and no break.
        if (lines == TBase64Lines::Wrap76 && lineUsed == kLineLength) {
            out.append(u"\r\n");
            lineUsed = 0;
        }
        out.push_back(char16_t(c));
        ++lineUsed;
    };
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2)
            v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        // One leftover byte gives two characters and "==", two give three and "=": "M" becomes
        // "TQ==" and "Ma" becomes "TWE=".
        put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    return out;
}

UString Base64EncodeText(UStringView s, TBase64Lines lines)
{
    return Base64Encode(ToUTF8(s), lines);
}

std::string Base64Decode(UStringView s)
{
    std::string out;
    out.reserve(s.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (char16_t c : s) {
        // Decoding ends at the first '='; anything after it is ignored.
        if (c == u'=')
            break;
        int sextet = SextetOf(c);
        if (sextet < 0)
            continue;
        bits = bits << 6 | uint32_t(sextet);
        if (++count == 4) {
            out.push_back(char(bits >> 16));
            out.push_back(char(bits >> 8));
            out.push_back(char(bits));
            bits = 0;
            count = 0;
        }
    }
    // Two leftover sextets hold 12 bits, one byte plus 4 spare bits; three hold 18, two bytes plus
    // 2. "TQ" gives 0x4D0, shifted right by 4 to 'M'.
    if (count == 2) {
        out.push_back(char(bits >> 4));
    } else if (count == 3) {
        out.push_back(char(bits >> 10));
        out.push_back(char(bits >> 2));
    }
    return out;
}

} // namespace qb
