/*
 * Turns data-file bytes into data nodes, telling JSON from XML by the first non-blank character
 * and the encoding from a byte-order mark, and writes text out as whole lines.
 */
#include "app/data_input.h"

#include <ostream>

#include "markup/html_encoding.h"

namespace qb::app {

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

} // namespace

std::unique_ptr<THtXMLNode> ReadJSONBytes(std::string_view bytes)
{
    // A UTF-16 mark in either byte order means the bytes are decoded to text first; other bytes go
    // to the JSON reader unchanged.
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"))
        return THtXMLNode::CreatefromJSON(UStringView(DecodeXMLBytes(bytes, heDefault).Text));
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return THtXMLNode::CreatefromJSON(bytes);
}

std::unique_ptr<THtXMLNode> ReadXMLBytes(std::string_view bytes)
{
    return THtXMLNode::CreateFromBytes(bytes, IsUTF8Text(bytes) ? heUTF8 : heDefault);
}

std::unique_ptr<THtXMLNode> ReadDataBytes(std::string_view bytes)
{
    size_t i = 0;
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i < bytes.size() && bytes[i] == '<')
        return ReadXMLBytes(bytes);
    // The byte scan above never sees "<" in UTF-16 input, whose first byte is a mark byte, so that
    // input is decoded here and its first non-blank character checked instead.
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        UString text = DecodeXMLBytes(bytes, heDefault).Text;
        size_t j = text.find_first_not_of(u" \t\r\n");
        if (j != UString::npos && text[j] == u'<')
            return ReadXMLBytes(bytes);
    }
    return ReadJSONBytes(bytes);
}

void WriteLine(std::ostream& out, UStringView text)
{
    std::string bytes = ToUTF8(text);
    out << bytes;
    if (bytes.empty() || bytes.back() != '\n')
        out << '\n';
}

} // namespace qb::app
