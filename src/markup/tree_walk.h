#pragma once

#include <vector>

#include "markup/node_list.h"

namespace qb {

// Visits the subtree of Top in document order without recursing: enter(node)
// returns whether to visit the node's children, leave(node) runs after them.
template<typename Enter, typename Leave>
void WalkTree(THtNode* Top, Enter enter, Leave leave)
{
    struct TFrame {
        THtNode* Node;
        int32_t Next;
    };
    std::vector<TFrame> stack;
    THtNode* node = Top;
    for (;;) {
        if (enter(node) && node->Count() > 0) {
            stack.push_back({node, 0});
        } else {
            leave(node);
            if (node == Top)
                return;
        }
        // The next node to enter: the next child of the innermost open node.
        for (;;) {
            TFrame& top = stack.back();
            THtNodeList* children = top.Node->ChildNodeList();
            if (children && top.Next < children->Count()) {
                node = children->GetNode(top.Next++);
                break;
            }
            THtNode* done = top.Node;
            stack.pop_back();
            leave(done);
            if (done == Top)
                return;
        }
    }
}

} // namespace qb
