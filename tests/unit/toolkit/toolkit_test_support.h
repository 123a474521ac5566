// Helpers shared by the toolkit tests: bitmaps that free themselves, access
// to stored pixels by top-down coordinates, and a software device context.
#pragma once
#include <cstdint>
#include <cstring>

#include "../../support/test_bitmap.h"
#include "qv/headless/headless.h"
#include "qv/platform/draw.h"
#include "qvtoolkit.h"


namespace qv::toolkit_test {

// A zeroed bitmap record that frees its image when the test ends.
using Bitmap = qv::testing::TestBitmap;

inline int32_t Allocate(QVBITMAPHANDLE* bitmap, int32_t width, int32_t height, int32_t bitsPerPixel = 24,
                        int32_t colorOrder = QV_COLORORDER_BGR, int32_t viewPerspective = QV_VIEW_TOPLEFT) {
    return qv::testing::AllocateBitmap(bitmap, qv::testing::BitmapSettings::Size(width, height)
                                                   .Depth(bitsPerPixel)
                                                   .Order(colorOrder)
                                                   .View(viewPerspective));
}

// The stored bytes of pixel (x, y), y counted from the top of the image.
inline uint8_t* PixelAt(const QVBITMAPHANDLE& bitmap, int32_t x, int32_t y) {
    const size_t row = size_t(bitmap.height) - 1 - size_t(y);  // rows are stored bottom-up
    return bitmap.image.bits + row * bitmap.bytesPerLine + size_t(x) * (bitmap.bitsPerPixel / 8);
}

inline ColorRef StoredColor(const QVBITMAPHANDLE& bitmap, int32_t x, int32_t y) {
    const uint8_t* pixel = PixelAt(bitmap, x, y);
    return bitmap.colorOrder == QV_COLORORDER_BGR ? Rgb(pixel[2], pixel[1], pixel[0])
                                                  : Rgb(pixel[0], pixel[1], pixel[2]);
}

inline void StoreColor(const QVBITMAPHANDLE& bitmap, int32_t x, int32_t y, ColorRef color) {
    uint8_t* pixel = PixelAt(bitmap, x, y);
    const bool bgr = bitmap.colorOrder == QV_COLORORDER_BGR;
    pixel[0] = bgr ? BlueOf(color) : RedOf(color);
    pixel[1] = GreenOf(color);
    pixel[2] = bgr ? RedOf(color) : BlueOf(color);
}

// A headless raster device context of its own, white at the start.
class RasterDC {
public:
    RasterDC(int32_t width, int32_t height) : dc_(headless::CreateRasterDC(width, height)) {}
    ~RasterDC() { headless::DestroyRasterDC(dc_); }
    RasterDC(const RasterDC&) = delete;
    RasterDC& operator=(const RasterDC&) = delete;
    DrawContext* operator->() { return dc_; }
    DrawContext* get() { return dc_; }
    QV_HDC Handle() { return static_cast<QV_HDC>(dc_->Handle()); }

private:
    DrawContext* dc_;
};

inline bool SameRecord(const QVBITMAPHANDLE& a, const QVBITMAPHANDLE& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace qv::toolkit_test
