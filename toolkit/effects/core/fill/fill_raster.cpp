/*
 * Paints two-colour patterns itself and passes gradients on to RenderGradient.
 * RenderTransitionFill sorts a fill style by its range; a pattern style is renumbered and goes
 * through RenderPattern to RenderPatternRows. That function can also paint a band of rows alone:
 * it works out one period with IsFore and copies the rest from it.
 */
#include "core/fill/fill_raster.h"

#include "core/gradient/gradient_raster.h"

#include <algorithm>
#include <cstring>

namespace qv::effects {

namespace {

constexpr int32_t kCell = 8;

// True where the pattern shows its fore colour.
bool IsFore(uint32_t pattern, int32_t x, int32_t y) {
    // Needs x and y of 0 or more, since % gives negative remainders for negative values.
    const int32_t cx = x % kCell;
    const int32_t cy = y % kCell;
    switch (pattern) {
    case kPatternSolid: return true;
    case kPatternHorizontalStripes: return cy < kCell / 2;
    case kPatternVerticalStripes: return cx < kCell / 2;
    // On row 0 columns 0 and 1 are fore, on row 1 columns 0 and 7: the line moves one pixel left
    // per row.
    case kPatternDiagonalHatch: return (x + y) % kCell < 2;
    case kPatternCrossHatch: return cx < 2 || cy < 2;
    case kPatternChecks: return ((x / kCell) + (y / kCell)) % 2 == 0;
    case kPatternDots: return (cx == 3 || cx == 4) && (cy == 3 || cy == 4);
    default: return false;
    }
}

}  // namespace

bool IsPatternStyleNumber(uint32_t pattern) {
    return pattern == kPatternSolid || (pattern >= kPatternHorizontalStripes && pattern <= kPatternDots);
}

bool RenderPattern(PixelImage& image, uint32_t pattern, ColorRef back, ColorRef fore) {
    // Row 0 is the last in memory, so the stride to the next row down is negative.
    return RenderPatternRows(image.Width(), 0, image.Height(), {image.Row(0), -ptrdiff_t(image.Stride())}, pattern,
                             back, fore);
}

namespace {

uint32_t PixelOf(ColorRef color) {
    return uint32_t(BlueOf(color)) | uint32_t(GreenOf(color)) << 8 | uint32_t(RedOf(color)) << 16;
}

// Every pattern repeats after this many pixels across and down (the checks'
// two cells), so one period of rows is made and the others copy it; each
// of those rows is its first period copied along.
constexpr int32_t kPeriod = 2 * kCell;

}  // namespace

// The pattern's phase follows y in the whole rectangle, not in the band: with firstRow 4,
// horizontal stripes begin with back rows. Bands painted separately therefore join up.
bool RenderPatternRows(int32_t width, int32_t firstRow, int32_t endRow, PixelRows rows, uint32_t pattern,
                       ColorRef back, ColorRef fore) {
    if (!IsPatternStyleNumber(pattern)) return false;
    const uint32_t backPixel = PixelOf(back), forePixel = PixelOf(fore);
    const size_t rowBytes = size_t(std::max(width, 0)) * 4;
    for (int32_t y = firstRow; y < endRow; ++y) {
        uint8_t* row = rows.Row(y - firstRow);
        // Relies on rows being made from the top down, so that the row 16 above is already
        // complete.
        if (y - firstRow >= kPeriod) {
            std::memcpy(row, rows.Row(y - firstRow - kPeriod), rowBytes);
            continue;
        }
        for (int32_t x = 0; x < std::min(width, kPeriod); ++x) {
            const uint32_t pixel = IsFore(pattern, x, y) ? forePixel : backPixel;
            std::memcpy(row + 4 * x, &pixel, 4);
        }
        // Doubles the finished part each time; it stays a multiple of the period, so the phase
        // holds, and source and target never overlap. At width 50 it copies 16, then 18 pixels.
        for (int32_t done = kPeriod; done < width; done *= 2)
            std::memcpy(row + 4 * size_t(done), row, size_t(std::min(done, width - done)) * 4);
    }
    return true;
}

uint32_t PatternOfFillStyle(uint32_t fillStyle) { return fillStyle == 0 ? 0 : fillStyle + 1; }

bool IsTransitionFillStyle(uint32_t fillStyle) {
    return fillStyle <= kLastPatternFillStyle || IsGradientStyleCode(fillStyle);
}

bool RenderTransitionFill(PixelImage& image, uint32_t fillStyle, ColorRef back, ColorRef fore,
                          uint32_t gradientSteps) {
    if (fillStyle >= kFirstGradientFillStyle) return RenderGradient(image, fillStyle, back, fore, gradientSteps);
    // Refuses 7 to 999, between the patterns and the gradients.
    if (fillStyle > kLastPatternFillStyle) return false;
    return RenderPattern(image, PatternOfFillStyle(fillStyle), back, fore);
}

}  // namespace qv::effects
