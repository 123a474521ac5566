// Q_EfxDraw3dShape as the shape dialog calls it, on a real context: the
// headless raster natively, a DIB section under Wine (the same tests run in
// effects_tests and effects_win32_tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "paint_bitmap_support.h"

namespace qv::paint_test {
namespace {

// Leaves a margin around kRect of 10 pixels left and right and 8 above and below, where stray
// painting would show.
constexpr int32_t kCanvasWidth = 140, kCanvasHeight = 106;
const QV_RECT kRect{10, 8, 130, 98};  // 120 x 90
// The drawing colours all differ from one another and from the white canvas, so a single pixel
// tells which part of the drawing put it there.
constexpr ColorRef kFore = Rgb(0, 0, 0);
constexpr ColorRef kBack = Rgb(0, 0, 255);
constexpr ColorRef kBorder = Rgb(255, 0, 0);
constexpr ColorRef kHilite = Rgb(255, 255, 0);
constexpr ColorRef kShade = Rgb(0, 128, 0);
constexpr ColorRef kInnerHilite = Rgb(0, 255, 255);
constexpr ColorRef kInnerShade = Rgb(128, 0, 128);
constexpr ColorRef kShadow = Rgb(100, 100, 100);

// Finds the painter by its exported name. The fixture checks that it was found before calling
// through the pointer.
class ShapePainter : public EffectsEntry<QV_EFX_DRAW3DSHAPE> {
public:
    ShapePainter() : EffectsEntry("Q_EfxDraw3dShape") {}
};

// The painter's arguments after the context, in the dialog's terms.
struct ShapeCall {
    // The defaults draw a solid full rectangle and nothing else. Style 0 means none for the back,
    // the border and both bevels, but solid for the fill, so a test switches on just the parts it
    // is about.
    uint32_t shape = 1000;
    QV_RECT rect = kRect;
    ColorRef backColor = kBack;
    QV_HDC backImage = nullptr;
    // Empty to go with the null image; a test that sets backImage must set this too.
    QV_RECT backRect{0, 0, 0, 0};
    uint32_t backStyle = 0;
    ColorRef foreColor = kFore;
    uint32_t fillStyle = 0;
    ColorRef borderColor = kBorder;
    uint32_t borderStyle = 0;
    // A width has no effect while its style is 0, so a test needs both to get a band.
    uint32_t borderWidth = 0;
    ColorRef innerHilite = kInnerHilite, innerShadow = kInnerShade;
    uint32_t innerStyle = 0, innerWidth = 0;
    ColorRef outerHilite = kHilite, outerShadow = kShade;
    uint32_t outerStyle = 0, outerWidth = 0;
    // An offset of 0, 0 draws no shadow.
    int32_t shadowX = 0, shadowY = 0;
    ColorRef shadowColor = kShadow;
};

// Holds the painter and a canvas that persists from one drawing to the next within a test. Drawn
// clears it first; Draw paints over what is there.
class Draw3dShape : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test here, before a null function pointer could be called.
        ASSERT_TRUE(painter_) << "Q_EfxDraw3dShape not found";
        ASSERT_TRUE(canvas_.IsValid());
    }

    // The rectangle is passed separately so that a test can hand the painter a null one; the
    // overload below uses the one in the call.
    int32_t Draw(const ShapeCall& c, const QV_RECT* rect) {
        // Many neighbouring arguments share a type, so the compiler would not notice two of them
        // swapped. The order is back, fore and fill, border, inner bevel, outer bevel, shadow.
        return painter_.get()(canvas_.Handle(), c.shape, rect, c.backColor, c.backImage, &c.backRect, c.backStyle,
                              c.foreColor, c.fillStyle, c.borderColor, c.borderStyle, c.borderWidth, c.innerHilite,
                              c.innerShadow, c.innerStyle, c.innerWidth, c.outerHilite, c.outerShadow, c.outerStyle,
                              c.outerWidth, c.shadowX, c.shadowY, c.shadowColor, 0);
    }
    int32_t Draw(const ShapeCall& c) { return Draw(c, &c.rect); }

