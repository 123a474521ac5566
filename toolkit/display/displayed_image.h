// The image of a bitmap as its view perspective shows it, in the form that
// DrawContext::StretchImage takes: rows bottom-up, bytes B, G, R.
#pragma once
#include <cstdint>
#include <vector>

#include "qv/kernel/bitmap_record.h"
#include "qvdlgefx14n.h"

namespace qv::display {

struct StoredPixel {
    int32_t x;
    int32_t y;  // counted from the top
    friend bool operator==(const StoredPixel& a, const StoredPixel& b) { return a.x == b.x && a.y == b.y; }
};

// Which stored pixel (both counted from the top left) a view perspective
// (the TIFF orientations 1 to 8) shows at displayed position (x, y), for an
// image stored width x height.
StoredPixel StoredPixelShownAt(uint32_t viewPerspective, int32_t x, int32_t y, int32_t width, int32_t height);

class DisplayedImage {
public:
    // bitmap must hold an image with a known view perspective. Uses the
    // bitmap's memory as it stands when no turning or byte swapping is
    // needed, else builds a turned copy (which may throw std::bad_alloc).
    explicit DisplayedImage(const QVBITMAPHANDLE& bitmap);

    const bitmap::ImageLayout& Layout() const { return layout_; }
    const uint8_t* Bits() const { return bits_; }

private:
    bitmap::ImageLayout layout_;
    std::vector<uint8_t> turned_;
    const uint8_t* bits_ = nullptr;
};

}  // namespace qv::display
