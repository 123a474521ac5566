// The transition record's normalisation, the fill style catalogue and list,
// and the nested records made from and taken back into a transition record.
#include <gtest/gtest.h>

#include <cstring>

#include "transition/transition_catalogue.h"

#include "../../support/flag_sets.h"

namespace {

// The values lie within the bounds that NormaliseTransitionParams keeps, so a test can push one
// field out of range and know that no other field will be altered. Fields not set here, such as
// flags and bitmap, start as zero.
TRANSITIONPARAMS SampleRecord() {
    TRANSITIONPARAMS p{};
    p.structSize = sizeof p;
    p.fillStyle = 3;
    p.backColor = 0x112233;
    p.foreColor = 0x445566;
    p.gradientSteps = 40;
    p.effect = 2000;
    p.grain = 7;
    p.delay = 12;
    p.passes = 3;
    p.transparent = 1;
    p.transparentColor = 0x778899;
    p.wandSize = 9;
    p.wandColor = 0xAABBCC;
    return p;
}

// The loop bound comes from the catalogue while both expected arrays hold eight entries, so a
// style added to the table needs a new entry in each array. Codes 0 to 6 are the patterns, and
// 1000, the lowest gradient code, stands last.
TEST(TransitionCatalogueTest, MatchesTheTable) {
    const uint32_t strings[] = {3640, 3641, 3642, 3643, 3644, 3645, 3646, 3647};
    const uint32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 1000};
    for (size_t i = 0; i < kFillStyleCount; ++i) {
        EXPECT_EQ(kFillStyles[i].stringId, strings[i]) << i;
        EXPECT_EQ(kFillStyles[i].code, codes[i]) << i;
    }
}

TEST(TransitionCatalogueTest, NormalisationAtItsBounds) {
    struct Case {
        // A pointer to member lets one table drive checks on different fields of the record.
        uint32_t TRANSITIONPARAMS::*field;
        uint32_t given, kept;
    };
    // An excessive value is replaced by a default, not clamped to the nearest bound: a delay of
    // 1000 becomes 20, not 999, and a grain of 257 becomes 1, not 256. Zero is kept for delay and
    // wandSize but raised to 1 for grain and passes.
    const Case cases[] = {
        {&TRANSITIONPARAMS::delay, 999, 999},      {&TRANSITIONPARAMS::delay, 1000, 20},
        {&TRANSITIONPARAMS::delay, 0xFFFFFFFF, 20}, {&TRANSITIONPARAMS::delay, 0, 0},
        {&TRANSITIONPARAMS::grain, 0, 1},          {&TRANSITIONPARAMS::grain, 1, 1},
        {&TRANSITIONPARAMS::grain, 256, 256},      {&TRANSITIONPARAMS::grain, 257, 1},
        {&TRANSITIONPARAMS::passes, 0, 1},         {&TRANSITIONPARAMS::passes, 64, 64},
        {&TRANSITIONPARAMS::passes, 65, 1},        {&TRANSITIONPARAMS::passes, 0x80000000, 1},
        {&TRANSITIONPARAMS::wandSize, 0, 0},       {&TRANSITIONPARAMS::wandSize, 256, 256},
        {&TRANSITIONPARAMS::wandSize, 257, 0},
    };
    for (const Case& c : cases) {
        TRANSITIONPARAMS p = SampleRecord();
        p.*c.field = c.given;
        // The copy is taken after the given value is written and only that field is then
        // corrected, so comparing the whole records also shows that normalisation touched nothing
        // else.
        TRANSITIONPARAMS expected = p;
        expected.*c.field = c.kept;
        NormaliseTransitionParams(p);
        EXPECT_EQ(std::memcmp(&p, &expected, sizeof p), 0) << c.given;
    }
    // What is not normalised stays, out-of-range or not.
    TRANSITIONPARAMS p = SampleRecord();
    // 500 lies between the last pattern code, 6, and the first gradient code, 1000, so it names no
    // catalogue entry, yet it must survive.
    p.fillStyle = 500;
    p.effect = 1;
    p.gradientSteps = 0;
    p.transparent = 7;
    const TRANSITIONPARAMS before = p;
    NormaliseTransitionParams(p);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
}

