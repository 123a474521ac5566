// The software raster of the headless backend: GDI's pixel rules for
// rectangles, fills, lines, clipping and stretching, and the bookkeeping of
// objects and palettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "qv/headless/headless.h"
#include "qv/platform/draw.h"
#include "qv/platform/draw_scope.h"

namespace {

using qv::ColorRef;
using qv::GdiObject;
using qv::Rect;

// A new raster starts out white, so counting white pixels measures what no drawing has touched.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = qv::Rgb(255, 0, 0);
constexpr ColorRef kBlue = qv::Rgb(0, 0, 255);
constexpr ColorRef kGreen = qv::Rgb(0, 200, 0);

// The bounding box and number of the pixels of one colour.
struct Area {
    // The box starts inside out, so the first matching pixel sets all four sides. When the colour
    // does not occur the box stays that way and the count is 0, and it cannot equal a rectangle a
    // test expects.
    Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int count = 0;
};

// Reads the surface through GetPixel, which reports clipped pixels as invalid. A test that has set
// a clip region must remove it before counting, or pixels outside the region are missed.
Area PixelsOf(qv::DrawContext& dc, int32_t width, int32_t height, ColorRef color) {
    Area area;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (dc.GetPixel(x, y) == color) {
                ++area.count;
                area.bounds.left = std::min(area.bounds.left, x);
                area.bounds.top = std::min(area.bounds.top, y);
                // One more than the pixel's position, so that right and bottom are exclusive like
                // the other rectangles here: a single pixel at (3, 4) gives {3, 4, 4, 5}.
                area.bounds.right = std::max(area.bounds.right, x + 1);
                area.bounds.bottom = std::max(area.bounds.bottom, y + 1);
            }
    return area;
}

// Gives each test a fresh 40 x 40 context, owned by the fixture and destroyed after the test.
// Tests that create objects delete them themselves, directly or through the list that UseBrush
// fills.
class RasterTest : public ::testing::Test {
protected:
    static constexpr int32_t kSize = 40;
    void SetUp() override {
        dc = qv::headless::CreateRasterDC(kSize, kSize);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override { qv::headless::DestroyRasterDC(dc); }

    Area Pixels(ColorRef color) { return PixelsOf(*dc, kSize, kSize, color); }

    // Selects a new solid brush and keeps it for deletion at the end.
    void UseBrush(ColorRef color) {
        const GdiObject brush = dc->CreateSolidBrush(color);
        made.push_back(brush);
        dc->SelectObject(brush);
    }
    void ReleaseMade() {
        // A pen from the list may still be selected, and deleting it would then be deferred, so
        // the null pen takes its place first. A brush that is still selected is freed later, when
        // it is deselected or the context goes.
        dc->SelectObject(dc->StockNullPen());
        for (GdiObject object : made) dc->DeleteObject(object);
        made.clear();
    }

    qv::DrawContext* dc = nullptr;
    std::vector<GdiObject> made;
};

TEST_F(RasterTest, StartsWhiteAndReportsPixelsOutsideAsInvalid) {
    EXPECT_EQ(Pixels(kWhite).count, kSize * kSize);
    EXPECT_EQ(dc->GetPixel(-1, 0), qv::headless::kInvalidColor);
    EXPECT_EQ(dc->GetPixel(0, kSize), qv::headless::kInvalidColor);
    dc->SetPixel(kSize, 3, kRed);  // outside: ignored
    dc->SetPixel(3, 4, kRed);
    EXPECT_EQ(dc->GetPixel(3, 4), kRed);
    EXPECT_EQ(Pixels(kRed).count, 1);
}

TEST_F(RasterTest, RectangleWithoutPenLeavesOutTheLastColumnAndRow) {
    UseBrush(kRed);
    dc->SelectObject(dc->StockNullPen());
    // The call spans 11 x 6 pixels. Without a pen GDI leaves out the last column and row as well,
    // so 10 x 5 are filled and the box ends at (20, 15).
    dc->Rectangle(10, 10, 21, 16);
    const Area red = Pixels(kRed);
    EXPECT_EQ(red.count, 10 * 5);
    EXPECT_EQ(red.bounds, (Rect{10, 10, 20, 15}));
    ReleaseMade();
}

TEST_F(RasterTest, RectangleWithPenOutlinesTheInsideEdgesAndFillsTheInterior) {
    UseBrush(kRed);
    dc->SelectObject(dc->StockBlackPen());
    dc->Rectangle(10, 10, 20, 15);
    const Area outline = Pixels(0x000000);
    EXPECT_EQ(outline.bounds, (Rect{10, 10, 20, 15}));
    // Two full rows of 10 and, between them, two columns of the remaining 3 pixels make 26. The
    // corners are counted once, with the rows.
    EXPECT_EQ(outline.count, 2 * 10 + 2 * 3);
    const Area inside = Pixels(kRed);
    EXPECT_EQ(inside.bounds, (Rect{11, 11, 19, 14}));
    EXPECT_EQ(inside.count, 8 * 3);

    // Swapped corners draw the same rectangle, as GDI normalises them.
    UseBrush(kBlue);
    dc->Rectangle(30, 30, 25, 25);
    // The first outline is still on the surface, so the black box reaches from its corner at 10 to
    // the new one's end at 30. The blue interior belongs to the second rectangle alone.
    EXPECT_EQ(Pixels(0x000000).bounds, (Rect{10, 10, 30, 30}));
    EXPECT_EQ(Pixels(kBlue).bounds, (Rect{26, 26, 29, 29}));

    const GdiObject pen = dc->CreatePen(kGreen, 1);
    dc->SelectObject(pen);
    dc->Rectangle(0, 0, 3, 3);
    // A 3 x 3 rectangle has 9 pixels: 8 of outline and the one in the middle, which gets the blue
    // brush that is still selected.
    EXPECT_EQ(Pixels(kGreen).count, 8);
    EXPECT_EQ(dc->GetPixel(1, 1), kBlue);
    made.push_back(pen);
    ReleaseMade();
}

TEST_F(RasterTest, FillRectFillsRightAndBottomExclusiveIgnoringThePen) {
    const GdiObject brush = dc->CreateSolidBrush(kBlue);
    // Selected so that an outline would show: the black count of 0 in each case proves that
    // FillRect uses the brush it is given and no pen.
    dc->SelectObject(dc->StockBlackPen());
    struct Case {
        Rect rect;
        int expected;
    };
    const Case cases[] = {
        {{2, 3, 7, 5}, 5 * 2},
        {{7, 5, 2, 3}, 0},            // inverted: nothing, FillRect does not normalise
        {{4, 4, 4, 9}, 0},            // empty
        {{-5, -5, 2, 2}, 2 * 2},      // cut at the surface edge
        {{38, 38, 100, 100}, 2 * 2},
    };
    for (const Case& c : cases) {
        dc->FillRect({0, 0, kSize, kSize}, dc->StockGrayBrush());
        dc->FillRect(c.rect, brush);
        EXPECT_EQ(Pixels(kBlue).count, c.expected) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(Pixels(0x000000).count, 0);
    }
    // Holds for the last case, whose rectangle starts at 38 and is cut at 40, leaving 2 x 2 blue
    // pixels on the grey.
    EXPECT_EQ(Pixels(0x808080).count, kSize * kSize - 4);
    dc->DeleteObject(brush);
}

TEST_F(RasterTest, LineToLeavesOutTheEndPointAndMovesThePosition) {
    dc->SelectObject(dc->StockBlackPen());
    struct Case {
        qv::Point from, to;
        int count;
    };
    // The count is the longer of the two distances, since the end point is left out. From (30, 5)
    // to (24, 8) that is 6 across against 3 down, so 6 pixels.
    const Case cases[] = {
        {{2, 2}, {12, 2}, 10},  // horizontal
        {{5, 20}, {5, 10}, 10},  // vertical, upwards
        {{20, 20}, {30, 30}, 10},  // diagonal
        {{30, 5}, {24, 8}, 6},     // shallow, right to left
        {{1, 1}, {1, 1}, 0},       // a point: nothing
    };
    for (const Case& c : cases) {
        dc->FillRect({0, 0, kSize, kSize}, dc->StockGrayBrush());
        dc->MoveTo(c.from.x, c.from.y);
        dc->LineTo(c.to.x, c.to.y);
        EXPECT_EQ(Pixels(0x000000).count, c.count) << c.to.x << "," << c.to.y;
        EXPECT_NE(dc->GetPixel(c.to.x, c.to.y), 0x000000u) << "end point drawn";
        if (c.count > 0) {
            EXPECT_EQ(dc->GetPixel(c.from.x, c.from.y), 0x000000u);
        }
    }
    // The next line starts where the last one ended.
    dc->FillRect({0, 0, kSize, kSize}, dc->StockGrayBrush());
    dc->MoveTo(0, 0);
    // Draws x 0 to 2 and leaves out its end point (3, 0), which the next line then draws as its
    // own first pixel. Two legs of 3 make 6 with no gap at the corner.
    dc->LineTo(3, 0);
    dc->LineTo(3, 3);
    EXPECT_EQ(dc->GetPixel(3, 0), 0x000000u);
    EXPECT_EQ(Pixels(0x000000).count, 6);

    dc->SelectObject(dc->StockNullPen());
    // A line without a pen leaves no pixel behind, so the count stays at 6.
    dc->LineTo(10, 3);
    EXPECT_EQ(Pixels(0x000000).count, 6);
}

TEST_F(RasterTest, ClippingToARegionDifferenceLeavesTheHoleUntouched) {
    const GdiObject whole = dc->CreateRectRegion({0, 0, 20, 20});
    const GdiObject hole = dc->CreateRectRegion({5, 5, 15, 15});
    // CombineRegionDiff writes into a region that already exists. This one is a placeholder whose
    // own single pixel plays no part in the result.
    const GdiObject frame = dc->CreateRectRegion({0, 0, 1, 1});
    dc->CombineRegionDiff(frame, whole, hole);
    dc->SelectClipRegion(frame);
    // The context keeps its own copy of the clipping.
    dc->DeleteObject(frame);

    const GdiObject brush = dc->CreateSolidBrush(kRed);
    dc->SelectObject(brush);
    dc->SelectObject(dc->StockBlackPen());
    dc->Rectangle(0, 0, 20, 20);
    // Paints over the black outline of the rectangle before it, so the black counted at the end
    // comes from the line alone.
    dc->FillRect({0, 0, kSize, kSize}, brush);
    dc->MoveTo(0, 10);
    dc->LineTo(kSize, 10);
    dc->SetPixel(10, 12, kBlue);
    EXPECT_EQ(dc->GetPixel(10, 10), qv::headless::kInvalidColor) << "clipped pixels read as invalid";

    // Selecting 0 removes the clipping, which has to happen before counting. The frame covers 400
    // - 100 = 300 pixels, and the remaining 1300 must still be white.
    dc->SelectClipRegion(0);
    EXPECT_EQ(Pixels(kWhite).count, kSize * kSize - (400 - 100));
    EXPECT_EQ(Pixels(kWhite).bounds, (Rect{0, 0, kSize, kSize}));
    for (int32_t y = 5; y < 15; ++y)
        for (int32_t x = 5; x < 15; ++x) ASSERT_EQ(dc->GetPixel(x, y), kWhite) << x << "," << y;
    // The line runs along y = 10 through the hole. Inside the frame it can touch x 0 to 4 and x 15
    // to 19.
    EXPECT_EQ(Pixels(0x000000).count, 5 + 5 + 0) << "only the line's parts outside the hole";

    // The brush is still selected. Putting a stock brush in its place lets the deletion below take
    // effect at once.
    dc->SelectObject(dc->StockNullPen());
    dc->SelectObject(dc->StockGrayBrush());
    for (GdiObject object : {whole, hole, brush}) dc->DeleteObject(object);
}

TEST_F(RasterTest, RegionDifferencesCombineAndMayOverwriteAnOperand) {
    // a minus b, then (a minus b) minus c into a itself: two holes.
    const GdiObject a = dc->CreateRectRegion({0, 0, 30, 10});
    const GdiObject b = dc->CreateRectRegion({2, 2, 6, 6});
    const GdiObject c = dc->CreateRectRegion({25, -5, 40, 20});  // over the right edge
    dc->CombineRegionDiff(a, a, b);
    // The region starts with 300 pixels. Taking out b removes 4 x 4 = 16, and c cuts off
    // everything from x = 25, which leaves 25 x 10 - 16 = 234.
    dc->CombineRegionDiff(a, a, c);
    dc->SelectClipRegion(a);
    dc->FillRect({0, 0, kSize, kSize}, dc->StockGrayBrush());
    dc->SelectClipRegion(0);
    EXPECT_EQ(Pixels(0x808080).count, 25 * 10 - 16);
    EXPECT_EQ(Pixels(0x808080).bounds, (Rect{0, 0, 25, 10}));
    EXPECT_EQ(dc->GetPixel(3, 3), kWhite);

    // An empty region clips everything away.
    const GdiObject empty = dc->CreateRectRegion({5, 5, 5, 9});
    // A region with no area is not the same as no region: this one lets nothing through, while
    // selecting 0 afterwards lifts the clipping again.
    dc->SelectClipRegion(empty);
    dc->FillRect({0, 0, kSize, kSize}, dc->StockGrayBrush());
    dc->SelectClipRegion(0);
    EXPECT_EQ(Pixels(0x808080).count, 25 * 10 - 16);
    for (GdiObject object : {a, b, c, empty}) dc->DeleteObject(object);
}

// A bottom-up B, G, R image whose rows are padded to the given stride.
struct Image {
    int32_t width, height, bitsPerPixel, stride;
    std::vector<uint8_t> bits;
    // The bytes start as 0xEE, so a raster that took row padding for pixels would show a colour
    // that no test sets.
    Image(int32_t w, int32_t h, int32_t bpp, int32_t rowStride)
        : width(w), height(h), bitsPerPixel(bpp), stride(rowStride), bits(size_t(rowStride * h), 0xEE) {}
    // (x, y) counted from the top, as on screen.
    void Set(int32_t x, int32_t y, ColorRef color) {
        // Rows are stored from the bottom up. In a 2 x 2 image of 24 bits with stride 12, the
        // top-left pixel is at byte 12 and the bottom-right one at byte 3. With 32 bits the fourth
        // byte is left untouched.
        uint8_t* pixel = &bits[size_t((height - 1 - y) * stride + x * (bitsPerPixel / 8))];
        pixel[0] = qv::BlueOf(color);
        pixel[1] = qv::GreenOf(color);
        pixel[2] = qv::RedOf(color);
    }
};

TEST_F(RasterTest, StretchImageIsNearestNeighbourOfTheBottomUpImage) {
    for (int32_t bitsPerPixel : {24, 32}) {
        SCOPED_TRACE(bitsPerPixel);
        // Two pixels need 6 or 8 bytes, yet the rows are 12 apart. Code that worked out the row
        // distance from the width would read the upper row from the wrong place.
        Image image(2, 2, bitsPerPixel, 12);  // rows padded beyond 2 pixels
        image.Set(0, 0, kRed);
        image.Set(1, 0, kGreen);
        image.Set(0, 1, kBlue);
        image.Set(1, 1, 0x000000);
        dc->FillRect({0, 0, kSize, kSize}, dc->StockGrayBrush());
        dc->StretchImage({10, 20, 14, 24}, 2, 2, bitsPerPixel, image.stride, image.bits.data());
        EXPECT_EQ(Pixels(kRed).bounds, (Rect{10, 20, 12, 22}));
        EXPECT_EQ(Pixels(kGreen).bounds, (Rect{12, 20, 14, 22}));
        EXPECT_EQ(Pixels(kBlue).bounds, (Rect{10, 22, 12, 24}));
        EXPECT_EQ(Pixels(0x000000).bounds, (Rect{12, 22, 14, 24}));
        // Each source pixel becomes a 2 x 2 block, 16 pixels together, and the grey around them
        // must be unchanged.
        EXPECT_EQ(Pixels(0x808080).count, kSize * kSize - 16);
    }

    // Shrinking takes every other source pixel, starting with the first.
    Image row(4, 1, 24, 12);
    for (int32_t x = 0; x < 4; ++x) row.Set(x, 0, ColorRef(x + 1));
    // Four source pixels go into two, so the destination takes source columns 0 and 2, which hold
    // the colours 1 and 3. Averaging neighbours would give other values.
    dc->StretchImage({0, 0, 2, 1}, 4, 1, 24, row.stride, row.bits.data());
    EXPECT_EQ(dc->GetPixel(0, 0), 1u);
    EXPECT_EQ(dc->GetPixel(1, 0), 3u);
}

TEST_F(RasterTest, StretchImageIsClippedAndRefusesUnusableImages) {
    Image image(1, 1, 24, 4);
    image.Set(0, 0, kRed);
    const GdiObject clip = dc->CreateRectRegion({0, 0, 35, 35});
    dc->SelectClipRegion(clip);
    dc->StretchImage({30, 30, 50, 50}, 1, 1, 24, image.stride, image.bits.data());
    dc->SelectClipRegion(0);
    // The single pixel is stretched over 20 x 20 from (30, 30), and the clip region ends at 35, so
    // a 5 x 5 square remains.
    EXPECT_EQ(Pixels(kRed).bounds, (Rect{30, 30, 35, 35}));
    dc->DeleteObject(clip);

    struct Case {
        const char* name;
        int32_t width, height, bitsPerPixel, stride;
        const uint8_t* bits;
    };
    // Each row spoils one argument of an otherwise usable image. The short stride, for example,
    // offers 4 bytes where two pixels of 24 bits need 6.
    const Case refused[] = {
        {"16 bits", 1, 1, 16, 4, image.bits.data()},
        {"null bits", 1, 1, 24, 4, nullptr},
        {"short stride", 2, 1, 24, 4, image.bits.data()},
        {"no width", 0, 1, 24, 4, image.bits.data()},
    };
    for (const Case& c : refused) {
        dc->StretchImage({0, 0, 10, 10}, c.width, c.height, c.bitsPerPixel, c.stride, c.bits);
        EXPECT_EQ(dc->GetPixel(0, 0), kWhite) << c.name;
    }
}

TEST(RasterOverImageTest, DrawsIntoTheImageBottomUpInBlueGreenRedOrder) {
    for (int32_t bitsPerPixel : {24, 32}) {
        SCOPED_TRACE(bitsPerPixel);
        const int32_t stride = 16;
        // Three rows of 16 bytes and 4 more behind them. Everything starts as 0x11, so a write
        // into the padding or past the end can be seen afterwards.
        std::vector<uint8_t> bits(size_t(stride * 3) + 4, 0x11);  // 4 guard bytes after the image
        qv::DrawContext* dc = qv::headless::CreateRasterDCOverImage(3, 3, bitsPerPixel, stride, bits.data());
        ASSERT_NE(dc, nullptr);
        const GdiObject brush = dc->CreateSolidBrush(qv::Rgb(1, 2, 3));
        // Reaches well beyond the 3 x 3 surface on every side, so the fill has to be cut at the
        // edges before it touches the caller's memory.
        dc->FillRect({-10, -10, 10, 10}, brush);
        dc->SetPixel(0, 0, qv::Rgb(9, 8, 7));  // top-left: the last row in memory
        dc->DeleteObject(brush);
        qv::headless::DestroyRasterDC(dc);

        const size_t bytes = size_t(bitsPerPixel / 8);
        const uint8_t* topLeft = &bits[size_t(2 * stride)];
        EXPECT_EQ(topLeft[0], 7);
        EXPECT_EQ(topLeft[1], 8);
        EXPECT_EQ(topLeft[2], 9);
        // The bottom row on screen is the first in memory, so its third pixel starts at byte 6
        // with 24 bits and at byte 8 with 32.
        const uint8_t* bottomRight = &bits[2 * bytes];
        EXPECT_EQ(bottomRight[0], 3);
        EXPECT_EQ(bottomRight[1], 2);
        EXPECT_EQ(bottomRight[2], 1);
        // Row padding and the bytes after the image stay as they were.
        EXPECT_EQ(bits[3 * bytes], 0x11);
        EXPECT_EQ(bits[size_t(stride) - 1], 0x11);
        for (size_t i = size_t(stride * 3); i < bits.size(); ++i) EXPECT_EQ(bits[i], 0x11);
    }

    // Large enough for a 4 x 4 image of 32 bits, so it is the argument under test that causes the
    // refusal. A stride of 11, for example, is one byte short of four 24-bit pixels.
    uint8_t pixels[64] = {};
    EXPECT_EQ(qv::headless::CreateRasterDCOverImage(4, 4, 16, 8, pixels), nullptr);
    EXPECT_EQ(qv::headless::CreateRasterDCOverImage(4, 4, 24, 11, pixels), nullptr);
    EXPECT_EQ(qv::headless::CreateRasterDCOverImage(4, 4, 32, 16, nullptr), nullptr);
    EXPECT_EQ(qv::headless::CreateRasterDCOverImage(-1, 4, 32, 16, pixels), nullptr);
    EXPECT_EQ(qv::headless::CreateRasterDC(-1, 5), nullptr);
    // The sides are 2^20, so the surface would have 2^40 pixels, more than a 32-bit size can hold.
    // The call must give null instead of a surface too small for its stated size.
    EXPECT_EQ(qv::headless::CreateRasterDC(1 << 20, 1 << 20), nullptr);
}

TEST_F(RasterTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
    const GdiObject brush = dc->CreateSolidBrush(kRed);
    const GdiObject pen = dc->CreatePen(kBlue, 1);
    // Brush and pen are held separately: selecting the pen next returns the default pen, not this
    // brush. A caller restores the state by selecting the returned object again.
    const GdiObject defaultBrush = dc->SelectObject(brush);
    EXPECT_NE(defaultBrush, 0u);
    EXPECT_EQ(dc->SelectObject(pen), dc->StockBlackPen()) << "the default pen is the stock black pen";
    EXPECT_EQ(dc->SelectObject(dc->StockGrayBrush()), brush);
    EXPECT_EQ(dc->SelectObject(dc->StockNullPen()), pen);
    EXPECT_EQ(dc->SelectObject(defaultBrush), dc->StockGrayBrush());
    EXPECT_EQ(dc->SelectObject(0), 0u);
    // A number close to the largest possible handle, chosen so that no object made here has it.
    // The result 0 is the sign of failure, the same as for selecting 0.
    EXPECT_EQ(dc->SelectObject(~GdiObject(0) - 7), 0u) << "no such object";
    EXPECT_EQ(dc->SelectObject(dc->StockBlackPen()), dc->StockNullPen()) << "failed selections change nothing";
    dc->DeleteObject(brush);
    dc->DeleteObject(pen);
}

TEST_F(RasterTest, ObjectsAreCountedUntilDeletedAndDeletingASelectedOneIsDeferred) {
    // Other objects may already exist in the process, so the total is compared with this start
    // value. The count for the context itself can be checked as a plain number.
    const size_t before = qv::headless::LiveGdiObjectCount();
    const GdiObject brush = dc->CreateSolidBrush(kRed);
    const GdiObject region = dc->CreateRectRegion({0, 0, 5, 5});
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), before + 2);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), 2u);

    const GdiObject previous = dc->SelectObject(brush);
    // The object is still selected, so it is just marked for deletion: it goes on drawing and
    // counting until another brush takes its place.
    dc->DeleteObject(brush);
    dc->Rectangle(0, 0, 3, 3);
    EXPECT_EQ(dc->GetPixel(1, 1), kRed) << "a selected brush stays usable after DeleteObject";
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), 2u);
    dc->SelectObject(previous);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), 1u) << "freed once deselected";

    dc->DeleteObject(region);
    dc->DeleteObject(region);  // twice: harmless
    // The stock objects belong to no test. Deleting them must change neither the count nor their
    // use, which the grey rectangle below confirms.
    for (GdiObject stock : {dc->StockGrayBrush(), dc->StockBlackPen(), dc->StockNullPen()}) dc->DeleteObject(stock);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), before);
    dc->SelectObject(dc->StockGrayBrush());
    dc->Rectangle(0, 0, 3, 3);
    EXPECT_EQ(dc->GetPixel(1, 1), 0x808080u) << "stock objects survive DeleteObject";
}

