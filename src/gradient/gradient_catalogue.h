// The gradient style catalogue: five categories of style codes, with the
// string identifiers of their display texts, as constant data.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qv/platform/dialog.h"
#include "qvdlgefx14n.h"

struct GradientStyle {
    uint32_t stringId;
    uint32_t code;
};

struct GradientCategory {
    uint32_t stringId;
    uint32_t mask;  // the category's GRF_CATEGORY flag
    uint32_t firstCode;
    uint32_t lastCode;
    const GradientStyle* items;
    size_t itemCount;
};

constexpr size_t kGradientCategoryCount = 5;
extern const GradientCategory kGradientCategories[kGradientCategoryCount];

// The style tree's control identifier.
constexpr int32_t kGradientStyleTreeId = 6803;
// Item data of a category root: names no style.
constexpr intptr_t kCategoryItemData = -1;

// Fills the style tree with the offered categories and selects the item of
// gradientStyle, or the first style when the offered ones lack it. The
// selection is notified, so the record's gradientStyle follows it. False when
// no category is offered.
bool FillGradientTree(qv::DialogView& dialog, const GRADIENTPARAMS& params);
