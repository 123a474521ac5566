// QVEFX14N.DLL as the dialogs use it: loaded by name, the painter found by
// its undecorated name, painting into a memory DC with a DIB section.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "core/gradient/gradient_raster.h"
#include "qvefx14n.h"

namespace {

using qv::ColorRef;
using qv::Rgb;

constexpr ColorRef kSentinel = Rgb(1, 2, 3);
constexpr ColorRef kStart = Rgb(220, 40, 10);
constexpr ColorRef kEnd = Rgb(5, 160, 250);

// A memory DC with a 32-bit DIB section selected (top-down unless asked),
// all pixels kSentinel at first.
class DibCanvas {
public:
    DibCanvas(int32_t width, int32_t height, bool bottomUp = false)
        : width_(width), height_(height), bottomUp_(bottomUp) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = bottomUp ? height : -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<uint32_t*>(bits);
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        for (int32_t i = 0; i < width * height; ++i) pixels_[i] = ToDib(kSentinel);
    }
    ~DibCanvas() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    bool IsValid() const { return dc_ != nullptr && bitmap_ != nullptr && pixels_ != nullptr; }
    HDC dc() const { return dc_; }
    ColorRef At(int32_t x, int32_t y) const {
        GdiFlush();
        const uint32_t value = pixels_[(bottomUp_ ? height_ - 1 - y : y) * width_ + x];
        return Rgb(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
    }

    // Every pixel inside rect shows the core's image, every other one is untouched.
    void ExpectOnlyInside(const RECT& rect, const qv::effects::PixelImage& image, uint32_t style) const {
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = 0; x < width_; ++x) {
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                const ColorRef expected = inside ? image.At(x - rect.left, y - rect.top) : kSentinel;
                ASSERT_EQ(At(x, y), expected) << "style " << style << " at " << x << "," << y;
            }
        }
    }

private:
    static uint32_t ToDib(ColorRef color) {
        return uint32_t(qv::BlueOf(color)) | uint32_t(qv::GreenOf(color)) << 8 | uint32_t(qv::RedOf(color)) << 16;
    }

    int32_t width_;
    int32_t height_;
    bool bottomUp_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* pixels_ = nullptr;
};

qv::effects::PixelImage CoreImage(uint32_t style, int32_t width, int32_t height, uint32_t steps) {
    qv::effects::PixelImage image(width, height);
    EXPECT_TRUE(qv::effects::RenderGradient(image, style, kStart, kEnd, steps));
    return image;
}

class EffectsDll : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA("QVEFX14N.DLL");
        ASSERT_NE(module_, nullptr) << "error " << GetLastError();
        paint_ = reinterpret_cast<QV_EFX_GRADIENTFILLRECT>(
            reinterpret_cast<void (*)()>(GetProcAddress(module_, "Q_EfxGradientFillRect")));
        ASSERT_NE(paint_, nullptr);
    }
    void TearDown() override {
        if (module_ != nullptr) FreeLibrary(module_);
    }

    HMODULE module_ = nullptr;
    QV_EFX_GRADIENTFILLRECT paint_ = nullptr;
};

TEST_F(EffectsDll, ExportsThePainterByItsUndecoratedNameOnly) {
    EXPECT_EQ(GetProcAddress(module_, "Q_EfxGradientFillRect@24"), nullptr);
    EXPECT_EQ(GetProcAddress(module_, "_Q_EfxGradientFillRect@24"), nullptr);
}

TEST_F(EffectsDll, PaintsEveryStyleInsideTheRectangleAndNowhereElse) {
    const RECT rect{10, 15, 74, 63};
    const uint32_t firsts[] = {1000, 2000, 3000, 4000, 5000};
    const uint32_t counts[] = {16, 8, 2, 2, 8};
    for (size_t category = 0; category < 5; ++category) {
        for (uint32_t style = firsts[category]; style < firsts[category] + counts[category]; ++style) {
            DibCanvas canvas(100, 80);
            ASSERT_TRUE(canvas.IsValid());
            EXPECT_EQ(paint_(canvas.dc(), &rect, style, kStart, kEnd, 16), QV_SUCCESS) << style;
            canvas.ExpectOnlyInside(rect, CoreImage(style, 64, 48, 16), style);
        }
    }
}

