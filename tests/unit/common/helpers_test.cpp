// The shared drawing and layout helpers, the rounding multiply-divide and
// the number reading of edit boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "../../support/test_bitmap.h"
#include "common/mul_div.h"
#include "qv/framework/number_text.h"
#include "common/preview_frame.h"
#include "qv/headless/headless.h"
#include "qvtoolkit.h"

namespace {

using qv::Rect;

// Checks the painting helpers by reading pixels back from a 100 x 100 raster context, and the
// arithmetic and number-reading helpers with tables of inputs and results. The fixture makes a new
// context before each test and destroys it afterwards. PixelsOf scans the whole context for one
// colour and gives its pixel count and bounding box, which the drawing tests compare with
// rectangles worked out by hand. The preview tests build on the same fixture and add a green 200 x
// 100 image.
class RasterFixture : public ::testing::Test {
protected:
    void SetUp() override { dc = qv::headless::CreateRasterDC(100, 100); }
    void TearDown() override { qv::headless::DestroyRasterDC(dc); }

    // The bounding box and count of the pixels of one colour.
    struct Area {
        // The box starts inside out, so the first matching pixel sets all four sides. Right and
        // bottom are exclusive; if no pixel matches, the box stays inside out and the count is 0.
        Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        int count = 0;
    };
    Area PixelsOf(qv::ColorRef color) {
        Area area;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (dc->GetPixel(x, y) == color) {
                    ++area.count;
                    area.bounds.left = std::min(area.bounds.left, x);
                    area.bounds.top = std::min(area.bounds.top, y);
                    area.bounds.right = std::max(area.bounds.right, x + 1);
                    area.bounds.bottom = std::max(area.bounds.bottom, y + 1);
                }
        return area;
    }
    qv::DrawContext* dc = nullptr;
};

TEST_F(RasterFixture, PaintSolidRectFillsExactlyTheRectangle) {
    const Rect rect{10, 10, 20, 15};
    const Rect copy = rect;
    qv::PaintSolidRect(*dc, rect, 0x123456);
    const Area painted = PixelsOf(0x123456);
    // The box holds 50 pixels, so this count together with the bounds check leaves no room for
    // holes or for a stray pixel outside.
    EXPECT_EQ(painted.count, 10 * 5);
    EXPECT_EQ(painted.bounds, rect);
    EXPECT_EQ(rect, copy);
}

TEST(FitRectToAspectTest, FitsFromTheTopLeftCorner) {
    struct Case {
        int32_t numerator, denominator;
        Rect expected;
    };
    // The full side stays at 100 and the other is scaled and rounded: 3:2 gives 100 * 2 / 3 =
    // 66.67, so the bottom is 67.
    const Case cases[] = {
        {200, 100, {0, 0, 100, 50}},
        {100, 200, {0, 0, 50, 100}},
        {3, 2, {0, 0, 100, 67}},
        {1, 1, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        Rect rect{0, 0, 100, 100};
        EXPECT_EQ(qv::FitRectToAspect(rect, c.numerator, c.denominator), c.expected.right);
        EXPECT_EQ(rect, c.expected) << c.numerator << ":" << c.denominator;
    }
    // A square is limited by the height of 50, so the right side becomes 10 + 50 = 60 while left
    // and top stay.
    Rect offset{10, 20, 110, 70};  // 100 x 50 at (10, 20), a square image
    qv::FitRectToAspect(offset, 5, 5);
    EXPECT_EQ(offset, (Rect{10, 20, 60, 70}));
}

class PreviewFrameTest : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        // A fatal failure here skips the test body, but TearDown still runs and destroys the
        // context made just above.
        ASSERT_EQ(bitmap.Allocate(qv::testing::BitmapSettings::Size(200, 100).Fill(0x00FF00)), QV_SUCCESS);
    }
    void TearDown() override { RasterFixture::TearDown(); }
    qv::testing::TestBitmap bitmap;
};