    // Draws on a fresh white canvas and returns what it shows.
    std::vector<ColorRef> Drawn(const ShapeCall& c) {
        // Without this, leftovers of the previous drawing would show through wherever the new one
        // paints nothing.
        Clear();
        EXPECT_EQ(Draw(c), QV_SUCCESS) << "shape " << c.shape;
        return Snapshot(canvas_);
    }

    // Whitens the canvas with the painter under test: the back is filled solid (back style 1) and
    // the shape's inside is left unfilled (fill style 1). Nearly all tests therefore rest on these
    // two styles working.
    void Clear() {
        const QV_RECT whole{0, 0, kCanvasWidth, kCanvasHeight};
        ShapeCall white;
        white.rect = whole;
        white.backStyle = 1;
        white.backColor = kBackground;
        white.fillStyle = 1;
        // A failure here returns from Clear but not from the test that called it, which goes on
        // with an uncleared canvas.
        ASSERT_EQ(Draw(white), QV_SUCCESS);
    }

    // Reads the canvas as it is now, so after Drawn it shows the latest drawing, not an earlier
    // snapshot.
    ColorRef At(int32_t x, int32_t y) const { return canvas_.At(x, y); }

    // No pixel outside the rectangle changed from white.
    void ExpectOutsideUntouched(const std::vector<ColorRef>& pixels, const QV_RECT& rect, const std::string& what) {
        for (int32_t y = 0; y < kCanvasHeight; ++y)
            for (int32_t x = 0; x < kCanvasWidth; ++x) {
                // Right and bottom are exclusive: with kRect, column 129 is the last inside and
                // column 130 must still be white.
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                if (!inside) {
                    // The snapshot is row by row, so pixel (x, y) is at y * width + x. The
                    // assertion stops at the first stray pixel instead of reporting thousands.
                    ASSERT_EQ(pixels[size_t(y * kCanvasWidth + x)], kBackground) << what << " at " << x << "," << y;
                }
            }
    }

    ShapePainter painter_;
    Canvas canvas_{kCanvasWidth, kCanvasHeight};
};

// Lists the codes group by group: group k starts at k * 1000 and runs to its entry in the table,
// so group 3 gives 3000 to 3003, four codes.
std::vector<uint32_t> AllShapeCodes() {
    const uint32_t lastCodes[] = {1001, 2001, 3003, 4003, 5011, 6004, 7012, 8012, 9005, 10002, 11014};
    std::vector<uint32_t> codes;
    for (uint32_t k = 1; k <= 11; ++k)
        for (uint32_t code = k * 1000; code <= lastCodes[k - 1]; ++code) codes.push_back(code);
    return codes;
}

// ---- shapes ----------------------------------------------------------------------------

// Pixels that one drawing fills completely and the other leaves blank: a
// shape moved or resized by a fraction of a pixel changes only the blended
// pixels of its edge, and has none of these. The closest two codes of the
// catalogue differ in 80 at this size.
constexpr size_t kFewestDifferentPixels = 20;
size_t SolidlyDifferentPixels(const std::vector<ColorRef>& a, const std::vector<ColorRef>& b, ColorRef fill) {
    size_t different = 0;
    // Counts in both directions, so the result does not depend on the order of the two drawings. A
    // pixel blended in either drawing is left out.
    for (size_t i = 0; i < a.size(); ++i)
        different += (a[i] == fill && b[i] == kBackground) || (a[i] == kBackground && b[i] == fill);
    return different;
}

TEST_F(Draw3dShape, EveryShapeCodeDrawsInsideTheRectangleOnlyAndDiffersFromEveryOther) {
    const std::vector<uint32_t> codes = AllShapeCodes();
    // The group sizes 2, 2, 4, 4, 12, 5, 13, 13, 6, 3 and 15 add up to 79. A change to the table
    // has to change this number too.
    ASSERT_EQ(codes.size(), 79u);
    std::vector<std::vector<ColorRef>> drawings;
    for (uint32_t code : codes) {
        ShapeCall call;
        call.shape = code;
        // With the default styles the drawing holds nothing but fore colour, white and the blends
        // between them, which is what the comparison below relies on.
        const std::vector<ColorRef> pixels = Drawn(call);
        ExpectOutsideUntouched(pixels, kRect, "shape " + std::to_string(code));
        size_t filled = 0;
        for (ColorRef c : pixels) filled += c == kFore;
        // 400 of the 10800 pixels in the rectangle, low enough for thin shapes but enough to catch
        // an empty drawing.
        EXPECT_GT(filled, 400u) << "shape " << code << " draws hardly anything";
        drawings.push_back(pixels);
    }
    // Each differs from every other by whole pixels, not only along its edge.
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = i + 1; j < codes.size(); ++j) {
            // Compares 79 * 78 / 2 = 3081 pairs, which is why the drawings were kept instead of
            // being drawn again for each pair.
            const size_t different = SolidlyDifferentPixels(drawings[i], drawings[j], kFore);
            EXPECT_GE(different, kFewestDifferentPixels) << "shapes " << codes[i] << " and " << codes[j];
        }
}

