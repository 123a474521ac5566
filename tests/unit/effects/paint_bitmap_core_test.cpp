// The bitmap painter's core: the catalogue and its display texts, the
// reveal orders (every pixel painted exactly once, in few rectangles),
// passes and steps, the image transformations, and the displayed image
// against the display library's Q_PaintBitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/reveal/displayed_source.h"
#include "core/reveal/effect_catalogue.h"
#include "core/reveal/effect_player.h"
#include "core/reveal/effect_variant.h"
#include "core/reveal/image_transforms.h"
#include "core/reveal/reveal_map.h"
#include "core/reveal/reveal_shapes.h"
#include "paint_bitmap_support.h"
#include "reveal_setups.h"

namespace qv::effects {
namespace {

using paint_test::Canvas;
using paint_test::PatternColor;
using paint_test::TestBitmap;

PixelImage PatternImage(int32_t width, int32_t height) {
    PixelImage image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) image.Set(x, y, PatternColor(x, y));
    return image;
}

// The code must be in the catalogue, as the optional is dereferenced unchecked. The reveal tests
// use this to skip the transformations, which change the whole image instead of uncovering it
// pixel by pixel.
bool IsTransformation(uint32_t code) {
    return FindEffect(code)->category->family == EffectFamily::ImageTransformations;
}

// ---- catalogue and texts ---------------------------------------------------------

TEST(EffectCatalogue, CodesAndStringIdentifiersRunWithoutGaps) {
    // The rows sit on the edges of categories, where a gap or an overlap would show. String
    // identifiers run on from one category to the next: 1001 has 1611 and 2000 has 1612; 2554 is
    // index 554, so 1612 + 554 = 2166.
    struct Case {
        uint32_t code;
        bool found;
        uint32_t category;
        uint32_t index;
        uint32_t stringId;
    };
    const Case cases[] = {
        {999, false, 0, 0, 0},        {1000, true, 1, 0, 1610},     {1001, true, 1, 1, 1611},
        {1002, false, 0, 0, 0},       {2000, true, 2, 0, 1612},     {2554, true, 2, 554, 2166},
        {2555, false, 0, 0, 0},       {5000, true, 5, 0, 2203},     {5263, true, 5, 263, 2466},
        {6525, true, 6, 525, 2992},   {8259, true, 8, 259, 3516},   {15035, true, 15, 35, 3591},
        {16000, true, 16, 0, 3592},   {16035, true, 16, 35, 3627},  {16036, false, 0, 0, 0},
        {0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<EffectRef> effect = FindEffect(c.code);
        ASSERT_EQ(effect.has_value(), c.found) << c.code;
        // Rows for unknown codes hold zeros only as fillers. Leaving here also keeps the empty
        // optional from being dereferenced below.
        if (!c.found) continue;
        EXPECT_EQ(effect->category->number, c.category) << c.code;
        EXPECT_EQ(effect->index, c.index) << c.code;
        EXPECT_EQ(effect->stringId, c.stringId) << c.code;
    }
    EXPECT_EQ(paint_test::AllCodes().size(), kEffectCodeCount);
}

TEST(EffectCatalogue, WandAndSourceImageEffects) {
    std::vector<uint32_t> wands;
    for (uint32_t code : paint_test::AllCodes())
        if (IsWandEffectCode(code)) wands.push_back(code);
    // Compares whole vectors, so an extra wand code fails as surely as a missing one. The list
    // must be in the order in which AllCodes yields the codes.
    EXPECT_EQ(wands, (std::vector<uint32_t>{2000, 2001, 2002, 2003, 2060, 2111, 2218, 2293}));
    for (uint32_t code : wands) EXPECT_EQ(DescribeEffect(*FindEffect(code)).rfind("Wand wipe, ", 0), 0u) << code;

    // Checks both sides of each boundary, then ties the range to the catalogue: the 264 codes from
    // 5000 to 5263 must also belong to the transformation family.
    EXPECT_FALSE(IsSourceImageEffectCode(4999));
    EXPECT_TRUE(IsSourceImageEffectCode(5000));
    EXPECT_TRUE(IsSourceImageEffectCode(5263));
    EXPECT_FALSE(IsSourceImageEffectCode(5264));
    for (uint32_t code = 5000; code <= 5263; ++code) EXPECT_TRUE(IsTransformation(code)) << code;
}

TEST(EffectCatalogue, EveryEffectHasItsOwnText) {
    std::set<std::string> texts;
    for (uint32_t code : paint_test::AllCodes()) {
        const std::string text = DescribeEffect(*FindEffect(code));
        EXPECT_FALSE(text.empty()) << code;
        // insert reports false in second when the text is already in the set, so a shared text is
        // caught at the later of the two codes.
        EXPECT_TRUE(texts.insert(text).second) << code << " repeats \"" << text << "\"";
    }
}

TEST(EffectCatalogue, TheFrameworksStringTableHoldsTheseTexts) {
    std::ifstream file(QV_EFFECT_STRINGS_FILE);
    ASSERT_TRUE(file) << QV_EFFECT_STRINGS_FILE;
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line.rfind("// ", 0), 0u) << "a leading comment line";

    // Rebuilds the file's lines in its own order, the category names first and then one line per
    // code, each as {identifier, "text"}, with a trailing comma. The texts go in unescaped, so the
    // comparison is with the raw characters of the file.
    std::vector<std::string> expected;
    for (uint32_t k = 1; k <= kEffectCategoryCount; ++k)
        expected.push_back("{" + std::to_string(kFirstCategoryStringId + k - 1) + ", \"" +
                           EffectCategoryNumber(k).familyName + "\"},");
    for (uint32_t code : paint_test::AllCodes()) {
        const EffectRef effect = *FindEffect(code);
        expected.push_back("{" + std::to_string(effect.stringId) + ", \"" + DescribeEffect(effect) + "\"},");
    }
    std::vector<std::string> lines;
    while (std::getline(file, line)) lines.push_back(line);
    // Must be an ASSERT, since the loop below indexes expected by the file's line count. In its
    // message, i + 2 is the line number in the file: counting starts at one and the leading
    // comment line was already read.
    ASSERT_EQ(lines.size(), expected.size()) << "regenerate the file with qvefx_effect_names";
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 2;
}

// ---- reveal orders ---------------------------------------------------------------

RevealMap SealedMap(uint32_t code, int32_t width, int32_t height, const PixelImage* image = nullptr,
                    std::optional<ColorRef> hidden = std::nullopt) {
    // The keys are filled in before Seal, and callers ask for units and rectangles only
    // afterwards. With an image and a hidden colour, the pixels of that colour drop out of the
    // rectangles; with the defaults nothing is hidden.
    RevealMap map(width, height);
    FillRevealKeys(DecodeVariant(*FindEffect(code)), map);
    map.Seal(image, hidden);
    return map;
}

// How often each pixel is covered by the rectangles of [0, units) cut at
// the given points, with every rectangle checked to be non-empty and inside.
std::vector<int> Coverage(const RevealMap& map, std::vector<uint32_t> cuts, uint32_t code) {
    // Adding 0 and Units() makes the ranges between neighbouring cuts span the whole progress.
    // Cuts may come unsorted or repeated: on a map with few units, units / 7 and units / 3 can
    // both be 0, and the empty range between them must then add no coverage.
    cuts.push_back(0);
    cuts.push_back(map.Units());
    std::sort(cuts.begin(), cuts.end());
    std::vector<int> covered(size_t(map.Width()) * size_t(map.Height()), 0);
    std::vector<Rect> rects;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        rects.clear();
        map.CollectRects(cuts[i], cuts[i + 1], rects);
        for (const Rect& r : rects) {
            // EXPECT is used because googletest's ASSERT macros return without a value and do not
            // compile in a function that returns a vector.
            EXPECT_TRUE(!r.IsEmpty() && r.left >= 0 && r.top >= 0 && r.right <= map.Width() &&
                        r.bottom <= map.Height())
                << code;
            for (int32_t y = r.top; y < r.bottom; ++y)
                for (int32_t x = r.left; x < r.right; ++x) ++covered[size_t(y) * map.Width() + x];
        }
    }
    return covered;
}

