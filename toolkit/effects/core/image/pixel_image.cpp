/*
 * Allocates the pixel buffer, zeroed or left unset, and reads and writes single pixels through
 * Offset, which maps top-down rows to bottom-up storage.
 */
#include "core/image/pixel_image.h"

namespace qv::effects {

PixelImage::PixelImage(int32_t width, int32_t height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      bytes_(size_t(width_) * size_t(height_) * 4, 0) {}

PixelImage::PixelImage(int32_t width, int32_t height, Uninitialised)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
    // No fill value: with one, the allocator would write every byte.
    bytes_.resize(size_t(width_) * size_t(height_) * 4);
}

ColorRef PixelImage::At(int32_t x, int32_t y) const {
    // In a 2 x 3 image, (1, 0) starts at byte 2 * 8 + 4 = 20.
    const uint8_t* pixel = bytes_.data() + Offset(x, y);
    return Rgb(pixel[2], pixel[1], pixel[0]);
}

void PixelImage::Set(int32_t x, int32_t y, ColorRef color) {
    uint8_t* pixel = bytes_.data() + Offset(x, y);
    pixel[0] = BlueOf(color);
    pixel[1] = GreenOf(color);
    pixel[2] = RedOf(color);
    pixel[3] = 0;
}

}  // namespace qv::effects
