// The painters' off-screen image: what a painter renders and then hands to
// the device context in one DrawContext::StretchImage call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qv/platform/geometry.h"

namespace qv::effects {

// Leaves the bytes of a resized vector as they are instead of zeroing them:
// painters that write every pixel need not pay for clearing it first.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// Rows of 32-bit B, G, R, 0 pixels anywhere in memory (an image, a strip, a
// device's surface): `first` is the first byte of the first row, `stride`
// the bytes from a row to the one below it (negative for rows stored
// bottom-up).
struct PixelRows {
    uint8_t* first;
    ptrdiff_t stride;

    uint8_t* Row(int32_t y) const { return first + ptrdiff_t(y) * stride; }
};

// Marks the construction of an image whose every pixel the caller writes.
struct Uninitialised {};

class PixelImage {
public:
    static constexpr int32_t kBitsPerPixel = 32;

    // A black image; negative sizes are taken as 0.
    PixelImage(int32_t width, int32_t height);
    // An image of undefined pixels, for a painter that writes all of them.
    PixelImage(int32_t width, int32_t height, Uninitialised);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Stride() const { return width_ * 4; }

    // Rows bottom-up, four bytes B, G, R, 0 per pixel: the layout that
    // DrawContext::StretchImage takes at 32 bits per pixel.
    const uint8_t* Bits() const { return bytes_.data(); }

    // Pixels addressed top-down, as on the screen; (x, y) must lie inside.
    ColorRef At(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, ColorRef color);

    // The first byte of row y (top-down) for painters that fill whole rows.
    uint8_t* Bits() { return bytes_.data(); }
    uint8_t* Row(int32_t y) { return bytes_.data() + size_t(height_ - 1 - y) * size_t(Stride()); }
    const uint8_t* Row(int32_t y) const { return bytes_.data() + size_t(height_ - 1 - y) * size_t(Stride()); }

private:
    size_t Offset(int32_t x, int32_t y) const {
        return size_t(height_ - 1 - y) * size_t(Stride()) + size_t(x) * 4;
    }

    int32_t width_;
    int32_t height_;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> bytes_;
};

}  // namespace qv::effects