TEST(RevealOrder, EveryRevealingEffectPaintsEachPixelExactlyOnce) {
    // Runs on 29 x 21, wide with odd sides, and on 8 x 40, narrow and tall, so that orders built
    // from rows, columns or blocks meet incomplete pieces and both proportions.
    for (int32_t size : {29, 8}) {
        const int32_t width = size, height = size == 29 ? 21 : 40;
        for (uint32_t code : paint_test::AllCodes()) {
            if (IsTransformation(code)) continue;
            const RevealMap map = SealedMap(code, width, height);
            const uint32_t units = map.Units();
            // Cuts at the first unit, before the last one and at uneven places between. With 29
            // units the cuts are 1, 4, 9, 14 and 28, giving six ranges. A count of 0 means a pixel
            // was lost at a cut, 2 that it was painted on both sides of one.
            const std::vector<int> covered = Coverage(map, {1, units / 7, units / 3, units / 2, units - 1}, code);
            for (size_t i = 0; i < covered.size(); ++i)
                ASSERT_EQ(covered[i], 1) << code << " at pixel " << i << " of " << width << " x " << height;
        }
    }
}

// The runs grouped by key, and the spans of the rows' rising and falling
// segments, give the same rectangles as a scan of the whole map, for every
// revealing code, over ranges of one key and of many, with hidden pixels
// and with runs longer than a packed run holds (150 wide).
TEST(RevealOrder, RunsByKeyAndSpansCoverWhatTheMapScanCovers) {
    constexpr ColorRef kHidden = Rgb(0, 0, 250);
    for (const auto& [width, height] : {std::pair{29, 21}, std::pair{150, 3}}) {
        // Hides one pixel in eleven, shifted from row to row: columns 0, 11 and 22 in row 0,
        // columns 9 and 20 in row 1. Unbroken stretches are then at most ten pixels long, so the
        // long runs of the 150-wide map are met only in the unhidden round.
        PixelImage image = PatternImage(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if ((x * 7 + y * 3) % 11 == 0) image.Set(x, y, kHidden);
        for (uint32_t code : paint_test::AllCodes()) {
            if (IsTransformation(code)) continue;
            for (const bool hide : {false, true}) {
                const RevealMap map = hide ? SealedMap(code, width, height, &image, kHidden)
                                           : SealedMap(code, width, height);
                const RevealRuns runs(map);
                ASSERT_EQ(runs.Units(), map.Units());
                // Make returns an optional, and the test demands a value for each revealing code
                // before it dereferences spans.
                const std::optional<RevealSpans> spans = RevealSpans::Make(map, 1);
                ASSERT_TRUE(spans) << code;
                const uint32_t u = map.Units();
                // The whole progress, the first key, one key inside, a broad stretch, the last
                // key, and a range that ends beyond the units. With u = 30 they are 0..30, 0..1,
                // 10..11, 7..15, 29..30 and 15..35; the last must behave as if it ended at 30.
                const std::pair<uint32_t, uint32_t> ranges[] = {{0, u}, {0, 1}, {u / 3, u / 3 + 1}, {u / 4, u / 2},
                                                                {u - 1, u}, {u / 2, u + 5}};
                for (const auto& [from, to] : ranges) {
                    std::vector<Rect> scanned, grouped;
                    map.CollectRects(from, to, scanned);
                    runs.CollectRects(from, to, grouped);
                    // Vector equality covers the order of the rectangles too, so both ways must
                    // emit them in the same sequence.
                    ASSERT_EQ(grouped, scanned) << code << " keys " << from << ".." << to << (hide ? " hidden" : "");
                    size_t pixels = 0;
                    // Checks the runs themselves, not just the rectangles made from them. An
                    // ASSERT in the lambda leaves only that call of the lambda; the failure is
                    // recorded, and ForEach goes on with the next run.
                    runs.ForEach(from, to, [&](const RowRun& run) {
                        for (int32_t x = run.left; x < run.right; ++x) {
                            const uint32_t key = map.Key(x, run.y);
                            ASSERT_TRUE(key >= from && key < to) << code << " at " << x << "," << run.y;
                            ++pixels;
                        }
                    });
                    // The key check above would also pass if runs were missing. Comparing the
                    // pixel total with the area of the scanned rectangles catches runs left out or
                    // given twice.
                    size_t inRects = 0;
                    for (const Rect& rect : scanned) inRects += size_t(rect.Width()) * size_t(rect.Height());
                    ASSERT_EQ(pixels, inRects) << code;

                    std::vector<Rect> spanned;
                    // The spans are handed the map again on each call, so it must be the same map
                    // they were made from. They then face the same three checks as the runs: equal
                    // rectangles, keys in range, equal pixel total.
                    spans->CollectRects(map, from, to, spanned);
                    ASSERT_EQ(spanned, scanned) << code << " keys " << from << ".." << to << (hide ? " hidden" : "");
                    size_t spanPixels = 0;
                    spans->ForEach(map, from, to, [&](const RowRun& run) {
                        for (int32_t x = run.left; x < run.right; ++x) {
                            const uint32_t key = map.Key(x, run.y);
                            ASSERT_TRUE(key >= from && key < to) << code << " span at " << x << "," << run.y;
                            ++spanPixels;
                        }
                    });
                    ASSERT_EQ(spanPixels, inRects) << code;
                }
            }
        }
    }
}

TEST(RevealOrder, HiddenPixelsAreNeverCoveredAndTheProgressStaysTheSame) {
    constexpr ColorRef kHidden = Rgb(0, 0, 250);
    // Hides one pixel in five, again shifted by row: columns 0, 5, 10 in row 0 and 1, 6, 11 in row
    // 1.
    PixelImage image = PatternImage(29, 21);
    for (int32_t y = 0; y < 21; ++y)
        for (int32_t x = 0; x < 29; ++x)
            if ((x * 7 + y * 3) % 5 == 0) image.Set(x, y, kHidden);
    for (uint32_t code : paint_test::SampleCodes()) {
        if (IsTransformation(code)) continue;
        const RevealMap plain = SealedMap(code, 29, 21);
        const RevealMap map = SealedMap(code, 29, 21, &image, kHidden);
        // Hidden pixels must not shorten the progress. Passes and steps are cut from Units(), so a
        // smaller value would give the same effect a different pace over a bitmap with a
        // transparent colour.
        EXPECT_EQ(map.Units(), plain.Units()) << code;
        const std::vector<int> covered = Coverage(map, {map.Units() / 2}, code);
        // Both directions are checked: hidden pixels stay at 0, and their neighbours are still
        // painted exactly once, although the hidden ones break up the rectangles.
        for (int32_t y = 0; y < 21; ++y)
            for (int32_t x = 0; x < 29; ++x)
                ASSERT_EQ(covered[size_t(y) * 29 + x], image.At(x, y) == kHidden ? 0 : 1) << code << " " << x << "," << y;
    }
}

TEST(RevealOrder, HalfWayTheSimpleShapesCoverWhatTheirNamesSay) {
    // Chosen so that the halves and quarters used below come out whole: 20 and 15 for the halves,
    // columns 10 to 29 for the doors, four slats of 10 columns.
    constexpr int32_t kWidth = 40, kHeight = 30;
    // The lambdas capture nothing, so they convert to plain function pointers; kWidth and kHeight
    // can still be read in them because they are constexpr.
    struct Case {
        uint32_t code;
        bool (*revealed)(int32_t x, int32_t y);
    };
    const Case cases[] = {
        {2000, [](int32_t x, int32_t) { return x < kWidth / 2; }},   // wipe from the left
        {2001, [](int32_t x, int32_t) { return x >= kWidth / 2; }},  // from the right
        {2002, [](int32_t, int32_t y) { return y < kHeight / 2; }},  // from the top
        {2003, [](int32_t, int32_t y) { return y >= kHeight / 2; }},
        {3000, [](int32_t x, int32_t) { return x >= kWidth / 4 && x < 3 * kWidth / 4; }},  // doors from the middle
        {4001, [](int32_t x, int32_t y) { return x < kWidth / 2 && y < kHeight / 2; }},   // box from the top left
        {6012, [](int32_t x, int32_t) { return x % 10 < 5; }},  // 4 slats of 10 columns, from their left
        {12000, [](int32_t x, int32_t) { return x >= kWidth / 2; }},   // clockwise from 12: the right half
        {12001, [](int32_t, int32_t y) { return y >= kHeight / 2; }},  // from 3: the bottom half
        {12002, [](int32_t x, int32_t) { return x < kWidth / 2; }},
        {12003, [](int32_t, int32_t y) { return y < kHeight / 2; }},
        {16000, [](int32_t x, int32_t) { return x < kWidth / 2; }},  // the order a slide falls back on
    };
    for (const Case& c : cases) {
        const RevealMap map = SealedMap(c.code, kWidth, kHeight);
        // A pixel counts as revealed when its key lies below the end of the first of two passes.
        // Half the progress need not be half the area: the box from the top left has then grown to
        // 20 x 15, 300 of the 1200 pixels.
        const uint32_t half = PassShare(map.Units(), 1, 2).to;
        // Comparing the two truth values tests both ways, so a pixel revealed too early fails just
        // like one revealed too late.
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(map.Key(x, y) < half, c.revealed(x, y))
                    << c.code << " (" << DescribeEffect(*FindEffect(c.code)) << ") at " << x << "," << y;
    }
}

// The largest number of rectangles any single step of grain 1 draws.
size_t MostRectsPerStep(uint32_t code, int32_t width, int32_t height) {
    const RevealMap map = SealedMap(code, width, height);
    size_t most = 0;
    std::vector<Rect> rects;
    // Each step covers a single key, p to p + 1, the finest cut there is. The result is the worst
    // step of the whole run, not an average.
    for (uint32_t p = 0; p < map.Units(); ++p) {
        rects.clear();
        map.CollectRects(p, p + 1, rects);
        most = std::max(most, rects.size());
    }
    return most;
}

TEST(RevealOrder, AStepDrawsAFewRectanglesNotPixels) {
    struct Case {
        uint32_t code;
        size_t most;
        const char* what;
    };
    const Case cases[] = {
        {2000, 1, "a wipe's step is one column"},
        {2005, 3, "three alternating bands"},
        {1000, 1, "a scan line"},
        {6042, 9, "9 vertical slats, a column of each"},
        {7000, 1, "a block"},
        {8000, 1, "a square of a dissolve"},
        {9000, 1, "a piece of the spiral"},
        {13000, 1, "a piece of the snake"},
    };
    // Pins the code to its text, because the 9 expected below is the number of slats. If the
    // catalogue moved, this would fail first and show why.
    ASSERT_EQ(DescribeEffect(*FindEffect(6042)), "Blinds, 9 vertical slats, left to right");
    for (const Case& c : cases) EXPECT_EQ(MostRectsPerStep(c.code, 150, 100), c.most) << c.code << ": " << c.what;
    // Curved and slanted edges: at most two runs per row.
    for (uint32_t code : {10000u, 11000u, 11002u, 12000u, 15000u})
        EXPECT_LE(MostRectsPerStep(code, 150, 100), 2u * 100) << code;
}

// ---- passes and steps ------------------------------------------------------------

TEST(PassSchedule, PassesCutTheProgressIntoConsecutiveShares) {
    // The expected bounds are units * (pass - 1) / passes and units * pass / passes, rounded down,
    // so each share begins where the one before ended. Ten units in four passes give 0..2, 2..5,
    // 5..7 and 7..10. With more passes than units some shares are empty, and a pass outside
    // 1..passes gets 0..0.
    struct Case {
        uint32_t units, pass, passes, from, to;
    };
    const Case cases[] = {
        {300, 1, 1, 0, 300}, {300, 1, 3, 0, 100}, {300, 2, 3, 100, 200}, {300, 3, 3, 200, 300},
        {10, 1, 4, 0, 2},    {10, 2, 4, 2, 5},    {10, 4, 4, 7, 10},     {3, 1, 64, 0, 0},
        {3, 64, 64, 2, 3},   {300, 0, 3, 0, 0},   {300, 4, 3, 0, 0},
    };
    for (const Case& c : cases) {
        const ProgressRange share = PassShare(c.units, c.pass, c.passes);
        EXPECT_EQ(share.from, c.from) << c.pass << " of " << c.passes;
        EXPECT_EQ(share.to, c.to) << c.pass << " of " << c.passes;
    }
}

TEST(PassSchedule, StepsFollowTheGrainUpTo512) {
    struct Case {
        ProgressRange range;
        uint32_t grain;
        std::vector<uint32_t> ends;  // the first few and the last
        uint32_t count;
    };
    // A grain of 0 counts as 1, and a grain longer than the range gives one step. Beyond 512 steps
    // the grain is raised: 5120 units take 10 per step and exactly 512 steps, while 5121 need 11,
    // which makes 465 full steps to 5115 and one short step, 466 in all.
    const Case cases[] = {
        {{0, 10}, 3, {3, 6, 9, 10}, 4},
        {{5, 10}, 0, {6, 7, 8, 9, 10}, 5},
        {{0, 10}, 100, {10}, 1},
        {{7, 7}, 1, {7}, 1},  // an empty share still takes one step
        {{0, 5120}, 1, {10, 20}, 512},
        {{0, 5121}, 1, {11, 22}, 466},
    };
    for (const Case& c : cases) {
        const StepSchedule steps(c.range, c.grain);
        EXPECT_EQ(steps.Count(), c.count) << c.range.from << ".." << c.range.to << " grain " << c.grain;
        for (size_t i = 0; i + 1 < c.ends.size(); ++i) EXPECT_EQ(steps.EndOf(uint32_t(i)), c.ends[i]);
        // The final step must stop exactly at the end of the range even when the grain does not
        // divide it, as in 0..10 by 3, where the last step runs from 9 to 10. Otherwise units
        // would be left unpainted or overrun.
        EXPECT_EQ(steps.EndOf(steps.Count() - 1), c.range.to);
    }
}

// ---- image transformations ---------------------------------------------------------

TEST(ImageTransformations, StrengthRisesToTheMiddleAndFallsBackToNothing) {
    // Strength is a straight rise and fall over the progress: a quarter of the way gives half
    // strength, the middle full strength, three quarters half again. Zero at both ends is what
    // lets an animation begin and finish on the unchanged image.
    EXPECT_EQ(TransformStrength(0, 300), 0u);
    EXPECT_EQ(TransformStrength(75, 300), kFullStrength / 2);
    EXPECT_EQ(TransformStrength(150, 300), kFullStrength);
    EXPECT_EQ(TransformStrength(225, 300), kFullStrength / 2);
    EXPECT_EQ(TransformStrength(300, 300), 0u);
}

TEST(ImageTransformations, EachKindChangesTheImageAtItsPeakAndLeavesItAtStrengthZero) {
    const PixelImage image = PatternImage(40, 36);
    // Takes 21 codes, 5000, 5013 and so on up to 5260.
    for (uint32_t code = 5000; code <= 5263; code += 13) {  // every kind, across the levels
        // std::get throws if the variant holds another alternative, so this line also proves that
        // each sampled code decodes to a transformation.
        const TransformVariant variant = std::get<TransformVariant>(DecodeVariant(*FindEffect(code)));
        PixelImage frame(40, 36);
        // Strength zero must reproduce the image byte for byte, all 5760 bytes including the
        // fourth byte of each pixel, which a comparison of colours would miss.
        RenderTransform(variant, 0, image, frame);
        EXPECT_EQ(std::vector<uint8_t>(frame.Bits(), frame.Bits() + 40 * 36 * 4),
                  std::vector<uint8_t>(image.Bits(), image.Bits() + 40 * 36 * 4))
            << code;
        RenderTransform(variant, kFullStrength, image, frame);
        int changed = 0;
        for (int32_t y = 0; y < 36; ++y)
            for (int32_t x = 0; x < 40; ++x) changed += frame.At(x, y) != image.At(x, y);
        // More than 360 of the 1440 pixels must differ. The bound is loose on purpose of covering
        // weak levels as well: it asks for a visible change, not for a particular picture.
        EXPECT_GT(changed, 40 * 36 / 4) << code << " (" << DescribeEffect(*FindEffect(code)) << ")";
    }
}

TEST(ImageTransformations, FadesReachTheirTargetAtFullLevel) {
    const PixelImage image = PatternImage(8, 8);
    PixelImage frame(8, 8);
    // The second member is the level. At level 32 and full strength nothing of the source may
    // remain, so the expected black and white do not depend on the pattern; for the negative the
    // expected colour is worked out from the source pixel.
    RenderTransform({TransformKind::FadeBlack, 32}, kFullStrength, image, frame);
    EXPECT_EQ(frame.At(3, 5), Rgb(0, 0, 0));
    RenderTransform({TransformKind::FadeWhite, 32}, kFullStrength, image, frame);
    EXPECT_EQ(frame.At(3, 5), Rgb(255, 255, 255));
    RenderTransform({TransformKind::Negative, 32}, kFullStrength, image, frame);
    const ColorRef c = image.At(3, 5);
    EXPECT_EQ(frame.At(3, 5), Rgb(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c)));
    // Level 0 is the coarsest posterising tested here: each channel may only end at 0 or 255. One
    // row of eight pixels is looked at.
    RenderTransform({TransformKind::Posterise, 0}, kFullStrength, image, frame);
    for (int32_t x = 0; x < 8; ++x)
        for (uint8_t channel : {RedOf(frame.At(x, 2)), GreenOf(frame.At(x, 2)), BlueOf(frame.At(x, 2))})
            EXPECT_TRUE(channel == 0 || channel == 255) << int(channel);
}

