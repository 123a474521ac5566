// Bitmap device contexts on Win32: a memory DC with a DIB section of the
// image's size and depth. A DIB section's rows are laid out as the kernel's
// images (bottom-up, padded to 4 bytes), so the image is copied in and out
// as it stands.
#include <windows.h>

#include "bitmap_surface.h"

namespace qv::kernel {
namespace {

class DibSectionSurface final : public BitmapSurface {
public:
    explicit DibSectionSurface(const bitmap::ImageLayout& layout) {
        context_ = CreateCompatibleDC(nullptr);
        if (!context_) return;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = layout.width;
        info.bmiHeader.biHeight = layout.height;  // positive: bottom-up
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = WORD(layout.bitsPerPixel);
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        section_ = CreateDIBSection(context_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section_) return;
        pixels_ = static_cast<uint8_t*>(bits);
        previousBitmap_ = SelectObject(context_, section_);
    }
    ~DibSectionSurface() override {
        if (previousBitmap_) SelectObject(context_, previousBitmap_);
        if (section_) DeleteObject(section_);
        if (context_) DeleteDC(context_);
    }
    bool IsValid() const { return previousBitmap_ != nullptr; }

    QV_HDC Handle() const override { return context_; }
    uint8_t* Pixels() override { return pixels_; }
    void FinishDrawing() override { GdiFlush(); }

private:
    HDC context_ = nullptr;
    HBITMAP section_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    uint8_t* pixels_ = nullptr;
};

}  // namespace

std::unique_ptr<BitmapSurface> CreateBitmapSurface(const bitmap::ImageLayout& layout, uint8_t* /*imageMemory*/) {
    auto surface = std::make_unique<DibSectionSurface>(layout);
    if (!surface->IsValid()) return nullptr;
    return surface;
}

}  // namespace qv::kernel
