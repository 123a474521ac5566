// Q_EfxPaintBitmap as the paint effect dialog calls it, pass by pass, on a
// real context: the headless raster natively, a DIB section under Wine
// (the same tests run in effects_tests and effects_win32_tests).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/reveal/effect_player.h"
#include "core/reveal/effect_variant.h"
#include "core/reveal/reveal_map.h"
#include "core/reveal/reveal_shapes.h"
#include "paint_bitmap_support.h"

namespace qv::paint_test {
namespace {

using effects::PixelImage;

// A bitmap smaller than the destination, so that every effect also stretches.
constexpr int32_t kImageWidth = 37, kImageHeight = 23;
// The destination leaves a margin on each side of the canvas: 5 pixels left, 14 right, 4 above and
// 11 below. Painting that strays past an edge therefore lands on pixels the tests compare with the
// background. Keep a margin when changing these numbers.
constexpr int32_t kCanvasWidth = 80, kCanvasHeight = 60;
const QV_RECT kDestination{5, 4, 66, 49};  // 61 x 45

// Right and bottom are exclusive, which matches sizes taken as right minus left: column 65 is the
// last one inside kDestination and column 66 is outside.
bool Inside(const QV_RECT& rect, int32_t x, int32_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The code must be in the catalogue, because the result of the lookup is dereferenced without a
// check. The test of refused calls labels its cases with text of its own for that reason.
std::string Named(uint32_t code) {
    return std::to_string(code) + " (" + effects::DescribeEffect(*effects::FindEffect(code)) + ")";
}

// Inside the destination the canvas shows `image` (except where `keep`
// says the background stays); outside it is untouched.
template <typename Keep>
void ExpectShows(const Canvas& canvas, const QV_RECT& destination, const PixelImage& image, const std::string& what,
                 Keep keep) {
    // GDI may batch drawing, so the pixel memory of the DIB section is current only after a flush.
    canvas.Flush();
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            ColorRef expected = kBackground;
            // `keep` gets coordinates relative to the destination and is asked only after Inside
            // has passed. Predicates can therefore index the expected image directly, without a
            // bounds check of their own.
            if (Inside(destination, x, y) && !keep(x - destination.left, y - destination.top))
                expected = image.At(x - destination.left, y - destination.top);
            // A failed ASSERT leaves only this helper, at the first wrong pixel. The calling test
            // goes on with its next statement.
            ASSERT_EQ(canvas.At(x, y), expected) << what << " at " << x << "," << y;
        }
    }
}

// The strict form of ExpectShows: no pixel is excused, so one left in the background colour inside
// the destination fails.
void ExpectShowsImage(const Canvas& canvas, const QV_RECT& destination, const PixelImage& image,
                      const std::string& what) {
    ExpectShows(canvas, destination, image, what, [](int32_t, int32_t) { return false; });
}

// The first three useful sums, `image`, `background` and `other`, split the destination between
// them and add up to its area. `wand` is counted on top of that split, so a wand pixel appears
// twice.
struct Tally {
    int64_t image = 0;       // pixels showing the image's pixel of their place
    int64_t background = 0;  // pixels left as they were
    int64_t other = 0;
    int64_t wand = 0;        // pixels in the wand colour
};

// Reads each pixel of the destination, so the destination must lie wholly on the canvas;
// ExpectShows, which walks the canvas instead, also copes with one that reaches beyond it.
Tally TallyDestination(const Canvas& canvas, const QV_RECT& destination, const PixelImage& image) {
    canvas.Flush();
    Tally tally;
    for (int32_t y = destination.top; y < destination.bottom; ++y) {
        for (int32_t x = destination.left; x < destination.right; ++x) {
            const ColorRef shown = canvas.At(x, y);
            // This has no else on purpose: the test pattern never yields the wand colour, so a
            // wand pixel also falls through to `other`. The wand test compares the two counts to
            // show that nothing else strange was painted.
            if (shown == kWandColor) ++tally.wand;
            if (shown == image.At(x - destination.left, y - destination.top))
                ++tally.image;
            else if (shown == kBackground)
                ++tally.background;
            else
                ++tally.other;
        }
    }
    return tally;
}

// Googletest builds a new fixture for each test, so the painter is looked up and the patterned
// bitmap made afresh, and a test may alter its bitmap without affecting the next one.
class PaintBitmap : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so the tests can call the painter without
        // checking it again.
        ASSERT_TRUE(painter_) << "Q_EfxPaintBitmap not found";
        ASSERT_TRUE(bitmap_.IsAllocated());
        // No status callback unless a test installs one.
        Q_SetStatusCallback(nullptr, nullptr, &savedCallback_, &savedUserData_);
    }
    // This runs even when SetUp gave up early; the saved values are then still null, and no
    // callback is installed. It also drops a callback whose log was a local of the finished test.
    void TearDown() override { Q_SetStatusCallback(savedCallback_, savedUserData_, nullptr, nullptr); }

    Painter painter_;
    TestBitmap bitmap_{kImageWidth, kImageHeight};

private:
    QV_STATUSCALLBACK savedCallback_ = nullptr;
    void* savedUserData_ = nullptr;
};

// ---- the whole effect ------------------------------------------------------------------

TEST_F(PaintBitmap, AllPassesTogetherLeaveExactlyTheStretchedImage) {
    // The expected image depends only on the bitmap and the destination size, not on the effect,
    // so one image serves for the whole loop.
    const PixelImage expected = ExpectedImage(*bitmap_.get(), kDestination);
    for (uint32_t passes : {1u, 3u}) {
        for (uint32_t code : SampleCodes()) {
            // Each run starts on a white canvas. On a reused one, the finished image of the
            // previous code would hide pixels that this code failed to paint.
            Canvas canvas(kCanvasWidth, kCanvasHeight);
            ASSERT_TRUE(canvas.IsValid());
            PaintCall call;
            call.effect = code;
            call.grain = 3;
            call.passes = passes;
            call.wandSize = 5;  // the wand effects must paint their wand over again
            ASSERT_EQ(PaintAllPasses(painter_, canvas.Handle(), bitmap_.get(), &kDestination, call), QV_SUCCESS)
                << Named(code);
            ExpectShowsImage(canvas, kDestination, expected, Named(code) + ", " + std::to_string(passes) + " passes");
        }
    }
}

