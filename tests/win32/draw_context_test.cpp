// The drawing interface over a real GDI memory device context: the pixel
// rules that the headless raster reproduces.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qv/win32/draw_context.h"

namespace {

// Draws through the context wrapper onto an in-memory bitmap and checks the pixels that come out.
// A test makes a MemoryCanvas first and wraps its device context second, because the canvas owns
// the DC and has to outlive the wrapper. It then draws and compares pixel counts, bounding boxes
// or single pixels with the white background. For the stretch tests MakeImage lays out the source
// bytes, and NearestSourceIndices predicts which source pixel each destination pixel shows.
constexpr qv::ColorRef kWhite = 0xFFFFFF;
constexpr qv::ColorRef kRed = qv::Rgb(255, 0, 0);
constexpr qv::ColorRef kBlue = qv::Rgb(0, 0, 255);
// The colour of GDI's stock gray brush, which the outlined rectangle is filled with.
constexpr qv::ColorRef kGray = 0x808080;

// A memory DC with a white 32-bit DIB section selected.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height) : width_(width), height_(height) {
        // A new memory DC holds only a 1 x 1 monochrome bitmap, so nothing useful can be drawn
        // until the DIB section is selected.
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        // With 32 bits a colour is stored exactly and no palette is involved, so tests can compare
        // for equality. Rows also have no padding, which lets the loop below fill width * height
        // values in one run.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Kept for the destructor, since the bitmap must be out of the DC before it can be
        // deleted.
        previous_ = SelectObject(dc_, bitmap_);
        auto* pixels = static_cast<uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i) pixels[i] = 0x00FFFFFF;
    }
    ~MemoryCanvas() {
        // The order matters: GDI does not delete a bitmap that is still selected, so the old one
        // goes back first, then the bitmap and finally the DC are deleted.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would delete the same GDI handles a second time.
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC dc() const { return dc_; }
    // GetPixel answers CLR_INVALID outside the bitmap and also outside the clipping region, so a
    // clipped pixel does not count as white.
    qv::ColorRef At(int x, int y) const { return GetPixel(dc_, x, y); }
    // The bounding box and count of the pixels that have the colour.
    int Count(qv::ColorRef color, RECT* bounds = nullptr) const {
        int count = 0;
        // The box starts inside out, so the first match sets all four sides. Without a match it
        // stays {width, height, -1, -1}.
        RECT box{width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) == color) {
                    ++count;
                    // Right and bottom are exclusive, hence the + 1: a single match at (3, 4)
                    // gives {3, 4, 4, 5}.
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                               std::max<LONG>(box.bottom, y + 1)};
                }
        if (bounds) *bounds = box;
        return count;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

bool SameRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

TEST(Win32DrawContext, RectangleWithTheNullPenFillsOneLessOnTheRightAndBottom) {
    MemoryCanvas canvas(40, 30);
    qv::win32::Win32DrawContext dc(canvas.dc());
    const qv::GdiObject brush = dc.CreateSolidBrush(kRed);
    const qv::GdiObject oldPen = dc.SelectObject(dc.StockNullPen());
    const qv::GdiObject oldBrush = dc.SelectObject(brush);
    dc.Rectangle(10, 10, 21, 16);
    RECT bounds;
    // Rectangle excludes its right and bottom edges, leaving 11 x 6 pixels, and the null pen costs
    // one more column and row. The fill covers x 10 to 19 and y 10 to 14.
    EXPECT_EQ(canvas.Count(kRed, &bounds), 10 * 5);
    EXPECT_TRUE(SameRect(bounds, 10, 10, 20, 15));
    // SelectObject returns what was selected until now, so restoring the old objects also proves
    // that the null pen and the brush were in use. The brush must be deselected before it is
    // deleted.
    EXPECT_EQ(dc.SelectObject(oldPen), dc.StockNullPen());
    EXPECT_EQ(dc.SelectObject(oldBrush), brush);
    dc.DeleteObject(brush);
}

