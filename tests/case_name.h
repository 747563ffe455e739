#pragma once

// Names for the cases of parameterised tests, so that ctest lists each case
// by a name of its own and a failure says which case broke.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/ustring.h"

namespace qb::test {

// "<position>_<text>": the case's position keeps names unique, its text
// (cut at 40 characters, every character a test name cannot hold written
// as "_") says what it is.
inline std::string CaseName(size_t Index, std::string_view Text)
{
    std::string name = std::to_string(Index);
    if (!Text.empty())
        name += '_';
    for (char c : Text.substr(0, 40))
        name += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '_';
    return name;
}

inline std::string CaseName(size_t Index, UStringView Text)
{
    return CaseName(Index, std::string_view(ToUTF8(Text)));
}

} // namespace qb::test