// Separates what ends with a context from what does not. The selected brush, already marked for
// deletion, is freed as the context goes, while the pen, which nobody has deleted, lives on.
TEST(RasterLifetimeTest, DestroyingAContextDeselectsItsObjectsWhichOutliveIt) {
    const size_t objectsBefore = qv::headless::LiveGdiObjectCount();
    const size_t contextsBefore = qv::headless::LiveRasterDCCount();
    qv::DrawContext* first = qv::headless::CreateRasterDC(4, 4);
    qv::DrawContext* second = qv::headless::CreateRasterDC(4, 4);
    EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsBefore + 2);

    const GdiObject selected = first->CreateSolidBrush(kRed);
    const GdiObject kept = first->CreatePen(kBlue, 1);
    first->SelectObject(selected);
    first->DeleteObject(selected);  // deferred while selected
    qv::headless::DestroyRasterDC(first);
    EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsBefore + 1);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), objectsBefore + 1) << "the pen outlives its maker";
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(first), 0u) << "a destroyed context counts nothing";

    // Objects are the process's: another context may use and delete them.
    second->SelectObject(kept);
    second->MoveTo(0, 0);
    second->LineTo(2, 0);
    EXPECT_EQ(second->GetPixel(0, 0), kBlue);
    // The pen must be deselected first, or its deletion would be put off and the count on the next
    // line but one would still include it.
    second->SelectObject(second->StockBlackPen());
    second->DeleteObject(kept);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), objectsBefore);
    qv::headless::DestroyRasterDC(second);
    // A null context is accepted and changes no count, so cleaning up after a failed creation
    // needs no test for null.
    qv::headless::DestroyRasterDC(nullptr);
    EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsBefore);
}