// ---- set-ups kept between passes --------------------------------------------------------

// The painter keeps the set-ups of the latest animations only: however many
// effects and sizes are played, the store holds at most kKeptSetups, one
// for each, and gives them all up when released.
TEST(RevealSetups, TheStoreKeepsOnlyTheLatestAnimations) {
    paint_test::Painter painter;
    ASSERT_TRUE(painter);
    TestBitmap bitmap(23, 17);
    // The store is reached through free functions and not through the painter, so set-ups from
    // earlier tests in the same process could still be in it. Emptying it first makes the counts
    // below start from zero.
    ReleaseRevealSetups();
    struct Call {
        uint32_t effect;
        int32_t width;  // of the destination
        size_t kept;    // set-ups in the store afterwards
    };
    // The first call makes one set-up and its repeat adds none; a second effect brings the count
    // to two. From then on it stays at two, whatever new effect or width follows, because an older
    // set-up has to go for each new one.
    const Call calls[] = {{8000, 30, 1}, {8000, 30, 1}, {2004, 30, 2}, {8000, 31, 2},
                          {7000, 30, 2}, {7000, 30, 2}, {2004, 30, 2}, {9000, 12, 2}};
    for (const Call& call : calls) {
        Canvas canvas(40, 30);
        const QV_RECT destination{0, 0, call.width, 20};
        paint_test::PaintCall paint;
        paint.effect = call.effect;
        paint.grain = 1;
        ASSERT_EQ(paint_test::Paint(painter, canvas.Handle(), bitmap.get(), &destination, paint), QV_SUCCESS);
        EXPECT_EQ(KeptRevealSetups(), call.kept) << call.effect << " at width " << call.width;
    }
    ReleaseRevealSetups();
    EXPECT_EQ(KeptRevealSetups(), 0u);
}

