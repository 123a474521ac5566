// How the kernel lays out an image in a QVBITMAPHANDLE, shared by the kernel
// and the display library: row sizes, the seal that ties the image pointer to
// its geometry, and the check that a record really holds an image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "qvtoolkit.h"

namespace qv::bitmap {

// The largest image in bytes: GDI and the drawing interface take strides and
// sizes as signed 32-bit values.
constexpr uint64_t kMaxImageBytes = 0x7FFFFFFFu;

inline bool IsSupportedDepth(uint32_t bitsPerPixel) { return bitsPerPixel == 24 || bitsPerPixel == 32; }
inline bool IsKnownColorOrder(uint32_t order) { return order == QV_COLORORDER_RGB || order == QV_COLORORDER_BGR; }
inline bool IsKnownViewPerspective(uint32_t perspective) { return perspective >= 1 && perspective <= 8; }
// View perspectives 5 to 8 show the image transposed.
inline bool SwapsAxes(uint32_t perspective) { return perspective >= 5 && perspective <= 8; }

inline bool IsHandleSize(uint32_t structSize) {
    return structSize == QV_BITMAPHANDLE_SIZE || structSize == sizeof(QVBITMAPHANDLE);
}

// Bytes of one stored row: DIB rows are padded to a multiple of 4 bytes.
inline uint64_t PaddedRowBytes(uint64_t width, uint32_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// The geometry of an image block, as the record describes it.
struct ImageLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t bytesPerLine = 0;

    size_t ByteCount() const { return size_t(bytesPerLine) * size_t(height); }
    int32_t BytesPerPixel() const { return bitsPerPixel / 8; }
};

inline ImageLayout LayoutOf(const QVBITMAPHANDLE& bitmap) {
    return {int32_t(bitmap.width), int32_t(bitmap.height), int32_t(bitmap.bitsPerPixel),
            int32_t(bitmap.bytesPerLine)};
}

// A checksum over the image pointer and the geometry. A record whose fields
// were never written by the kernel, or were changed since, fails it, so that
// garbage in a caller's record is refused instead of followed.
inline uint32_t ComputeSeal(const QVBITMAPHANDLE& bitmap) {
    uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(bitmap.image.bits));
    const uint32_t words[] = {uint32_t(address), uint32_t(address >> 32), bitmap.width, bitmap.height,
                              bitmap.bitsPerPixel, bitmap.bytesPerLine};
    uint32_t hash = 2166136261u;  // FNV-1a over the words' bytes
    for (uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    }
    return hash ^ 0x4D425651u;  // "QVBM": a zeroed record never matches
}

inline void Seal(QVBITMAPHANDLE& bitmap) { bitmap.imageSeal = ComputeSeal(bitmap); }

// True when the record holds an image whose fields describe it consistently.
inline bool HoldsImage(const QVBITMAPHANDLE* bitmap) {
    if (!bitmap || !(bitmap->flags & QVBITMAP_FLAG_ALLOCATED) || !bitmap->image.bits) return false;
    if (bitmap->width == 0 || bitmap->height == 0 || !IsSupportedDepth(bitmap->bitsPerPixel)) return false;
    const uint64_t rowBytes = PaddedRowBytes(bitmap->width, bitmap->bitsPerPixel);
    if (bitmap->bytesPerLine != rowBytes || rowBytes * bitmap->height > kMaxImageBytes) return false;
    return bitmap->imageSeal == ComputeSeal(*bitmap);
}

inline uint8_t* RowAt(uint8_t* bits, const ImageLayout& layout, int32_t storedRow) {
    return bits + size_t(layout.bytesPerLine) * size_t(storedRow);
}
inline const uint8_t* RowAt(const uint8_t* bits, const ImageLayout& layout, int32_t storedRow) {
    return bits + size_t(layout.bytesPerLine) * size_t(storedRow);
}

// Copies a whole image of one layout, exchanging the first and third byte of
// every pixel when swapRedBlue is set (RGB <-> BGR). Row padding is copied.
inline void CopyImage(const uint8_t* from, uint8_t* to, const ImageLayout& layout, bool swapRedBlue) {
    if (!swapRedBlue) {
        std::memcpy(to, from, layout.ByteCount());
        return;
    }
    const int32_t pixelBytes = layout.BytesPerPixel();
    for (int32_t row = 0; row < layout.height; ++row) {
        const uint8_t* source = RowAt(from, layout, row);
        uint8_t* target = RowAt(to, layout, row);
        std::memcpy(target, source, size_t(layout.bytesPerLine));
        for (int32_t x = 0; x < layout.width; ++x) {
            uint8_t* pixel = target + size_t(x) * pixelBytes;
            pixel[0] = source[size_t(x) * pixelBytes + 2];
            pixel[2] = source[size_t(x) * pixelBytes];
        }
    }
}

}  // namespace qv::bitmap
