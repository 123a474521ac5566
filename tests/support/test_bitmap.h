// A kernel bitmap for tests and benchmarks: made from named settings
// (size, bit depth, colour order, view perspective, fill colour) and freed
// when it goes out of scope.
//
//   qv::testing::TestBitmap image(qv::testing::BitmapSettings::Size(60, 40).Fill(0x2060A0));
//   ASSERT_TRUE(image.Made());
//   params.bitmap = image.get();
#pragma once
#include <cstdint>
#include <cstring>

#include "qvtoolkit.h"

namespace qv::testing {

// What Q_AllocateBitmap is given, by name; a fill colour when the image is
// to be one colour (else the kernel's fresh image stays as it is).
struct BitmapSettings {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 24;
    int32_t colorOrder = QV_COLORORDER_BGR;
    int32_t viewPerspective = QV_VIEW_TOPLEFT;
    bool filled = false;
    QVDLG_COLORREF fillColor = 0;

    static BitmapSettings Size(int32_t width, int32_t height) {
        BitmapSettings settings;
        settings.width = width;
        settings.height = height;
        return settings;
    }
    BitmapSettings& Depth(int32_t bits) {
        bitsPerPixel = bits;
        return *this;
    }
    BitmapSettings& Order(int32_t order) {
        colorOrder = order;
        return *this;
    }
    BitmapSettings& View(int32_t perspective) {
        viewPerspective = perspective;
        return *this;
    }
    BitmapSettings& Fill(QVDLG_COLORREF color) {
        filled = true;
        fillColor = color;
        return *this;
    }
};

// Allocates (and fills) the bitmap as the settings say: the status of
// Q_AllocateBitmap, or of Q_FillBitmap when the allocation succeeded.
inline int32_t AllocateBitmap(QVBITMAPHANDLE* bitmap, const BitmapSettings& settings) {
    const int32_t status = Q_AllocateBitmap(bitmap, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, settings.width,
                                            settings.height, settings.bitsPerPixel, settings.colorOrder, nullptr,
                                            settings.viewPerspective, nullptr, 0);
    if (status != QV_SUCCESS || !settings.filled) return status;
    return Q_FillBitmap(bitmap, settings.fillColor);
}

// A bitmap record that frees its image when it goes: empty (zeroed) until
// Allocate, or made at once from settings (Made tells whether it was).
class TestBitmap {
public:
    TestBitmap() { std::memset(&record_, 0, sizeof record_); }
    explicit TestBitmap(const BitmapSettings& settings) : TestBitmap() { Allocate(settings); }
    ~TestBitmap() { Q_FreeBitmap(&record_); }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    // The kernel's status (see AllocateBitmap); an image held before is freed first.
    int32_t Allocate(const BitmapSettings& settings) {
        Q_FreeBitmap(&record_);
        std::memset(&record_, 0, sizeof record_);
        status_ = AllocateBitmap(&record_, settings);
        return status_;
    }
    bool Made() const { return status_ == QV_SUCCESS; }

    QVBITMAPHANDLE* get() { return &record_; }
    const QVBITMAPHANDLE* get() const { return &record_; }
    QVBITMAPHANDLE* operator->() { return &record_; }
    const QVBITMAPHANDLE* operator->() const { return &record_; }
    QVBITMAPHANDLE& operator*() { return record_; }
    const QVBITMAPHANDLE& operator*() const { return record_; }

private:
    QVBITMAPHANDLE record_;
    int32_t status_ = 0;
};

}  // namespace qv::testing
