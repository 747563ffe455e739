/*
 * Reads strict whole numbers from attribute text and writes doubles in full, both through
 * <charconv>, whose results do not depend on the locale.
 */
#include "markup/attribute_values.h"

#include <charconv>
#include <string>

#include "core/exception.h"

namespace qb::attribute_values {

namespace {

// The ASCII form of short numeric text; false when it holds anything else.
bool Narrow(UStringView text, std::string& out)
{
    out.clear();
    if (text.size() > 64)
        return false;
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        out.push_back(char(c));
    }
    return true;
}

} // namespace

int32_t ReadInteger(UStringView Text)
{
    std::string s;
    size_t start = 0;
    // Only U+0020 is skipped, and only before the number, so a tab or a trailing blank makes the
    // text fail.
    while (start < Text.size() && Text[start] == u' ')
        ++start;
    if (Narrow(Text.substr(start), s) && !s.empty()) {
        const char* first = s.data();
        // from_chars rejects a leading '+', so it is stepped over here; "+-5" keeps its '+' and
        // fails, as does a lone "+".
        if (*first == '+' && s.size() > 1 && s[1] != '-')
            ++first;
        int32_t value;
        auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
        // The whole text must be read, so "12px" fails, and a value outside int32_t fails as out
        // of range.
        if (ec == std::errc() && end == s.data() + s.size())
            return value;
    }
    throw EConvertError(u"'" + UString(Text) + u"' is not a valid integer value");
}

UString FormatFloatFull(double Value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return UString(buffer, end);
}

} // namespace qb::attribute_values
