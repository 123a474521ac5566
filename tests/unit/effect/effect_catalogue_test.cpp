// The paint effect catalogue row by row, the normalisation at its bounds,
// and the two singled-out sets of effects.
#include <gtest/gtest.h>

#include <set>

#include "effect/effect_catalogue.h"

namespace {

// k is the one-based number of the category, so a row is checked against kEffectCategories[k - 1].
// The remaining fields hold what the catalogue must contain, written out by hand rather than
// computed from it.
struct CatalogueRow {
    uint32_t k, stringId, mask, firstCode, lastCode, items, firstItemString, lastItemString;
};
// The rows depend on one another. items is lastCode - firstCode + 1, as in 2554 - 2000 + 1 = 555;
// the mask doubles from row to row; and the item strings run on without a gap, row 1 ending at
// 1611 and row 2 beginning at 1612.
const CatalogueRow kRows[] = {
    {1, 1594, 0x00000200, 1000, 1001, 2, 1610, 1611},        {2, 1595, 0x00000400, 2000, 2554, 555, 1612, 2166},
    {3, 1596, 0x00000800, 3000, 3005, 6, 2167, 2172},        {4, 1597, 0x00001000, 4000, 4029, 30, 2173, 2202},
    {5, 1598, 0x00002000, 5000, 5263, 264, 2203, 2466},      {6, 1599, 0x00004000, 6000, 6525, 526, 2467, 2992},
    {7, 1600, 0x00008000, 7000, 7263, 264, 2993, 3256},      {8, 1601, 0x00010000, 8000, 8259, 260, 3257, 3516},
    {9, 1602, 0x00020000, 9000, 9001, 2, 3517, 3518},        {10, 1603, 0x00040000, 10000, 10003, 4, 3519, 3522},
    {11, 1604, 0x00080000, 11000, 11006, 7, 3523, 3529},     {12, 1605, 0x00100000, 12000, 12009, 10, 3530, 3539},
    {13, 1606, 0x00200000, 13000, 13007, 8, 3540, 3547},     {14, 1607, 0x00400000, 14000, 14007, 8, 3548, 3555},
    {15, 1608, 0x00800000, 15000, 15035, 36, 3556, 3591},    {16, 1609, 0x01000000, 16000, 16035, 36, 3592, 3627},
};

TEST(EffectCatalogueTest, MatchesTheTableRowByRow) {
    std::set<uint32_t> codes, strings;
    size_t total = 0;
    for (const CatalogueRow& row : kRows) {
        SCOPED_TRACE(row.k);
        const EffectCategory& c = kEffectCategories[row.k - 1];
        EXPECT_EQ(c.stringId, row.stringId);
        EXPECT_EQ(c.mask, row.mask);
        EXPECT_EQ(c.firstCode, row.firstCode);
        EXPECT_EQ(c.lastCode, row.lastCode);
        // An assertion, because the count bounds the indexing below, and with a count of zero
        // itemCount - 1 would wrap.
        ASSERT_EQ(c.itemCount, row.items);
        EXPECT_EQ(c.items[0].code, row.firstCode);
        EXPECT_EQ(c.items[c.itemCount - 1].code, row.lastCode);
        EXPECT_EQ(c.items[0].stringId, row.firstItemString);
        EXPECT_EQ(c.items[c.itemCount - 1].stringId, row.lastItemString);
        for (size_t i = 0; i < c.itemCount; ++i) {
            EXPECT_EQ(c.items[i].code, row.firstCode + i);
            EXPECT_EQ(c.items[i].stringId, row.firstItemString + i);
            codes.insert(c.items[i].code);
            strings.insert(c.items[i].stringId);
        }
        total += c.itemCount;
    }
    // Sets as large as the running total show that no code or string number occurs twice, even
    // across categories. The strings run from 1610 to 3627, which is 2018 numbers.
    EXPECT_EQ(total, 2018u);
    EXPECT_EQ(codes.size(), 2018u);
    EXPECT_EQ(strings.size(), 2018u);
    // The sixteen row masks combined, bits 9 to 24.
    EXPECT_EQ(PEF_ALLCATEGORIES, 0x01FFFE00u);
}

TEST(EffectCatalogueTest, NormalisationReplacesOnlyOutOfRangeValues) {
    struct Case {
        uint32_t delay, grain, passes, wandSize;
        uint32_t expectDelay, expectGrain, expectPasses, expectWand;
    };
    // Delay is kept up to 999 and otherwise becomes 20; grain is kept from 1 to 256 and passes
    // from 1 to 64, otherwise 1; a wand size above 256 becomes 0.
    const Case cases[] = {
        {999, 256, 64, 256, 999, 256, 64, 256}, {1000, 0, 0, 257, 20, 1, 1, 0},
        {0, 257, 65, 0, 0, 1, 1, 0},            {0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 20, 1, 1, 0},
    };
    for (const Case& c : cases) {
        PAINTEFFECTPARAMS p{};
        p.delay = c.delay;
        p.grain = c.grain;
        p.passes = c.passes;
        p.wandSize = c.wandSize;
        // 4321 lies in the gap after 4029, so an effect code unknown to the catalogue must also
        // come through unchanged.
        p.effect = 4321;
        p.transparent = 7;
        NormalisePaintEffectParams(p);
        EXPECT_EQ(p.delay, c.expectDelay);
        EXPECT_EQ(p.grain, c.expectGrain);
        EXPECT_EQ(p.passes, c.expectPasses);
        EXPECT_EQ(p.wandSize, c.expectWand);
        EXPECT_EQ(p.effect, 4321u);
        EXPECT_EQ(p.transparent, 7);
    }
}

TEST(EffectCatalogueTest, WandAndSourceImageEffects) {
    for (uint32_t code : {2000u, 2001u, 2002u, 2003u, 2060u, 2111u, 2218u, 2293u}) EXPECT_TRUE(IsWandEffect(code)) << code;
    // 2004, 2061 and 2112 directly follow wand effects, which rules out a test by range.
    for (uint32_t code : {2004u, 2061u, 2112u, 1000u, 0u}) EXPECT_FALSE(IsWandEffect(code)) << code;
    EXPECT_TRUE(IsSourceImageEffect(5000));
    EXPECT_TRUE(IsSourceImageEffect(5263));
    EXPECT_FALSE(IsSourceImageEffect(4999));
    EXPECT_FALSE(IsSourceImageEffect(5264));
}

TEST(EffectCatalogueTest, FindingACodeAmongTheOfferedCategories) {
    // 6525 is the last code of category 6, which sits at index 5.
    const FoundEffect found = FindEffect(6525, PEF_ALLCATEGORIES);
    ASSERT_NE(found.item, nullptr);
    EXPECT_EQ(found.category, &kEffectCategories[5]);
    EXPECT_EQ(found.item->stringId, 2992u);
    // The same code is not found once its category's bit is cleared from the mask.
    EXPECT_EQ(FindEffect(6525, PEF_ALLCATEGORIES & ~PEF_CATEGORY6).item, nullptr);
    // 6526 falls between categories 6 and 7, and 999 lies below the first code.
    EXPECT_EQ(FindEffect(6526, PEF_ALLCATEGORIES).item, nullptr);
    EXPECT_EQ(FindEffect(999, PEF_ALLCATEGORIES).item, nullptr);
}

}  // namespace