TEST_F(Draw3dShape, CurvedEdgesAreSmoothed) {
    ShapeCall call;
    call.shape = 3001;  // circle
    const std::vector<ColorRef> pixels = Drawn(call);
    size_t blended = 0;
    // No border, bevel or shadow is on, so a pixel that is neither fore colour nor white can come
    // only from smoothing.
    for (ColorRef c : pixels) blended += c != kFore && c != kBackground;
    EXPECT_GT(blended, 40u) << "the circle's edge has no intermediate shades";
}

// ---- styles ----------------------------------------------------------------------------

// Points of the full rectangle shape (1000) in the 120 x 90 rectangle.
constexpr int32_t kCentreX = 70, kCentreY = 53;

TEST_F(Draw3dShape, BackStylesFillAroundTheShapeAndOnlyThere) {
    // A thin diamond leaves the rectangle's corners outside the shape.
    ShapeCall call;
    // The thin diamond leaves the corner points tested below to the back alone, while the centre
    // still belongs to the shape.
    call.shape = 5005;
    struct Case {
        uint32_t backStyle;
        // Style 0 leaves the white canvas and 1 fills with the back colour. Style 2 gives the mean
        // of blue and white, 255 / 2 rounded to 128. Styles 3 and 4 want an image, and since there
        // is none here they fall back to the back colour.
        ColorRef cornerColor;
    } cases[] = {{0, kBackground}, {1, kBack}, {2, Rgb(128, 128, 255)}, {3, kBack}, {4, kBack}};
    for (const Case& c : cases) {
        call.backStyle = c.backStyle;
        const std::vector<ColorRef> pixels = Drawn(call);
        SCOPED_TRACE(c.backStyle);
        ExpectOutsideUntouched(pixels, kRect, "back style");
        // One pixel in from the top left and bottom right corners. Right and bottom are exclusive,
        // so - 2 on that side matches + 1 on this one.
        EXPECT_EQ(At(kRect.left + 1, kRect.top + 1), c.cornerColor) << "corner";
        EXPECT_EQ(At(kRect.right - 2, kRect.bottom - 2), c.cornerColor) << "corner";
        EXPECT_EQ(At(kCentreX, kCentreY), kFore) << "the shape covers the back";
    }
}

TEST_F(Draw3dShape, ImageBackStylesTileOrStretchTheBackgroundImage) {
    // The width of 120 is not a multiple of 25, so the last tile in a row is cut off, while 90
    // rows hold exactly six tiles.
    TestBitmap image(25, 15);
    ASSERT_TRUE(image.IsAllocated());
    QV_HDC imageDC = Q_CreateBitmapDC(image.get());
    ASSERT_NE(imageDC, nullptr);
    ShapeCall call;
    call.shape = 5005;
    call.backImage = imageDC;
    // The whole image is the source, so tiles repeat at its full size.
    call.backRect = {0, 0, 25, 15};
    call.backStyle = 3;
    // Point (118, 88) shows image pixel (18, 13): 118 - 4 * 25 and 88 - 5 * 15.
    Drawn(call);
    // Tiled: rectangle pixel (x, y) shows image pixel (x mod 25, y mod 15).
    for (auto [x, y] : {std::pair{1, 1}, std::pair{27, 2}, std::pair{3, 16}, std::pair{118, 88}})
        EXPECT_EQ(At(kRect.left + x, kRect.top + y), PatternColor(x % 25, y % 15)) << x << "," << y;
    call.backStyle = 4;
    // Here point (118, 88) shows pixel (24, 14), the image's last: 118 * 25 / 120 and 88 * 15 /
    // 90, both rounded down.
    Drawn(call);
    // Stretched: 120 x 90 over 25 x 15.
    for (auto [x, y] : {std::pair{1, 1}, std::pair{118, 88}, std::pair{2, 85}})
        EXPECT_EQ(At(kRect.left + x, kRect.top + y), PatternColor(x * 25 / 120, y * 15 / 90)) << x << "," << y;
    // Deleted while the image it was made from still exists.
    EXPECT_EQ(Q_DeleteBitmapDC(imageDC), QV_SUCCESS);
}

