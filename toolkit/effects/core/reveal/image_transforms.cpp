// Integer arithmetic throughout; a variant's level (0 .. 32) sets what the
// transformation reaches at full strength:
//   mosaic     blocks of 2 + 2 level pixels, each the colour of its centre pixel
//   blur       a box blur of radius 1 + level
//   fades      (level + 1) / 33 of the way to black, white, the pixel's grey
//              or its negative
//   posterise  2 + level levels per channel
//   ripple     rows shifted sideways by up to 1 + level pixels, in a
//              triangle wave with a period of 32 rows
#include "core/reveal/image_transforms.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qv::effects {

namespace {

constexpr uint32_t kLevels = 33;  // levels 0 .. 32
constexpr int32_t kRipplePeriod = 32;

// value scaled by strength / kFullStrength, rounded.
uint32_t Scaled(uint32_t value, uint32_t strength) { return (value * strength + kFullStrength / 2) / kFullStrength; }

void CopyImage(const PixelImage& image, PixelImage& frame) {
    for (int32_t y = 0; y < image.Height(); ++y) std::memcpy(frame.Row(y), image.Row(y), size_t(image.Stride()));
}

void RenderMosaic(uint32_t level, uint32_t strength, const PixelImage& image, PixelImage& frame) {
    const int32_t block = int32_t(1 + Scaled(1 + 2 * level, strength));
    auto centreOf = [block](int32_t p, int32_t extent) { return std::min(extent - 1, p / block * block + block / 2); };
    std::vector<int32_t> sourceColumn(size_t(image.Width()));
    for (int32_t x = 0; x < image.Width(); ++x) sourceColumn[size_t(x)] = centreOf(x, image.Width());
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* from = image.Row(centreOf(y, image.Height()));
        uint8_t* to = frame.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x) std::memcpy(to + 4 * x, from + 4 * sourceColumn[size_t(x)], 4);
    }
}

// Box blur along one axis: each output is the mean of the inputs within
// `radius`, the window cut off at the image's edges.
void BlurLine(const uint8_t* from, int32_t fromStep, uint8_t* to, int32_t toStep, int32_t count, int32_t radius) {
    for (int channel = 0; channel < 3; ++channel) {
        uint32_t sum = 0;
        int32_t first = 0, last = -1;  // window [first, last]
        for (int32_t i = 0; i < count; ++i) {
            const int32_t wantFirst = std::max(0, i - radius), wantLast = std::min(count - 1, i + radius);
            while (last < wantLast) sum += from[ptrdiff_t(++last) * fromStep + channel];
            while (first < wantFirst) sum -= from[ptrdiff_t(first++) * fromStep + channel];
            to[ptrdiff_t(i) * toStep + channel] = uint8_t(sum / uint32_t(last - first + 1));
        }
    }
}

// Rows into the frame, then each column of the frame through a copy of
// itself: no second image per step.
void RenderBlur(uint32_t level, uint32_t strength, const PixelImage& image, PixelImage& frame) {
    const int32_t radius = int32_t(Scaled(1 + level, strength));
    if (radius == 0) return CopyImage(image, frame);
    for (int32_t y = 0; y < image.Height(); ++y) BlurLine(image.Row(y), 4, frame.Row(y), 4, image.Width(), radius);
    // Columns: rows are stored bottom-up, so a column runs backwards in memory;
    // the blur is symmetric, which makes the direction irrelevant.
    const int32_t bottom = image.Height() - 1;
    std::vector<uint8_t> column(size_t(image.Height()) * 4);
    for (int32_t x = 0; x < image.Width(); ++x) {
        uint8_t* pixels = frame.Row(bottom) + 4 * x;
        for (int32_t i = 0; i < image.Height(); ++i)
            std::memcpy(&column[size_t(i) * 4], pixels + ptrdiff_t(i) * frame.Stride(), 4);
        BlurLine(column.data(), 4, pixels, frame.Stride(), image.Height(), radius);
    }
}

