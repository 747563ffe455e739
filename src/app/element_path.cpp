/*
 * Builds each element's path from its parent level's path, its tag and a running count among the
 * earlier siblings of the same tag and kind.
 */
#include "app/element_path.h"

namespace qb::app {

const std::string& TPathBuilder::Enter(const THtNode* N)
{
    FPath.clear();
    if (N->Tag().empty())
        return FPath;
    int32_t position = 1;
    // Only a child of the open level is counted and prefixed; any other node starts a new path at
    // position 1.
    if (!FLevels.empty() && FLevels.back().Node == N->Parent()) {
        UString key(N->Tag().View());
        key += char16_t(N->TagType);
        position = ++FLevels.back().Seen[key];
        FPath = FLevels.back().Path;
    }
    if (!FPath.empty())
        FPath += '/';
    FPath += ToUTF8(N->Tag().View()) + "[" + std::to_string(position) + "]";
    return FPath;
}

} // namespace qb::app