TEST_F(RasterTest, PalettesAreSelectedAndRealisedWithBookkeeping) {
    EXPECT_FALSE(dc->NeedsPalette());
    qv::headless::SetNeedsPalette(dc, true);
    EXPECT_TRUE(dc->NeedsPalette());

    const GdiObject defaultPalette = qv::headless::SelectedPalette(dc);
    const GdiObject palette = dc->CreateHalftonePalette();
    ASSERT_NE(palette, 0u);
    // Palettes have their own call, as in GDI. The refusal returns 0 and leaves the selected
    // palette as it was.
    EXPECT_EQ(dc->SelectObject(palette), 0u) << "palettes are not selected with SelectObject";
    EXPECT_EQ(qv::headless::SelectedPalette(dc), defaultPalette);
    EXPECT_EQ(dc->SelectPalette(palette, false), defaultPalette);
    EXPECT_EQ(dc->SelectPalette(dc->StockGrayBrush(), false), 0u) << "a brush is no palette";
    dc->RealizePalette();
    EXPECT_EQ(qv::headless::SelectedPalette(dc), palette);
    EXPECT_EQ(qv::headless::RealizeCount(dc), 1);
    // Puts the default palette back so that the deletion below is not deferred. Deselecting alone
    // frees nothing: the count stays at 1 until DeleteObject.
    EXPECT_EQ(dc->SelectPalette(defaultPalette, false), palette);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), 1u);
    dc->DeleteObject(palette);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), 0u);
}