// Here the bitmap is larger than the destination, 37 x 23 against 24 x 18, so this test covers
// shrinking where most of the others enlarge. It plays a single pass without a wand.
TEST_F(PaintBitmap, EveryCodePaintsTheImageOnASmallDestination) {
    const QV_RECT destination{2, 3, 26, 21};  // 24 x 18
    const PixelImage expected = ExpectedImage(*bitmap_.get(), destination);
    for (uint32_t code : AllCodes()) {
        Canvas canvas(30, 24);
        PaintCall call;
        call.effect = code;
        call.grain = 1000;  // one step per pass keeps 2018 codes quick
        ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_SUCCESS) << Named(code);
        ExpectShowsImage(canvas, destination, expected, Named(code));
    }
}

TEST_F(PaintBitmap, ADestinationPartlyOffTheContextIsClippedByIt) {
    // Canvas pixel (0, 0) must show image pixel (20, 9), and the visible part is columns 0 to 40
    // and rows 0 to 35. A painter that moved the image to the visible corner, or scaled it to the
    // visible part, would fail.
    const QV_RECT destination{-20, -9, 41, 36};  // 61 x 45, its top left quarter off the canvas
    const PixelImage expected = ExpectedImage(*bitmap_.get(), destination);
    for (uint32_t code : {2000u, 5100u, 11000u, 16001u}) {
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        PaintCall call;
        call.effect = code;
        call.grain = 4;
        call.passes = 2;
        ASSERT_EQ(PaintAllPasses(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_SUCCESS);
        ExpectShowsImage(canvas, destination, expected, Named(code));
    }
}

// ---- one pass of several ---------------------------------------------------------------

TEST_F(PaintBitmap, APassPaintsItsShareOfTheEffect) {
    // Large enough that the coarsest variants (89 slats, 66-pixel lines)
    // still take more than one unit of progress.
    const QV_RECT destination{4, 3, 204, 183};
    const PixelImage expected = ExpectedImage(*bitmap_.get(), destination);
    // The area is 200 x 180, or 36000 pixels. It is the upper bound for the background count of a
    // slide: a lower count proves that something was painted.
    const int64_t area = int64_t(destination.right - destination.left) * (destination.bottom - destination.top);
    for (uint32_t code : SampleCodes()) {
        Canvas canvas(210, 190);
        PaintCall call;
        call.effect = code;
        call.grain = 7;
        // Only pass 1 is played before the tally, so the canvas is seen half way. The wand size
        // stays 0, which lets the revealing families be held to no pixels of another colour, even
        // for the wand codes in the sample.
        call.passes = 2;
        ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_SUCCESS);
        const Tally half = TallyDestination(canvas, destination, expected);
        // The family decides what half way may look like. Only effects that put a pixel straight
        // at its final place can be held to an exact split between image and background.
        const effects::EffectFamily family = effects::FindEffect(code)->category->family;
        if (family == effects::EffectFamily::ImageTransformations) {
            // Half way is the transformation's peak: the whole area is
            // painted, and it is not the image.
            EXPECT_GT(half.other, 0) << Named(code);
        } else if (family == effects::EffectFamily::Slides) {
            // The image has come half way in: painted pixels show it shifted.
            EXPECT_GT(half.background, 0) << Named(code);
            EXPECT_LT(half.background, area) << Named(code);
        } else {
            // Revealing families paint each pixel once, at its place.
            EXPECT_GT(half.image, 0) << Named(code);
            EXPECT_GT(half.background, 0) << Named(code);
            EXPECT_EQ(half.other, 0) << Named(code);
        }

        // The second pass continues on the same canvas, so whatever the first pass left, such as
        // shifted or transformed pixels, must be gone afterwards.
        call.pass = 2;
        ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_SUCCESS);
        ExpectShowsImage(canvas, destination, expected, Named(code) + " after pass 2");
    }
}

// The half-way state of every sampled variant, as a fingerprint.
uint64_t Fingerprint(const std::vector<ColorRef>& pixels) {
    // Each pixel is mixed in as one value and the position counts: the same colours in another
    // arrangement give another result. Fingerprints are compared only with others of the same run,
    // so the function can be changed freely.
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (ColorRef pixel : pixels) {
        hash ^= pixel;
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST_F(PaintBitmap, VariantsOfACategoryDifferHalfWay) {
    // Large enough that the finest blinds (89 slats) still have slats of
    // two and three pixels.
    constexpr int32_t kWidth = 240, kHeight = 200;
    // The destination fills the canvas, so the fingerprint covers nothing but the effect. The 120
    // x 100 bitmap is enlarged exactly twofold.
    const QV_RECT destination{0, 0, kWidth, kHeight};
    TestBitmap bitmap(120, 100);
    ASSERT_TRUE(bitmap.IsAllocated());
    for (uint32_t k = 1; k <= effects::kEffectCategoryCount; ++k) {
        const effects::EffectCategory& category = effects::EffectCategoryNumber(k);
        // Every code of the small categories; of the large ones the first
        // 24, 16 from the middle and the last 24.
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i < category.codeCount; ++i) {
            // With 100 codes this picks 0 to 23, 50 to 65 and 76 to 99. The ranges may overlap:
            // with 65 codes the middle is 32 to 47 and the end 41 to 64. Testing each index once
            // keeps it from being listed twice, which would later look like two equal variants.
            const bool sampled = category.codeCount <= 64 || i < 24 || i + 24 >= category.codeCount ||
                                 (i >= category.codeCount / 2 && i < category.codeCount / 2 + 16);
            if (sampled) indices.push_back(i);
        }
        // The map starts empty for each category, so a variant is compared only with its own
        // category. Two categories may share a half-way picture.
        std::map<uint64_t, uint32_t> seen;
        for (uint32_t i : indices) {
            Canvas canvas(kWidth, kHeight);
            PaintCall call;
            call.effect = category.firstCode + i;
            call.grain = 1000;
            call.passes = 2;
            // With a size of 0 no wand is drawn, and a variant that differed from another by its
            // wand alone could not be told apart.
            call.wandSize = 3;
            ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap.get(), &destination, call), QV_SUCCESS);
            // emplace leaves an existing entry alone, so on a clash `where` points at the earlier
            // code with the same picture, and the message can name both.
            const auto [where, added] = seen.emplace(Fingerprint(Snapshot(canvas)), call.effect);
            EXPECT_TRUE(added) << Named(call.effect) << " looks like " << Named(where->second) << " half way";
        }
    }
}