// Gradient codes have a lower bound of 1000 and no upper one. Pattern numbers keep 0 and move the
// others up by one, so 1 gives 2 and 6 gives 7.
TEST(TransitionCatalogueTest, GradientStylesAndPatternNumbers) {
    EXPECT_FALSE(IsGradientStyle(0));
    EXPECT_FALSE(IsGradientStyle(999));
    EXPECT_TRUE(IsGradientStyle(1000));
    EXPECT_TRUE(IsGradientStyle(0xFFFFFFFF));
    EXPECT_EQ(ToPatternStyle(0), 0u);
    EXPECT_EQ(ToPatternStyle(1), 2u);
    EXPECT_EQ(ToPatternStyle(6), 7u);
}

TEST(TransitionCatalogueTest, FillStyleListSelectsByStyleAndCarriesTheLastGradient) {
    struct Case {
        uint32_t fillStyle;
        size_t selected;
        uint32_t lastValue;
    };
    // A pattern selects the entry at its own index and a gradient selects entry 7. Codes that are
    // neither, here 500 and 7, fall back to entry 0 and leave the last entry at 1000.
    const Case cases[] = {{3, 3, 1000}, {0, 0, 1000}, {6, 6, 1000}, {1000, 7, 1000},
                          {2005, 7, 2005}, {500, 0, 1000}, {7, 0, 1000}};
    for (const Case& c : cases) {
        const FillStyleList list = BuildFillStyleList(c.fillStyle);
        EXPECT_EQ(list.selected, c.selected) << c.fillStyle;
        // Entry 7 takes over the record's exact gradient, so 2005 stays 2005 instead of dropping
        // to the catalogue's 1000.
        EXPECT_EQ(list.entries[7].code, c.lastValue) << c.fillStyle;
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(list.entries[i].code, kFillStyles[i].code);
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(list.entries[i].stringId, kFillStyles[i].stringId);
    }
}

TEST(TransitionCatalogueTest, NestedPaintEffectRecord) {
    QVBITMAPHANDLE miniature{};
    // The callback and user data are arbitrary addresses that are only compared, so they must
    // never be called or dereferenced.
    auto help = reinterpret_cast<QVDLG_HELPCALLBACK>(uintptr_t(0x1234));
    void* userData = reinterpret_cast<void*>(uintptr_t(0x5678));
    struct Case {
        uint32_t flags;
        uint32_t nested;
    };
    // PEF_ALLCATEGORIES is added whatever the caller asked for, while the context help flag is not
    // passed on, even when every transition flag is set.
    const Case cases[] = {
        {TRF_SHOWPREVIEW | TRF_SHOWGRAIN | TRF_SHOWWAND,
         PEF_ALLCATEGORIES | PEF_SHOWPREVIEW | PEF_SHOWGRAIN | PEF_SHOWWAND},
        {TRF_CONTEXTHELP, PEF_ALLCATEGORIES},
        {qv::testing::kTransitionEveryFlag, qv::testing::kEffectEveryFlag & ~PEF_CONTEXTHELP},
    };
    for (const Case& c : cases) {
        TRANSITIONPARAMS p = SampleRecord();
        p.flags = c.flags;
        // The caller's bitmap is a different object from the miniature, so the check on n.bitmap
        // can tell which of the two was handed on.
        QVBITMAPHANDLE callers{};
        p.bitmap = &callers;
        const PAINTEFFECTPARAMS n = MakeNestedPaintEffectParams(p, &miniature, help, userData);
        EXPECT_EQ(n.flags, c.nested) << std::hex << c.flags;
        EXPECT_EQ(n.structSize, sizeof(PAINTEFFECTPARAMS));
        EXPECT_EQ(n.bitmap, &miniature);
        EXPECT_EQ(n.effect, 2000u);
        EXPECT_EQ(n.grain, 7u);
        EXPECT_EQ(n.delay, 12u);
        EXPECT_EQ(n.passes, 3u);
        EXPECT_EQ(n.transparent, 1);
        EXPECT_EQ(n.transparentColor, 0x778899u);
        EXPECT_EQ(n.wandSize, 9u);
        EXPECT_EQ(n.wandColor, 0xAABBCCu);
        EXPECT_EQ(n.helpCallback, help);
        EXPECT_EQ(n.helpUserData, userData);
    }
}

