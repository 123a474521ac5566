/*
 * Presents a stored bitmap as bottom-up B, G, R rows in the orientation its view perspective
 * shows. The constructor either borrows the bitmap's own memory or fills turned_ with a copy;
 * layout_ and bits_ describe whichever it chose. The copy is built from the displayed side: each
 * target pixel asks StoredPixelShownAt which stored pixel it shows. Borrowed bits are valid only
 * while the bitmap's memory is.
 */
#include "displayed_image.h"

#include <cstring>
#include <utility>

namespace qv::display {

// Example for perspective 6, stored 3 x 2 and so shown 2 x 3: displayed (0, 0) gives {0, 1}, the
// stored bottom left pixel.
StoredPixel StoredPixelShownAt(uint32_t viewPerspective, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t mirroredX = width - 1 - x;
    const int32_t mirroredY = height - 1 - y;
    switch (viewPerspective) {
    case 2: return {mirroredX, y};                    // mirrored left to right
    case 3: return {mirroredX, mirroredY};            // turned by 180 degrees
    case 4: return {x, mirroredY};                    // flipped top to bottom
    // Transposed: displayed columns are stored rows.
    case 5: return {y, x};                            // mirrored along the main diagonal
    case 6: return {y, height - 1 - x};               // to be turned 90 degrees clockwise
    case 7: return {width - 1 - y, height - 1 - x};   // mirrored along the other diagonal
    case 8: return {width - 1 - y, x};                // to be turned 90 degrees anticlockwise
    default: return {x, y};                           // 1: as stored
    }
}

DisplayedImage::DisplayedImage(const QVBITMAPHANDLE& bitmap) {
    const bitmap::ImageLayout stored = bitmap::LayoutOf(bitmap);
    const bool swapRedBlue = bitmap.colorOrder != QV_COLORORDER_BGR;
    const uint32_t perspective = bitmap.viewPerspective;
    if (perspective == QV_VIEW_TOPLEFT && !swapRedBlue) {
        layout_ = stored;
        bits_ = bitmap.image.bits;
        return;
    }

    layout_ = stored;
    // Must come before the row length, which follows from the displayed width.
    if (bitmap::SwapsAxes(perspective)) std::swap(layout_.width, layout_.height);
    layout_.bytesPerLine = int32_t(bitmap::PaddedRowBytes(uint64_t(layout_.width), uint32_t(layout_.bitsPerPixel)));
    turned_.assign(layout_.ByteCount(), 0);

    const int32_t pixelBytes = stored.BytesPerPixel();
    for (int32_t y = 0; y < layout_.height; ++y) {
        // y counts from the top but rows lie bottom-up, so displayed row 0 is written last in
        // memory.
        uint8_t* target = bitmap::RowAt(turned_.data(), layout_, layout_.height - 1 - y);
        for (int32_t x = 0; x < layout_.width; ++x, target += pixelBytes) {
            const StoredPixel from = StoredPixelShownAt(perspective, x, y, stored.width, stored.height);
            const uint8_t* source = bitmap::RowAt(bitmap.image.bits, stored, stored.height - 1 - from.y) +
                                    size_t(from.x) * pixelBytes;
            std::memcpy(target, source, size_t(pixelBytes));
            // Swapped in the copy, leaving the caller's bitmap as it was.
            if (swapRedBlue) std::swap(target[0], target[2]);
        }
    }
    bits_ = turned_.data();
}

}  // namespace qv::display
