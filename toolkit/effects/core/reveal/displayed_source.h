// The image as the display library's Q_PaintBitmap shows it in a
// destination: turned by its view perspective, then stretched nearest
// neighbour (destination pixel i shows displayed pixel i * size / destSize).
// The painter prepares it once per call at the destination's size, so that
// every step is a 1:1 copy of part of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/image/pixel_image.h"

namespace qv::effects {

// The stored image, as a kernel bitmap describes it: rows bottom-up,
// bytesPerLine apart; 24 or 32 bits per pixel.
struct SourcePixels {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t bytesPerLine;
    bool redFirst;             // bytes R, G, B; else B, G, R
    uint32_t viewPerspective;  // the TIFF orientations 1 to 8
    const uint8_t* bits;
};

struct StoredPosition {
    int32_t x;
    int32_t y;  // counted from the top
};

// The stored pixel that perspective `viewPerspective` shows at displayed
// position (x, y) of an image stored width x height. Perspectives 5 to 8
// show the image transposed: the displayed width is the stored height.
StoredPosition StoredPixelShownAt(uint32_t viewPerspective, int32_t x, int32_t y, int32_t width, int32_t height);

// The destinationWidth x destinationHeight image that shows `source`. The
// source must be a valid image (the caller checked it).
PixelImage StretchToDestination(const SourcePixels& source, int32_t destinationWidth, int32_t destinationHeight);

// The same written over every pixel of `image`, whose size is the
// destination's: a painter called pass after pass converts into one buffer.
void StretchInto(const SourcePixels& source, PixelImage& image);

// The ways of converting a row of stored pixels read in order into B, G, R,
// 0 words; all give the same words. Words goes with any processor, Sse2
// with every build that has SSE2, Ssse3 (a byte shuffle per four pixels)
// with a processor that has SSSE3.
enum class RowConversion { Words, Sse2, Ssse3 };

// The conversions this build runs on this processor, slowest first.
std::vector<RowConversion> SupportedRowConversions();
RowConversion FastestRowConversion();

// `width` stored pixels of pixelBytes (3 or 4) bytes from `in`, B, G, R or
// (redFirst) R, G, B, as words at `out`. Reads no byte past the last pixel.
void ConvertRow(RowConversion conversion, const uint8_t* in, int32_t pixelBytes, bool redFirst, uint8_t* out,
                int32_t width);

// Where each pixel of a destination-sized image is read from, so that a
// painter can convert just the pixels it paints straight from the caller's
// rows: per destination row the stored row, per column the byte offset in
// it. Over a PixelImage of the destination's size it reads that 1:1.
class SourceRows {
public:
    SourceRows(const SourcePixels& source, int32_t destinationWidth, int32_t destinationHeight);
    explicit SourceRows(const PixelImage& image);

    int32_t Width() const { return int32_t(columns_.size()); }
    int32_t Height() const { return int32_t(rows_.size()); }

    // Writes pixels left .. right - 1 of row y (top-down; 0 <= left <= right
    // <= Width()) to `out` as B, G, R, 0 words.
    void CopySpan(int32_t y, int32_t left, int32_t right, uint8_t* out) const {
        if (words_) {
            const uint8_t* in = rows_[size_t(y)] + 4 * ptrdiff_t(left);
            const size_t bytes = size_t(right - left) * 4;
            if (bytes > kShortSpanBytes) {
                std::memcpy(out, in, bytes);
                return;
            }
            for (size_t i = 0; i < bytes; i += 4) std::memcpy(out + i, in + i, 4);  // short: inline
            return;
        }
        CopyConverted(y, left, right, out);
    }

    // Asks the processor for the memory of pixel (x, y), to be read soon.
    void Prefetch(int32_t y, int32_t x) const {
        __builtin_prefetch(rows_[size_t(y)] + (straight_ ? ptrdiff_t(x) * pixelBytes_ : columns_[size_t(x)]));
    }

private:
    static constexpr size_t kShortSpanBytes = 32;
    void CopyConverted(int32_t y, int32_t left, int32_t right, uint8_t* out) const;

    std::vector<const uint8_t*> rows_;
    std::vector<ptrdiff_t> columns_;
    int32_t pixelBytes_;
    int redByte_;     // 0: stored R, G, B; 2: B, G, R
    bool straight_;   // columns_[x] = x pixelBytes_: a span is read straight through
    bool words_;      // B, G, R, 0 words read straight through: a span is copied
    RowConversion conversion_ = RowConversion::Words;  // of a straight row that is not words
};

}  // namespace qv::effects
