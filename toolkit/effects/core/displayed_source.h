// The image as the display library's Q_PaintBitmap shows it in a
// destination: turned by its view perspective, then stretched nearest
// neighbour (destination pixel i shows displayed pixel i * size / destSize).
// The painter prepares it once per call at the destination's size, so that
// every step is a 1:1 copy of part of it.
#pragma once
#include <cstdint>

#include "core/pixel_image.h"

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

}  // namespace qv::effects
