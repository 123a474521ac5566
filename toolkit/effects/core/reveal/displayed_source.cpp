#include "core/reveal/displayed_source.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif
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

// A B, G, R, 0 word from the stored pixel's three colour bytes.
uint32_t WordOf(const uint8_t* pixel, bool redFirst) {
    const uint32_t blue = pixel[redFirst ? 2 : 0], red = pixel[redFirst ? 0 : 2];
    return blue | uint32_t(pixel[1]) << 8 | red << 16;
}

// Stored R, G, B as a word (R lowest) turned into B, G, R, 0.
uint32_t SwapRedAndBlue(uint32_t w) { return (w & 0x0000FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu); }

// Whole words read, four 24-bit pixels from three; the row's last pixels
// read byte by byte, so nothing past the row is touched.
void ConvertRowByWords(const uint8_t* in, int32_t pixelBytes, bool redFirst, uint8_t* out, int32_t width) {
    PixelWord* word = reinterpret_cast<PixelWord*>(out);
    int32_t x = 0;
    if (pixelBytes == 4) {
        for (; x < width; ++x) word[x] = Load32(in + 4 * x) & 0x00FFFFFFu;
    } else {
        for (; x + 4 < width; x += 4) {
            const uint8_t* p = in + 3 * x;
            const uint32_t a = Load32(p), b = Load32(p + 4), c = Load32(p + 8);
            word[x] = a & 0x00FFFFFFu;
            word[x + 1] = (a >> 24 | b << 8) & 0x00FFFFFFu;
            word[x + 2] = (b >> 16 | c << 16) & 0x00FFFFFFu;
            word[x + 3] = c >> 8;
        }
        for (; x < width; ++x) word[x] = WordOf(in + 3 * ptrdiff_t(x), false);
    }
    if (!redFirst) return;
    for (x = 0; x < width; ++x) word[x] = SwapRedAndBlue(word[x]);
}

#if defined(__SSE2__)
// Four pixels a 16-byte load and store. The row's last four are loaded
// from the 16 bytes that end with it and stored over the words before,
// which hold the same values, so that no pixel is left to a slower loop
// and no byte past the row is read. Rows too short for one load go by
// words. `convert` makes four words from a load whose first pixel starts
// at byte `skip` (0, or in a 24-bit row's last load 4).
template <int kPixelBytes, typename Convert>
void ConvertRowInVectors(const uint8_t* in, uint8_t* out, int32_t width, Convert convert) {
    constexpr int32_t kLoadPixels = (16 + kPixelBytes - 1) / kPixelBytes;  // pixels a load may touch
    int32_t x = 0;
    for (; x + kLoadPixels <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kPixelBytes * ptrdiff_t(x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * ptrdiff_t(x)), convert(v, 0));
    }
    if (x == width) return;
    if (kPixelBytes == 3 && x < width - 4) {  // five left: the four before the last four first
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * ptrdiff_t(width - 6)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * ptrdiff_t(width - 6)), convert(v, 0));
    }
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kPixelBytes * ptrdiff_t(width) - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * ptrdiff_t(width - 4)), convert(last, 16 - 4 * kPixelBytes));
}

// Stored R, G, B words (R lowest) as B, G, R, 0, four at once.
__m128i SwapRedAndBlue(__m128i w) {
    const __m128i green = _mm_and_si128(w, _mm_set1_epi32(0x0000FF00));
    const __m128i red = _mm_slli_epi32(_mm_and_si128(w, _mm_set1_epi32(0xFF)), 16);
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(w, 16), _mm_set1_epi32(0xFF));
    return _mm_or_si128(green, _mm_or_si128(red, blue));
}

template <bool kRedFirst>
void ConvertRowSse2(const uint8_t* in, int32_t pixelBytes, uint8_t* out, int32_t width) {
    if (pixelBytes == 4) {
        if (width < 4) return ConvertRowByWords(in, 4, kRedFirst, out, width);
        ConvertRowInVectors<4>(in, out, width, [](__m128i v, int) {
            const __m128i words = _mm_and_si128(v, _mm_set1_epi32(0x00FFFFFF));
            return kRedFirst ? SwapRedAndBlue(words) : words;
        });
        return;
    }
    if (width < 6) return ConvertRowByWords(in, 3, kRedFirst, out, width);
    ConvertRowInVectors<3>(in, out, width, [](__m128i v, int skip) {
        if (skip != 0) v = _mm_srli_si128(v, 4);
        // Pixels 0 and 1 in the low quadword, 2 and 3 in the high one; in
        // each, the second pixel moves one byte up.
        const __m128i pairs = _mm_unpacklo_epi64(v, _mm_srli_si128(v, 6));
        const __m128i first = _mm_and_si128(pairs, _mm_set1_epi64x(0x0000000000FFFFFFll));
        const __m128i second = _mm_and_si128(_mm_slli_epi64(pairs, 8), _mm_set1_epi64x(0x00FFFFFF00000000ll));
        const __m128i words = _mm_or_si128(first, second);
        return kRedFirst ? SwapRedAndBlue(words) : words;
    });
}
#endif

