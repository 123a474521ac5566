// The source-image effects (category 5): the image already shown turns into
// a transformed version of itself and back. Each step paints the whole frame
// of its moment, so that the effect starts and ends on the image exactly.
#pragma once
#include <cstdint>

#include "core/reveal/effect_variant.h"
#include "core/image/pixel_image.h"

namespace qv::effects {

constexpr uint32_t kFullStrength = 256;

// 0 at progress 0 and at `units`, kFullStrength half way, linear between.
uint32_t TransformStrength(uint32_t progress, uint32_t units);

// Renders into `frame` (the size of `image`) the image transformed by
// `variant` at `strength` (0 .. kFullStrength). Strength 0 gives the image
// itself, pixel for pixel.
void RenderTransform(const TransformVariant& variant, uint32_t strength, const PixelImage& image,
                     PixelImage& frame);

}  // namespace qv::effects
