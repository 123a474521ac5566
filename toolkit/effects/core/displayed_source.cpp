#include "core/displayed_source.h"

#include <cstddef>
#include <cstring>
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

namespace {

using PixelWord = uint32_t __attribute__((may_alias));

uint32_t Load32(const uint8_t* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// One row of `width` stored pixels in order, as B, G, R, 0 words (bytes in
// that order on the little-endian machines the toolkit runs on). Whole
// words are read, four 24-bit pixels from three; the row's last pixel is
// read byte by byte, so nothing past it is touched.
void ConvertRow(const uint8_t* in, int32_t pixelBytes, int redByte, uint8_t* out, int32_t width) {
    PixelWord* word = reinterpret_cast<PixelWord*>(out);
    int32_t x = 0;
    if (pixelBytes == 4) {
        for (; x + 1 < width; ++x) word[x] = Load32(in + 4 * x) & 0x00FFFFFFu;
    } else {
        for (; x + 4 < width; x += 4) {
            const uint8_t* p = in + 3 * x;
            const uint32_t a = Load32(p), b = Load32(p + 4), c = Load32(p + 8);
            word[x] = a & 0x00FFFFFFu;
            word[x + 1] = (a >> 24 | b << 8) & 0x00FFFFFFu;
            word[x + 2] = (b >> 16 | c << 16) & 0x00FFFFFFu;
            word[x + 3] = c >> 8;
        }
    }
    for (; x < width; ++x) {
        const uint8_t* p = in + ptrdiff_t(x) * pixelBytes;
        word[x] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    if (redByte == 2) return;  // stored B, G, R
    for (x = 0; x < width; ++x) {  // stored R, G, B: swap the outer bytes
        const uint32_t w = word[x];
        word[x] = (w & 0x0000FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu);
    }
}

}  // namespace

// Every perspective takes the stored column from one displayed axis and
// the stored row from the other, so a pixel's byte offset is the sum of a
// term of its displayed column and a term of its displayed row: both are
// taken once per column and per row.
PixelImage StretchToDestination(const SourcePixels& source, int32_t destinationWidth, int32_t destinationHeight) {
    PixelImage image(destinationWidth, destinationHeight, Uninitialised{});
    StretchInto(source, image);
    return image;
}

void StretchInto(const SourcePixels& source, PixelImage& image) {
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
    // Columns shown 1:1 in stored order (the perspectives that keep the
    // rows, at the stored width): each row is read straight through.
    bool straight = true;
    for (int32_t x = 0; x < image.Width() && straight; ++x)
        straight = columnOffset[size_t(x)] == ptrdiff_t(x) * pixelBytes;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* row = source.bits + offsetOf(0, int32_t(y * shownHeight / image.Height()));
        uint8_t* target = image.Row(y);
        if (straight) {
            ConvertRow(row, pixelBytes, redByte, target, image.Width());
            continue;
        }
        for (int32_t x = 0; x < image.Width(); ++x, target += 4) {
            const uint8_t* pixel = row + columnOffset[size_t(x)];
            target[0] = pixel[2 - redByte];  // blue
            target[1] = pixel[1];
            target[2] = pixel[redByte];
            target[3] = 0;
        }
    }
}

}  // namespace qv::effects