// ---- steps and the status callback ------------------------------------------------------

struct CallbackLog {
    std::vector<int32_t> values;
    std::vector<void*> userData;
    size_t stopAt = SIZE_MAX;  // the call (counted from 0) that answers `answer`
    int32_t answer = -100;
};

// The user data must point to a CallbackLog that outlives the painting, so a test installs the
// callback again for each new log.
int32_t QVDLG_API LoggingCallback(int32_t value, void* userData) {
    CallbackLog& log = *static_cast<CallbackLog*>(userData);
    log.values.push_back(value);
    log.userData.push_back(userData);
    // The value has just been appended, so size minus one is the index of this call and cannot
    // wrap below zero.
    return log.values.size() - 1 == log.stopAt ? log.answer : 1;
}

TEST_F(PaintBitmap, ReportsToTheStatusCallbackAfterEveryStepWithItsUserData) {
    // A plain left-to-right wipe: one unit of progress per column.
    const QV_RECT destination{0, 0, 40, 10};
    CallbackLog log;
    Q_SetStatusCallback(&LoggingCallback, &log, nullptr, nullptr);
    Canvas canvas(40, 10);
    PaintCall call;
    call.effect = 2000;
    call.grain = 4;
    call.passes = 2;
    ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_SUCCESS);
    // Pass 1 covers 20 of the 40 columns. At grain 4 that is five steps, each worth 4 of 40
    // columns, or 10 percent. The percentages count over both passes, so this one ends at 50 and
    // not at 100.
    EXPECT_EQ(log.values, (std::vector<int32_t>{10, 20, 30, 40, 50}));  // percent of the whole effect
    for (void* userData : log.userData) EXPECT_EQ(userData, &log);

    // Clearing the log lets the second pass be compared alone; it must carry on from 60 rather
    // than start over.
    log.values.clear();
    call.pass = 2;
    ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_SUCCESS);
    EXPECT_EQ(log.values, (std::vector<int32_t>{60, 70, 80, 90, 100}));
}

TEST_F(PaintBitmap, GrainSetsTheStepSizeAndAPassTakesAtMost512Steps) {
    // The number of steps is the width divided by the grain, rounded up: 40 columns at grain 7
    // give five steps of 7 and one of 5, six in all. A grain of 0 counts as 1.
    struct Case {
        int32_t width;
        uint32_t grain;
        size_t steps;
    };
    // At width 3000, grain 5 would need 600 steps, more than the 512 allowed. Grain 6 is the first
    // that fits, with 500 steps, so grains 1 and 5 end up alike, while grain 10 already fits with
    // 300 steps.
    const Case cases[] = {
        {40, 1, 40}, {40, 0, 40}, {40, 7, 6}, {40, 40, 1}, {40, 1000, 1},
        {3000, 1, 500},  // 3000 columns would be 3000 steps: 500 steps of 6 instead
        {3000, 5, 500},
        {3000, 10, 300},
    };
    for (const Case& c : cases) {
        // The wipe advances by columns, so the height has no part in the number of steps, and two
        // rows keep the wide cases cheap.
        const QV_RECT destination{0, 0, c.width, 2};
        CallbackLog log;
        Q_SetStatusCallback(&LoggingCallback, &log, nullptr, nullptr);
        Canvas canvas(c.width, 2);
        PaintCall call;
        call.effect = 2000;
        call.grain = c.grain;
        ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_SUCCESS);
        EXPECT_EQ(log.values.size(), c.steps) << "width " << c.width << ", grain " << c.grain;
        // The last report is 100 even when the last step is shorter than the others, as with 40
        // columns at grain 7.
        EXPECT_EQ(log.values.back(), 100);
    }
}

TEST_F(PaintBitmap, AnyAnswerButOneStopsThePassAtOnce) {
    const QV_RECT destination{0, 0, 40, 10};
    const PixelImage expected = ExpectedImage(*bitmap_.get(), destination);
    // The answers lie on both sides of 1: a negative value, zero and a larger positive one. A
    // painter that tested only for zero or for a negative answer would go on after 2.
    for (int32_t answer : {-100, 0, 2}) {
        CallbackLog log;
        // Index 2 is the third report. It comes after the third step is painted, so that step
        // stays on the canvas: 3 steps of 4 columns reach column 11.
        log.stopAt = 2;
        log.answer = answer;
        Q_SetStatusCallback(&LoggingCallback, &log, nullptr, nullptr);
        Canvas canvas(40, 10);
        PaintCall call;
        call.effect = 2000;
        call.grain = 4;
        EXPECT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &destination, call), QV_EFX_STOPPED) << answer;
        EXPECT_EQ(log.values.size(), 3u) << answer;
        // Three steps of four columns were painted, the rest left alone.
        ExpectShows(canvas, destination, expected, "stopped by " + std::to_string(answer),
                    [](int32_t x, int32_t) { return x >= 12; });
    }
}

// ---- what each step paints -------------------------------------------------------------

