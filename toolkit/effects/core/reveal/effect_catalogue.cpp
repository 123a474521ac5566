/*
 * Resolves a numeric effect code to its category, its index there and its display text identifier
 * by walking one constant table, and answers two membership questions about codes.
 */
#include "core/reveal/effect_catalogue.h"

#include <algorithm>
#include <iterator>

namespace qv::effects {

namespace {

// Row order matters: row k - 1 must hold category k, and a changed codeCount shifts the string
// identifiers of every later category.
constexpr EffectCategory kCategories[kEffectCategoryCount] = {
    {1, 1000, 2, EffectFamily::ScanLines, "Scan lines"},
    {2, 2000, 555, EffectFamily::Wipes, "Wipes"},
    {3, 3000, 6, EffectFamily::Doors, "Doors"},
    {4, 4000, 30, EffectFamily::Boxes, "Boxes"},
    {5, 5000, 264, EffectFamily::ImageTransformations, "Image transformations"},
    {6, 6000, 526, EffectFamily::Blinds, "Blinds"},
    {7, 7000, 264, EffectFamily::Blocks, "Blocks"},
    {8, 8000, 260, EffectFamily::Dissolves, "Dissolves"},
    {9, 9000, 2, EffectFamily::Spirals, "Spirals"},
    {10, 10000, 4, EffectFamily::DiagonalSweeps, "Diagonal sweeps"},
    {11, 11000, 7, EffectFamily::Irises, "Irises"},
    {12, 12000, 10, EffectFamily::ClockSweeps, "Clock sweeps"},
    {13, 13000, 8, EffectFamily::Snakes, "Snakes"},
    {14, 14000, 8, EffectFamily::Drips, "Drips"},
    {15, 15000, 36, EffectFamily::Cells, "Cells"},
    {16, 16000, 36, EffectFamily::Slides, "Slides"},
};

constexpr uint32_t kWandCodes[] = {2000, 2001, 2002, 2003, 2060, 2111, 2218, 2293};

}  // namespace

// k is not checked; 0 or 17 would index outside the table.
const EffectCategory& EffectCategoryNumber(uint32_t k) { return kCategories[k - 1]; }

std::optional<EffectRef> FindEffect(uint32_t code) {
    uint32_t stringId = kFirstEffectStringId;
    for (const EffectCategory& category : kCategories) {
        // Codes between categories match no row: 2555 is one past the last wipe, 2554.
        if (code >= category.firstCode && code - category.firstCode < category.codeCount) {
            const uint32_t index = code - category.firstCode;
            return EffectRef{&category, index, code, stringId + index};
        }
        // Skips this category's texts: code 3002 gets 1610 + 2 + 555 + 2 = 2169.
        stringId += category.codeCount;
    }
    return std::nullopt;
}

// CreateEffectPlayer sets the wand size to 0 for codes not listed.
bool IsWandEffectCode(uint32_t code) {
    return std::find(std::begin(kWandCodes), std::end(kWandCodes), code) != std::end(kWandCodes);
}

// Repeats the bounds of table row 5: 5000 + 264 - 1 = 5263.
bool IsSourceImageEffectCode(uint32_t code) { return code >= 5000 && code <= 5263; }

}  // namespace qv::effects
