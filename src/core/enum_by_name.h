#pragma once

// Maps keywords (CSS values such as "inline-block") to enumeration values.
// An enumeration lists its value names in order, as the X-macro that
// declares it gives them:
//
//     #define QB_DISPLAY(X) X(dsNone) X(dsBlock) X(dsInlineBlock)
//     enum TDisplay { QB_DISPLAY(QB_ENUM_VALUE) };
//     constexpr std::string_view kDisplayNames[] = {QB_DISPLAY(QB_ENUM_NAME)};
//
//     TDisplay d;
//     EnumByName("ds", u"inline-block", kDisplayNames, d); // true, dsInlineBlock

#include <cstdint>
#include <span>
#include <string_view>

#include "core/ustring.h"

#define QB_ENUM_VALUE(name) name,
#define QB_ENUM_NAME(name) std::string_view(#name),

namespace qb {

// Looks keyword up among names after removing its hyphens and putting prefix
// in front, ignoring ASCII case; on success value is the index of the name.
bool EnumByName(std::string_view prefix, UStringView keyword, std::span<const std::string_view> names,
    int32_t& value);

template<typename Enum>
bool EnumByName(std::string_view prefix, UStringView keyword, std::span<const std::string_view> names, Enum& value)
{
    int32_t index;
    if (!EnumByName(prefix, keyword, names, index))
        return false;
    value = static_cast<Enum>(index);
    return true;
}

} // namespace qb
