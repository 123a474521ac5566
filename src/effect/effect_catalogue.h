// The paint effect record's normalisation and the effect catalogue: sixteen
// categories of effect codes with the string identifiers of their display
// texts, as constant data.
#pragma once
#include <cstddef>
#include <cstdint>

#include "qv/platform/dialog.h"
#include "qvdlgefx14n.h"

struct EffectItem {
    uint32_t stringId;
    uint32_t code;
};

struct EffectCategory {
    uint32_t stringId;
    uint32_t mask;
    uint32_t firstCode;
    uint32_t lastCode;
    const EffectItem* items;
    size_t itemCount;
};

constexpr size_t kEffectCategoryCount = 16;
extern const EffectCategory kEffectCategories[kEffectCategoryCount];

// Item value of a category node in the tree.
constexpr intptr_t kEffectCategoryNode = -1;  // as qv::kCategoryNodeValue

// The ranges of the record's numbers.
struct EffectValueRange {
    uint32_t minimum;
    uint32_t maximum;
};
constexpr EffectValueRange kDelayRange{0, 999};
constexpr EffectValueRange kGrainRange{1, 256};
constexpr EffectValueRange kPassesRange{1, 64};
constexpr EffectValueRange kWandSizeRange{0, 256};

// Replaces out-of-range numbers in place: delay above 999 by 20, grain and
// passes outside their ranges by 1, wand size above 256 by 0. Shared by the
// records that carry a paint effect's numbers.
template <class Record>
void NormaliseEffectNumbers(Record& params) {
    if (params.delay > kDelayRange.maximum) params.delay = 20;
    if (params.grain < kGrainRange.minimum || params.grain > kGrainRange.maximum) params.grain = 1;
    if (params.passes < kPassesRange.minimum || params.passes > kPassesRange.maximum) params.passes = 1;
    if (params.wandSize > kWandSizeRange.maximum) params.wandSize = 0;
}
void NormalisePaintEffectParams(PAINTEFFECTPARAMS& params);

bool IsCategoryOffered(const EffectCategory& category, uint32_t flags);
bool IsWandEffect(uint32_t effect);
bool IsSourceImageEffect(uint32_t effect);

// The category and item of a code among the offered categories, or nulls.
struct FoundEffect {
    const EffectCategory* category = nullptr;
    const EffectItem* item = nullptr;
};
FoundEffect FindEffect(uint32_t effect, uint32_t flags);

// Fills the tree with the offered categories and selects the item of
// effect, or the first item of the first offered category. The selection is
// notified. False when no category is offered.
bool FillEffectTree(qv::DialogView& dialog, int32_t treeId, const PAINTEFFECTPARAMS& params);
