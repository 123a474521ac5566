// The items of a headless tree view: text and item data in a hierarchy,
// with the caret selection. Item handles are unique in the process, so a
// handle of another tree (or a stale one) is never taken for one of these.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "qv/platform/dialog.h"

namespace qv::headless {

class TreeModel {
public:
    // Appends an item under parent (kTreeRoot: top level); 0 when parent is
    // not an item of this tree.
    TreeItem Insert(TreeItem parent, const std::string& text, intptr_t data);
    bool Holds(TreeItem item) const { return item != 0 && nodes_.count(item) != 0; }

    TreeItem Root() const { return roots_.empty() ? 0 : roots_.front(); }
    TreeItem FirstChild(TreeItem item) const;  // kTreeRoot gives the first top-level item
    TreeItem NextSibling(TreeItem item) const;
    intptr_t Data(TreeItem item) const;
    std::string Text(TreeItem item) const;
    size_t Count() const { return nodes_.size(); }

    TreeItem Selection() const { return selection_; }
    void SetSelection(TreeItem item) { selection_ = item; }

    // The first item in display order (depth first) whose data equals data.
    TreeItem FindByData(intptr_t data) const;

private:
    struct Node {
        TreeItem parent = 0;
        size_t position = 0;  // among its siblings
        std::string text;
        intptr_t data = 0;
        std::vector<TreeItem> children;
    };
    const std::vector<TreeItem>* ChildrenOf(TreeItem item) const;
    TreeItem FindIn(const std::vector<TreeItem>& items, intptr_t data) const;

    std::unordered_map<TreeItem, Node> nodes_;
    std::vector<TreeItem> roots_;
    TreeItem selection_ = 0;
};

}  // namespace qv::headless
