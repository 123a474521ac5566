// The transition painter's fills: the seven two-colour patterns and the
// gradients, rendered into a PixelImage independent of any device context.
#pragma once
#include <cstdint>

#include "core/image/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

// Pattern style numbers of Q_EfxPatternFillRect. Number 1 is not a pattern:
// fill style k of a transition is pattern 0 for k = 0 and k + 1 otherwise.
//
//   number  pattern (cells are measured from the rectangle's top left corner)
//   0       solid: the whole rectangle in the fore colour
//   2       horizontal stripes: 4 rows fore, 4 rows back
//   3       vertical stripes: 4 columns fore, 4 columns back
//   4       diagonal hatch: a 2-pixel fore line every 8 pixels along x + y
//   5       cross hatch: a 2-pixel fore line every 8 rows and every 8 columns
//   6       checks: 8 x 8 squares, fore at the top left, back beside it
//   7       dots: a 2 x 2 fore dot in the middle of every 8 x 8 back cell
//
// Everything else is back colour.
constexpr uint32_t kPatternSolid = 0;
constexpr uint32_t kPatternHorizontalStripes = 2;
constexpr uint32_t kPatternVerticalStripes = 3;
constexpr uint32_t kPatternDiagonalHatch = 4;
constexpr uint32_t kPatternCrossHatch = 5;
constexpr uint32_t kPatternChecks = 6;
constexpr uint32_t kPatternDots = 7;

bool IsPatternStyleNumber(uint32_t pattern);

// Fills the whole image with `pattern`; false (image untouched) for an
// unknown number.
bool RenderPattern(PixelImage& image, uint32_t pattern, ColorRef back, ColorRef fore);

// Rows firstRow .. endRow - 1 of the pattern of a rectangle `width` wide,
// written to `rows` (firstRow first); false, and nothing written, for an
// unknown number.
bool RenderPatternRows(int32_t width, int32_t firstRow, int32_t endRow, PixelRows rows, uint32_t pattern,
                       ColorRef back, ColorRef fore);

// Transition fill styles: 0 to 6 are the patterns above (PatternOfFillStyle),
// 1000 and above the gradient style codes, from back to fore colour.
constexpr uint32_t kLastPatternFillStyle = 6;
constexpr uint32_t kFirstGradientFillStyle = 1000;
uint32_t PatternOfFillStyle(uint32_t fillStyle);
bool IsTransitionFillStyle(uint32_t fillStyle);

// Fills the whole image with the transition's fill; false (image untouched)
// for an unknown fill style.
bool RenderTransitionFill(PixelImage& image, uint32_t fillStyle, ColorRef back, ColorRef fore,
                          uint32_t gradientSteps);

}  // namespace qv::effects