// ---- the displayed image -------------------------------------------------------------

TEST(DisplayedImage, MatchesPaintBitmapForEveryPerspectiveAndLayout) {
    struct Size {
        int32_t width, height;
    };
    for (uint32_t perspective = 1; perspective <= 8; ++perspective) {
        for (int32_t bitsPerPixel : {24, 32}) {
            for (int32_t order : {QV_COLORORDER_RGB, QV_COLORORDER_BGR}) {
                TestBitmap bitmap(13, 7, bitsPerPixel, order, int32_t(perspective));
                ASSERT_TRUE(bitmap.IsAllocated());
                // The bitmap is 13 x 7. The sizes enlarge both sides, keep the width and stretch
                // the height, shrink both sides, and swap the two sides, so scaling is tested
                // along each axis separately and together.
                for (Size dest : {Size{31, 17}, Size{13, 13}, Size{5, 4}, Size{7, 13}}) {
                    // The rectangle starts at the origin, so x and y mean the same pixel in the
                    // computed image and on the reference canvas.
                    const QV_RECT rect{0, 0, dest.width, dest.height};
                    Canvas reference(dest.width, dest.height);
                    ASSERT_EQ(Q_PaintBitmap(reference.Handle(), bitmap.get(), nullptr, nullptr, &rect, nullptr,
                                            QV_SRCCOPY),
                              QV_SUCCESS);
                    const PixelImage image = paint_test::ExpectedImage(*bitmap.get(), rect);
                    for (int32_t y = 0; y < dest.height; ++y)
                        for (int32_t x = 0; x < dest.width; ++x)
                            ASSERT_EQ(image.At(x, y), reference.At(x, y))
                                << "perspective " << perspective << ", " << bitsPerPixel << " bits, order " << order
                                << ", " << dest.width << " x " << dest.height << " at " << x << "," << y;
                }
            }
        }
    }
}

