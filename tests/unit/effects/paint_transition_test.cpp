// The transition painter and the pattern painter as the transition dialog
// calls them, on a real context: the headless raster natively, a DIB section
// under Wine (the same tests run in effects_tests and effects_win32_tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fill/fill_raster.h"
#include "core/gradient/gradient_raster.h"
#include "paint_bitmap_support.h"

namespace qv::paint_test {
namespace {

using effects::PixelImage;

// The tests decide by exact comparison which of the two colours a pixel shows, so these must
// differ from each other.
constexpr ColorRef kBack = Rgb(20, 120, 40);
constexpr ColorRef kFore = Rgb(230, 200, 10);
constexpr int32_t kCanvasWidth = 80, kCanvasHeight = 60;
// Right and bottom are exclusive: 66 - 5 = 61 and 49 - 4 = 45. Neither is a multiple of 8, so the
// patterns are cut in mid period at both far edges, and canvas is left free on all four sides to
// show paint that strays.
const QV_RECT kDestination{5, 4, 66, 49};  // 61 x 45
// Number 1 is left out on purpose: the tests below expect both RenderPatternRows and the exported
// painter to refuse it.
constexpr uint32_t kPatternNumbers[] = {0, 2, 3, 4, 5, 6, 7};
// Styles below 1000 are drawn as patterns, those from 1000 up as gradients.
constexpr uint32_t kFillStyles[] = {0, 1, 2, 3, 4, 5, 6, 1000, 1007, 2003, 5007};

bool Inside(const QV_RECT& rect, int32_t x, int32_t y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The fill the painters must leave inside `rect`.
PixelImage ExpectedFill(uint32_t fillStyle, const QV_RECT& rect, ColorRef back = kBack, ColorRef fore = kFore) {
    // The image has the size of the rectangle and its own origin, so canvas pixel (5, 4) of
    // kDestination is (0, 0) here.
    PixelImage image(rect.right - rect.left, rect.bottom - rect.top);
    // The 16 must equal the default of TransitionCall::gradientSteps, or the gradient fills would
    // differ from what the painter was asked for. EXPECT is used because ASSERT can't return from
    // a function that has a result.
    EXPECT_TRUE(effects::RenderTransitionFill(image, fillStyle, back, fore, 16)) << fillStyle;
    return image;
}

// Inside `rect` the canvas shows `image` except where keep(x, y) leaves the
// background; outside `rect` it is untouched.
template <typename Keep>
void ExpectShows(const Canvas& canvas, const QV_RECT& rect, const PixelImage& image, const std::string& what,
                 Keep keep) {
    canvas.Flush();
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            // Background is the expectation for pixels outside the rectangle and for those that
            // keep names. The image is read only for the remaining ones, which is why callers may
            // pass a 0 x 0 image together with an empty rectangle.
            ColorRef expected = kBackground;
            if (Inside(rect, x, y) && !keep(x - rect.left, y - rect.top))
                expected = image.At(x - rect.left, y - rect.top);
            // ASSERT stops at the first wrong pixel instead of reporting thousands. It leaves only
            // this helper, so the calling test goes on with its next case.
            ASSERT_EQ(canvas.At(x, y), expected) << what << " at " << x << "," << y;
        }
}

void ExpectShowsFill(const Canvas& canvas, const QV_RECT& rect, const PixelImage& image, const std::string& what) {
    ExpectShows(canvas, rect, image, what, [](int32_t, int32_t) { return false; });
}

// ---- the patterns ---------------------------------------------------------------------

class PatternFill : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can call through
    // fill_.get() without checking it again.
    void SetUp() override { ASSERT_TRUE(fill_) << "Q_EfxPatternFillRect not found"; }
    EffectsEntry<QV_EFX_PATTERNFILLRECT> fill_{"Q_EfxPatternFillRect"};
};

TEST_F(PatternFill, EveryPatternFillsExactlyItsRectangleInItsTwoColours) {
    // Holds the pixels of the patterns painted so far, so that no two numbers can share a drawing.
    std::vector<std::vector<ColorRef>> seen;
    for (uint32_t pattern : kPatternNumbers) {
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        ASSERT_TRUE(canvas.IsValid());
        ASSERT_EQ(fill_.get()(canvas.Handle(), &kDestination, pattern, kBack, kFore), QV_SUCCESS) << pattern;
        // The exported painter is compared with the core renderer here. Whether the drawing itself
        // is right is checked separately, by the row test against ShowsFore.
        PixelImage expected(kDestination.right - kDestination.left, kDestination.bottom - kDestination.top);
        ASSERT_TRUE(effects::RenderPattern(expected, pattern, kBack, kFore));
        ExpectShowsFill(canvas, kDestination, expected, "pattern " + std::to_string(pattern));

        // Only the two colours, the fore colour always, the back colour in all but solid.
        int64_t fore = 0, back = 0;
        for (int32_t y = kDestination.top; y < kDestination.bottom; ++y)
            for (int32_t x = kDestination.left; x < kDestination.right; ++x) {
                const ColorRef c = canvas.At(x, y);
                ASSERT_TRUE(c == kFore || c == kBack) << "pattern " << pattern << " at " << x << "," << y;
                (c == kFore ? fore : back)++;
            }
        EXPECT_GT(fore, 0) << pattern;
        // Holds in both directions: solid must show no back colour, and each other pattern must
        // show some.
        EXPECT_EQ(back == 0, pattern == 0) << pattern;
        const std::vector<ColorRef> pixels = Snapshot(canvas);
        // Each pattern is compared with all earlier ones, so the seven numbers give 0 + 1 + ... +
        // 6 = 21 pairs.
        for (const std::vector<ColorRef>& other : seen) EXPECT_NE(pixels, other) << "pattern " << pattern;
        seen.push_back(pixels);
    }
}

// What each pattern shows at (x, y) of its rectangle, as the fill's table
// describes it.
bool ShowsFore(uint32_t pattern, int32_t x, int32_t y) {
    // Coordinates count from the rectangle's corner, not the canvas's. Pattern 4 at (3, 5) gives 8
    // % 8 = 0 and shows the fore colour; at (7, 3) it gives 10 % 8 = 2 and shows the back colour.
    // The drawings repeat after 8 pixels, except that number 6 needs 16 and number 0 is solid.
    switch (pattern) {
    case 0: return true;
    case 2: return y % 8 < 4;
    case 3: return x % 8 < 4;
    case 4: return (x + y) % 8 < 2;
    case 5: return x % 8 < 2 || y % 8 < 2;
    case 6: return (x / 8 + y / 8) % 2 == 0;
    case 7: return (x % 8 == 3 || x % 8 == 4) && (y % 8 == 3 || y % 8 == 4);
    }
    return false;
}

// The rows are made one period at a time and copied: at any width and in
// pieces of any rows they show the pattern's drawing.
TEST(PatternRows, ShowEachPatternsDrawingAtAnyWidthAndInPieces) {
    for (uint32_t pattern : kPatternNumbers) {
        // The widths lie below, on and just past one and two periods of 8, then further out, so
        // rows shorter than a period and rows ending in a partial copy are both covered.
        for (int32_t width : {1, 7, 8, 15, 16, 17, 33, 61, 130}) {
            constexpr int32_t kHeight = 41;
            PixelImage image(width, kHeight);
            // The piece sizes run 1, 7, 13, 19, 6, so pieces start at rows 0, 1, 8, 21 and 40.
            // Starts such as 1 and 21 lie inside a period: a renderer that counted rows from the
            // start of its piece would fail there.
            for (int32_t first = 0, piece = 1; first < kHeight; first += piece, piece = piece % 19 + 6) {
                // Cuts the last piece to the image: 40 + 6 = 46 becomes 41.
                const int32_t end = std::min(kHeight, first + piece);
                // The pointer is to the piece's own first row, not to row 0, while the row numbers
                // stay those of the whole image. The negated stride makes the next row down lie at
                // a lower address.
                ASSERT_TRUE(effects::RenderPatternRows(width, first, end, {image.Row(first), -image.Stride()},
                                                       pattern, kBack, kFore));
            }
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < width; ++x)
                    ASSERT_EQ(image.At(x, y), ShowsFore(pattern, x, y) ? kFore : kBack)
                        << "pattern " << pattern << ", width " << width << " at " << x << "," << y;
        }
    }
    // A refused number must return false and leave the new image's first pixel black, as it was.
    PixelImage untouched(4, 4);
    EXPECT_FALSE(effects::RenderPatternRows(4, 0, 4, {untouched.Row(0), -untouched.Stride()}, 1, kBack, kFore));
    EXPECT_EQ(untouched.At(0, 0), Rgb(0, 0, 0));
}

