#include "markup/tag_id.h"

#include <algorithm>
#include <iterator>

namespace qb {

namespace {

// In id order, which is the order of the names.
constexpr UStringView kNames[] = {
    u"",
#define QB_TAG(Enumerator, Name) Name,
#include "markup/tag_ids.inc"
#undef QB_TAG
};
static_assert(std::size(kNames) == size_t(kTagIdCount));
static_assert(std::is_sorted(std::begin(kNames) + 1, std::end(kNames)), "TagIdOf searches the names by halves");

} // namespace

THtTagId TagIdOf(UStringView Name)
{
    const UStringView* it = std::lower_bound(std::begin(kNames) + 1, std::end(kNames), Name);
    if (it != std::end(kNames) && *it == Name)
        return THtTagId(it - std::begin(kNames));
    return THtTagId::Unknown;
}

UStringView TagIdName(THtTagId Id)
{
    size_t index = size_t(Id);
    return index < std::size(kNames) ? kNames[index] : UStringView();
}

} // namespace qb
