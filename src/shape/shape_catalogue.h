// The shape dialog's fixed data: the shape catalogue (eleven categories of
// shape codes for the tree) and the five style lists, as constant tables of
// string identifiers and codes; and the working copy of a SHAPEPARAMS record
// that the dialog edits until OK.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/record_limits.h"
#include "qv/platform/dialog.h"
#include "qvdlgefx14n.h"

struct ShapeItem {
    uint32_t stringId;
    uint32_t code;
};

struct ShapeCategory {
    uint32_t stringId;
    uint32_t mask;  // the category's SHF_CATEGORY flag
    uint32_t firstCode;
    uint32_t lastCode;
    const ShapeItem* items;
    size_t itemCount;
};

constexpr size_t kShapeCategoryCount = 11;
extern const ShapeCategory kShapeCategories[kShapeCategoryCount];

struct StyleEntry {
    uint32_t stringId;
    uint32_t code;
};

struct StyleList {
    const StyleEntry* entries;
    size_t count;
};

extern const StyleList kShapeBackStyles;    // 5 entries; the first 3 without a background target
extern const StyleList kShapeFillStyles;    // 8
extern const StyleList kShapeBorderStyles;  // 6
extern const StyleList kShapeBevelStyles;   // 3, for the inner and the outer bevel

// Back styles 3 and 4 take a background image; without a background target
// only the styles before them are offered.
constexpr uint32_t kFirstImageBackStyle = 3;
constexpr uint32_t kMaxBackStyle = 4;
constexpr size_t kBackStylesWithoutImage = kFirstImageBackStyle;
inline bool IsImageBackStyle(uint32_t backStyle) {
    return backStyle >= kFirstImageBackStyle && backStyle <= kMaxBackStyle;
}

// Limit of the width edits (the offset edits': kMaxShadowOffset).
constexpr int32_t kMaxShapeWidth = 5000;

// The inner bevel exists only for the two rectangle categories.
bool HasInnerBevel(uint32_t shape);

// Category k is offered when all bits of its mask are in flags.
bool IsCategoryOffered(const ShapeCategory& category, uint32_t flags);

// The working flags: SHF_SHOWBACKIMAGE only together with SHF_SHOWBACKSTYLE.
uint32_t WorkingShapeFlags(uint32_t flags);

// Fields 4 to 96 (bitmap through helpUserData) from the record into the
// working copy.
void CopyShapeParamsIn(SHAPEPARAMS& working, const SHAPEPARAMS& record);
// The nineteen fields 12 to 84 (shape through shadowColor) from the working
// copy into the record; nothing else of the record is written.
void CopyShapeParamsOut(SHAPEPARAMS& record, const SHAPEPARAMS& working);

// Fills the shape tree with the offered categories and selects the item of
// the working shape, or the first item of the first offered category (the
// selection is notified, so the working shape follows it). False when no
// category is offered.
bool FillShapeTree(qv::DialogView& dialog, uint32_t flags, uint32_t shape);