// Leaves one pixel of the canvas out of its clipping: the painter must then
// draw through the context's operations instead of writing its pixels.
void ClipOutPixel(const Canvas& canvas, int32_t x, int32_t y) {
#if defined(QV_WIN32_BACKEND)
    // The right and bottom edges of a region are exclusive, so this one holds exactly one pixel.
    // GDI works with a copy of the region, which is why it can be deleted straight after the call.
    HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
    ExtSelectClipRgn(static_cast<HDC>(canvas.Handle()), pixel, RGN_DIFF);
    DeleteObject(pixel);
#else
    DrawContext& dc = *canvas.Context();
    // Here the clipping is built by hand as the whole canvas minus the pixel, with `whole` serving
    // as both operand and result. Both regions are deleted before the painter runs, so the test
    // relies on the context keeping its own clipping after the selection.
    const GdiObject whole = dc.CreateRectRegion({0, 0, canvas.Width(), canvas.Height()});
    const GdiObject pixel = dc.CreateRectRegion({x, y, x + 1, y + 1});
    dc.CombineRegionDiff(whole, whole, pixel);
    dc.SelectClipRegion(whole);
    dc.DeleteObject(whole);
    dc.DeleteObject(pixel);
#endif
}

// Undoes ClipOutPixel, so that the pixel left out can be examined at the end. A null region, or 0
// on the headless context, means no clipping.
void RemoveClipping(const Canvas& canvas) {
#if defined(QV_WIN32_BACKEND)
    SelectClipRgn(static_cast<HDC>(canvas.Handle()), nullptr);
#else
    canvas.Context()->SelectClipRegion(0);
#endif
}

// Paints the whole canvas (inside its clipping) in a marker colour, so that
// a step that painted a pixel again would show.
void FillWithMarker(const Canvas& canvas, ColorRef marker) {
#if defined(QV_WIN32_BACKEND)
    HBRUSH brush = CreateSolidBrush(marker);
    // FillRect leaves out the right and bottom edges, so the canvas size itself covers the last
    // column and row.
    const RECT all{0, 0, canvas.Width(), canvas.Height()};
    FillRect(static_cast<HDC>(canvas.Handle()), &all, brush);
    DeleteObject(brush);
    // The painter may write the pixel memory directly in its next step. A fill still waiting in
    // the batch could otherwise land on top of those pixels.
    GdiFlush();
#else
    DrawContext& dc = *canvas.Context();
    const GdiObject brush = dc.CreateSolidBrush(marker);
    dc.FillRect({0, 0, canvas.Width(), canvas.Height()}, brush);
    dc.DeleteObject(brush);
#endif
}

// Passed as user data to SnapshotCallback. The canvas is only borrowed and must outlive the
// painting. Each shot holds the whole canvas row by row, in the order Snapshot produces.
struct StepSnapshots {
    const Canvas* canvas;
    std::vector<std::vector<ColorRef>> shots;  // the canvas after each step
    size_t stopAfter = SIZE_MAX;                // steps before the callback says stop
};

int32_t QVDLG_API SnapshotCallback(int32_t, void* userData) {
    StepSnapshots& log = *static_cast<StepSnapshots*>(userData);
    // The picture must be taken before the marker goes on, or the step would be lost. Each shot
    // after the first therefore shows one step alone on a marker background, and the canvas ends
    // up in the marker colour after the last report.
    log.shots.push_back(Snapshot(*log.canvas));
    // The wand colour can serve as marker because these calls ask for no wand and the test pattern
    // never contains it.
    FillWithMarker(*log.canvas, kWandColor);
    // The shot is already counted here, so a limit of 3 keeps three shots and stops on the third
    // report.
    return log.shots.size() >= log.stopAfter ? 0 : 1;
}