TEST_F(RasterTest, AttachedDCGivesBackTheContextBehindAHandle) {
    {
        qv::AttachedDC attached(dc->Handle());
        ASSERT_TRUE(attached);
        EXPECT_EQ(attached.get(), dc);
        attached->SetPixel(0, 0, kRed);
    }
    EXPECT_EQ(dc->GetPixel(0, 0), kRed) << "the attached context is the same, and is not destroyed";
    int notAContext = 0;
    // The address of an ordinary variable is not null but belongs to no context, so attaching
    // gives an empty result that callers can test, just as with null.
    EXPECT_FALSE(qv::AttachedDC(&notAContext));
    EXPECT_FALSE(qv::AttachedDC(nullptr));

    qv::DrawContext* gone = qv::headless::CreateRasterDC(2, 2);
    // Taken while the context still exists. After its destruction the same handle must attach to
    // nothing.
    const qv::NativeDC handle = gone->Handle();
    qv::headless::DestroyRasterDC(gone);
    EXPECT_FALSE(qv::AttachedDC(handle));
}

// HS_DIAGCROSS: both diagonals of every 8 x 8 cell, counted from the
// context's origin.
bool OnDiagonalCross(int32_t x, int32_t y) { return (x & 7) == (y & 7) || (x & 7) == 7 - (y & 7); }

