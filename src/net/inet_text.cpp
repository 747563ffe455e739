#include "net/inet_text.h"

#include "core/ansi_codepage.h"

namespace qb {

std::string CharsetOf(std::string_view AContentType)
{
    std::string value(AContentType);
    for (char& c : value)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    static constexpr std::string_view kKey = "charset=";
    size_t at = value.find(kKey);
    if (at == std::string::npos)
        return {};
    std::string charset = value.substr(at + kKey.size());
    size_t semicolon = charset.find(';');
    if (semicolon != std::string::npos)
        charset.resize(semicolon);
    size_t first = charset.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = charset.find_last_not_of(" \t");
    return charset.substr(first, last - first + 1);
}

UString DecodeResponseText(std::string_view ABytes, std::string_view ACharset)
{
    return ACharset == "utf-8" ? FromUTF8(ABytes) : DecodeAnsi(ABytes);
}

std::string Base64Encode(std::string_view ABytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((ABytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < ABytes.size(); i += 3) {
        uint32_t v = uint32_t(uint8_t(ABytes[i])) << 16 | uint32_t(uint8_t(ABytes[i + 1])) << 8 | uint8_t(ABytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    if (i < ABytes.size()) {
        uint32_t v = uint32_t(uint8_t(ABytes[i])) << 16;
        if (i + 1 < ABytes.size())
            v |= uint32_t(uint8_t(ABytes[i + 1])) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[v >> 12 & 63];
        out += i + 1 < ABytes.size() ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace qb