TEST_F(Draw3dShape, BackgroundImagesBeyondThePaintersLimitsAreDrawnReduced) {
    // Such an image is reduced by the smallest whole factor that brings it
    // within 8192 a side and 16.7 megapixels, each pixel the mean of its
    // block, and the reduced copy is tiled or stretched. Checks of whole
    // blocks stay checks; one-pixel stripes become their mean.
    constexpr ColorRef kLight = Rgb(230, 200, 40), kDark = Rgb(20, 60, 180);
    // A chequerboard whose colour depends on the parity of the cell column plus the cell row. With
    // an even cell size a 2 x 2 block never crosses a cell edge, so cells of 64 reduce exactly to
    // cells of 32.
    auto checks = [=](int32_t x, int32_t y, int32_t cell) { return (x / cell + y / cell) % 2 ? kDark : kLight; };
    const struct {
        const char* what;
        // The factor is the smallest that fits. For the strip, 4200000 / 512 rounds up to 8204,
        // still over 8192, while / 513 gives 8188. The 4097 x 4097 image is within 8192 a side and
        // is reduced for its pixel count of 16785409.
        int32_t width, height, factor;
        std::function<ColorRef(int32_t, int32_t)> pixel;
        // The expected colour of a pixel of the reduced copy. Each function is worked out by hand
        // from the one before it; the stripes, for example, average 0 and 255 to 128.
        std::function<ColorRef(int32_t, int32_t)> reduced;
    } cases[] = {
        {"a side over 8192", 8193, 3, 2, [=](int32_t x, int32_t y) { return checks(x, y, 64); },
         [=](int32_t x, int32_t y) { return checks(x, y, 32); }},
        {"one-pixel stripes, a side over 8192", 3, 8200, 2,
         [=](int32_t, int32_t y) { return y % 2 ? Rgb(0, 0, 0) : Rgb(255, 255, 255); },
         [=](int32_t, int32_t) { return Rgb(128, 128, 128); }},
        {"more than 16.7 megapixels", 4097, 4097, 2, [=](int32_t x, int32_t y) { return checks(x, y, 64); },
         [=](int32_t x, int32_t y) { return checks(x, y, 32); }},
        {"a 20-megapixel photo", 5472, 3648, 2, [=](int32_t x, int32_t y) { return checks(x, y, 64); },
         [=](int32_t x, int32_t y) { return checks(x, y, 32); }},
        // Read in pieces of whole blocks along its rows: 8188 x 1 pixels of
        // 513 x 2 each.
        {"a strip of 4.2 million pixels", 4200000, 2, 513,
         [=](int32_t x, int32_t y) { return checks(x / 513, y, 16); },
         [=](int32_t x, int32_t y) { return checks(x, y, 16); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestBitmap image(c.width, c.height);
        ASSERT_TRUE(image.IsAllocated());
        // Fills the pixels directly, before the context is made and before the painter reads them.
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) image.Store(x, y, c.pixel(x, y));
        QV_HDC imageDC = Q_CreateBitmapDC(image.get());
        ASSERT_NE(imageDC, nullptr);
        ShapeCall call;
        call.fillStyle = 1;  // the background shows inside the shape too
        call.backImage = imageDC;
        call.backRect = {0, 0, c.width, c.height};
        // Rounded up, because an incomplete last block still yields a pixel: a width of 8193 at
        // factor 2 gives 4097, the last of them from a single column.
        const int32_t reducedWidth = (c.width + c.factor - 1) / c.factor;
        const int32_t reducedHeight = (c.height + c.factor - 1) / c.factor;
        const int32_t width = kRect.right - kRect.left, height = kRect.bottom - kRect.top;
        for (uint32_t backStyle : {3u, 4u}) {
            call.backStyle = backStyle;
            Drawn(call);
            // Every pixel is checked, since a seam between pieces read separately might show in a
            // few columns only.
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    // Tiled from the top left corner, or stretched by taking
                    // the reduced pixel under each.
                    const ColorRef expected =
                        backStyle == 3 ? c.reduced(x % reducedWidth, y % reducedHeight)
                                       : c.reduced(x * reducedWidth / width, y * reducedHeight / height);
                    const ColorRef shown = At(kRect.left + x, kRect.top + y);
                    // The largest deviation among the three channels. One step is allowed, so the
                    // rounding of a block's mean does not matter.
                    const int difference = std::max({std::abs(RedOf(shown) - RedOf(expected)),
                                                     std::abs(GreenOf(shown) - GreenOf(expected)),
                                                     std::abs(BlueOf(shown) - BlueOf(expected))});
                    // Stops at the first wrong pixel; up to 10800 are compared for each image and
                    // back style.
                    ASSERT_LE(difference, 1)
                        << "back style " << backStyle << " at " << x << "," << y << ": " << std::hex << shown
                        << " instead of " << expected;
                }
        }
        EXPECT_EQ(Q_DeleteBitmapDC(imageDC), QV_SUCCESS);
    }
}

