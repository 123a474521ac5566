#include "core/displayed_source.h"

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

PixelImage StretchToDestination(const SourcePixels& source, int32_t destinationWidth, int32_t destinationHeight) {
    PixelImage image(destinationWidth, destinationHeight);
    const bool transposed = source.viewPerspective >= 5 && source.viewPerspective <= 8;
    const int64_t shownWidth = transposed ? source.height : source.width;
    const int64_t shownHeight = transposed ? source.width : source.height;
    const int32_t pixelBytes = source.bitsPerPixel / 8;
    const int redByte = source.redFirst ? 0 : 2;

    std::vector<int32_t> shownColumn(size_t(image.Width()));
    for (int32_t x = 0; x < image.Width(); ++x) shownColumn[size_t(x)] = int32_t(x * shownWidth / image.Width());
    for (int32_t y = 0; y < image.Height(); ++y) {
        const int32_t shownRow = int32_t(y * shownHeight / image.Height());
        uint8_t* target = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x, target += 4) {
            const StoredPosition stored =
                StoredPixelShownAt(source.viewPerspective, shownColumn[size_t(x)], shownRow, source.width, source.height);
            const uint8_t* pixel = source.bits + size_t(source.height - 1 - stored.y) * size_t(source.bytesPerLine) +
                                   size_t(stored.x) * size_t(pixelBytes);
            target[0] = pixel[2 - redByte];  // blue
            target[1] = pixel[1];
            target[2] = pixel[redByte];
            target[3] = 0;
        }
    }
    return image;
}

}  // namespace qv::effects