// Rows read straight through are converted four pixels at a time, the
// row's last four from a load that ends with it: every conversion this
// processor runs gives, at every width (the loads' remainders, the rows
// too short for one load) and both pixel sizes and orders, the pixels
// Q_PaintBitmap shows, writing nothing past the row and reading nothing
// past its last pixel (the row is copied into a buffer of its own size,
// which the sanitizers guard), whatever a 32-bit pixel's fourth byte holds.
TEST(DisplayedImage, EveryRowConversionGivesWhatPaintBitmapShows) {
    std::vector<int32_t> widths;
    for (int32_t width = 1; width <= 24; ++width) widths.push_back(width);
    // The four widths around 1920 leave remainders of 2, 3, 0 and 1 when divided by four, so long
    // rows also end in each possible way.
    for (int32_t width : {31, 64, 97, 1918, 1919, 1920, 1921}) widths.push_back(width);
    constexpr uint32_t kCanary = 0xA5A5A5A5u;
    for (RowConversion conversion : SupportedRowConversions()) {
        for (int32_t bitsPerPixel : {24, 32}) {
            for (int32_t order : {QV_COLORORDER_RGB, QV_COLORORDER_BGR}) {
                for (int32_t width : widths) {
                    constexpr int32_t kHeight = 2;
                    TestBitmap bitmap(width, kHeight, bitsPerPixel, order);
                    ASSERT_TRUE(bitmap.IsAllocated());
                    Canvas reference(width, kHeight);
                    const QV_RECT rect{0, 0, width, kHeight};
                    ASSERT_EQ(Q_PaintBitmap(reference.Handle(), bitmap.get(), nullptr, nullptr, &rect, nullptr,
                                            QV_SRCCOPY),
                              QV_SUCCESS);
                    const QVBITMAPHANDLE& record = *bitmap.get();
                    const size_t rowBytes = size_t(width) * size_t(bitsPerPixel / 8);
                    for (int32_t y = 0; y < kHeight; ++y) {
                        // The rows are stored bottom-up: displayed row 0 is the last one in
                        // memory, here row 1 of 2. The step is bytesPerLine, which may include
                        // padding, while only rowBytes are copied.
                        const uint8_t* stored = record.image.bits + size_t(kHeight - 1 - y) * record.bytesPerLine;
                        std::vector<uint8_t> in(stored, stored + rowBytes);
                        // The filler is not zero, so a conversion that merely copied the fourth
                        // byte through would fail the check on the top byte below.
                        if (bitsPerPixel == 32)  // the fourth byte is not shown, whatever it holds
                            for (size_t k = 3; k < rowBytes; k += 4) in[k] = 0x5A;
                        // Four spare words follow the row, as many as a four-pixel store could
                        // overrun if it began just past the last pixel.
                        std::vector<uint32_t> out(size_t(width) + 4, kCanary);
                        ConvertRow(conversion, in.data(), bitsPerPixel / 8, order == QV_COLORORDER_RGB,
                                   reinterpret_cast<uint8_t*>(out.data()), width);
                        for (int32_t x = 0; x < width; ++x) {
                            const uint32_t w = out[size_t(x)];
                            // Each output word holds red in bits 16 to 23, green in 8 to 15 and
                            // blue in 0 to 7. For example 0x00112233 is Rgb(0x11, 0x22, 0x33),
                            // whichever order the bitmap stores.
                            ASSERT_EQ(Rgb(uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)), reference.At(x, y))
                                << "conversion " << int(conversion) << ", " << bitsPerPixel << " bits, order "
                                << order << ", width " << width << ", pixel " << x << "," << y;
                            ASSERT_EQ(w >> 24, 0u) << "conversion " << int(conversion) << ", width " << width;
                        }
                        for (size_t k = size_t(width); k < out.size(); ++k)
                            ASSERT_EQ(out[k], kCanary) << "conversion " << int(conversion) << ", width " << width;
                    }
                }
            }
        }
    }
}