TEST_F(Draw3dShape, FillStylesPaintTheShapesInsideAsNamed) {
    ShapeCall call;
    call.backStyle = 1;  // the hatches' gaps show the back colour
    // Stays 10 pixels clear of each side of the rectangle: 10 + 10 = 20 to 130 - 10 = 120, and 8 +
    // 10 = 18 to 98 - 10 = 88.
    const auto inside = [](int32_t x, int32_t y) { return x >= 20 && x < 120 && y >= 18 && y < 88; };
    struct Case {
        uint32_t fillStyle;
        // The hatch lines are 6 pixels apart and counted from the rectangle's corner, not the
        // canvas's. With style 2 the rows 8, 14, 20 and so on are in the fore colour. The 600 in
        // style 4 keeps the dividend positive, and as a multiple of 6 it does not shift the lines.
        std::function<bool(int32_t, int32_t)> foreAt;  // canvas coordinates
    } cases[] = {
        {0, [](int32_t, int32_t) { return true; }},
        {1, [](int32_t, int32_t) { return false; }},
        {2, [](int32_t, int32_t y) { return (y - kRect.top) % 6 == 0; }},
        {3, [](int32_t x, int32_t) { return (x - kRect.left) % 6 == 0; }},
        {4, [](int32_t x, int32_t y) { return ((x - kRect.left) - (y - kRect.top) + 600) % 6 == 0; }},
        {5, [](int32_t x, int32_t y) { return ((x - kRect.left) + (y - kRect.top)) % 6 == 0; }},
        {6, [](int32_t x, int32_t y) { return (x - kRect.left) % 6 == 0 || (y - kRect.top) % 6 == 0; }},
    };
    for (const Case& c : cases) {
        call.fillStyle = c.fillStyle;
        Drawn(call);
        for (int32_t y = kRect.top; y < kRect.bottom; ++y)
            for (int32_t x = kRect.left; x < kRect.right; ++x)
                if (inside(x, y)) {
                    // Compared for equality, so hatch lines must be crisp, with no blended pixels
                    // beside them.
                    ASSERT_EQ(At(x, y), c.foreAt(x, y) ? kFore : kBack) << "fill " << c.fillStyle << " at " << x << "," << y;
                }
    }
    call.fillStyle = 7;  // fore colour at the top down to the back colour at the bottom
    // White to black, so the red channel alone measures how far the gradient has run.
    call.foreColor = Rgb(255, 255, 255);
    call.backColor = Rgb(0, 0, 0);
    Drawn(call);
    // Close to the ends but not on them. An even run over 90 rows gives about 248 in row 2 and
    // about 7 in row 87, which leaves some room within the limits of 240 and 15.
    EXPECT_GT(RedOf(At(kCentreX, kRect.top + 2)), 240);
    EXPECT_LT(RedOf(At(kCentreX, kRect.bottom - 3)), 15);
    // Rules out a drawing that merely has the right colours at both ends: ten rows below the
    // centre must be darker.
    EXPECT_GT(RedOf(At(kCentreX, kCentreY)), RedOf(At(kCentreX, kCentreY + 10)));
}

