#pragma once

// The paths of elements as the style and boxes commands print them: tag
// names with their 1-based position among the siblings of the same tag and
// kind ("html[1]/body[1]/div[2]").

#include <string>
#include <unordered_map>
#include <vector>

#include "markup/node.h"

namespace qb::app {

// The paths of the elements while the tree is walked: tag names with their
// 1-based position among the siblings of the same tag and kind. Each level
// counts the tags of its children as they are entered, so a path costs its
// own length and no scan of earlier siblings.
class TPathBuilder {
public:
    // The path of N, entered after its earlier siblings.
    const std::string& Enter(const THtNode* N);
    // N's children are entered next; call after Enter(N).
    void Open(const THtNode* N) { FLevels.push_back({N, FPath, {}}); }
    void Leave(const THtNode* N)
    {
        if (!FLevels.empty() && FLevels.back().Node == N)
            FLevels.pop_back();
    }

private:
    struct TLevel {
        const THtNode* Node;
        std::string Path;
        std::unordered_map<UString, int32_t> Seen;
    };
    std::vector<TLevel> FLevels;
    std::string FPath;
};

} // namespace qb::app