TEST_F(PatternFill, UnknownNumbersAndBadRectanglesPaintNothing) {
    const PixelImage nothing(0, 0);
    // Zero wide but 20 high: one empty side is enough to be refused.
    const QV_RECT empty{10, 10, 10, 30};
    // The width is 4294967295, which doesn't fit in int32_t, so a plain subtraction of the edges
    // would overflow.
    const QV_RECT huge{INT_MIN, 0, INT_MAX, 10};
    struct Case {
        const QV_RECT* rect;
        uint32_t pattern;
        int32_t status;
    };
    // Number 1 is the gap in the sequence, 8 the first past its end, and 1000 a gradient style
    // that is no pattern. A missing rectangle is an invalid argument, while one of unusable size
    // has its own status.
    const Case cases[] = {
        {&kDestination, 1, QV_ERR_INVALID_ARG},      {&kDestination, 8, QV_ERR_INVALID_ARG},
        {&kDestination, 1000, QV_ERR_INVALID_ARG},   {&kDestination, UINT32_MAX, QV_ERR_INVALID_ARG},
        {nullptr, 0, QV_ERR_INVALID_ARG},            {&empty, 0, QV_ERR_BAD_SIZE},
        {&huge, 0, QV_ERR_BAD_SIZE},
    };
    for (const Case& c : cases) {
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        EXPECT_EQ(fill_.get()(canvas.Handle(), c.rect, c.pattern, kBack, kFore), c.status) << c.pattern;
        // With an empty rectangle no pixel counts as inside, so the whole canvas must still be
        // background; neither the image nor the lambda is consulted.
        ExpectShows(canvas, QV_RECT{0, 0, 0, 0}, nothing, "refused " + std::to_string(c.pattern),
                    [](int32_t, int32_t) { return true; });
    }
    // There is no canvas to look at without a context, so only the status is checked.
    EXPECT_EQ(fill_.get()(nullptr, &kDestination, 0, kBack, kFore), QV_ERR_INVALID_ARG);
}

