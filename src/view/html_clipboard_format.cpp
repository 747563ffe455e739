#include "view/html_clipboard_format.h"

#include <cstdio>

namespace qb {

namespace {

// Digits of every offset: the header's length never depends on them.
constexpr int kOffsetDigits = 10;

std::string Offset(size_t Value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*zu", kOffsetDigits, Value);
    return buffer;
}

std::string HeaderURL(UStringView SourceURL)
{
    std::string url;
    for (char c : ToUTF8(SourceURL)) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            url += hex;
        } else {
            url += c;
        }
    }
    return url;
}

// The number after Name ("StartFragment:") at the start of a header line.
bool ReadOffset(std::string_view Envelope, std::string_view Name, size_t& Value)
{
    size_t at = Envelope.find(Name);
    if (at == std::string_view::npos || (at > 0 && Envelope[at - 1] != '\n'))
        return false;
    at += Name.size();
    Value = 0;
    size_t digits = 0;
    for (; at < Envelope.size() && Envelope[at] >= '0' && Envelope[at] <= '9' && digits < 18; ++at, ++digits)
        Value = Value * 10 + size_t(Envelope[at] - '0');
    return digits > 0;
}

} // namespace

std::string MakeHtmlClipboardEnvelope(UStringView HTML, UStringView SourceURL)
{
    const std::string html = ToUTF8(HTML);
    const std::string url = HeaderURL(SourceURL);
    // The header is written once with the offsets as placeholders of their
    // final width; then they are filled in from the real byte counts.
    const std::string placeholder(kOffsetDigits, '0');
    std::string out;
    out += "Version:0.9\r\n";
    out += "StartHTML:-1\r\n";
    out += "EndHTML:-1\r\n";
    out += "StartFragment:";
    const size_t startField = out.size();
    out += placeholder + "\r\n";
    out += "EndFragment:";
    const size_t endField = out.size();
    out += placeholder + "\r\n";
    out += "SourceURL:" + url + "\r\n";
    out += "<!--StartFragment-->\r\n";
    const size_t start = out.size();
    out += html;
    const size_t end = out.size();
    out += "\r\n<!--EndFragment-->\r\n";
    out.replace(startField, kOffsetDigits, Offset(start));
    out.replace(endField, kOffsetDigits, Offset(end));
    return out;
}

bool HtmlClipboardFragment(std::string_view Envelope, std::string& Fragment)
{
    size_t start = 0, end = 0;
    if (!ReadOffset(Envelope, "StartFragment:", start) || !ReadOffset(Envelope, "EndFragment:", end))
        return false;
    if (start > end || end > Envelope.size())
        return false;
    Fragment.assign(Envelope.substr(start, end - start));
    return true;
}

} // namespace qb
