#include "core/reveal/displayed_source.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
        // Four pixels a 16-byte load (of which 12 are used): pixel k moves k
        // bytes up into its own word.
        const __m128i low3 = _mm_set1_epi32(0x00FFFFFF);
        const __m128i lane0 = _mm_set_epi32(0, 0, 0, -1), lane1 = _mm_set_epi32(0, 0, -1, 0);
        const __m128i lane2 = _mm_set_epi32(0, -1, 0, 0), lane3 = _mm_set_epi32(-1, 0, 0, 0);
        for (; x + 6 < width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
            const __m128i spread = _mm_or_si128(
                _mm_or_si128(_mm_and_si128(v, lane0), _mm_and_si128(_mm_slli_si128(v, 1), lane1)),
                _mm_or_si128(_mm_and_si128(_mm_slli_si128(v, 2), lane2), _mm_and_si128(_mm_slli_si128(v, 3), lane3)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(word + x), _mm_and_si128(spread, low3));
        }
#endif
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
    const SourceRows rows(source, image.Width(), image.Height());
    for (int32_t y = 0; y < image.Height(); ++y) rows.CopySpan(y, 0, image.Width(), image.Row(y));
}

SourceRows::SourceRows(const SourcePixels& source, int32_t destinationWidth, int32_t destinationHeight)
    : rows_(size_t(std::max(destinationHeight, 0))),
      columns_(size_t(std::max(destinationWidth, 0))),
      pixelBytes_(source.bitsPerPixel / 8),
      redByte_(source.redFirst ? 0 : 2) {
    const bool transposed = source.viewPerspective >= 5 && source.viewPerspective <= 8;
    const int64_t shownWidth = transposed ? source.height : source.width;
    const int64_t shownHeight = transposed ? source.width : source.height;
    auto offsetOf = [&](int32_t shownX, int32_t shownY) {
        const StoredPosition stored =
            StoredPixelShownAt(source.viewPerspective, shownX, shownY, source.width, source.height);
        return ptrdiff_t(source.height - 1 - stored.y) * source.bytesPerLine + ptrdiff_t(stored.x) * pixelBytes_;
    };
    const ptrdiff_t origin = offsetOf(0, 0);
    const int64_t width = int64_t(columns_.size()), height = int64_t(rows_.size());
    for (int64_t x = 0; x < width; ++x) columns_[size_t(x)] = offsetOf(int32_t(x * shownWidth / width), 0) - origin;
    for (int64_t y = 0; y < height; ++y) rows_[size_t(y)] = source.bits + offsetOf(0, int32_t(y * shownHeight / height));
    // Columns shown 1:1 in stored order (the perspectives that keep the
    // rows, at the stored width): each row is read straight through.
    straight_ = true;
    for (int64_t x = 0; x < width && straight_; ++x) straight_ = columns_[size_t(x)] == ptrdiff_t(x) * pixelBytes_;
    words_ = false;  // a stored 32-bit pixel's fourth byte need not be 0
}

SourceRows::SourceRows(const PixelImage& image)
    : rows_(size_t(image.Height())), columns_(size_t(image.Width())), pixelBytes_(4), redByte_(2) {
    for (int32_t x = 0; x < image.Width(); ++x) columns_[size_t(x)] = 4 * ptrdiff_t(x);
    for (int32_t y = 0; y < image.Height(); ++y) rows_[size_t(y)] = image.Row(y);
    straight_ = true;
    words_ = true;
}

void SourceRows::CopyConverted(int32_t y, int32_t left, int32_t right, uint8_t* out) const {
    const uint8_t* row = rows_[size_t(y)];
    if (straight_) {
        ConvertRow(row + ptrdiff_t(left) * pixelBytes_, pixelBytes_, redByte_, out, right - left);
        return;
    }
    for (int32_t x = left; x < right; ++x, out += 4) {
        const uint8_t* pixel = row + columns_[size_t(x)];
        out[0] = pixel[2 - redByte_];  // blue
        out[1] = pixel[1];
        out[2] = pixel[redByte_];
        out[3] = 0;
    }
}

}  // namespace qv::effects