// ---- the transition painter ---------------------------------------------------------------

struct TransitionCall {
    uint32_t fillStyle = 3;
    uint32_t gradientSteps = 16;
    PaintCall paint;
};

class PaintTransition : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paint_) << "Q_EfxPaintTransition not found";
        // Takes out whatever callback is installed and remembers it, since a callback's result can
        // stop a pass and spoil the expected pixels.
        Q_SetStatusCallback(nullptr, nullptr, &savedCallback_, &savedUserData_);
    }
    // Runs after a failed test too. The stop test installs a pointer to a local log, and this call
    // replaces it before another test paints.
    void TearDown() override { Q_SetStatusCallback(savedCallback_, savedUserData_, nullptr, nullptr); }

    // Spreads the call over the painter's long argument list in one place, so the tests name only
    // the fields they vary. The two zeros after the delay are the same for all tests.
    int32_t Paint(QV_HDC dc, const QV_RECT* rect, const TransitionCall& c, ColorRef back = kBack,
                  ColorRef fore = kFore) const {
        const PaintCall& p = c.paint;
        return paint_.get()(dc, c.fillStyle, back, fore, c.gradientSteps, rect, p.effect, p.grain, p.delay, 0, 0,
                            p.pass, p.passes, p.transparent, p.transparentColor, p.wandSize, p.wandColor,
                            p.rasterOperation);
    }
    // Passes count from 1 to passes inclusive. The call is taken by value because the loop
    // overwrites its pass, and the first failing status ends the loop and is returned.
    int32_t PaintAllPasses(QV_HDC dc, const QV_RECT* rect, TransitionCall c, ColorRef back = kBack,
                           ColorRef fore = kFore) const {
        for (c.paint.pass = 1; c.paint.pass <= c.paint.passes; ++c.paint.pass)
            if (const int32_t result = Paint(dc, rect, c, back, fore); result != QV_SUCCESS) return result;
        return QV_SUCCESS;
    }

    EffectsEntry<QV_EFX_PAINTTRANSITION> paint_{"Q_EfxPaintTransition"};

private:
    QV_STATUSCALLBACK savedCallback_ = nullptr;
    void* savedUserData_ = nullptr;
};