// Each step of a revealing effect paints exactly the pixels whose key lies
// in its share of the progress, and nothing else (between steps the canvas
// is painted over in a marker colour, so that painting a pixel again would
// show), on a surface written directly and on one drawn through the
// context's operations (a clipped one). A pass stopped by the callback
// paints nothing after it.
TEST_F(PaintBitmap, EachStepPaintsExactlyThePixelsItReveals) {
    // These must equal the size of kDestination, 66 - 5 and 49 - 4, because the key map below is
    // asked with coordinates relative to that rectangle.
    constexpr int32_t kWidth = 61, kHeight = 45;
    const PixelImage expected = ExpectedImage(*bitmap_.get(), kDestination);
    for (uint32_t code : {1000u, 2004u, 4000u, 6000u, 7000u, 8000u, 8003u, 11000u, 12000u, 15000u}) {
        const std::optional<effects::EffectRef> effect = effects::FindEffect(code);
        ASSERT_TRUE(effect) << code;
        const effects::EffectVariant variant = effects::DecodeVariant(*effect);
        // Transformations and slides do not paint each pixel once at its final place, so a single
        // key per pixel cannot describe their steps. The check keeps the code list open to
        // additions.
        if (std::holds_alternative<effects::TransformVariant>(variant) ||
            std::holds_alternative<effects::SlideVariant>(variant))
            continue;
        // The keys come from the core's own map, so this test checks that the painter follows the
        // map. It does not check that the map suits the effect.
        effects::RevealMap keys(kWidth, kHeight);
        effects::FillRevealKeys(variant, keys);
        keys.Seal(nullptr, std::nullopt);
        // Grain 7 takes a few steps (the map is scanned), grain 1 many (runs).
        for (uint32_t grain : {7u, 1u}) {
            // Pass 1 of 1 takes the whole range of keys. The schedule then tells how many reports
            // to expect and where the keys of each step end.
            const effects::StepSchedule schedule(effects::PassShare(keys.Units(), 1, 1), grain);
            for (bool clipped : {false, true}) {
                for (size_t stopAfter : {SIZE_MAX, size_t(3)}) {
                    Canvas canvas(kCanvasWidth, kCanvasHeight);
                    // This is canvas pixel (25, 14), well inside the destination, so an effect
                    // would normally paint it. If it stays white, the clipping was respected.
                    const int32_t hiddenX = kDestination.left + 20, hiddenY = kDestination.top + 10;
                    if (clipped) ClipOutPixel(canvas, hiddenX, hiddenY);
                    StepSnapshots log{&canvas, {}, stopAfter};
                    Q_SetStatusCallback(&SnapshotCallback, &log, nullptr, nullptr);
                    PaintCall call;
                    call.effect = code;
                    call.grain = grain;
                    const int32_t result = Paint(painter_, canvas.Handle(), bitmap_.get(), &kDestination, call);
                    // The callback is removed before the checks, because a failing ASSERT leaves
                    // the test and destroys the log that the callback would still point to.
                    Q_SetStatusCallback(nullptr, nullptr, nullptr, nullptr);
                    const std::string what =
                        Named(code) + (clipped ? ", clipped" : ", direct") + ", grain " + std::to_string(grain);
                    // A stop on the very last step still counts as stopped: with exactly 3 steps
                    // and a limit of 3, the image is complete and the result is nevertheless
                    // QV_EFX_STOPPED.
                    ASSERT_EQ(result, schedule.Count() >= stopAfter ? QV_EFX_STOPPED : QV_SUCCESS) << what;
                    ASSERT_EQ(log.shots.size(), std::min<size_t>(schedule.Count(), stopAfter)) << what;

                    uint32_t reached = 0;
                    for (size_t step = 0; step < log.shots.size(); ++step) {
                        // The end is exclusive: if two steps end at 7 and 14, the second reveals
                        // keys 7 to 13. `reached` moves up only after the whole canvas has been
                        // compared.
                        const uint32_t next = schedule.EndOf(uint32_t(step));
                        for (int32_t y = 0; y < kCanvasHeight; ++y) {
                            for (int32_t x = 0; x < kCanvasWidth; ++x) {
                                // Snapshot stores row by row, so pixel (25, 14) is found at 14 *
                                // 80 + 25 = 1145.
                                const size_t i = size_t(y) * kCanvasWidth + x;
                                if (clipped && x == hiddenX && y == hiddenY) continue;  // checked below
                                bool revealed = false;
                                if (Inside(kDestination, x, y)) {
                                    const uint32_t key = keys.Key(x - kDestination.left, y - kDestination.top);
                                    revealed = key >= reached && key < next;
                                }
                                // The first step paints on the fresh white canvas. Later ones
                                // paint on the marker left by the callback, so a pixel revealed
                                // earlier must show the marker again and not the image.
                                const ColorRef unpainted = step == 0 ? kBackground : kWandColor;
                                const ColorRef want =
                                    revealed ? expected.At(x - kDestination.left, y - kDestination.top) : unpainted;
                                ASSERT_EQ(log.shots[step][i], want)
                                    << what << ", step " << step << " at " << x << "," << y;
                            }
                        }
                        reached = next;
                    }
                    // Nothing is painted after the last step (all marker now).
                    const std::vector<ColorRef> after = Snapshot(canvas);
                    for (size_t i = 0; i < after.size(); ++i) {
                        const bool hidden = clipped && int32_t(i) == hiddenY * kCanvasWidth + hiddenX;
                        if (!hidden) {
                            ASSERT_EQ(after[i], kWandColor) << what << " at " << i;
                        }
                    }
                    if (clipped) {
                        RemoveClipping(canvas);
                        // The marker fill is clipped like the painter's drawing, so neither may
                        // have touched this pixel, and it keeps its first colour through the whole
                        // pass.
                        EXPECT_EQ(canvas.At(hiddenX, hiddenY), kBackground) << what;
                    }
                }
            }
        }
    }
}

// ---- transparency ------------------------------------------------------------------------

TEST_F(PaintBitmap, PixelsOfTheTransparentColourAreLeftUntouched) {
    TestBitmap bitmap(kImageWidth, kImageHeight);
    ASSERT_TRUE(bitmap.IsAllocated());
    // Two shapes of hidden area: a solid block of 12 x 10 pixels, and below it every third pixel
    // of the bottom row, where hidden and shown pixels alternate closely.
    for (int32_t y = 5; y < 15; ++y)
        for (int32_t x = 8; x < 20; ++x) bitmap.Store(x, y, kTransparentColor);
    for (int32_t x = 0; x < kImageWidth; x += 3) bitmap.Store(x, kImageHeight - 1, kTransparentColor);
    const PixelImage expected = ExpectedImage(*bitmap.get(), kDestination);
    // Hidden pixels are looked up in the stretched image, so the test need not convert bitmap
    // coordinates to the destination.
    auto transparentAt = [&](int32_t x, int32_t y) { return expected.At(x, y) == kTransparentColor; };

    // The colour's flag byte (a palette-relative COLORREF) does not matter.
    for (ColorRef transparentColor : {kTransparentColor, kTransparentColor | 0x02000000u}) {
        for (uint32_t code : SampleCodes()) {
            Canvas canvas(kCanvasWidth, kCanvasHeight);
            PaintCall call;
            call.effect = code;
            call.grain = 5;
            call.passes = 2;
            call.transparent = 7;  // any non-zero value is on
            call.transparentColor = transparentColor;
            // For the wand codes this also covers the wand itself: wand colour on a hidden pixel
            // fails the half-way check below.
            call.wandSize = 4;
            ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap.get(), &kDestination, call), QV_SUCCESS);
            canvas.Flush();
            // This walks the image and not the canvas, so the destination's corner is added when
            // reading. Only hidden pixels are judged here; what the others show half way depends
            // on the effect.
            for (int32_t y = 0; y < expected.Height(); ++y) {
                for (int32_t x = 0; x < expected.Width(); ++x) {
                    if (!transparentAt(x, y)) continue;
                    ASSERT_EQ(canvas.At(kDestination.left + x, kDestination.top + y), kBackground)
                        << Named(code) << " half way, at " << x << "," << y;
                }
            }

            call.pass = 2;
            ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap.get(), &kDestination, call), QV_SUCCESS);
            ExpectShows(canvas, kDestination, expected, Named(code), transparentAt);
        }
    }
}

