// Images of native builds: heap memory, and bitmap device contexts of the
// headless backend's software raster, drawing straight into the image.
#include <cstdlib>
#include <vector>

#include "bitmap_surface.h"
#include "qv/headless/headless.h"

namespace qv::kernel {
namespace {

class RasterSurface final : public BitmapSurface {
public:
    RasterSurface(const bitmap::ImageLayout& layout, const ImageMemory* image) {
        if (image) {
            pixels_ = image->bits;
        } else {
            ownPixels_.resize(layout.ByteCount());
            pixels_ = ownPixels_.data();
        }
        context_ = headless::CreateRasterDCOverImage(layout.width, layout.height, layout.bitsPerPixel,
                                                     layout.bytesPerLine, pixels_);
    }
    ~RasterSurface() override {
        if (context_) headless::DestroyRasterDC(context_);
    }
    bool IsValid() const { return context_ != nullptr; }

    QV_HDC Handle() const override { return static_cast<QV_HDC>(context_->Handle()); }
    bool DrawsIntoImage() const override { return ownPixels_.empty(); }
    uint8_t* Pixels() override { return pixels_; }
    void FinishDrawing() override {}  // the raster draws synchronously

private:
    std::vector<uint8_t> ownPixels_;
    uint8_t* pixels_ = nullptr;
    DrawContext* context_ = nullptr;
};

}  // namespace

ImageMemory AllocateImageMemory(const bitmap::ImageLayout& layout) {
    // calloc: large images get zero pages from the system without a pass over them.
    return {static_cast<uint8_t*>(std::calloc(layout.ByteCount(), 1)), nullptr};
}

void FreeImageMemory(const ImageMemory& memory) { std::free(memory.bits); }

std::unique_ptr<BitmapSurface> CreateBitmapSurface(const bitmap::ImageLayout& layout, const ImageMemory* image) {
    auto surface = std::make_unique<RasterSurface>(layout, image);
    if (!surface->IsValid()) return nullptr;
    return surface;
}

}  // namespace qv::kernel