TEST(DisplayedImage, ThePainterLeavesWhatPaintBitmapPaints) {
    TestBitmap bitmap(19, 11, 32, QV_COLORORDER_RGB, 6);
    // The destination is 37 x 28, stretched from 19 x 11, with free canvas on all four sides. As
    // whole snapshots are compared, paint that strays outside the rectangle fails too.
    const QV_RECT rect{3, 2, 40, 30};
    paint_test::Painter painter;
    ASSERT_TRUE(painter);
    // One revealing code, one transformation and the last code of the catalogue. The
    // transformation arrives here by a different route: its strength has to fall back to zero by
    // the last step.
    for (uint32_t code : {3004u, 5007u, 16035u}) {
        Canvas painted(45, 33), reference(45, 33);
        paint_test::PaintCall call;
        call.effect = code;
        call.passes = 2;
        call.grain = 9;
        // All passes have to run before comparing, since a single pass uncovers only its own
        // share. With two passes and a grain of 9, both a pass boundary and step boundaries fall
        // inside the picture.
        ASSERT_EQ(paint_test::PaintAllPasses(painter, painted.Handle(), bitmap.get(), &rect, call), QV_SUCCESS);
        ASSERT_EQ(Q_PaintBitmap(reference.Handle(), bitmap.get(), nullptr, nullptr, &rect, nullptr, QV_SRCCOPY),
                  QV_SUCCESS);
        EXPECT_EQ(paint_test::Snapshot(painted), paint_test::Snapshot(reference)) << code;
    }
}

}  // namespace
}  // namespace qv::effects
