// Q_EfxGradientFillRect on the headless raster: where it paints, what it
// refuses, and that the module registry serves it under the DLL's name.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>
#include <algorithm>

#include "core/gradient/gradient_raster.h"
#include "qv/headless/headless.h"
#include "qv/platform/system.h"
#include "qvefx14n.h"
#include "qvefx14n_module.h"

namespace {

using qv::ColorRef;
using qv::Rgb;

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kStart = Rgb(200, 30, 0);
constexpr ColorRef kEnd = Rgb(0, 90, 255);

struct RasterDeleter {
    void operator()(qv::DrawContext* dc) const { qv::headless::DestroyRasterDC(dc); }
};
using Raster = std::unique_ptr<qv::DrawContext, RasterDeleter>;

Raster MakeRaster(int32_t width, int32_t height) { return Raster(qv::headless::CreateRasterDC(width, height)); }

QV_HDC HandleOf(const Raster& raster) { return reinterpret_cast<QV_HDC>(raster->Handle()); }

qv::effects::PixelImage CoreImage(uint32_t style, int32_t width, int32_t height, uint32_t steps) {
    qv::effects::PixelImage image(width, height);
    EXPECT_TRUE(qv::effects::RenderGradient(image, style, kStart, kEnd, steps));
    return image;
}

// Every pixel inside `rect` shows the core's image, every other one is white.
void ExpectPaintedOnlyInside(qv::DrawContext& dc, int32_t dcWidth, int32_t dcHeight, const QV_RECT& rect,
                             const qv::effects::PixelImage& image, uint32_t style) {
    for (int32_t y = 0; y < dcHeight; ++y) {
        for (int32_t x = 0; x < dcWidth; ++x) {
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            const ColorRef expected = inside ? image.At(x - rect.left, y - rect.top) : kWhite;
            ASSERT_EQ(dc.GetPixel(x, y), expected) << "style " << style << " at " << x << "," << y;
        }
    }
}

TEST(GradientFillRect, PaintsEveryStyleInsideTheRectangleAndNowhereElse) {
    constexpr int32_t kWidth = 100, kHeight = 80;
    const QV_RECT rect{10, 15, 74, 63};
    const uint32_t firsts[] = {1000, 2000, 3000, 4000, 5000};
    const uint32_t counts[] = {16, 8, 2, 2, 8};
    for (size_t category = 0; category < 5; ++category) {
        for (uint32_t style = firsts[category]; style < firsts[category] + counts[category]; ++style) {
            Raster dc = MakeRaster(kWidth, kHeight);
            EXPECT_EQ(Q_EfxGradientFillRect(HandleOf(dc), &rect, style, kStart, kEnd, 16), QV_SUCCESS);
            ExpectPaintedOnlyInside(*dc, kWidth, kHeight, rect, CoreImage(style, 64, 48, 16), style);
        }
    }
}

// A 32-bit unclipped context is written directly; a 24-bit one or one with
// clipping gets strips of rows. Both must show the core's picture, also
// where a strip ends inside the rectangle (600 wide: 109 rows a strip).
TEST(GradientFillRect, DirectAndStripPathsPaintTheSamePixels) {
    constexpr int32_t kWidth = 610, kHeight = 260;
    const QV_RECT rect{4, 3, 604, 253};
    std::vector<uint8_t> bits24(size_t((kWidth * 3 + 3) / 4 * 4) * kHeight, 0xFF);
    for (uint32_t style : {1000u, 1004u, 1010u, 2000u, 3000u, 5000u, 5006u}) {
        Raster direct = MakeRaster(kWidth, kHeight);
        std::fill(bits24.begin(), bits24.end(), 0xFF);
        Raster strips(qv::headless::CreateRasterDCOverImage(kWidth, kHeight, 24, (kWidth * 3 + 3) / 4 * 4,
                                                            bits24.data()));
        Raster clipped = MakeRaster(kWidth, kHeight);
        const qv::GdiObject region = clipped->CreateRectRegion({0, 0, kWidth, 200});
        clipped->SelectClipRegion(region);
        for (const Raster* dc : {&direct, &strips, &clipped})
            ASSERT_EQ(Q_EfxGradientFillRect(HandleOf(*dc), &rect, style, kStart, kEnd, 256), QV_SUCCESS);
        const qv::effects::PixelImage image = CoreImage(style, 600, 250, 256);
        ExpectPaintedOnlyInside(*direct, kWidth, kHeight, rect, image, style);
        ExpectPaintedOnlyInside(*strips, kWidth, kHeight, rect, image, style);
        for (int32_t y : {3, 111, 112, 199})
            for (int32_t x = 4; x < 604; ++x)
                ASSERT_EQ(clipped->GetPixel(x, y), image.At(x - 4, y - 3)) << style << " at " << x << "," << y;
        clipped->SelectClipRegion(0);
        EXPECT_EQ(clipped->GetPixel(10, 200), kWhite);  // below the clipping: untouched
        clipped->DeleteObject(region);
    }
}

TEST(GradientFillRect, LinearEndsAreExactlyTheStartAndEndColours) {
    Raster dc = MakeRaster(300, 20);
    const QV_RECT rect{5, 2, 261, 18};  // 256 wide: one column per band
    ASSERT_EQ(Q_EfxGradientFillRect(HandleOf(dc), &rect, 1000, kStart, kEnd, 256), QV_SUCCESS);
    EXPECT_EQ(dc->GetPixel(5, 2), kStart);
    EXPECT_EQ(dc->GetPixel(260, 17), kEnd);
    for (int32_t x = 5; x < 261; ++x)
        ASSERT_EQ(dc->GetPixel(x, 10), qv::effects::GradientBandColor(kStart, kEnd, x - 5, 256)) << x;

    ASSERT_EQ(Q_EfxGradientFillRect(HandleOf(dc), &rect, 1001, kStart, kEnd, 2), QV_SUCCESS);
    EXPECT_EQ(dc->GetPixel(5, 10), kEnd);
    EXPECT_EQ(dc->GetPixel(132, 10), kEnd);
    EXPECT_EQ(dc->GetPixel(133, 10), kStart);
    EXPECT_EQ(dc->GetPixel(260, 10), kStart);
}

TEST(GradientFillRect, RectanglePartlyOutsideTheContextIsClippedByIt) {
    constexpr int32_t kWidth = 40, kHeight = 30;
    Raster dc = MakeRaster(kWidth, kHeight);
    const QV_RECT rect{-20, -10, 30, 20};
    ASSERT_EQ(Q_EfxGradientFillRect(HandleOf(dc), &rect, 2000, kStart, kEnd, 16), QV_SUCCESS);
    ExpectPaintedOnlyInside(*dc, kWidth, kHeight, rect, CoreImage(2000, 50, 30, 16), 2000);
}

TEST(GradientFillRect, RefusedCallsPaintNothing) {
    struct Case {
        const char* what;
        bool nullDc;
        bool nullRect;
        QV_RECT rect;
        uint32_t style;
        int32_t expected;
    };
    const Case cases[] = {
        {"null dc", true, false, {0, 0, 10, 10}, 1000, QV_ERR_INVALID_ARG},
        {"null rect", false, true, {0, 0, 0, 0}, 1000, QV_ERR_INVALID_ARG},
        {"zero width", false, false, {5, 5, 5, 20}, 1000, QV_ERR_BAD_SIZE},
        {"zero height", false, false, {5, 5, 20, 5}, 1000, QV_ERR_BAD_SIZE},
        {"inverted", false, false, {20, 20, 5, 5}, 1000, QV_ERR_BAD_SIZE},
        {"wider than 8192", false, false, {0, 0, 8193, 10}, 1000, QV_ERR_BAD_SIZE},
        {"higher than 8192", false, false, {0, 0, 10, 8193}, 1000, QV_ERR_BAD_SIZE},
        {"spanning all of int32", false, false, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1000,
         QV_ERR_BAD_SIZE},
        {"inverted across the wrap", false, false, {INT32_MAX, 0, INT32_MIN, 10}, 1000, QV_ERR_BAD_SIZE},
        {"unknown style 0", false, false, {0, 0, 10, 10}, 0, QV_ERR_INVALID_ARG},
        {"unknown style 1016", false, false, {0, 0, 10, 10}, 1016, QV_ERR_INVALID_ARG},
        {"unknown style 6000", false, false, {0, 0, 10, 10}, 6000, QV_ERR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        Raster dc = MakeRaster(24, 24);
        const QV_HDC handle = c.nullDc ? nullptr : HandleOf(dc);
        EXPECT_EQ(Q_EfxGradientFillRect(handle, c.nullRect ? nullptr : &c.rect, c.style, kStart, kEnd, 16),
                  c.expected)
            << c.what;
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 24; ++x) ASSERT_EQ(dc->GetPixel(x, y), kWhite) << c.what;
    }
}

TEST(GradientFillRect, ExtremeStepsAreClampedNotRefused) {
    Raster dc = MakeRaster(64, 4);
    const QV_RECT rect{0, 0, 64, 4};
    for (uint32_t steps : {0u, 1u}) {
        ASSERT_EQ(Q_EfxGradientFillRect(HandleOf(dc), &rect, 1000, kStart, kEnd, steps), QV_SUCCESS);
        EXPECT_EQ(dc->GetPixel(31, 0), kStart) << steps;
        EXPECT_EQ(dc->GetPixel(32, 0), kEnd) << steps;
    }
    ASSERT_EQ(Q_EfxGradientFillRect(HandleOf(dc), &rect, 1000, kStart, kEnd, 0xFFFFFFFFu), QV_SUCCESS);
    EXPECT_EQ(dc->GetPixel(1, 0), qv::effects::GradientBandColor(kStart, kEnd, 4, 256));
}

TEST(EffectsModule, IsFoundByTheDllNameAndPaints) {
    QvRegisterEffectsModule();
    const qv::ModuleHandle module = qv::LoadToolkitLibrary("qvefx14n.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(qv::headless::LoadCount("QVEFX14N.DLL"), 1);
    const auto paint =
        reinterpret_cast<QV_EFX_GRADIENTFILLRECT>(qv::FindLibraryEntry(module, "Q_EfxGradientFillRect"));
    ASSERT_NE(paint, nullptr);

    Raster dc = MakeRaster(30, 30);
    const QV_RECT rect{5, 5, 25, 25};
    EXPECT_EQ(paint(HandleOf(dc), &rect, 2000, kStart, kEnd, 8), QV_SUCCESS);
    EXPECT_EQ(dc->GetPixel(5, 5), kEnd);  // a corner of the circle
    EXPECT_EQ(dc->GetPixel(4, 4), kWhite);

    qv::FreeToolkitLibrary(module);
    EXPECT_EQ(qv::headless::LoadCount("QVEFX14N.DLL"), 0);
    qv::headless::UnregisterModule("QVEFX14N.DLL");
}

}  // namespace
