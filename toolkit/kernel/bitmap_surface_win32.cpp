// Images on Win32: each image block is a DIB section of the image's layout
// (a DIB section's rows are laid out as the kernel's images: bottom-up,
// padded to 4 bytes), so that a bitmap device context draws into the image
// by selecting it, with no copy in or out. A bitmap is selected into one
// device context at a time: a second context of the same image, and every
// context of an R, G, B image, draws into a DIB section of its own.
#include <windows.h>

#include <cstdlib>

#include "bitmap_surface.h"

namespace qv::kernel {
namespace {

BITMAPINFO DibInfo(const bitmap::ImageLayout& layout) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = layout.width;
    info.bmiHeader.biHeight = layout.height;  // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(layout.bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class DibSectionSurface final : public BitmapSurface {
public:
    DibSectionSurface(const bitmap::ImageLayout& layout, const ImageMemory* image) {
        context_ = CreateCompatibleDC(nullptr);
        if (!context_) return;
        if (image && image->platformBitmap) {
            previousBitmap_ = SelectObject(context_, static_cast<HGDIOBJ>(image->platformBitmap));
            if (previousBitmap_) {
                pixels_ = image->bits;
                drawsIntoImage_ = true;
                return;
            }
            GdiFlush();  // what another context drew into the image lands before the caller copies it
        }
        const BITMAPINFO info = DibInfo(layout);
        void* bits = nullptr;
        ownSection_ = CreateDIBSection(context_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!ownSection_) return;
        pixels_ = static_cast<uint8_t*>(bits);
        previousBitmap_ = SelectObject(context_, ownSection_);
    }
    ~DibSectionSurface() override {
        if (previousBitmap_) SelectObject(context_, previousBitmap_);
        if (ownSection_) DeleteObject(ownSection_);
        if (context_) DeleteDC(context_);
    }
    bool IsValid() const { return previousBitmap_ != nullptr; }

    QV_HDC Handle() const override { return context_; }
    bool DrawsIntoImage() const override { return drawsIntoImage_; }
    uint8_t* Pixels() override { return pixels_; }
    void FinishDrawing() override { GdiFlush(); }

private:
    HDC context_ = nullptr;
    HBITMAP ownSection_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    uint8_t* pixels_ = nullptr;
    bool drawsIntoImage_ = false;
};

}  // namespace

ImageMemory AllocateImageMemory(const bitmap::ImageLayout& layout) {
    const BITMAPINFO info = DibInfo(layout);
    void* bits = nullptr;
    if (HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0))
        return {static_cast<uint8_t*>(bits), section};  // zeroed, as the system's fresh pages are
    // GDI can refuse where memory would do (its quota of objects): plain
    // memory then, which contexts draw into through a copy.
    return {static_cast<uint8_t*>(std::calloc(layout.ByteCount(), 1)), nullptr};
}

void FreeImageMemory(const ImageMemory& memory) {
    if (memory.platformBitmap)
        DeleteObject(static_cast<HGDIOBJ>(memory.platformBitmap));
    else
        std::free(memory.bits);
}

std::unique_ptr<BitmapSurface> CreateBitmapSurface(const bitmap::ImageLayout& layout, const ImageMemory* image) {
    auto surface = std::make_unique<DibSectionSurface>(layout, image);
    if (!surface->IsValid()) return nullptr;
    return surface;
}

}  // namespace qv::kernel
