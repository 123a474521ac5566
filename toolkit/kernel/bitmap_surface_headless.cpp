// Bitmap device contexts of native builds: the headless backend's software
// raster, drawing straight into the image memory.
#include <vector>

#include "bitmap_surface.h"
#include "qv/headless/headless.h"

namespace qv::kernel {
namespace {

class RasterSurface final : public BitmapSurface {
public:
    RasterSurface(const bitmap::ImageLayout& layout, uint8_t* imageMemory) {
        if (!imageMemory) {
            ownPixels_.resize(layout.ByteCount());
            imageMemory = ownPixels_.data();
        }
        pixels_ = imageMemory;
        context_ = headless::CreateRasterDCOverImage(layout.width, layout.height, layout.bitsPerPixel,
                                                     layout.bytesPerLine, pixels_);
    }
    ~RasterSurface() override {
        if (context_) headless::DestroyRasterDC(context_);
    }
    bool IsValid() const { return context_ != nullptr; }

    QV_HDC Handle() const override { return static_cast<QV_HDC>(context_->Handle()); }
    uint8_t* Pixels() override { return pixels_; }
    void FinishDrawing() override {}  // the raster draws synchronously

private:
    std::vector<uint8_t> ownPixels_;
    uint8_t* pixels_ = nullptr;
    DrawContext* context_ = nullptr;
};

}  // namespace

std::unique_ptr<BitmapSurface> CreateBitmapSurface(const bitmap::ImageLayout& layout, uint8_t* imageMemory) {
    auto surface = std::make_unique<RasterSurface>(layout, imageMemory);
    if (!surface->IsValid()) return nullptr;
    return surface;
}

}  // namespace qv::kernel
