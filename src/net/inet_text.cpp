/*
 * Extracts the charset from a Content-Type value and picks how a response body is decoded.
 */
#include "net/inet_text.h"

#include "core/ansi_codepage.h"
#include "core/ascii_text.h"

namespace qb {

std::string CharsetOf(std::string_view AContentType)
{
    std::string value = AsciiLower(AContentType);
    static constexpr std::string_view kKey = "charset=";
    size_t at = value.find(kKey);
    if (at == std::string::npos)
        return {};
    std::string charset = value.substr(at + kKey.size());
    size_t semicolon = charset.find(';');
    if (semicolon != std::string::npos)
        charset.resize(semicolon);
    return std::string(TrimBlanks(std::string_view(charset)));
}

UString DecodeResponseText(std::string_view ABytes, std::string_view ACharset)
{
    // Only the exact text "utf-8" selects UTF-8, so "utf8" or a quoted "\"utf-8\"" goes to
    // DecodeAnsi.
    return ACharset == "utf-8" ? FromUTF8(ABytes) : DecodeAnsi(ABytes);
}


} // namespace qb