TEST_F(Draw3dShape, BordersLieInsideTheOuterBevelInTheirPattern) {
    ShapeCall call;
    // The widths 4 and 3 differ so that a swap of border and bevel would move the boundaries
    // checked below.
    call.borderWidth = 4;
    call.borderStyle = 1;
    call.outerStyle = 1;
    call.outerWidth = 3;
    Drawn(call);
    // From the top edge down: 3 rows of highlight, 4 of border, then fill.
    for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(At(kCentreX, kRect.top + row), kHilite) << row;
    for (int32_t row = 3; row < 7; ++row) EXPECT_EQ(At(kCentreX, kRect.top + row), kBorder) << row;
    // Row 7 is the first after 3 + 4, so a band one pixel too wide would show here.
    EXPECT_EQ(At(kCentreX, kRect.top + 7), kFore);
    // Raised: lit at the top and left, in shadow at the bottom and right.
    EXPECT_EQ(At(kRect.left + 1, kCentreY), kHilite);
    EXPECT_EQ(At(kCentreX, kRect.bottom - 1), kShade);
    EXPECT_EQ(At(kRect.right - 1, kCentreY), kShade);
    // Changes the style alone; the same points must now show the two bevel colours exchanged.
    call.outerStyle = 2;  // inset: the other way round
    Drawn(call);
    EXPECT_EQ(At(kCentreX, kRect.top + 1), kShade);
    EXPECT_EQ(At(kCentreX, kRect.bottom - 2), kHilite);

    // Patterned borders show the border colour on parts of the edge only.
    for (uint32_t style : {2u, 3u, 5u}) {
        call.borderStyle = style;
        // With the style off, the bevel's width of 3 that is still set counts for nothing, and the
        // border starts at the very edge.
        call.outerStyle = 0;
        Drawn(call);
        int onTopEdge = 0;
        // Looks along the second row of the border, over the 100 columns from 20 to 119, which
        // leaves out the corners where two edges meet.
        for (int32_t x = kRect.left + 10; x < kRect.right - 10; ++x) onTopEdge += At(x, kRect.top + 1) == kBorder;
        // A solid line would count 100 and a missing one 0; a pattern has to lie clearly between.
        EXPECT_GT(onTopEdge, 15) << "border style " << style;
        EXPECT_LT(onTopEdge, 90) << "border style " << style;
    }
    call.borderStyle = 4;  // double: two lines with a gap
    // Rows 1, 4 and 7 are the middles of the three thirds of 9: line, gap, line. The gap shows the
    // fill.
    call.borderWidth = 9;
    Drawn(call);
    EXPECT_EQ(At(kCentreX, kRect.top + 1), kBorder);
    EXPECT_EQ(At(kCentreX, kRect.top + 4), kFore);
    EXPECT_EQ(At(kCentreX, kRect.top + 7), kBorder);
    call.borderStyle = 0;  // none: the width means nothing
    call.borderWidth = 9;
    Drawn(call);
    EXPECT_EQ(At(kCentreX, kRect.top + 1), kFore);
}

TEST_F(Draw3dShape, TheInnerBevelLiesInsideTheBorderOfRectanglesOnly) {
    ShapeCall call;
    // The outer bevel stays off, so the border takes rows 0 and 1, the inner bevel rows 2 to 4,
    // and the fill begins at row 5.
    call.borderStyle = 1;
    call.borderWidth = 2;
    call.innerStyle = 1;
    call.innerWidth = 3;
    Drawn(call);
    EXPECT_EQ(At(kCentreX, kRect.top + 1), kBorder);
    for (int32_t row = 2; row < 5; ++row) EXPECT_EQ(At(kCentreX, kRect.top + row), kInnerHilite) << row;
    // The middle of the three bevel rows at the bottom: the last two rows are border, and the
    // bevel lies above them.
    EXPECT_EQ(At(kCentreX, kRect.bottom - 4), kInnerShade);
    EXPECT_EQ(At(kCentreX, kRect.top + 5), kFore);

    for (uint32_t code : {3000u, 5005u, 7000u}) {
        call.shape = code;
        // Set again for each shape, because the previous round left it at 0.
        call.innerStyle = 1;
        const std::vector<ColorRef> withInner = Drawn(call);
        call.innerStyle = 0;
        // Draws the same shape with the bevel off. Equal pictures mean that the style and the
        // width of 3 had no effect at all on a shape that is not a rectangle.
        EXPECT_EQ(Drawn(call), withInner) << "shape " << code << " has no inner bevel";
    }
}

