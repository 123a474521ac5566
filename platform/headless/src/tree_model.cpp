/*
 * Keeps a tree as a hash map from handle to node, with the order held apart from it in each node's
 * child list and in the list of top-level items. Insert alone changes these, and it only appends,
 * so a node's stored position stays its index among its siblings.
 */
#include "tree_model.h"

#include <atomic>

namespace qv::headless {
namespace {

// Starts above 0, since 0 stands both for no item and for kTreeRoot.
std::atomic<TreeItem> gNextItem{0x10000};

}  // namespace

TreeItem TreeModel::Insert(TreeItem parent, const std::string& text, intptr_t data) {
    if (parent != kTreeRoot && !Holds(parent)) return 0;
    // This reference survives the emplace below: a rehash of an unordered_map leaves references to
    // its elements valid.
    std::vector<TreeItem>& siblings = parent == kTreeRoot ? roots_ : nodes_.at(parent).children;
    const TreeItem item = gNextItem++;
    nodes_.emplace(item, Node{parent, siblings.size(), text, data, {}});
    siblings.push_back(item);
    return item;
}

const std::vector<TreeItem>* TreeModel::ChildrenOf(TreeItem item) const {
    if (item == kTreeRoot) return &roots_;
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second.children;
}

TreeItem TreeModel::FirstChild(TreeItem item) const {
    const std::vector<TreeItem>* children = ChildrenOf(item);
    return children && !children->empty() ? children->front() : 0;
}

TreeItem TreeModel::NextSibling(TreeItem item) const {
    const auto it = nodes_.find(item);
    if (it == nodes_.end()) return 0;
    // Never null: Insert accepted the parent, and no node is ever removed.
    const std::vector<TreeItem>& siblings = *ChildrenOf(it->second.parent);
    const size_t next = it->second.position + 1;
    return next < siblings.size() ? siblings[next] : 0;
}

intptr_t TreeModel::Data(TreeItem item) const {
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? 0 : it->second.data;
}

std::string TreeModel::Text(TreeItem item) const {
    const auto it = nodes_.find(item);
    return it == nodes_.end() ? std::string() : it->second.text;
}

TreeItem TreeModel::FindIn(const std::vector<TreeItem>& items, intptr_t data) const {
    for (TreeItem item : items) {
        const Node& node = nodes_.at(item);
        if (node.data == data) return item;
        // A miss gives 0, which no item has, so the search moves on to the next sibling.
        if (const TreeItem found = FindIn(node.children, data)) return found;
    }
    return 0;
}

TreeItem TreeModel::FindByData(intptr_t data) const { return FindIn(roots_, data); }

}  // namespace qv::headless