TEST_F(PaintBitmap, WithoutTransparencyTheTransparentColourIsPainted) {
    TestBitmap bitmap(kImageWidth, kImageHeight);
    // The call keeps its default transparent colour, which is the colour of this row. Only the
    // flag, left at 0, decides that the row is painted.
    for (int32_t x = 0; x < kImageWidth; ++x) bitmap.Store(x, 3, kTransparentColor);
    const PixelImage expected = ExpectedImage(*bitmap.get(), kDestination);
    Canvas canvas(kCanvasWidth, kCanvasHeight);
    PaintCall call;
    call.effect = 8000;
    ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap.get(), &kDestination, call), QV_SUCCESS);
    ExpectShowsImage(canvas, kDestination, expected, "transparent 0");
}

// ---- the wand -----------------------------------------------------------------------------

TEST_F(PaintBitmap, TheWandShowsDuringAWandEffectAndNeverAfterTheLastPass) {
    const PixelImage expected = ExpectedImage(*bitmap_.get(), kDestination);
    for (uint32_t code : {2000u, 2001u, 2002u, 2003u, 2060u, 2111u, 2218u, 2293u}) {
        ASSERT_TRUE(effects::IsWandEffectCode(code));
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        PaintCall call;
        call.effect = code;
        call.grain = 3;
        call.passes = 2;
        call.wandSize = 4;
        ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &kDestination, call), QV_SUCCESS);
        // The wand is looked at after pass 1 of 2, since the last pass must paint over it and
        // leave nothing to count.
        const Tally half = TallyDestination(canvas, kDestination, expected);
        EXPECT_GT(half.wand, 0) << Named(code);
        // Each wand pixel is counted in `other` too, so equal counts mean there is no pixel of a
        // fourth kind, for example image pixels at the wrong place.
        EXPECT_EQ(half.wand, half.other) << Named(code) << ": the wand is all that is not image or background";

        call.pass = 2;
        ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &kDestination, call), QV_SUCCESS);
        ExpectShowsImage(canvas, kDestination, expected, Named(code) + " after the last pass");
    }
}

TEST_F(PaintBitmap, NoWandWithoutSizeOrForOtherEffects) {
    const PixelImage expected = ExpectedImage(*bitmap_.get(), kDestination);
    struct Case {
        uint32_t effect;
        uint32_t wandSize;
    };
    // The first case is a wand effect with size 0. The others ask for a wand of 6 with effects
    // that have none; 2061 directly follows the wand effect 2060.
    for (const Case& c : {Case{2000, 0}, Case{2004, 6}, Case{2061, 6}, Case{6000, 6}, Case{11000, 6}}) {
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        PaintCall call;
        call.effect = c.effect;
        // With two passes and only the first played, a wand drawn by mistake would still be on the
        // canvas. After a single complete pass it might already have been painted over.
        call.passes = 2;
        call.wandSize = c.wandSize;
        ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &kDestination, call), QV_SUCCESS);
        EXPECT_EQ(TallyDestination(canvas, kDestination, expected).wand, 0) << Named(c.effect);
    }
}

// ---- refused calls -------------------------------------------------------------------------

TEST_F(PaintBitmap, RefusedCallsPaintNothingAndReportNothing) {
    TestBitmap unallocated;
    TestBitmap stale(8, 8);
    // The copy still refers to the image that `stale` owns, so `stale` must live as long as the
    // cases that use it. Its own record keeps the right width.
    QVBITMAPHANDLE staleCopy = *stale.get();
    staleCopy.width = 9;  // the record no longer matches its image
    TestBitmap turnedAway(8, 8);
    turnedAway.get()->viewPerspective = 9;
    TestBitmap unknownOrder(8, 8);
    unknownOrder.get()->colorOrder = 2;

    struct Case {
        const char* what;
        bool nullDc;
        const QVBITMAPHANDLE* bitmap;
        bool nullDestination;
        QV_RECT destination;
        uint32_t effect;
        uint32_t pass;
        uint32_t passes;
        uint32_t rasterOperation;
        int32_t expected;
    };
    const QVBITMAPHANDLE* good = bitmap_.get();
    // This rectangle lies on the 32 x 32 canvas, so a call accepted by mistake would leave visible
    // pixels.
    const QV_RECT rect{2, 2, 30, 30};
    // Each case spoils one thing in an otherwise good call, so the result can have only one cause.
    // 4097 x 4097 is 16785409 pixels, just over 2^24, with both sides below 8192. The last two
    // need more than 32-bit arithmetic: INT32_MIN minus INT32_MAX wraps to 1 and would pass for a
    // valid width.
    const Case cases[] = {
        {"null context", true, good, false, rect, 2000, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"null bitmap", false, nullptr, false, rect, 2000, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"null destination", false, good, true, rect, 2000, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"SRCPAINT", false, good, false, rect, 2000, 1, 1, 0x00EE0086u, QV_ERR_INVALID_ARG},
        {"raster operation 0", false, good, false, rect, 2000, 1, 1, 0, QV_ERR_INVALID_ARG},
        {"effect 0", false, good, false, rect, 0, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"effect 999", false, good, false, rect, 999, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"effect 1002", false, good, false, rect, 1002, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"effect 2555", false, good, false, rect, 2555, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"effect 5264", false, good, false, rect, 5264, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"effect 16036", false, good, false, rect, 16036, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"effect 17000", false, good, false, rect, 17000, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"effect 0xFFFFFFFF", false, good, false, rect, 0xFFFFFFFFu, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"pass 0", false, good, false, rect, 2000, 0, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"pass beyond passes", false, good, false, rect, 2000, 3, 2, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"passes 0", false, good, false, rect, 2000, 1, 0, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"unallocated bitmap", false, unallocated.get(), false, rect, 2000, 1, 1, QV_SRCCOPY, QV_ERR_NOT_ALLOCATED},
        {"stale record", false, &staleCopy, false, rect, 2000, 1, 1, QV_SRCCOPY, QV_ERR_NOT_ALLOCATED},
        {"view perspective 9", false, turnedAway.get(), false, rect, 2000, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"colour order 2", false, unknownOrder.get(), false, rect, 2000, 1, 1, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"empty", false, good, false, {5, 5, 5, 20}, 2000, 1, 1, QV_SRCCOPY, QV_ERR_BAD_SIZE},
        {"inverted", false, good, false, {20, 20, 5, 5}, 2000, 1, 1, QV_SRCCOPY, QV_ERR_BAD_SIZE},
        {"wider than 8192", false, good, false, {0, 0, 8193, 10}, 2000, 1, 1, QV_SRCCOPY, QV_ERR_BAD_SIZE},
        {"higher than 8192", false, good, false, {0, 0, 10, 8193}, 2000, 1, 1, QV_SRCCOPY, QV_ERR_BAD_SIZE},
        {"more than 2^24 pixels", false, good, false, {0, 0, 4097, 4097}, 2000, 1, 1, QV_SRCCOPY,
         QV_ERR_BAD_SIZE},
        {"spanning all of int32", false, good, false, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 2000, 1, 1,
         QV_SRCCOPY, QV_ERR_BAD_SIZE},
        {"inverted across the wrap", false, good, false, {INT32_MAX, 0, INT32_MIN, 10}, 2000, 1, 1, QV_SRCCOPY,
         QV_ERR_BAD_SIZE},
    };
    CallbackLog log;
    Q_SetStatusCallback(&LoggingCallback, &log, nullptr, nullptr);
    for (const Case& c : cases) {
        Canvas canvas(32, 32);
        PaintCall call;
        call.effect = c.effect;
        call.pass = c.pass;
        call.passes = c.passes;
        call.rasterOperation = c.rasterOperation;
        // With a wand size set on effect 2000, even a wand drawn ahead of the argument checks
        // would show up on the canvas.
        call.wandSize = 4;
        const QV_HDC dc = c.nullDc ? nullptr : canvas.Handle();
        EXPECT_EQ(Paint(painter_, dc, c.bitmap, c.nullDestination ? nullptr : &c.destination, call), c.expected)
            << c.what;
        for (ColorRef pixel : Snapshot(canvas)) ASSERT_EQ(pixel, kBackground) << c.what;
    }
    // One log serves for all the cases, so a single report from one of them is enough to fail
    // here.
    EXPECT_TRUE(log.values.empty()) << "a refused call reported progress";
}