// Rows in either order, an origin moved by the caller and a rectangle
// reaching past the bitmap: the painter writes the DIB where GDI would draw.
TEST_F(EffectsDll, PaintsDibSectionsOfEitherRowOrderAndAnyOrigin) {
    for (bool bottomUp : {false, true}) {
        for (uint32_t style : {1000u, 1003u, 2004u, 5000u}) {
            DibCanvas canvas(90, 71, bottomUp);  // odd height: a middle row that is the same both ways
            const RECT rect{5, 35, 85, 70};
            ASSERT_EQ(paint_(canvas.dc(), &rect, style, kStart, kEnd, 16), QV_SUCCESS);
            canvas.ExpectOnlyInside(rect, CoreImage(style, 80, 35, 16), style);

            DibCanvas moved(90, 71, bottomUp);
            SetViewportOrgEx(moved.dc(), 10, -4, nullptr);  // logical (x, y) lands at (x + 10, y - 4)
            const RECT logical{-5, 39, 75, 74};
            ASSERT_EQ(paint_(moved.dc(), &logical, style, kStart, kEnd, 16), QV_SUCCESS);
            SetViewportOrgEx(moved.dc(), 0, 0, nullptr);
            moved.ExpectOnlyInside(rect, CoreImage(style, 80, 35, 16), style);
        }
        DibCanvas canvas(40, 30, bottomUp);
        const RECT past{20, 10, 60, 50};  // clipped by the bitmap's edge
        ASSERT_EQ(paint_(canvas.dc(), &past, 2000, kStart, kEnd, 16), QV_SUCCESS);
        const qv::effects::PixelImage image = CoreImage(2000, 40, 40, 16);
        EXPECT_EQ(canvas.At(20, 10), image.At(0, 0));
        EXPECT_EQ(canvas.At(39, 29), image.At(19, 19));
        EXPECT_EQ(canvas.At(19, 29), kSentinel);
    }
}

TEST_F(EffectsDll, LinearGradientRunsFromExactlyStartToExactlyEnd) {
    DibCanvas canvas(270, 12);
    const RECT rect{7, 1, 263, 11};  // 256 wide: one column per band
    ASSERT_EQ(paint_(canvas.dc(), &rect, 1000, kStart, kEnd, 256), QV_SUCCESS);
    EXPECT_EQ(canvas.At(7, 1), kStart);
    EXPECT_EQ(canvas.At(262, 10), kEnd);
    std::set<ColorRef> colors;
    for (int32_t x = 7; x < 263; ++x) colors.insert(canvas.At(x, 5));
    EXPECT_EQ(colors.size(), 256u);
    EXPECT_EQ(canvas.At(6, 5), kSentinel);
    EXPECT_EQ(canvas.At(263, 5), kSentinel);
}

TEST_F(EffectsDll, HonoursTheContextsClipRegion) {
    DibCanvas canvas(60, 60);
    HRGN clip = CreateRectRgn(20, 20, 40, 40);
    SelectClipRgn(canvas.dc(), clip);
    DeleteObject(clip);
    const RECT rect{0, 0, 60, 60};
    ASSERT_EQ(paint_(canvas.dc(), &rect, 3000, kStart, kEnd, 8), QV_SUCCESS);
    const qv::effects::PixelImage image = CoreImage(3000, 60, 60, 8);
    EXPECT_EQ(canvas.At(19, 30), kSentinel);
    EXPECT_EQ(canvas.At(40, 30), kSentinel);
    EXPECT_EQ(canvas.At(30, 19), kSentinel);
    EXPECT_EQ(canvas.At(20, 20), image.At(20, 20));
    EXPECT_EQ(canvas.At(39, 39), image.At(39, 39));
}

TEST_F(EffectsDll, RefusedCallsPaintNothing) {
    struct Case {
        const char* what;
        bool nullDc;
        bool nullRect;
        RECT rect;
        uint32_t style;
        int32_t expected;
    };
    const Case cases[] = {
        {"null dc", true, false, {0, 0, 10, 10}, 1000, QV_ERR_INVALID_ARG},
        {"null rect", false, true, {0, 0, 0, 0}, 1000, QV_ERR_INVALID_ARG},
        {"empty", false, false, {5, 5, 5, 20}, 1000, QV_ERR_BAD_SIZE},
        {"inverted", false, false, {20, 20, 5, 5}, 1000, QV_ERR_BAD_SIZE},
        {"wider than 8192", false, false, {0, 0, 8193, 10}, 1000, QV_ERR_BAD_SIZE},
        {"spanning all of int32", false, false, {LONG_MIN, 0, LONG_MAX, 10}, 1000, QV_ERR_BAD_SIZE},
        {"unknown style", false, false, {0, 0, 10, 10}, 1016, QV_ERR_INVALID_ARG},
    };
    for (const Case& c : cases) {
        DibCanvas canvas(16, 16);
        EXPECT_EQ(paint_(c.nullDc ? nullptr : canvas.dc(), c.nullRect ? nullptr : &c.rect, c.style, kStart,
                         kEnd, 16),
                  c.expected)
            << c.what;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(canvas.At(x, y), kSentinel) << c.what;
    }
}

}  // namespace