TEST(Win32DrawContext, RectangleWithAPenOutlinesTheInsideEdges) {
    MemoryCanvas canvas(30, 30);
    qv::win32::Win32DrawContext dc(canvas.dc());
    // Stock objects belong to the system, so they are neither deleted nor swapped back here.
    dc.SelectObject(dc.StockBlackPen());
    dc.SelectObject(dc.StockGrayBrush());
    dc.Rectangle(5, 5, 15, 12);
    RECT bounds;
    // The figure is 10 x 7. Two full rows of 10 and two columns of the 5 rows between them make 30
    // black pixels, leaving 8 x 5 for the brush.
    EXPECT_EQ(canvas.Count(0x000000, &bounds), 2 * 10 + 2 * 5);
    EXPECT_TRUE(SameRect(bounds, 5, 5, 15, 12));
    EXPECT_EQ(canvas.Count(kGray, &bounds), 8 * 5);
    EXPECT_TRUE(SameRect(bounds, 6, 6, 14, 11));
}

TEST(Win32DrawContext, FillRectAndLinesCoverExactlyTheirPixels) {
    MemoryCanvas canvas(30, 30);
    qv::win32::Win32DrawContext dc(canvas.dc());
    const qv::GdiObject brush = dc.CreateSolidBrush(kBlue);
    // FillRect leaves out only the right and bottom edges themselves: x 2 to 6 and y 3 to 4,
    // without the further row and column that Rectangle loses with the null pen.
    dc.FillRect({2, 3, 7, 5}, brush);
    RECT bounds;
    EXPECT_EQ(canvas.Count(kBlue, &bounds), 5 * 2);
    EXPECT_TRUE(SameRect(bounds, 2, 3, 7, 5));
    dc.DeleteObject(brush);

    const qv::GdiObject pen = dc.CreatePen(kRed, 1);
    const qv::GdiObject oldPen = dc.SelectObject(pen);
    dc.MoveTo(10, 20);
    dc.LineTo(20, 20);  // the end point is left out
    EXPECT_EQ(canvas.Count(kRed, &bounds), 10);
    // The line covers x 10 to 19 on row 20; the exclusive box therefore ends at 20 and 21.
    EXPECT_TRUE(SameRect(bounds, 10, 20, 20, 21));
    dc.SelectObject(oldPen);
    dc.DeleteObject(pen);
}

TEST(Win32DrawContext, ClippingToARegionDifferenceLeavesTheHole) {
    MemoryCanvas canvas(30, 30);
    qv::win32::Win32DrawContext dc(canvas.dc());
    const qv::GdiObject outer = dc.CreateRectRegion({0, 0, 20, 20});
    const qv::GdiObject hole = dc.CreateRectRegion({5, 5, 15, 12});
    // Combining regions needs a destination that already exists; its empty content is simply
    // overwritten.
    const qv::GdiObject clip = dc.CreateRectRegion({0, 0, 0, 0});
    dc.CombineRegionDiff(clip, outer, hole);
    // GDI clips with a copy of the region, so the region object itself stays the test's to delete.
    dc.SelectClipRegion(clip);
    const qv::GdiObject brush = dc.CreateSolidBrush(kRed);
    dc.FillRect({0, 0, 30, 30}, brush);
    // Lifted before counting, because clipped pixels cannot be read and the white count below
    // includes those outside the region.
    dc.SelectClipRegion(0);
    RECT bounds;
    // 400 pixels of the outer square less the 70 of the hole leave 330 red ones.
    EXPECT_EQ(canvas.Count(kRed, &bounds), 20 * 20 - 10 * 7);
    EXPECT_TRUE(SameRect(bounds, 0, 0, 20, 20));
    EXPECT_EQ(canvas.Count(kWhite, &bounds), 30 * 30 - (20 * 20 - 10 * 7));
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    // The last pixel inside the hole, while (15, 11) is the first beyond its exclusive right edge.
    EXPECT_EQ(canvas.At(14, 11), kWhite);
    EXPECT_EQ(canvas.At(15, 11), kRed);
    // The same fill now reaches all 900 pixels, which shows that passing 0 removed the clipping
    // entirely.
    dc.FillRect({0, 0, 30, 30}, brush);
    EXPECT_EQ(canvas.Count(kRed), 30 * 30);
    for (qv::GdiObject object : {outer, hole, clip, brush}) dc.DeleteObject(object);
}