TEST(TransitionCatalogueTest, NestedGradientRecord) {
    struct Case {
        uint32_t flags;
        uint32_t nested;
    };
    using namespace qv::testing;
    // The gradient record shows all its rows in every case, even for flags of 0. Only the preview
    // flags carry over, and context help is dropped here too.
    const Case cases[] = {{TRF_SHOWPREVIEW | TRF_AUTOPREVIEW, kGradientFull}, {0, kGradientAllRows},
                          {TRF_SHOWPREVIEW, kGradientAllRows | GRF_SHOWPREVIEW},
                          {TRF_CONTEXTHELP | kTransitionRows, kGradientAllRows}};
    for (const Case& c : cases) {
        TRANSITIONPARAMS p = SampleRecord();
        p.flags = c.flags;
        QVBITMAPHANDLE callers{};
        p.bitmap = &callers;
        const GRADIENTPARAMS n = MakeNestedGradientParams(p, nullptr, nullptr);
        EXPECT_EQ(n.flags, c.nested) << std::hex << c.flags;
        EXPECT_EQ(n.structSize, sizeof(GRADIENTPARAMS));
        // Unlike the paint effect record, this one keeps the caller's own bitmap.
        EXPECT_EQ(n.bitmap, &callers);
        // The fill style goes across as it is, without the pattern renumbering, even when it is a
        // pattern such as 3.
        EXPECT_EQ(n.gradientStyle, 3u);
        EXPECT_EQ(n.startColor, 0x112233u);
        EXPECT_EQ(n.endColor, 0x445566u);
        EXPECT_EQ(n.steps, 40u);
    }
}

// The return value tells whether the effect or the gradient fill changed, not whether any field
// did. A new grain or step count is copied back but reported as false.
TEST(TransitionCatalogueTest, TakingBackCopiesTheFieldsAndReportsTheChange) {
    TRANSITIONPARAMS p = SampleRecord();
    PAINTEFFECTPARAMS effect = MakeNestedPaintEffectParams(p, nullptr, nullptr, nullptr);
    effect.grain = 30;
    EXPECT_FALSE(TakeNestedPaintEffectResult(p, effect));
    EXPECT_EQ(p.grain, 30u);
    effect.effect = 2061;
    // The colour changes together with the effect to show that a true result does not stop the
    // remaining fields from being copied.
    effect.wandColor = 0x010203;
    EXPECT_TRUE(TakeNestedPaintEffectResult(p, effect));
    EXPECT_EQ(p.effect, 2061u);
    EXPECT_EQ(p.wandColor, 0x010203u);

    GRADIENTPARAMS gradient = MakeNestedGradientParams(p, nullptr, nullptr);
    gradient.steps = 99;
    EXPECT_FALSE(TakeNestedGradientResult(p, gradient));
    EXPECT_EQ(p.gradientSteps, 99u);
    gradient.gradientStyle = 2003;
    gradient.startColor = 1;
    gradient.endColor = 2;
    EXPECT_TRUE(TakeNestedGradientResult(p, gradient));
    EXPECT_EQ(p.fillStyle, 2003u);
    EXPECT_EQ(p.backColor, 1u);
    EXPECT_EQ(p.foreColor, 2u);
}

}  // namespace
