// Bitmap memory of the kernel: allocate, fill, copy and free the image of a
// QVBITMAPHANDLE.
#include <cstring>

#include "image_blocks.h"
#include "qv/kernel/bitmap_record.h"
#include "qvtoolkit.h"

namespace {

using qv::bitmap::ImageLayout;

// Q_AllocateBitmap copies these over the whole paintSetting field, taking the byte count from that
// field, so the array must stay at least as large as it.
constexpr int32_t kNeutralPaintSettings[3] = {100, 0, 0};

// Runs before the lock is taken and before the record is touched, so a refused call leaves the
// caller's bitmap as it was.
int32_t CheckAllocationArguments(const QVBITMAPHANDLE* bitmap, uint32_t structSize, int32_t memoryKind,
                                 int32_t width, int32_t height, int32_t bitsPerPixel, int32_t colorOrder,
                                 const void* palette, int32_t viewPerspective, const void* userMemory,
                                 uint32_t userMemorySize) {
    if (!bitmap) return QV_ERR_INVALID_ARG;
    if (!qv::bitmap::IsHandleSize(structSize)) return QV_ERR_BAD_SIZE;
    if (memoryKind != QV_MEMORY_CONVENTIONAL || palette || userMemory || userMemorySize != 0)
        return QV_ERR_INVALID_ARG;
    // Negative values turn into huge unsigned ones, which the checks refuse too.
    if (width <= 0 || height <= 0 || !qv::bitmap::IsSupportedDepth(uint32_t(bitsPerPixel)) ||
        !qv::bitmap::IsKnownColorOrder(uint32_t(colorOrder)) ||
        !qv::bitmap::IsKnownViewPerspective(uint32_t(viewPerspective)))
        return QV_ERR_INVALID_ARG;
    // 64-bit arithmetic, since width times depth can exceed 32 bits. A width of 5 at 24 bits gives
    // (120 + 31) / 32 * 4 = 16 bytes, 15 of pixels and 1 of padding.
    const uint64_t rowBytes = qv::bitmap::PaddedRowBytes(uint64_t(width), uint32_t(bitsPerPixel));
    // The limit also keeps bytesPerLine within the signed 32-bit fields of ImageLayout. 30000 x
    // 30000 at 32 bits needs 3,600,000,000 bytes and is refused.
    if (rowBytes * uint64_t(height) > qv::bitmap::kMaxImageBytes) return QV_ERR_IMAGE_TOO_LARGE;
    return QV_SUCCESS;
}

// The image memory a record holds, if the kernel holds it too.
uint8_t* LiveImageOf(const QVBITMAPHANDLE* bitmap) {
    // Needs the kernel's lock. The seal shows only that the record is consistent; a stale copy of
    // a freed record still passes it, so the block registry is asked as well.
    if (!qv::bitmap::HoldsImage(bitmap)) return nullptr;
    uint8_t* bits = bitmap->image.bits;
    return qv::kernel::IsLiveImageBlock(bits, qv::bitmap::LayoutOf(*bitmap).ByteCount()) ? bits : nullptr;
}

// The image memory an allocated record points at, if the kernel holds it,
// whether or not the record's geometry still matches: enough to free it.
uint8_t* OwnedImageOf(const QVBITMAPHANDLE* bitmap) {
    if (!(bitmap->flags & QVBITMAP_FLAG_ALLOCATED)) return nullptr;
    uint8_t* bits = bitmap->image.bits;
    // A byte count of 0 makes the size test pass for every live block.
    return qv::kernel::IsLiveImageBlock(bits, 0) ? bits : nullptr;
}

// The geometry stays in the record; without the flag, a second Q_FreeBitmap returns success before
// it looks at the pointer.
void ClearImage(QVBITMAPHANDLE& bitmap) {
    bitmap.flags &= uint8_t(~QVBITMAP_FLAG_ALLOCATED);
    bitmap.image.bits = nullptr;
    bitmap.imageSeal = 0;
}

// One pixel of color as the bitmap stores it.
void EncodePixel(QVDLG_COLORREF color, uint32_t colorOrder, uint8_t* pixel, int32_t pixelBytes) {
    // Red is the lowest byte: 0x00332211 gives red 0x11, green 0x22, blue 0x33, stored as 33 22 11
    // in BGR order.
    const uint8_t red = uint8_t(color), green = uint8_t(color >> 8), blue = uint8_t(color >> 16);
    const bool bgr = colorOrder == QV_COLORORDER_BGR;
    pixel[0] = bgr ? blue : red;
    pixel[1] = green;
    pixel[2] = bgr ? red : blue;
    if (pixelBytes == 4) pixel[3] = 0;
}

}  // namespace