TEST(Win32DrawContext, SelectingARegionSetsTheClippingAndReturnsNoObject) {
    MemoryCanvas canvas(10, 10);
    qv::win32::Win32DrawContext dc(canvas.dc());
    const qv::GdiObject region = dc.CreateRectRegion({0, 0, 3, 3});
    // For a region GDI's SelectObject returns a complexity code, not a handle. The wrapper has to
    // answer 0, or a caller restoring the old object would pass that code on as one.
    EXPECT_EQ(dc.SelectObject(region), 0u);
    const qv::GdiObject brush = dc.CreateSolidBrush(kBlue);
    dc.FillRect({0, 0, 10, 10}, brush);
    EXPECT_EQ(canvas.Count(kBlue), 9);
    dc.SelectClipRegion(0);
    dc.DeleteObject(region);
    dc.DeleteObject(brush);
    EXPECT_EQ(dc.SelectObject(0), 0u);
}

// A bottom-up B, G, R image whose rows are padded to the stride.
std::vector<uint8_t> MakeImage(int width, int height, int bitsPerPixel, int stride,
                               const std::vector<qv::ColorRef>& topDownPixels) {
    // The filler stays in the row padding and in the fourth byte of 32-bit pixels, so reading with
    // a wrong stride brings up colours that are not in the image.
    std::vector<uint8_t> bits(size_t(stride) * height, 0xEE);
    const int bytes = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const qv::ColorRef c = topDownPixels[size_t(y * width + x)];
            // The top row is stored last. In a 24-bit image 2 high with stride 8, pixel (1, 0)
            // starts at byte (2 - 1 - 0) * 8 + 1 * 3 = 11.
            uint8_t* p = &bits[size_t((height - 1 - y) * stride + x * bytes)];
            p[0] = qv::BlueOf(c);
            p[1] = qv::GreenOf(c);
            p[2] = qv::RedOf(c);
        }
    return bits;
}

TEST(Win32DrawContext, StretchImageScalesBottomUpRowsOfAnyStride) {
    // No byte value occurs twice among the six colours, so mixing up rows, columns or channels
    // shows as a wrong pixel.
    const qv::ColorRef a = qv::Rgb(10, 20, 30), b = qv::Rgb(40, 50, 60), c = qv::Rgb(70, 80, 90),
                       d = qv::Rgb(100, 110, 120), e = qv::Rgb(130, 140, 150), f = qv::Rgb(160, 170, 180);
    const std::vector<qv::ColorRef> twoByTwo{a, b, c, d};
    const std::vector<qv::ColorRef> threeByTwo{a, b, c, d, e, f};
    struct Case {
        const char* name;
        int width, height, bitsPerPixel, stride;
        const std::vector<qv::ColorRef>* pixels;
    };
    // A DIB pads its rows to multiples of 4 bytes: 8 for two 24-bit pixels and 12 for three. The
    // strides 12 and 9 differ from that, as does 16 for three 32-bit pixels, so the wrapper has to
    // respect the stride it is given.
    const Case cases[] = {
        {"24 bits, DIB stride", 2, 2, 24, 8, &twoByTwo},
        {"24 bits, wider stride", 2, 2, 24, 12, &twoByTwo},
        {"24 bits, unpadded stride", 3, 2, 24, 9, &threeByTwo},
        {"32 bits", 2, 2, 32, 8, &twoByTwo},
        {"32 bits, wider stride", 3, 2, 32, 16, &threeByTwo},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MemoryCanvas canvas(20, 20);
        qv::win32::Win32DrawContext dc(canvas.dc());
        const std::vector<uint8_t> bits = MakeImage(k.width, k.height, k.bitsPerPixel, k.stride, *k.pixels);
        // Twice the size, from (4, 6): every source pixel becomes a 2 x 2 block.
        dc.StretchImage({4, 6, 4 + 2 * k.width, 6 + 2 * k.height}, k.width, k.height, k.bitsPerPixel, k.stride,
                        bits.data());
        // Halving with integer division maps back to the source. In the two-pixel-wide images,
        // destination offset (3, 2) takes index (2 / 2) * 2 + 3 / 2 = 3, the last colour.
        for (int y = 0; y < 2 * k.height; ++y)
            for (int x = 0; x < 2 * k.width; ++x)
                EXPECT_EQ(canvas.At(4 + x, 6 + y), (*k.pixels)[size_t((y / 2) * k.width + x / 2)]) << x << "," << y;
        // The pixels just left of, right of and below the image must still be background.
        EXPECT_EQ(canvas.At(3, 6), kWhite);
        EXPECT_EQ(canvas.At(4 + 2 * k.width, 6), kWhite);
        EXPECT_EQ(canvas.At(4, 6 + 2 * k.height), kWhite);
    }
}