TEST_F(RasterTest, DiagonalCrossHatchIsGdisPatternAlignedToTheOrigin) {
    dc->FillRect({0, 0, kSize, kSize}, dc->StockGrayBrush());
    const GdiObject hatch = dc->CreateHatchBrush(qv::kHatchDiagCross, kRed);
    ASSERT_NE(hatch, 0u);
    // Started off the pattern's grid: the pattern stays where the origin puts it.
    dc->FillRect({3, 5, 30, 37}, hatch);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x) {
            const bool inside = x >= 3 && x < 30 && y >= 5 && y < 37;
            // Between the lines of the hatch the fill lays down white over the grey, so the brush
            // covers its whole rectangle and leaves no holes.
            const ColorRef expected = !inside ? 0x808080 : OnDiagonalCross(x, y) ? kRed : kWhite;
            ASSERT_EQ(dc->GetPixel(x, y), expected) << x << "," << y;
        }
    dc->DeleteObject(hatch);
}

TEST_F(RasterTest, HatchBrushesFillRectanglesAndAreCountedObjects) {
    const size_t before = qv::headless::LiveGdiObjectCount(dc);
    const GdiObject hatch = dc->CreateHatchBrush(qv::kHatchDiagCross, kBlue);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), before + 1);
    const GdiObject previous = dc->SelectObject(hatch);
    dc->SelectObject(dc->StockNullPen());
    dc->Rectangle(0, 0, 17, 17);  // without a pen: 16 x 16, two cells
    // The 16 x 16 area holds four cells. In each the two diagonals have 8 pixels apiece and, the
    // side being even, share none, so 16 are coloured.
    EXPECT_EQ(Pixels(kBlue).count, 4 * 16);
    EXPECT_EQ(Pixels(kBlue).bounds, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(dc->GetPixel(3, 4), kBlue);
    EXPECT_EQ(dc->GetPixel(3, 5), kWhite);
    dc->SelectObject(previous);
    dc->DeleteObject(hatch);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), before);

    // The other styles follow GDI's patterns too, e.g. the forward diagonal
    // falls from left to right, starting in each cell's top-left corner.
    const GdiObject forward = dc->CreateHatchBrush(2, kGreen);  // HS_FDIAGONAL
    // Starts at y = 20, in the middle of a cell. Row 24 is the first row of the next cell, so the
    // line is at x = 0 there, while row 21 is row 5 of the cell before and has it at x = 5.
    dc->FillRect({0, 20, 8, 32}, forward);
    EXPECT_EQ(dc->GetPixel(0, 24), kGreen);
    EXPECT_EQ(dc->GetPixel(1, 25), kGreen);
    EXPECT_EQ(dc->GetPixel(7, 24), kWhite);
    EXPECT_EQ(dc->GetPixel(5, 21), kGreen) << "row 5 of the cell above";
    dc->DeleteObject(forward);

    // GDI's hatch styles run from 0 to 5, so -1 and 6 lie just outside. A refused style gives 0
    // and creates no object, as the count below shows.
    for (int style : {-1, 6, 99}) EXPECT_EQ(dc->CreateHatchBrush(style, kRed), 0u) << style;
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), before);
}