TEST_F(PaintBitmap, ReservedArgumentsAreIgnored) {
    const PixelImage expected = ExpectedImage(*bitmap_.get(), kDestination);
    Canvas canvas(kCanvasWidth, kCanvasHeight);
    const QV_RECT someRect{1, 2, 3, 4};
    // The entry point is called directly because Paint fills these places with nulls and zeros.
    // Set here are the two rectangles before the destination, the one after it, and the 5 and -5
    // after the delay.
    EXPECT_EQ(painter_.get()(canvas.Handle(), bitmap_.get(), &someRect, &someRect, &kDestination, &someRect, 7000,
                             1, 0, 5, -5, 1, 1, 0, 0, 0, 0, QV_SRCCOPY),
              QV_SUCCESS);
    ExpectShowsImage(canvas, kDestination, expected, "with reserved arguments set");
}

// ---- one animation after another ---------------------------------------------------------

// A bitmap of the test size whose pattern is shifted by `shift`, so that
// each shift shows other pixels; `hidden` marks a block of the transparent
// colour at that shift.
void StoreShifted(TestBitmap& bitmap, int32_t shift, bool hidden) {
    // The whole image is rewritten first, which also removes the hidden block of an earlier call.
    for (int32_t y = 0; y < kImageHeight; ++y)
        for (int32_t x = 0; x < kImageWidth; ++x) bitmap.Store(x, y, PatternColor(x + shift, y + 2 * shift));
    if (!hidden) return;
    // The block is 11 x 7 pixels and moves two columns and one row per unit of shift. Store does
    // not check coordinates, so with `hidden` set the shift must stay between 0 and 11 for the
    // block to fit the 37 x 23 image.
    for (int32_t y = 2 + shift; y < 9 + shift; ++y)
        for (int32_t x = 3 + 2 * shift; x < 14 + 2 * shift; ++x) bitmap.Store(x, y, kTransparentColor);
}

// The painter keeps what it set up for an effect between passes; whatever
// changed since the last call (the image, its hidden pixels, the size, the
// effect, the wand), each call paints what its own arguments show.
TEST_F(PaintBitmap, EachCallPaintsItsOwnImageWhateverThePassesBeforeIt) {
    struct Case {
        const char* what;
        uint32_t effect;
        int32_t shift;  // of the bitmap's pattern
        bool transparent;
        QV_RECT destination;
        uint32_t wandSize;
    };
    const QV_RECT other{2, 3, 73, 40};  // 71 x 37
    // The order matters: a row is chosen for what it changes, or keeps, against the row before it.
    // Moving or dropping a row changes which leftovers from the previous animation are put to the
    // test.
    const Case cases[] = {
        {"a dissolve", 8000, 0, false, kDestination, 0},
        {"again over another image", 8000, 1, false, kDestination, 0},
        {"at another size", 8000, 1, false, other, 0},
        {"another effect", 2004, 1, false, other, 0},
        {"with a transparent colour", 2004, 1, true, other, 0},
        {"with other hidden pixels", 2004, 2, true, other, 0},
        {"the same hidden pixels again", 2004, 2, true, other, 0},
        {"hidden pixels shown again", 2004, 2, false, other, 0},
        {"a wand", 2060, 0, false, kDestination, 3},
        {"a wider wand", 2060, 0, false, kDestination, 9},
        {"an image transformation", 5003, 3, true, kDestination, 0},
        {"over another image", 5003, 0, true, kDestination, 0},
        {"the first again", 8000, 0, false, kDestination, 0},
    };
    // One bitmap is rewritten for all the cases, so its record stays at the same address while the
    // pixels change. A painter that recognised an image by its handle alone would show the old
    // one.
    TestBitmap bitmap(kImageWidth, kImageHeight);
    ASSERT_TRUE(bitmap.IsAllocated());
    for (const Case& c : cases) {
        // The block is stored in each case. Whether it is hidden or painted like any other colour
        // depends only on the call's transparent flag.
        StoreShifted(bitmap, c.shift, true);
        const PixelImage expected = ExpectedImage(*bitmap.get(), c.destination);
        auto hiddenAt = [&](int32_t x, int32_t y) { return c.transparent && expected.At(x, y) == kTransparentColor; };
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        PaintCall call;
        call.effect = c.effect;
        call.grain = 2;  // many steps: the runs of the order are made and kept
        call.passes = 3;
        call.transparent = c.transparent;
        call.wandSize = c.wandSize;
        // The passes are played by hand instead of through PaintAllPasses, so that the canvas can
        // be examined after the second of the three.
        for (call.pass = 1; call.pass <= call.passes; ++call.pass) {
            ASSERT_EQ(Paint(painter_, canvas.Handle(), bitmap.get(), &c.destination, call), QV_SUCCESS) << c.what;
            if (call.pass != 2) continue;
            // Half way the hidden pixels are untouched, and so are the pixels
            // the passes still to come reveal.
            const Tally tally = TallyDestination(canvas, c.destination, expected);
            EXPECT_GT(tally.background, 0) << c.what;
        }
        ExpectShows(canvas, c.destination, expected, c.what, hiddenAt);
    }
}

