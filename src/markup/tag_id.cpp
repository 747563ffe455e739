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

constexpr size_t LongestName()
{
    size_t longest = 0;
    for (UStringView name : kNames)
        longest = std::max(longest, name.size());
    return longest;
}

constexpr bool StartWithLetters()
{
    return std::all_of(std::begin(kNames) + 1, std::end(kNames),
        [](UStringView name) { return !name.empty() && name[0] >= u'a' && name[0] <= u'z'; });
}
static_assert(StartWithLetters(), "TagIdOf refuses names that do not start with a lower-case letter");

} // namespace

THtTagId TagIdOf(UStringView Name)
{
    // Every known name starts with a lower-case letter: the names of data
    // (numbers, capitals, long keys) are refused before the search.
    if (Name.empty() || Name.size() > LongestName() || Name[0] < u'a' || Name[0] > u'z')
        return THtTagId::Unknown;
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