TEST_F(RasterTest, StretchImagePartTakesItsSourceRectangleFromTheTop) {
    // A 4 x 4 image whose pixel (x, y), counted from the top, holds x + 10 y + 1.
    Image image(4, 4, 24, 12);
    // The formula gives each of the 16 pixels its own value, so a wrong row or column shows at
    // once: (1, 1) holds 12 and (2, 2) holds 23. The added 1 keeps the first pixel from being
    // black.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) image.Set(x, y, ColorRef(x + 10 * y + 1));
    struct Case {
        const char* name;
        Rect dest, source;
        std::vector<std::pair<qv::Point, ColorRef>> pixels;
    };
    // Where the source reaches beyond the image, the scale stays that of the whole rectangles.
    // With the source from -2 to 2 on 4 columns, columns 0 and 1 have no source and are left
    // alone, and column 2 shows image column 0.
    const Case cases[] = {
        {"the middle, doubled", {10, 10, 14, 14}, {1, 1, 3, 3},
         {{{10, 10}, 12}, {{11, 11}, 12}, {{12, 10}, 13}, {{13, 13}, 23}, {{14, 14}, kWhite}}},
        {"the bottom row, shrunk", {0, 0, 2, 1}, {0, 3, 4, 4}, {{{0, 0}, 31}, {{1, 0}, 33}, {{0, 1}, kWhite}}},
        {"partly left of the image: that part stays", {0, 0, 4, 2}, {-2, 0, 2, 2},
         {{{0, 0}, kWhite}, {{1, 1}, kWhite}, {{2, 0}, 1}, {{3, 1}, 12}}},
        {"wholly below the image: nothing", {0, 0, 4, 4}, {0, 4, 4, 8}, {{{0, 0}, kWhite}, {{3, 3}, kWhite}}},
        {"an empty source: nothing", {0, 0, 4, 4}, {2, 2, 2, 4}, {{{0, 0}, kWhite}}},
    };
    const GdiObject white = dc->CreateSolidBrush(kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the previous case, so a pixel expected to be white shows that this call did not
        // draw there.
        dc->FillRect({0, 0, kSize, kSize}, white);
        dc->StretchImagePart(c.dest, c.source, 4, 4, 24, image.stride, image.bits.data());
        for (const auto& [point, color] : c.pixels)
            EXPECT_EQ(dc->GetPixel(point.x, point.y), color) << point.x << "," << point.y;
    }
    dc->DeleteObject(white);
}

