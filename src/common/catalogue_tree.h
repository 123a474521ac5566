// Filling a two-level tree from a catalogue of categories: one node per
// offered category (item value -1) with one child per item (item value: its
// code). Shared by the dialogs whose catalogues have that shape.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qv/framework/base_dialog.h"
#include "qv/platform/dialog.h"

namespace qv {

constexpr intptr_t kCategoryNodeValue = -1;

// Category needs stringId, mask, items and itemCount; an item needs stringId
// and code. A category is offered when all bits of its mask are in flags.
// Selects the item of selectedCode (the selection is notified), or else the
// first item of the first offered category. False when none is offered.
// The selection is made once the tree is filled: selecting expands the
// item's category, and filling an expanded, visible tree is much slower.
template <class Category>
bool FillCatalogueTree(DialogView& dialog, int32_t treeId, const Category* categories, size_t categoryCount,
                       uint32_t flags, uint32_t selectedCode) {
    bool offered = false;
    TreeItem match = 0;
    for (size_t c = 0; c < categoryCount; ++c) {
        const Category& category = categories[c];
        if ((flags & category.mask) != category.mask) continue;
        offered = true;
        const TreeItem node = dialog.TreeInsertItem(treeId, kTreeRoot, CQVBaseDialog::GetDlgString(category.stringId),
                                                    kCategoryNodeValue);
        for (size_t i = 0; i < category.itemCount; ++i) {
            const auto& item = category.items[i];
            const TreeItem child =
                dialog.TreeInsertItem(treeId, node, CQVBaseDialog::GetDlgString(item.stringId), intptr_t(item.code));
            if (item.code == selectedCode && !match) match = child;
        }
    }
    if (!offered) return false;
    if (!match) match = dialog.TreeGetChild(treeId, dialog.TreeGetRoot(treeId));
    dialog.TreeSelectItem(treeId, match);
    return true;
}

}  // namespace qv