// The source column or row that each destination pixel takes under
// COLORONCOLOR, as GDI's DIB engine steps through them (observed under Wine
// 8, for bottom-up and top-down images alike): a Bresenham walk from the top
// left whose error starts at 3n - 2m, n the smaller and m the larger size.
// When shrinking, a destination column keeps the last source column that
// fell on it, a destination row the first source row.
enum class Shrink { KeepLast, KeepFirst };
std::vector<int> NearestSourceIndices(int sourceSize, int destSize, Shrink shrink) {
    // -1 marks a destination that has no source yet, which KeepFirst relies on below.
    std::vector<int> indices(size_t(destSize), -1);
    if (destSize >= sourceSize) {
        // Enlarging 2 to 4 starts with error -2, which then alternates between 2 and -2 and gives
        // 0, 0, 1, 1. With equal sizes the error stays positive and each step advances, so the
        // result is the identity.
        int source = 0, error = 3 * sourceSize - 2 * destSize;
        for (int dest = 0; dest < destSize; ++dest) {
            indices[size_t(dest)] = source;
            if (error > 0) {
                ++source;
                error += 2 * (sourceSize - destSize);
            } else {
                error += 2 * sourceSize;
            }
        }
    } else {
        // Shrinking 4 to 2 starts at -2, and sources 0 and 1 fall on destination 0, 2 and 3 on
        // destination 1. KeepLast gives 1, 3 and KeepFirst gives 0, 2.
        int dest = 0, error = 3 * destSize - 2 * sourceSize;
        for (int source = 0; source < sourceSize; ++source) {
            // The bound is needed because dest can step past the end: in the 4 to 2 walk it
            // becomes 2 after the last source.
            if (dest < destSize && (shrink == Shrink::KeepLast || indices[size_t(dest)] < 0))
                indices[size_t(dest)] = source;
            if (error > 0) {
                ++dest;
                error += 2 * (destSize - sourceSize);
            } else {
                error += 2 * destSize;
            }
        }
    }
    return indices;
}

TEST(Win32DrawContext, StretchImagePicksTheNearestPixelsInBothDirections) {
    struct Case {
        int width, height, destWidth, destHeight;
    };
    // Covers shrinking, enlarging, equal sizes and, with 2 x 6 to 9 x 4, both directions at once.
    // The largest destination side is 9, which fits the 12 x 12 canvas from its offset of 1.
    const Case cases[] = {{4, 4, 2, 2}, {3, 2, 4, 5}, {7, 3, 5, 2}, {2, 6, 9, 4}, {5, 5, 5, 5}, {6, 7, 4, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << "x" << k.height << " to " << k.destWidth << "x" << k.destHeight);
        std::vector<qv::ColorRef> pixels;
        // Red wraps in the largest image, where 41 * 7 = 287 becomes 31, but green holds the index
        // itself and keeps the colours distinct.
        for (int i = 0; i < k.width * k.height; ++i) pixels.push_back(qv::Rgb(uint8_t(i * 7), uint8_t(i), 0x40));
        const int stride = k.width * 4;
        const std::vector<uint8_t> bits = MakeImage(k.width, k.height, 32, stride, pixels);
        MemoryCanvas canvas(12, 12);
        qv::win32::Win32DrawContext dc(canvas.dc());
        dc.StretchImage({1, 1, 1 + k.destWidth, 1 + k.destHeight}, k.width, k.height, 32, stride, bits.data());
        // Columns and rows are predicted separately, since they differ in which source survives
        // when several fall on one destination.
        const std::vector<int> columns = NearestSourceIndices(k.width, k.destWidth, Shrink::KeepLast);
        const std::vector<int> rows = NearestSourceIndices(k.height, k.destHeight, Shrink::KeepFirst);
        for (int y = 0; y < k.destHeight; ++y)
            for (int x = 0; x < k.destWidth; ++x)
                EXPECT_EQ(canvas.At(1 + x, 1 + y), pixels[size_t(rows[size_t(y)] * k.width + columns[size_t(x)])])
                    << x << "," << y;
    }
}

