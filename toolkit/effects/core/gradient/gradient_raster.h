// The gradient painter's raster core: renders one of the 36 gradient styles
// into a PixelImage, independent of any device context.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/image/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

// Larger images are refused: they would cost gigabytes, and the integer
// arithmetic of the styles is sized for sides up to this.
constexpr int32_t kMaxGradientExtent = 8192;

constexpr uint32_t kMinGradientSteps = 2;
constexpr uint32_t kMaxGradientSteps = 256;

// True for the codes 1000-1015, 2000-2007, 3000-3001, 4000-4001, 5000-5007.
bool IsGradientStyleCode(uint32_t style);

// Every style code, in code order.
std::vector<uint32_t> GradientStyleCodes();

// Steps below 2 become 2 and steps above 256 become 256.
uint32_t ClampGradientSteps(uint32_t steps);

// Colour of band `band` of `bandCount` (2..256): start + (end - start) *
// band / (bandCount - 1) per channel, rounded half up; band 0 is exactly
// start and the last band exactly end.
ColorRef GradientBandColor(ColorRef start, ColorRef end, uint32_t band, uint32_t bandCount);

// Fills the whole image with the gradient `style` in ClampGradientSteps(steps)
// bands. Returns false and leaves the image untouched for an unknown style
// or an image that is empty or wider or higher than kMaxGradientExtent.
bool RenderGradient(PixelImage& image, uint32_t style, ColorRef start, ColorRef end, uint32_t steps);

// Rows firstRow .. endRow - 1 of the gradient of a width x height image,
// written to `rows` (firstRow first), so that a painter can render into its
// destination or strip by strip. False, and nothing written, for what
// RenderGradient refuses or rows outside 0 .. height.
bool RenderGradientRows(int32_t width, int32_t height, int32_t firstRow, int32_t endRow, PixelRows rows,
                        uint32_t style, ColorRef start, ColorRef end, uint32_t steps);

// The same picture computed the long way, one band function call per pixel:
// the definition that RenderGradient's faster fills must match exactly.
bool RenderGradientPixelByPixel(PixelImage& image, uint32_t style, ColorRef start, ColorRef end,
                                uint32_t steps);

}  // namespace qv::effects