extern "C" {

int32_t QVDLG_API Q_AllocateBitmap(QVBITMAPHANDLE* bitmap, uint32_t structSize, int32_t memoryKind,
                                   int32_t width, int32_t height, int32_t bitsPerPixel, int32_t colorOrder,
                                   const void* palette, int32_t viewPerspective, void* userMemory,
                                   uint32_t userMemorySize) {
    const int32_t status = CheckAllocationArguments(bitmap, structSize, memoryKind, width, height, bitsPerPixel,
                                                    colorOrder, palette, viewPerspective, userMemory,
                                                    userMemorySize);
    if (status != QV_SUCCESS) return status;

    // The new record is built aside and assigned only once complete, so running out of memory
    // leaves the caller's old image usable.
    QVBITMAPHANDLE fresh;
    std::memset(&fresh, 0, sizeof fresh);
    fresh.width = uint32_t(width);
    fresh.height = uint32_t(height);
    fresh.bitsPerPixel = uint16_t(bitsPerPixel);
    fresh.bytesPerLine = uint32_t(qv::bitmap::PaddedRowBytes(uint64_t(width), uint32_t(bitsPerPixel)));
    fresh.viewPerspective = uint32_t(viewPerspective);
    fresh.colorOrder = uint32_t(colorOrder);
    std::memcpy(fresh.paintSetting, kNeutralPaintSettings, sizeof fresh.paintSetting);

    auto lock = qv::kernel::LockKernel();
    // LayoutOf reads the geometry from the record, so those fields must be set by now.
    fresh.image.bits = qv::kernel::AllocateImageBlock(qv::bitmap::LayoutOf(fresh));
    if (!fresh.image.bits) return QV_ERR_NO_MEMORY;
    fresh.flags = QVBITMAP_FLAG_ALLOCATED;
    // The seal covers the pointer and the geometry: changing either afterwards makes HoldsImage
    // refuse the record.
    qv::bitmap::Seal(fresh);

    if (uint8_t* previous = OwnedImageOf(bitmap)) qv::kernel::ReleaseImageBlock(previous);
    *bitmap = fresh;
    return QV_SUCCESS;
}

int32_t QVDLG_API Q_FillBitmap(QVBITMAPHANDLE* bitmap, QVDLG_COLORREF color) {
    if (!bitmap) return QV_ERR_INVALID_ARG;
    auto lock = qv::kernel::LockKernel();
    uint8_t* bits = LiveImageOf(bitmap);
    if (!bits) return QV_ERR_NOT_ALLOCATED;

    const ImageLayout layout = qv::bitmap::LayoutOf(*bitmap);
    const int32_t pixelBytes = layout.BytesPerPixel();
    uint8_t pixel[4];
    EncodePixel(color, bitmap->colorOrder, pixel, pixelBytes);
    // Build the first row, then copy it: rows share their padding too.
    uint8_t* firstRow = qv::bitmap::RowAt(bits, layout, 0);
    for (int32_t x = 0; x < layout.width; ++x) std::memcpy(firstRow + size_t(x) * pixelBytes, pixel, pixelBytes);
    // At width 5 and 24 bits this zeroes byte 15 of the 16-byte row.
    std::memset(firstRow + size_t(layout.width) * pixelBytes, 0,
                size_t(layout.bytesPerLine) - size_t(layout.width) * pixelBytes);
    for (int32_t row = 1; row < layout.height; ++row)
        std::memcpy(qv::bitmap::RowAt(bits, layout, row), firstRow, size_t(layout.bytesPerLine));
    return QV_SUCCESS;
}

int32_t QVDLG_API Q_CopyBitmap(QVBITMAPHANDLE* destination, const QVBITMAPHANDLE* source, uint32_t structSize) {
    if (!destination || !source) return QV_ERR_INVALID_ARG;
    if (!qv::bitmap::IsHandleSize(structSize)) return QV_ERR_BAD_SIZE;
    auto lock = qv::kernel::LockKernel();
    const uint8_t* sourceBits = LiveImageOf(source);
    if (!sourceBits) return QV_ERR_NOT_ALLOCATED;
    // Tested after the liveness check, so a record without an image still gets
    // QV_ERR_NOT_ALLOCATED.
    if (destination == source) return QV_SUCCESS;  // it already holds its own image

    QVBITMAPHANDLE copy = *source;
    const ImageLayout layout = qv::bitmap::LayoutOf(*source);
    copy.image.bits = qv::kernel::AllocateImageBlock(layout);
    if (!copy.image.bits) return QV_ERR_NO_MEMORY;
    std::memcpy(copy.image.bits, sourceBits, layout.ByteCount());
    // The seal copied from the source was computed over the source's pointer, so it must be
    // renewed for the new block.
    qv::bitmap::Seal(copy);
    *destination = copy;
    return QV_SUCCESS;
}

int32_t QVDLG_API Q_FreeBitmap(QVBITMAPHANDLE* bitmap) {
    if (!bitmap) return QV_ERR_INVALID_ARG;
    if (!(bitmap->flags & QVBITMAP_FLAG_ALLOCATED)) return QV_SUCCESS;
    auto lock = qv::kernel::LockKernel();
    // Fetched before ClearImage, which sets the pointer to null. The record is cleared even when
    // the kernel does not hold the block.
    uint8_t* bits = OwnedImageOf(bitmap);
    ClearImage(*bitmap);
    if (!bits) return QV_ERR_NOT_ALLOCATED;
    // With a device context still open this only marks the block released; detaching the last
    // context frees it.
    qv::kernel::ReleaseImageBlock(bits);
    return QV_SUCCESS;
}

}  // extern "C"