TEST(Win32DrawContext, StretchImageIgnoresImagesItCannotRead) {
    // All red, so a single pixel drawn by mistake would lower the white count.
    const std::vector<uint8_t> bits = MakeImage(2, 2, 24, 8, {kRed, kRed, kRed, kRed});
    struct Case {
        const char* name;
        qv::Rect dest;
        int width, height, bitsPerPixel, stride;
        const uint8_t* bits;
    };
    // Each case spoils one argument of an otherwise valid call. The short stride is 5 where two
    // 24-bit pixels need 6 bytes, and the empty destination has its left and right both at 4.
    const Case cases[] = {
        {"no pixels", {0, 0, 4, 4}, 2, 2, 24, 8, nullptr},
        {"16 bits per pixel", {0, 0, 4, 4}, 2, 2, 16, 8, bits.data()},
        {"stride shorter than a row", {0, 0, 4, 4}, 2, 2, 24, 5, bits.data()},
        {"no width", {0, 0, 4, 4}, 0, 2, 24, 8, bits.data()},
        {"empty destination", {4, 4, 4, 8}, 2, 2, 24, 8, bits.data()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MemoryCanvas canvas(8, 8);
        qv::win32::Win32DrawContext dc(canvas.dc());
        dc.StretchImage(k.dest, k.width, k.height, k.bitsPerPixel, k.stride, k.bits);
        EXPECT_EQ(canvas.Count(kWhite), 64);
    }
}

TEST(Win32DrawContext, StretchImagePartTakesItsTopDownSourceRectangle) {
    // A 4 x 3 image whose pixel (x, y), counted from the top, is Rgb(x, y, 0x40).
    const int width = 4, height = 3;
    // Red and green are the column and row times 50, so pixel (3, 2) is Rgb(150, 100, 0x40).
    std::vector<qv::ColorRef> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(qv::Rgb(uint8_t(x * 50), uint8_t(y * 50), 0x40));
    struct Case {
        const char* name;
        qv::Rect source;
        int scale;  // each source pixel becomes scale x scale destination pixels
        int bitsPerPixel, stride;
    };
    // The bytes lie bottom-up while the source rectangle counts from the top. Separate cases for
    // the top and bottom rows would expose a flipped origin, which the whole image alone would not
    // show for a part.
    const Case cases[] = {
        {"top rows", {0, 0, 4, 2}, 1, 32, 16},
        {"bottom rows", {1, 1, 3, 3}, 2, 32, 16},
        {"one pixel in the middle", {2, 1, 3, 2}, 3, 24, 12},
        {"right column, padded stride", {3, 0, 4, 3}, 2, 24, 16},
        {"the whole image", {0, 0, 4, 3}, 1, 24, 12},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<uint8_t> bits = MakeImage(width, height, k.bitsPerPixel, k.stride, pixels);
        MemoryCanvas canvas(20, 20);
        qv::win32::Win32DrawContext dc(canvas.dc());
        // Sized as an exact multiple of the source, so each source pixel fills a whole block and
        // the uneven rounding of the previous stretch tests does not arise.
        const qv::Rect dest{5, 6, 5 + k.source.Width() * k.scale, 6 + k.source.Height() * k.scale};
        dc.StretchImagePart(dest, k.source, width, height, k.bitsPerPixel, k.stride, bits.data());
        for (int y = dest.top; y < dest.bottom; ++y)
            for (int x = dest.left; x < dest.right; ++x) {
                // Undoes the scaling. In the bottom rows case x = 8 gives 1 + (8 - 5) / 2 = 2.
                const int sourceX = k.source.left + (x - dest.left) / k.scale;
                const int sourceY = k.source.top + (y - dest.top) / k.scale;
                EXPECT_EQ(canvas.At(x, y), pixels[size_t(sourceY * width + sourceX)]) << x << "," << y;
            }
        // Works as a check because every image colour has 0x40 as its blue byte and so none is
        // white.
        EXPECT_EQ(canvas.Count(kWhite), 20 * 20 - dest.Width() * dest.Height()) << "nothing outside dest";
    }
}

TEST(Win32DrawContext, StretchImagePartRefusesSourceRectanglesOutsideTheImage) {
    const std::vector<uint8_t> bits = MakeImage(2, 2, 24, 8, {kRed, kRed, kRed, kRed});
    const qv::Rect refused[] = {
        {0, 0, 0, 2},   // empty
        {1, 1, 1, 1},   // empty
        {-1, 0, 2, 2},  // left of the image
        {0, -1, 2, 2},  // above it
        {0, 0, 3, 2},   // right of it
        {0, 0, 2, 3},   // below it
    };
    // A rectangle that overlaps the image only in part is refused as a whole, not cut down to the
    // part inside: {0, 0, 3, 2} draws nothing either.
    for (const qv::Rect& source : refused) {
        SCOPED_TRACE(testing::Message() << source.left << "," << source.top << "," << source.right << ","
                                        << source.bottom);
        MemoryCanvas canvas(8, 8);
        qv::win32::Win32DrawContext dc(canvas.dc());
        dc.StretchImagePart({0, 0, 4, 4}, source, 2, 2, 24, 8, bits.data());
        EXPECT_EQ(canvas.Count(kWhite), 64);
    }
}

// GDI's 8 x 8 diagonal cross: the pixels on both diagonals of each cell.
bool IsOnDiagonalCross(int x, int y) { return (x - y) % 8 == 0 || (x + y) % 8 == 7; }

TEST(Win32DrawContext, HatchBrushDrawsTheCrossInItsColourAndTheGapsInTheBackgroundColour) {
    struct Case {
        const char* name;
        bool setBackground;
        qv::ColorRef gaps;
    };
    for (const Case& k : {Case{"white unless set", false, kWhite}, Case{"the background colour", true, kBlue}}) {
        SCOPED_TRACE(k.name);
        MemoryCanvas canvas(20, 18);
        qv::win32::Win32DrawContext dc(canvas.dc());
        // Set on the native DC before the fill, because GDI takes the gap colour from the DC when
        // it paints and not from the brush.
        if (k.setBackground) SetBkColor(canvas.dc(), kBlue);
        const qv::GdiObject hatch = dc.CreateHatchBrush(qv::kHatchDiagCross, kRed);
        ASSERT_NE(hatch, 0u);
        dc.FillRect({0, 0, 16, 16}, hatch);
        // 16 x 16 pixels hold four cells of the pattern, which starts at the canvas origin. (7, 0)
        // is on the cross because 7 + 0 leaves 7, while (1, 0) is a gap.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(canvas.At(x, y), IsOnDiagonalCross(x, y) ? kRed : k.gaps) << x << "," << y;
        EXPECT_EQ(canvas.At(16, 0), kWhite) << "the canvas beyond the rectangle";
        dc.DeleteObject(hatch);
    }
    MemoryCanvas canvas(4, 4);
    qv::win32::Win32DrawContext dc(canvas.dc());
    // GDI's basic hatch styles run from 0 to 5, so 6 and -1 lie just outside at either end.
    EXPECT_EQ(dc.CreateHatchBrush(6, kRed), 0u) << "no such hatch style";
    EXPECT_EQ(dc.CreateHatchBrush(-1, kRed), 0u);
}

TEST(Win32DrawContext, PixelsPalettesAndTheHandle) {
    MemoryCanvas canvas(8, 8);
    qv::win32::Win32DrawContext dc(canvas.dc());
    EXPECT_EQ(dc.Handle(), canvas.dc());
    dc.SetPixel(3, 4, kBlue);
    EXPECT_EQ(dc.GetPixel(3, 4), kBlue);
    EXPECT_EQ(dc.GetPixel(4, 4), kWhite);
    EXPECT_FALSE(dc.NeedsPalette()) << "a 32-bit DIB section has no palette";
    const qv::GdiObject palette = dc.CreateHalftonePalette();
    ASSERT_NE(palette, 0u);
    // The previous palette is kept because the new one has to be out of the DC before it is
    // deleted; selecting it back returns the new one in turn.
    const qv::GdiObject previous = dc.SelectPalette(palette, false);
    EXPECT_NE(previous, 0u);
    dc.RealizePalette();
    EXPECT_EQ(dc.SelectPalette(previous, false), palette);
    dc.DeleteObject(palette);
    // GetObjectType returns 0 for a handle that no longer names an object, so the old value serves
    // only as a question here.
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(palette)), 0u) << "deleted";
}

TEST(AttachedDC, WrapsANativeHandleForOneCall) {
    MemoryCanvas canvas(4, 4);
    {
        // The inner block ends the wrapper's life before the checks below, which then look at the
        // bare device context.
        qv::AttachedDC attached(canvas.dc());
        ASSERT_TRUE(attached);
        EXPECT_EQ(attached->Handle(), canvas.dc());
        attached->SetPixel(1, 1, kRed);
    }
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_NE(GetObjectType(canvas.dc()), 0u) << "the device context stays the caller's";
    // A null handle gives an empty wrapper that tests false, so callers have to check it before
    // using the arrow.
    qv::AttachedDC none(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
}

}  // namespace