// Two animations at once on two threads (hosts run dialogs on two): each
// leaves its own image.
TEST_F(PaintBitmap, TwoThreadsPaintingAtOnceEachLeaveTheirImage) {
    struct Animation {
        uint32_t effect;
        int32_t shift;
        QV_RECT destination;
    };
    // The same effect at the same size: what one thread set up must never
    // be used by the other while it paints.
    const Animation animations[] = {{8000, 0, kDestination}, {8000, 4, kDestination}};
    constexpr int kRounds = 40;
    TestBitmap bitmaps[2] = {{kImageWidth, kImageHeight}, {kImageWidth, kImageHeight}};
    // Canvas can be neither copied nor moved, so the vector holds pointers. All canvases are made
    // before the threads start: 0 to 39 for the first and 40 to 79 for the second.
    std::vector<std::unique_ptr<Canvas>> canvases;
    for (int t = 0; t < 2; ++t) {
        StoreShifted(bitmaps[t], animations[t].shift, false);
        for (int round = 0; round < kRounds; ++round)
            canvases.push_back(std::make_unique<Canvas>(kCanvasWidth, kCanvasHeight));
    }
    // The start value 0 is not QV_SUCCESS, so a round that never ran would fail the check below.
    std::vector<int32_t> results(canvases.size(), 0);
    // Each thread writes only the results and canvases of its own index range, so no lock is
    // needed. The outcome is just stored here and judged after the joins, on the main thread.
    auto play = [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            const size_t index = size_t(t * kRounds + round);
            PaintCall call;
            call.effect = animations[t].effect;
            // The finest grain gives the most steps, and with them more chances for the two
            // threads to interleave.
            call.grain = 1;
            call.passes = 2;
            results[index] =
                PaintAllPasses(painter_, canvases[index]->Handle(), bitmaps[t].get(), &animations[t].destination, call);
        }
    };
    std::thread first(play, 0), second(play, 1);
    // Both threads must have finished before the results and canvases are read; the joins also
    // make their writes visible here.
    first.join();
    second.join();
    for (int t = 0; t < 2; ++t) {
        const PixelImage expected = ExpectedImage(*bitmaps[t].get(), animations[t].destination);
        for (int round = 0; round < kRounds; ++round) {
            const size_t index = size_t(t * kRounds + round);
            ASSERT_EQ(results[index], QV_SUCCESS);
            ExpectShowsImage(*canvases[index], animations[t].destination, expected,
                             "thread " + std::to_string(t) + ", round " + std::to_string(round));
        }
    }
}

#if defined(QV_WIN32_BACKEND)

// On 32-bit Windows, stdcall names carry the size of the arguments: 18 arguments of 4 bytes make
// 72. Callers look the function up by its plain name, so that one must exist and the decorated
// forms must not.
TEST(PaintBitmapDll, IsExportedByItsUndecoratedNameOnly) {
    HMODULE module = LoadLibraryA("QVEFX14N.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "Q_EfxPaintBitmap"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "Q_EfxPaintBitmap@72"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "_Q_EfxPaintBitmap@72"), nullptr);
    FreeLibrary(module);
}

#else

TEST_F(PaintBitmap, LeavesNoGdiObjectsBehindOnAnyPath) {
    // Counted after the fixture is set up, so whatever exists by then is not blamed on the
    // painter.
    const size_t before = headless::LiveGdiObjectCount();
    CallbackLog log;
    // The log is shared by both rounds but stays empty in the first, which installs no callback.
    // In the second round the pass therefore stops at its second report.
    log.stopAt = 1;
    for (bool stopped : {false, true}) {
        Q_SetStatusCallback(stopped ? &LoggingCallback : nullptr, &log, nullptr, nullptr);
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        PaintCall call;
        call.effect = 2000;
        call.grain = 3;
        call.passes = 2;
        call.wandSize = 4;  // the wand is drawn with a brush of its own
        EXPECT_EQ(Paint(painter_, canvas.Handle(), bitmap_.get(), &kDestination, call),
                  stopped ? QV_EFX_STOPPED : QV_SUCCESS);
        // Checked while the canvas is still alive, so the painter itself must have released its
        // objects; destroying the context cannot hide a leftover.
        EXPECT_EQ(headless::LiveGdiObjectCount(canvas.Context()), 0u) << (stopped ? "stopped" : "painted");
    }
    // Both canvases are gone by now. The total over all contexts also covers objects that the
    // count of a single context would not include.
    EXPECT_EQ(headless::LiveGdiObjectCount(), before);
}

#endif

}  // namespace
}  // namespace qv::paint_test
