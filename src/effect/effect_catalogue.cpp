/*
 * Keeps the paint effects in constant tables and answers questions about an effect code from them.
 * Each category owns the codes from its number times 1000, so a lookup is a range test followed by
 * an index, with no search through the items. The caller's flags decide which categories count,
 * both for the lookup and for filling the dialog's tree.
 */
#include "effect_catalogue.h"

#include <algorithm>
#include <iterator>

#include "common/catalogue_tree.h"

namespace {

#include "effect_items.inc"

constexpr uint32_t kWandEffects[] = {2000, 2001, 2002, 2003, 2060, 2111, 2218, 2293};
constexpr uint32_t kFirstSourceImageEffect = 5000;
constexpr uint32_t kLastSourceImageEffect = 5263;

}  // namespace

// The last code follows from the item count: 50 items in category 2 would cover 2000 to 2049. The
// items must stand in code order from k * 1000 without gaps, or FindEffect would index the wrong
// one.
#define QV_CATEGORY(k, stringId, mask)                                                          \
    EffectCategory {                                                                             \
        stringId, mask, k * 1000u, k * 1000u + uint32_t(std::size(kCategory##k##Items)) - 1, \
            kCategory##k##Items, std::size(kCategory##k##Items)                                 \
    }

const EffectCategory kEffectCategories[kEffectCategoryCount] = {
    QV_CATEGORY(1, 1594, PEF_CATEGORY1),   QV_CATEGORY(2, 1595, PEF_CATEGORY2),
    QV_CATEGORY(3, 1596, PEF_CATEGORY3),   QV_CATEGORY(4, 1597, PEF_CATEGORY4),
    QV_CATEGORY(5, 1598, PEF_CATEGORY5),   QV_CATEGORY(6, 1599, PEF_CATEGORY6),
    QV_CATEGORY(7, 1600, PEF_CATEGORY7),   QV_CATEGORY(8, 1601, PEF_CATEGORY8),
    QV_CATEGORY(9, 1602, PEF_CATEGORY9),   QV_CATEGORY(10, 1603, PEF_CATEGORY10),
    QV_CATEGORY(11, 1604, PEF_CATEGORY11), QV_CATEGORY(12, 1605, PEF_CATEGORY12),
    QV_CATEGORY(13, 1606, PEF_CATEGORY13), QV_CATEGORY(14, 1607, PEF_CATEGORY14),
    QV_CATEGORY(15, 1608, PEF_CATEGORY15), QV_CATEGORY(16, 1609, PEF_CATEGORY16),
};
#undef QV_CATEGORY

void NormalisePaintEffectParams(PAINTEFFECTPARAMS& params) { NormaliseEffectNumbers(params); }

bool IsCategoryOffered(const EffectCategory& category, uint32_t flags) {
    // A mask with several bits is offered only when all of them are set.
    return (flags & category.mask) == category.mask;
}

bool IsWandEffect(uint32_t effect) {
    return std::find(std::begin(kWandEffects), std::end(kWandEffects), effect) != std::end(kWandEffects);
}

bool IsSourceImageEffect(uint32_t effect) {
    return effect >= kFirstSourceImageEffect && effect <= kLastSourceImageEffect;
}

FoundEffect FindEffect(uint32_t effect, uint32_t flags) {
    for (const EffectCategory& category : kEffectCategories) {
        // The range test comes before the subtraction, which is unsigned and would wrap for a
        // smaller code. Code 2003 in category 2 gives index 3; a code whose category is not
        // offered ends with both pointers null.
        if (!IsCategoryOffered(category, flags) || effect < category.firstCode || effect > category.lastCode)
            continue;
        return {&category, &category.items[effect - category.firstCode]};
    }
    return {};
}

bool FillEffectTree(qv::DialogView& dialog, int32_t treeId, const PAINTEFFECTPARAMS& params) {
    return qv::FillCatalogueTree(dialog, treeId, kEffectCategories, kEffectCategoryCount, params.flags, params.effect);
}