TEST_F(Draw3dShape, TheDropShadowFallsAtItsOffsetAndTheShapeMakesRoomForIt) {
    ShapeCall call;
    // The offsets differ so that an exchange of x and y would show. Shape and shadow share the 120
    // x 90 rectangle, which leaves 120 - 6 = 114 by 90 - 4 = 86 for each.
    call.shadowX = 6;
    call.shadowY = 4;
    Drawn(call);
    EXPECT_EQ(At(kRect.left, kRect.top), kFore) << "the shape keeps the top left corner";
    EXPECT_EQ(At(kRect.right - 1, kRect.bottom - 1), kShadow) << "the shadow fills the bottom right corner";
    // Three columns from the right edge, within the six that the shape gives up.
    EXPECT_EQ(At(kRect.right - 3, kCentreY), kShadow);
    // In the bottom four rows, which the shape leaves free, but left of column 6, where the shadow
    // begins.
    EXPECT_EQ(At(kRect.left + 2, kRect.bottom - 2), kBackground) << "no shadow at the bottom left";
    // Negative offsets throw the shadow up and to the left, so the shape has to move to the bottom
    // right instead.
    call.shadowX = -6;
    call.shadowY = -4;
    Drawn(call);
    EXPECT_EQ(At(kRect.left, kRect.top), kShadow);
    EXPECT_EQ(At(kRect.right - 1, kRect.bottom - 1), kFore);
}

TEST_F(Draw3dShape, HugeWidthsAndOffsetsStayInsideTheRectangle) {
    for (uint32_t code : {1000u, 2001u, 3000u, 6004u, 9005u, 11006u}) {
        ShapeCall call;
        call.shape = code;
        call.borderStyle = 2;
        // Far more than the 120 x 90 rectangle can hold, so the painter has to limit the widths
        // and offsets itself.
        call.borderWidth = 5000;
        call.outerStyle = 1;
        call.outerWidth = 5000;
        call.innerStyle = 2;
        call.innerWidth = 5000;
        for (int32_t offset : {5000, -5000}) {
            call.shadowX = offset;
            // The opposite sign of shadowX, so the two rounds throw the shadow towards the top
            // right and the bottom left.
            call.shadowY = -offset;
            const std::vector<ColorRef> pixels = Drawn(call);
            ExpectOutsideUntouched(pixels, kRect, "shape " + std::to_string(code));
            size_t changed = 0;
            // Counts any colour but white, since with such widths it is left open which part of
            // the drawing is seen.
            for (ColorRef c : pixels) changed += c != kBackground;
            // Keeps the painter from passing the outside check by drawing next to nothing.
            EXPECT_GT(changed, 500u) << "shape " << code << " still draws";
        }
    }
}

