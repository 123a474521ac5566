// The bitmap painter's effect codes: 16 categories, codes k * 1000 upward in
// category k without gaps, 2018 in all. Each category is one family of
// drawings; the codes inside it are variants of that family (see
// effect_variant.h).
#pragma once
#include <cstdint>
#include <optional>

namespace qv::effects {

enum class EffectFamily {
    ScanLines = 1,
    Wipes,
    Doors,
    Boxes,
    ImageTransformations,  // the source-image effects: they work over the image already shown
    Blinds,
    Blocks,
    Dissolves,
    Spirals,
    DiagonalSweeps,
    Irises,
    ClockSweeps,
    Snakes,
    Drips,
    Cells,
    Slides,
};

struct EffectCategory {
    uint32_t number;     // 1 .. 16
    uint32_t firstCode;  // number * 1000
    uint32_t codeCount;
    EffectFamily family;
    const char* familyName;  // the category's display text
};

constexpr uint32_t kEffectCategoryCount = 16;
constexpr uint32_t kEffectCodeCount = 2018;

// Display text identifiers: one per category, then one per code in code
// order across all categories.
constexpr uint32_t kFirstCategoryStringId = 1594;
constexpr uint32_t kFirstEffectStringId = 1610;

// Category k (1 .. 16).
const EffectCategory& EffectCategoryNumber(uint32_t k);

// An effect code resolved to its category and its index there.
struct EffectRef {
    const EffectCategory* category;
    uint32_t index;  // code - category->firstCode
    uint32_t code;
    uint32_t stringId;
};

std::optional<EffectRef> FindEffect(uint32_t code);

// The wand effects, which draw a wand along their moving edge:
// 2000, 2001, 2002, 2003, 2060, 2111, 2218, 2293.
bool IsWandEffectCode(uint32_t code);

// Codes 5000 to 5263: the dialog shows the image itself under these.
bool IsSourceImageEffectCode(uint32_t code);

}  // namespace qv::effects
