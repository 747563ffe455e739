/*
 * Finds the index of the name that equals prefix followed by keyword with its hyphens dropped,
 * with ASCII letters compared without case. For example, prefix "al" and keyword "top-left" match
 * "alTopLeft".
 */
#include "core/enum_by_name.h"

#include "core/text_functions.h"

namespace qb {

namespace {

constexpr char16_t FoldASCII(char c)
{
    // Going through uint8_t stops bytes above 0x7F from sign-extending into large code units.
    return LowerASCII(char16_t(uint8_t(c)));
}

// name[from..] against keyword without its hyphens, ignoring case.
bool RestMatches(std::string_view name, size_t from, UStringView keyword)
{
    for (char16_t c : keyword) {
        if (c == u'-')
            continue;
        if (from == name.size() || FoldASCII(name[from]) != LowerASCII(c))
            return false;
        ++from;
    }
    return from == name.size();
}

} // namespace

bool EnumByName(std::string_view prefix, UStringView keyword, std::span<const std::string_view> names,
    int32_t& value)
{
    size_t hyphens = 0;
    for (char16_t c : keyword)
        hyphens += c == u'-';
    // The length the name must have: prefix plus the keyword's non-hyphen characters.
    const size_t length = prefix.size() + keyword.size() - hyphens;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string_view name = names[i];
        // Most names fail on length alone.
        if (name.size() != length)
            continue;
        bool prefixMatches = true;
        for (size_t k = 0; k < prefix.size() && prefixMatches; ++k)
            prefixMatches = FoldASCII(name[k]) == FoldASCII(prefix[k]);
        if (prefixMatches && RestMatches(name, prefix.size(), keyword)) {
            // The first matching name in list order wins; when nothing matches, value is left
            // untouched.
            value = int32_t(i);
            return true;
        }
    }
    return false;
}

} // namespace qb