TEST_F(PaintTransition, EveryPassOfNEndsExactlyOnTheFillForCodesOfEveryFamily) {
    for (uint32_t fillStyle : kFillStyles) {
        // The finished fill depends on neither the effect nor the number of passes, so one image
        // serves all the combinations of a style.
        const PixelImage expected = ExpectedFill(fillStyle, kDestination);
        for (uint32_t passes : {1u, 3u}) {
            for (uint32_t code : SampleCodes()) {
                Canvas canvas(kCanvasWidth, kCanvasHeight);
                ASSERT_TRUE(canvas.IsValid());
                TransitionCall call;
                call.fillStyle = fillStyle;
                call.paint.effect = code;
                call.paint.grain = 9;
                call.paint.passes = passes;
                // The wand is switched on for all codes, so a wand left standing after the last
                // pass would fail the comparison with the plain fill.
                call.paint.wandSize = 5;
                ASSERT_EQ(PaintAllPasses(canvas.Handle(), &kDestination, call), QV_SUCCESS)
                    << "fill " << fillStyle << ", effect " << code;
                ExpectShowsFill(canvas, kDestination, expected,
                                "fill " + std::to_string(fillStyle) + ", effect " + std::to_string(code) + ", " +
                                    std::to_string(passes) + " passes");
            }
        }
    }
}

TEST_F(PaintTransition, TheFillIsWhatThePatternAndGradientPaintersPaint) {
    EffectsEntry<QV_EFX_PATTERNFILLRECT> pattern{"Q_EfxPatternFillRect"};
    EffectsEntry<QV_EFX_GRADIENTFILLRECT> gradient{"Q_EfxGradientFillRect"};
    ASSERT_TRUE(pattern && gradient);
    for (uint32_t fillStyle : kFillStyles) {
        Canvas revealed(kCanvasWidth, kCanvasHeight), filled(kCanvasWidth, kCanvasHeight);
        TransitionCall call;
        call.fillStyle = fillStyle;
        call.paint.effect = 2000;
        ASSERT_EQ(Paint(revealed.Handle(), &kDestination, call), QV_SUCCESS);
        // Gradient styles go to their painter unchanged, while lower ones are first translated to
        // a pattern number. The two statuses aren't checked: a painter that refused would leave
        // bare background, and the snapshots would differ.
        if (fillStyle >= 1000)
            gradient.get()(filled.Handle(), &kDestination, fillStyle, kBack, kFore, call.gradientSteps);
        else
            pattern.get()(filled.Handle(), &kDestination, effects::PatternOfFillStyle(fillStyle), kBack, kFore);
        EXPECT_EQ(Snapshot(revealed), Snapshot(filled)) << "fill " << fillStyle;
    }
}

struct CallbackLog {
    size_t calls = 0;
    void* userData = nullptr;
    // The index, counted from 0, of the call that asks to stop; at SIZE_MAX the log only counts.
    size_t stopAt = SIZE_MAX;
};

int32_t QVDLG_API LoggingCallback(int32_t, void* userData) {
    CallbackLog& log = *static_cast<CallbackLog*>(userData);
    log.userData = userData;
    // The count is compared before it is raised: with stopAt 2 the first two calls return 1, the
    // third returns -100, and calls ends at 3.
    return log.calls++ == log.stopAt ? -100 : 1;
}

TEST_F(PaintTransition, TheStatusCallbacksStopEndsThePassAtOnce) {
    // A left-to-right wipe of 40 columns in steps of 4: stopped after the third step.
    const QV_RECT destination{0, 0, 40, 10};
    const PixelImage expected = ExpectedFill(6, destination);
    CallbackLog log;
    log.stopAt = 2;
    Q_SetStatusCallback(&LoggingCallback, &log, nullptr, nullptr);
    Canvas canvas(40, 10);
    TransitionCall call;
    call.fillStyle = 6;
    call.paint.effect = 2000;
    call.paint.grain = 4;
    EXPECT_EQ(Paint(canvas.Handle(), &destination, call), QV_EFX_STOPPED);
    EXPECT_EQ(log.calls, 3u);
    EXPECT_EQ(log.userData, &log);
    // Three steps of 4 columns make 12, so columns 0 to 11 show the fill and the rest stay
    // background. The step reported by the stopping call is already painted and isn't taken back.
    ExpectShows(canvas, destination, expected, "stopped", [](int32_t x, int32_t) { return x >= 12; });
}

