// The shape painter's raster core: draws a shape with its background, fill,
// border, bevels and drop shadow into a PixelImage that holds what the
// device context showed there.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/image/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

// Larger rectangles are refused: a side above this, or more pixels than
// kMaxShapePixels.
constexpr int32_t kMaxShapeExtent = 8192;
constexpr int64_t kMaxShapePixels = 16777216;

// A background image larger than those limits is drawn from a copy reduced
// by a whole factor, the smallest that brings it within them; 1 for one
// that fits. 0 for an empty size, and for one of more pixels than
// kMaxBackgroundPixels, more than a toolkit bitmap can hold, which is not
// drawn.
constexpr int64_t kMaxBackgroundPixels = int64_t(1) << 30;
int32_t BackgroundReduction(int64_t width, int64_t height);

// Reads area (in the image's own pixels) into bits: 32-bit rows B, G, R, 0,
// bottom-up, as DrawContext::ReadImageBottomUp gives them. False when it
// cannot.
using ImageReader = std::function<bool(const Rect& area, uint8_t* bits)>;

// What a drawing of drawWidth x drawHeight takes from a background image
// of width x height for back style 3 (tiled) or 4 (stretched): an image
// that RenderShape tiles or stretches to the same pixels as the whole one,
// namely the top left corner that the tiles show, or the pixel under each
// drawn pixel (an image of the drawing's size). An image beyond the
// painter's limits is taken as reduced by BackgroundReduction, each pixel
// the mean of its block (cut short at the right and bottom edges). Only the
// rows and columns that are drawn are read, in bands, so that a paint costs
// about the same whatever the image's size. Null for other back styles, a
// size that is not drawn, or a failed read.
std::unique_ptr<PixelImage> BackgroundForDrawing(uint32_t backStyle, int32_t drawWidth, int32_t drawHeight,
                                                 int64_t width, int64_t height, const ImageReader& read);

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
