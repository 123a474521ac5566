/*
 * Fills a whole PixelImage with a two-colour pattern or a gradient. RenderTransitionFill chooses
 * by the fill style's range, handing gradients to RenderGradient and renumbered patterns to
 * RenderPattern. RenderPattern asks IsFore about each pixel in turn, so cells start at the image's
 * top left corner and may be cut off at the right and bottom.
 */
#include "core/fill_raster.h"

#include "core/gradient_raster.h"

namespace qv::effects {

namespace {

constexpr int32_t kCell = 8;

// True where the pattern shows its fore colour.
bool IsFore(uint32_t pattern, int32_t x, int32_t y) {
    const int32_t cx = x % kCell;
    const int32_t cy = y % kCell;
    switch (pattern) {
    case kPatternSolid: return true;
    case kPatternHorizontalStripes: return cy < kCell / 2;
    case kPatternVerticalStripes: return cx < kCell / 2;
    case kPatternDiagonalHatch: return (x + y) % kCell < 2;
    case kPatternCrossHatch: return cx < 2 || cy < 2;
    // Pixel (8, 0) gives 1 + 0, odd, so back; (8, 8) gives 1 + 1, even, so fore again.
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
    // Without this check IsFore's default would paint an unknown pattern entirely in the back
    // colour.
    if (!IsPatternStyleNumber(pattern)) return false;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) image.Set(x, y, IsFore(pattern, x, y) ? fore : back);
    return true;
}

uint32_t PatternOfFillStyle(uint32_t fillStyle) { return fillStyle == 0 ? 0 : fillStyle + 1; }

bool IsTransitionFillStyle(uint32_t fillStyle) {
    return fillStyle <= kLastPatternFillStyle || IsGradientStyleCode(fillStyle);
}

bool RenderTransitionFill(PixelImage& image, uint32_t fillStyle, ColorRef back, ColorRef fore,
                          uint32_t gradientSteps) {
    if (fillStyle >= kFirstGradientFillStyle) return RenderGradient(image, fillStyle, back, fore, gradientSteps);
    if (fillStyle > kLastPatternFillStyle) return false;
    return RenderPattern(image, PatternOfFillStyle(fillStyle), back, fore);
}

}  // namespace qv::effects
