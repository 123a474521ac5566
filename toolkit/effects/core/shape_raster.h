// The shape painter's raster core: draws a shape with its background, fill,
// border, bevels and drop shadow into a PixelImage that holds what the
// device context showed there.
#pragma once
#include <cstdint>

#include "core/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

// Larger rectangles are refused: a side above this, or more pixels than
// kMaxShapePixels.
constexpr int32_t kMaxShapeExtent = 8192;
constexpr int64_t kMaxShapePixels = 16777216;

constexpr uint32_t kShapeBackStyles = 5;
constexpr uint32_t kShapeFillStyles = 8;
constexpr uint32_t kShapeBorderStyles = 6;
constexpr uint32_t kShapeBevelStyles = 3;

struct ShapeStyle {
    uint32_t shape = 1000;
    ColorRef backColor = 0;
    uint32_t backStyle = 0;
    ColorRef foreColor = 0;
    uint32_t fillStyle = 0;
    ColorRef borderColor = 0;
    uint32_t borderStyle = 0;
    uint32_t borderWidth = 0;
    ColorRef innerHiliteColor = 0;
    ColorRef innerShadowColor = 0;
    uint32_t innerStyle = 0;
    uint32_t innerWidth = 0;
    ColorRef outerHiliteColor = 0;
    ColorRef outerShadowColor = 0;
    uint32_t outerStyle = 0;
    uint32_t outerWidth = 0;
    int32_t shadowX = 0;
    int32_t shadowY = 0;
    ColorRef shadowColor = 0;
};

// True when the shape code and the back style are known. Other styles
// need not be: an unknown border or bevel style draws as none, an unknown
// fill style as solid, so that whatever a caller keeps still shows.
bool IsValidShapeStyle(const ShapeStyle& style);

// Draws into image, which holds the pixels the shape is drawn over.
// background, for back styles 3 and 4, is the background image (tiled or
// stretched over the whole image); without one those styles fill with the
// back colour. False, and the image untouched, for invalid settings.
bool RenderShape(PixelImage& image, const ShapeStyle& style, const PixelImage* background);

// The same drawing from every pixel's own distance to the whole outline:
// many times slower, kept as the plain form RenderShape must match.
bool RenderShapePixelByPixel(PixelImage& image, const ShapeStyle& style, const PixelImage* background);

}  // namespace qv::effects