TEST_F(RasterTest, ScopedObjectsAreSelectedOutAndDeletedWhenTheScopeEnds) {
    const size_t before = qv::headless::LiveGdiObjectCount(dc);
    const GdiObject defaultPalette = qv::headless::SelectedPalette(dc);
    dc->SelectObject(dc->StockGrayBrush());
    dc->SelectObject(dc->StockNullPen());
    {
        // The order of declaration matters. C++ destroys the locals in reverse, so the selections
        // are undone before the owners delete their objects, and no deletion hits an object still
        // in use.
        const qv::OwnedObject brush(*dc, dc->CreateSolidBrush(kRed));
        const qv::OwnedObject pen(*dc, dc->CreatePen(kBlue, 1));
        const qv::OwnedObject palette(*dc, dc->CreateHalftonePalette());
        const qv::SelectedObject selectedBrush(*dc, brush.get());
        const qv::SelectedObject selectedPen(*dc, pen.get());
        const qv::ForegroundPalette foreground(*dc, palette.get());
        EXPECT_EQ(qv::headless::SelectedPalette(dc), palette.get());
        // The three owned objects are alive here. After the closing brace the count must be back
        // at its start, with no explicit DeleteObject in the test.
        EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), before + 3);
        dc->Rectangle(0, 0, 10, 10);
        EXPECT_EQ(dc->GetPixel(0, 0), kBlue);
        EXPECT_EQ(dc->GetPixel(5, 5), kRed);
    }
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(dc), before);
    EXPECT_EQ(qv::headless::SelectedPalette(dc), defaultPalette);
    // The grey brush and the null pen are back: no outline.
    dc->Rectangle(20, 20, 30, 30);
    EXPECT_EQ(dc->GetPixel(20, 20), 0x808080u);
    EXPECT_EQ(dc->GetPixel(25, 25), 0x808080u);
}

}  // namespace