TEST_F(PaintTransition, FillPixelsOfTheTransparentColourStayUnpainted) {
    // Checks in two colours, one of them transparent: only the other is painted.
    for (uint32_t code : {2000u, 5100u, 11000u}) {
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        TransitionCall call;
        call.fillStyle = 5;  // checks
        call.paint.effect = code;
        call.paint.grain = 5;
        // Two passes make sure that the second one also leaves the transparent pixels alone.
        call.paint.passes = 2;
        call.paint.transparent = 1;
        call.paint.transparentColor = kBack | 0x02000000u;  // the flag byte does not matter
        ASSERT_EQ(PaintAllPasses(canvas.Handle(), &kDestination, call), QV_SUCCESS) << code;
        const PixelImage expected = ExpectedFill(5, kDestination);
        // The expected fill itself says which pixels to keep: where it has the back colour, the
        // canvas background must still show.
        ExpectShows(canvas, kDestination, expected, "transparent, effect " + std::to_string(code),
                    [&](int32_t x, int32_t y) { return expected.At(x, y) == kBack; });
    }
}

TEST_F(PaintTransition, TheWandShowsHalfWayAndNeverAfterTheLastPass) {
    for (uint32_t code : {2000u, 2111u, 2293u}) {
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        TransitionCall call;
        call.fillStyle = 0;
        call.paint.effect = code;
        call.paint.passes = 2;
        call.paint.wandSize = 4;
        ASSERT_EQ(Paint(canvas.Handle(), &kDestination, call), QV_SUCCESS);
        // ExpectShows flushes for itself, but this loop reads the canvas directly and has to do it
        // first.
        canvas.Flush();
        int64_t wand = 0;
        for (int32_t y = kDestination.top; y < kDestination.bottom; ++y)
            for (int32_t x = kDestination.left; x < kDestination.right; ++x) wand += canvas.At(x, y) == kWandColor;
        // Only the wand's presence is required, not its place or size, as those differ between the
        // effects.
        EXPECT_GT(wand, 0) << code;
        // The second pass goes onto the same canvas, so it has to cover the wand pixels that the
        // first one left.
        call.paint.pass = 2;
        ASSERT_EQ(Paint(canvas.Handle(), &kDestination, call), QV_SUCCESS);
        ExpectShowsFill(canvas, kDestination, ExpectedFill(0, kDestination), "wand " + std::to_string(code));
    }
}

TEST_F(PaintTransition, RefusedCallsPaintNothing) {
    const PixelImage nothing(0, 0);
    const QV_RECT empty{10, 10, 10, 30};
    struct Case {
        const char* what;
        uint32_t fillStyle;
        uint32_t effect;
        uint32_t pass;
        uint32_t passes;
        uint32_t rasterOperation;
        const QV_RECT* rect;
        int32_t status;
    };
    // Each row spoils one thing in a call that otherwise works (fill 3, effect 2000, pass 1 of 1,
    // QV_SRCCOPY, kDestination), so a wrong status points to the check concerned. The bad passes
    // lie on both sides of the range: 0, and 3 of 2.
    const Case cases[] = {
        {"fill 7", 7, 2000, 1, 1, QV_SRCCOPY, &kDestination, QV_ERR_INVALID_ARG},
        {"fill 999", 999, 2000, 1, 1, QV_SRCCOPY, &kDestination, QV_ERR_INVALID_ARG},
        {"fill 1016", 1016, 2000, 1, 1, QV_SRCCOPY, &kDestination, QV_ERR_INVALID_ARG},
        {"effect 1", 3, 1, 1, 1, QV_SRCCOPY, &kDestination, QV_ERR_INVALID_ARG},
        {"pass 0", 3, 2000, 0, 1, QV_SRCCOPY, &kDestination, QV_ERR_INVALID_ARG},
        {"pass 3 of 2", 3, 2000, 3, 2, QV_SRCCOPY, &kDestination, QV_ERR_INVALID_ARG},
        {"raster operation", 3, 2000, 1, 1, 0x00EE0086, &kDestination, QV_ERR_INVALID_ARG},
        {"no rectangle", 3, 2000, 1, 1, QV_SRCCOPY, nullptr, QV_ERR_INVALID_ARG},
        {"empty", 3, 2000, 1, 1, QV_SRCCOPY, &empty, QV_ERR_BAD_SIZE},
    };
    for (const Case& c : cases) {
        Canvas canvas(kCanvasWidth, kCanvasHeight);
        TransitionCall call;
        call.fillStyle = c.fillStyle;
        call.paint.effect = c.effect;
        call.paint.pass = c.pass;
        call.paint.passes = c.passes;
        call.paint.rasterOperation = c.rasterOperation;
        EXPECT_EQ(Paint(canvas.Handle(), c.rect, call), c.status) << c.what;
        ExpectShows(canvas, QV_RECT{0, 0, 0, 0}, nothing, c.what, [](int32_t, int32_t) { return true; });
    }
}

}  // namespace
}  // namespace qv::paint_test