TEST_F(PreviewFrameTest, ImageIsFittedAndTheRestIsGreyWithABlackBorder) {
    for (uint32_t perspective : {1u, 6u}) {
        SCOPED_TRACE(perspective);
        bitmap->viewPerspective = perspective;
        // Perspective 6 swaps the sides. The numbers are a 100 x 50 fit (or 50 x 100) with 4 taken
        // off each side, which leaves 92 x 42 or 42 x 92.
        const Rect expectedImage = perspective == 6 ? Rect{4, 4, 46, 96} : Rect{4, 4, 96, 46};
        EXPECT_EQ(qv::PreviewImageRect({0, 0, 100, 100}, *bitmap), expectedImage);

        // White goes down first so that a pixel the frame leaves unpainted is caught by the last
        // check.
        qv::PaintSolidRect(*dc, {0, 0, 100, 100}, 0xFFFFFF);
        qv::DrawPreviewFrame(*dc, {0, 0, 100, 100}, *bitmap);
        const Area image = PixelsOf(0x00FF00);
        EXPECT_EQ(image.bounds, expectedImage);
        EXPECT_EQ(image.count, expectedImage.Width() * expectedImage.Height());
        const Area border = PixelsOf(0x000000);
        // A one-pixel outline of a 100 x 100 square has 100 + 100 + 98 + 98 = 396 pixels.
        EXPECT_EQ(border.count, 4 * 99);
        EXPECT_EQ(border.bounds, (Rect{0, 0, 100, 100}));
        EXPECT_EQ(PixelsOf(0x808080).count, 100 * 100 - image.count - border.count);
        EXPECT_EQ(PixelsOf(0xFFFFFF).count, 0);
    }
}

TEST_F(PreviewFrameTest, DrawingReleasesEveryObjectItMade) {
    // Taken after SetUp, so the context and image are already in the baseline; one object leaked
    // per round would add 50.
    const size_t before = qv::headless::LiveGdiObjectCount();
    for (int i = 0; i < 50; ++i) {
        qv::PaintSolidRect(*dc, {0, 0, 100, 100}, 0x808080);
        qv::DrawPreviewFrame(*dc, {0, 0, 100, 100}, *bitmap);
    }
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), before);
}

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndReportsOverflow) {
    struct Case {
        int32_t a, b, c, expected;
    };
    // Zero divisors and results beyond 32 bits give -1, which is also the proper result of -1 * 1
    // / 2. INT32_MAX * 2 / 2 must succeed, so the product needs more than 32 bits.
    const Case cases[] = {
        {100, 3, 2, 150},  {100, 2, 3, 67},      {1, 1, 2, 1},           {-1, 1, 2, -1},
        {3, 1, -2, -2},    {-3, -1, 2, 2},       {7, 0, 5, 0},           {5, 5, 0, -1},
        {INT32_MAX, 2, 1, -1}, {INT32_MAX, 2, 2, INT32_MAX}, {INT32_MIN, 1, 1, INT32_MIN},
        {INT32_MIN, -1, 1, -1}, {65536, 65536, 65536, 65536},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(NumberTextTest, UnsignedNumbersHaveOneMeaning) {
    // Blanks around the digits are accepted and leading zeros stay decimal; a sign, inner blank,
    // trailing letter or value above 4294967295 gives no number.
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"0", 0u},          {"256", 256u},      {"007", 7u},         {" 42\t", 42u},
        {"4294967295", 4294967295u},            {"4294967296", std::nullopt},
        {"99999999999", std::nullopt},          {"", std::nullopt},  {"  ", std::nullopt},
        {"-5", std::nullopt}, {"+5", std::nullopt}, {"12abc", std::nullopt}, {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(qv::ReadUnsignedNumber(text), expected) << '"' << text << '"';
}

TEST(NumberTextTest, SignedNumbersAllowOneMinus) {
    // The minus must touch the digits, and the range is uneven: -2147483648 is read while
    // 2147483648 is refused.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"-5", -5},           {"5", 5},                 {"-0", 0},            {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"--5", std::nullopt}, {"-", std::nullopt},     {"- 5", std::nullopt}, {"5-", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(qv::ReadSignedNumber(text), expected) << '"' << text << '"';
}

}  // namespace
