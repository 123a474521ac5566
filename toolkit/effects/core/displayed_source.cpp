#include "core/displayed_source.h"

#include <cstddef>
#include <vector>

namespace qv::effects {

StoredPosition StoredPixelShownAt(uint32_t viewPerspective, int32_t x, int32_t y, int32_t width, int32_t height) {
    switch (viewPerspective) {
    case 2: return {width - 1 - x, y};                // mirrored left to right
    case 3: return {width - 1 - x, height - 1 - y};   // turned by 180 degrees
    case 4: return {x, height - 1 - y};               // flipped top to bottom
    case 5: return {y, x};                            // mirrored along the main diagonal
    case 6: return {y, height - 1 - x};               // to be turned 90 degrees clockwise
    case 7: return {width - 1 - y, height - 1 - x};   // mirrored along the other diagonal
    case 8: return {width - 1 - y, x};                // to be turned 90 degrees anticlockwise
    default: return {x, y};                           // 1: as stored
    }
}

// Every perspective takes the stored column from one displayed axis and
// the stored row from the other, so a pixel's byte offset is the sum of a
// term of its displayed column and a term of its displayed row: both are
// taken once per column and per row.
PixelImage StretchToDestination(const SourcePixels& source, int32_t destinationWidth, int32_t destinationHeight) {
    PixelImage image(destinationWidth, destinationHeight, Uninitialised{});
    const bool transposed = source.viewPerspective >= 5 && source.viewPerspective <= 8;
    const int64_t shownWidth = transposed ? source.height : source.width;
    const int64_t shownHeight = transposed ? source.width : source.height;
    const int32_t pixelBytes = source.bitsPerPixel / 8;
    const int redByte = source.redFirst ? 0 : 2;
    auto offsetOf = [&](int32_t shownX, int32_t shownY) {
        const StoredPosition stored =
            StoredPixelShownAt(source.viewPerspective, shownX, shownY, source.width, source.height);
        return ptrdiff_t(source.height - 1 - stored.y) * source.bytesPerLine + ptrdiff_t(stored.x) * pixelBytes;
    };

    const ptrdiff_t origin = offsetOf(0, 0);
    std::vector<ptrdiff_t> columnOffset(size_t(image.Width()));
    for (int32_t x = 0; x < image.Width(); ++x)
        columnOffset[size_t(x)] = offsetOf(int32_t(x * shownWidth / image.Width()), 0) - origin;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* row = source.bits + offsetOf(0, int32_t(y * shownHeight / image.Height()));
        uint8_t* target = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x, target += 4) {
            const uint8_t* pixel = row + columnOffset[size_t(x)];
            target[0] = pixel[2 - redByte];  // blue
            target[1] = pixel[1];
            target[2] = pixel[redByte];
            target[3] = 0;
        }
    }
    return image;
}

}  // namespace qv::effects
