#pragma once
// A pre-order walk over a node and its subtree (a parent before its
// children, children in order), in one loop: a tree built by code may nest any number of
// levels, and no level takes a call of its own.
#include "xml/ZuXML.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace xmlwalk {

// Calls visit(node, level) for the top node (level 1) and each node below it, the node's
// children looked up after its visit. A false from visit ends the walk, which then returns
// false. The nodes stay alive with their parents' lists (or their tree) while the walk runs.
template <class Node, class Visit> bool PreOrder(Node& top, Visit&& visit) {
    std::vector<std::pair<Node*, int64_t>> pending{{&top, 1}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        if (!visit(*node, level)) return false;
        for (int64_t i = node->ChildCount(); i >= 1; --i)
            if (ZuXMLPtr child = node->ChildAt(i)) pending.emplace_back(child.get(), level + 1);
    }
    return true;
}

} // namespace xmlwalk
