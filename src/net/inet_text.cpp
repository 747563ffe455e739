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


} // namespace qb