template <typename Tone>
void RenderTone(const PixelImage& image, PixelImage& frame, Tone tone) {
    for (int32_t y = 0; y < image.Height(); ++y) {
        const uint8_t* from = image.Row(y);
        uint8_t* to = frame.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x) tone(from + 4 * x, to + 4 * x);
    }
}

// c moved `amount` / kFullStrength of the way to target.
uint8_t Towards(uint8_t c, uint32_t target, uint32_t amount) {
    return uint8_t((c * (kFullStrength - amount) + target * amount + kFullStrength / 2) / kFullStrength);
}

void RenderFade(TransformKind kind, uint32_t level, uint32_t strength, const PixelImage& image, PixelImage& frame) {
    const uint32_t amount = strength * (level + 1) / kLevels;
    RenderTone(image, frame, [&](const uint8_t* from, uint8_t* to) {
        const uint32_t grey = (29u * from[0] + 150u * from[1] + 77u * from[2] + 128) >> 8;
        for (int channel = 0; channel < 3; ++channel) {
            uint32_t target = 0;
            switch (kind) {
            case TransformKind::FadeWhite: target = 255; break;
            case TransformKind::Grey: target = grey; break;
            case TransformKind::Negative: target = 255u - from[channel]; break;
            default: target = 0; break;  // towards black
            }
            to[channel] = Towards(from[channel], target, amount);
        }
        to[3] = 0;
    });
}

void RenderPosterise(uint32_t level, uint32_t strength, const PixelImage& image, PixelImage& frame) {
    // From 256 levels (the image) down to 2 + level.
    const uint32_t levels = 256 - strength * (256 - (2 + level)) / kFullStrength;
    RenderTone(image, frame, [&](const uint8_t* from, uint8_t* to) {
        for (int channel = 0; channel < 3; ++channel)
            to[channel] = uint8_t(from[channel] * levels / 256 * 255 / (levels - 1));
        to[3] = 0;
    });
}

void RenderRipple(uint32_t level, uint32_t strength, const PixelImage& image, PixelImage& frame) {
    const int32_t amplitude = int32_t(Scaled(1 + level, strength));
    const int32_t quarter = kRipplePeriod / 4;
    for (int32_t y = 0; y < image.Height(); ++y) {
        const int32_t phase = y % kRipplePeriod;
        const int32_t wave = phase < 2 * quarter ? phase - quarter : 3 * quarter - phase;  // -quarter .. quarter
        const int32_t shift = amplitude * wave / quarter;
        const uint8_t* from = image.Row(y);
        uint8_t* to = frame.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x) {
            const int32_t source = std::clamp(x + shift, 0, image.Width() - 1);
            std::memcpy(to + 4 * x, from + 4 * source, 4);
        }
    }
}

}  // namespace

uint32_t TransformStrength(uint32_t progress, uint32_t units) {
    if (units == 0 || progress >= units) return 0;
    const uint64_t twice = 2 * uint64_t(progress);
    const uint64_t distance = twice <= units ? twice : 2 * uint64_t(units) - twice;  // from the nearer end
    return uint32_t(distance * kFullStrength / units);
}

void RenderTransform(const TransformVariant& variant, uint32_t strength, const PixelImage& image,
                     PixelImage& frame) {
    if (frame.Width() != image.Width() || frame.Height() != image.Height()) return;
    if (strength == 0) return CopyImage(image, frame);
    strength = std::min(strength, kFullStrength);
    switch (variant.kind) {
    case TransformKind::Mosaic: return RenderMosaic(variant.level, strength, image, frame);
    case TransformKind::Blur: return RenderBlur(variant.level, strength, image, frame);
    case TransformKind::FadeBlack:
    case TransformKind::FadeWhite:
    case TransformKind::Grey:
    case TransformKind::Negative: return RenderFade(variant.kind, variant.level, strength, image, frame);
    case TransformKind::Posterise: return RenderPosterise(variant.level, strength, image, frame);
    case TransformKind::Ripple: return RenderRipple(variant.level, strength, image, frame);
    }
}

}  // namespace qv::effects
