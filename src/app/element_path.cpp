#include "app/element_path.h"

#include <vector>

namespace qb::app {

std::string ElementPath(const THtNode* node)
{
    std::vector<std::string> parts;
    for (const THtNode* n = node; n && !n->Tag().empty(); n = n->Parent()) {
        int32_t position = 1;
        if (const THtNode* parent = n->Parent()) {
            for (int32_t i = 0; i < parent->Count(); ++i) {
                const THtNode* sibling = parent->ChildNodes(i);
                if (sibling == n)
                    break;
                if (sibling->Tag() == n->Tag() && sibling->TagType == n->TagType)
                    ++position;
            }
        }
        parts.push_back(ToUTF8(n->Tag().View()) + "[" + std::to_string(position) + "]");
    }
    std::string path;
    for (size_t i = parts.size(); i-- > 0;)
        path += parts[i] + (i ? "/" : "");
    return path;
}

} // namespace qb::app