TEST_F(Draw3dShape, UnknownBorderAndBevelStylesDrawAsNoneAndAnUnknownFillAsSolid) {
    // A rectangle (it has an inner bevel) with every band wide enough to show.
    ShapeCall base;
    // The widths are set while the styles stay at 0, so a band appears as soon as a case switches
    // its style on.
    base.backStyle = 1;
    base.borderWidth = 4;
    base.innerWidth = 3;
    base.outerWidth = 3;
    base.shadowX = 4;
    base.shadowY = 3;
    const struct {
        const char* what;
        // A pointer to the member under test, so one loop can vary a different field of the call
        // in each case.
        uint32_t ShapeCall::*field;
        // drawnAs is the style that the unknown one must look like. otherKnown is a valid style
        // that looks different and proves that the field matters in this setup.
        uint32_t unknown, drawnAs, otherKnown;
    } cases[] = {
        {"fill style 8", &ShapeCall::fillStyle, 8, 0, 2},
        {"fill style 0xFFFFFFFF", &ShapeCall::fillStyle, 0xFFFFFFFFu, 0, 7},
        {"border style 6", &ShapeCall::borderStyle, 6, 0, 1},
        {"border style 0x80000000", &ShapeCall::borderStyle, 0x80000000u, 0, 4},
        {"inner style 3", &ShapeCall::innerStyle, 3, 0, 1},
        {"inner style 5", &ShapeCall::innerStyle, 5, 0, 2},
        {"outer style 3", &ShapeCall::outerStyle, 3, 0, 1},
        {"outer style 0xFFFFFFFF", &ShapeCall::outerStyle, 0xFFFFFFFFu, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts afresh from base, so a style set by one case does not reach the next.
        ShapeCall call = base;
        call.*c.field = c.otherKnown;
        const std::vector<ColorRef> other = Drawn(call);
        call.*c.field = c.drawnAs;
        const std::vector<ColorRef> expected = Drawn(call);
        // If both known styles drew alike, the comparison at the end would pass whatever the
        // unknown style did.
        ASSERT_NE(expected, other) << "the style makes no difference here";
        call.*c.field = c.unknown;
        Clear();
        // An unknown style of these four kinds is accepted and succeeds, unlike an unknown shape
        // or back style, which is refused.
        EXPECT_EQ(Draw(call), QV_SUCCESS);
        EXPECT_EQ(Snapshot(canvas_), expected);
    }
}

TEST_F(Draw3dShape, RefusedCallsPaintNothing) {
    Clear();
    // Kept for all the cases below: the canvas is not cleared between them, because a refused call
    // must leave it as it was.
    const std::vector<ColorRef> before = Snapshot(canvas_);
    struct Case {
        const char* what;
        // Spoils one property of a call that is otherwise valid, so the status can be traced to
        // that property. 1002 is one past its group, 8193 one past the largest side, and the last
        // width, 2^32 - 1, would turn into -1 in 32-bit arithmetic.
        std::function<void(ShapeCall&)> change;
        int32_t status;
    } cases[] = {
        {"shape 999", [](ShapeCall& c) { c.shape = 999; }, QV_ERR_INVALID_ARG},
        {"shape 1002", [](ShapeCall& c) { c.shape = 1002; }, QV_ERR_INVALID_ARG},
        {"shape 12000", [](ShapeCall& c) { c.shape = 12000; }, QV_ERR_INVALID_ARG},
        {"back style 5", [](ShapeCall& c) { c.backStyle = 5; }, QV_ERR_INVALID_ARG},
        {"empty rectangle", [](ShapeCall& c) { c.rect = {20, 20, 20, 60}; }, QV_ERR_BAD_SIZE},
        {"upside down", [](ShapeCall& c) { c.rect = {20, 60, 80, 20}; }, QV_ERR_BAD_SIZE},
        {"too large", [](ShapeCall& c) { c.rect = {0, 0, 8193, 10}; }, QV_ERR_BAD_SIZE},
        {"wrapping", [](ShapeCall& c) { c.rect = {INT32_MIN, 0, INT32_MAX, 10}; }, QV_ERR_BAD_SIZE},
    };
    for (const Case& c : cases) {
        ShapeCall call;
        // With a solid back, a painter that filled the background before checking its arguments
        // would leave blue on the canvas.
        call.backStyle = 1;
        c.change(call);
        EXPECT_EQ(Draw(call), c.status) << c.what;
        EXPECT_EQ(Snapshot(canvas_), before) << c.what;
    }
    ShapeCall call;
    // A missing rectangle counts as a bad argument, not as a bad size.
    EXPECT_EQ(Draw(call, nullptr), QV_ERR_INVALID_ARG);
    // A null context, with a valid shape and rectangle so that nothing else gives cause to refuse.
    EXPECT_EQ(painter_.get()(nullptr, 1000, &kRect, 0, nullptr, nullptr, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0),
              QV_ERR_INVALID_ARG);
    // An image back style without an image falls back to the back colour.
    call.backStyle = 3;
    // The thin diamond again, so that the corner shows the back and not the shape.
    call.shape = 5005;
    Drawn(call);
    EXPECT_EQ(At(kRect.left + 1, kRect.top + 1), kBack);
}

}  // namespace
}  // namespace qv::paint_test