#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
#define QV_HAS_SSSE3_PATH 1
// One byte shuffle per four pixels: where each output byte comes from in a
// load whose first pixel starts at byte `skip`, and -1 for the zero byte.
template <int kPixelBytes, bool kRedFirst>
__attribute__((target("ssse3"))) __m128i ShuffleOrder(int skip) {
    alignas(16) int8_t order[16];
    for (int k = 0; k < 4; ++k) {
        const int first = skip + kPixelBytes * k;
        order[4 * k] = int8_t(first + (kRedFirst ? 2 : 0));
        order[4 * k + 1] = int8_t(first + 1);
        order[4 * k + 2] = int8_t(first + (kRedFirst ? 0 : 2));
        order[4 * k + 3] = -1;
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(order));
}

// The loop of ConvertRowInVectors, spelt out: a lambda would not be
// compiled for SSSE3 with the function around it.
template <int kPixelBytes, bool kRedFirst>
__attribute__((target("ssse3"))) void ConvertRowShuffled(const uint8_t* in, uint8_t* out, int32_t width) {
    constexpr int32_t kLoadPixels = (16 + kPixelBytes - 1) / kPixelBytes;
    if (width < kLoadPixels) return ConvertRowByWords(in, kPixelBytes, kRedFirst, out, width);
    const __m128i order = ShuffleOrder<kPixelBytes, kRedFirst>(0);
    int32_t x = 0;
    for (; x + kLoadPixels <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kPixelBytes * ptrdiff_t(x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * ptrdiff_t(x)), _mm_shuffle_epi8(v, order));
    }
    if (x == width) return;
    if (kPixelBytes == 3 && x < width - 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * ptrdiff_t(width - 6)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * ptrdiff_t(width - 6)), _mm_shuffle_epi8(v, order));
    }
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + kPixelBytes * ptrdiff_t(width) - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * ptrdiff_t(width - 4)),
                     _mm_shuffle_epi8(last, ShuffleOrder<kPixelBytes, kRedFirst>(16 - 4 * kPixelBytes)));
}

bool ProcessorHasSsse3() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3) != 0;
}
#endif

}  // namespace

std::vector<RowConversion> SupportedRowConversions() {
    std::vector<RowConversion> conversions{RowConversion::Words};
#if defined(__SSE2__)
    conversions.push_back(RowConversion::Sse2);
#endif
#if defined(QV_HAS_SSSE3_PATH)
    if (ProcessorHasSsse3()) conversions.push_back(RowConversion::Ssse3);
#endif
    return conversions;
}

namespace {

// Asked once, when the library is loaded: the processor's identification
// may cost a trip to a hypervisor.
const RowConversion kFastestRowConversion = SupportedRowConversions().back();

}  // namespace

RowConversion FastestRowConversion() { return kFastestRowConversion; }

void ConvertRow(RowConversion conversion, const uint8_t* in, int32_t pixelBytes, bool redFirst, uint8_t* out,
                int32_t width) {
    switch (conversion) {
#if defined(QV_HAS_SSSE3_PATH)
    case RowConversion::Ssse3:
        if (pixelBytes == 4)
            return redFirst ? ConvertRowShuffled<4, true>(in, out, width) : ConvertRowShuffled<4, false>(in, out, width);
        return redFirst ? ConvertRowShuffled<3, true>(in, out, width) : ConvertRowShuffled<3, false>(in, out, width);
#endif
#if defined(__SSE2__)
    case RowConversion::Sse2:
        return redFirst ? ConvertRowSse2<true>(in, pixelBytes, out, width) : ConvertRowSse2<false>(in, pixelBytes, out, width);
#endif
    default: return ConvertRowByWords(in, pixelBytes, redFirst, out, width);
    }
}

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
    conversion_ = FastestRowConversion();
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
        ConvertRow(conversion_, row + ptrdiff_t(left) * pixelBytes_, pixelBytes_, redByte_ == 0, out, right - left);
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
