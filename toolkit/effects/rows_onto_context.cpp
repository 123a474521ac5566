#include "rows_onto_context.h"

#include <algorithm>

namespace qv::effects {

namespace {

// Bytes of one off-screen strip: a preview fits in one, and a large
// rectangle's strips stay in the cache between rendering and blitting.
constexpr int64_t kStripBytes = 256 * 1024;

}  // namespace

void PaintRowsOnto(qv::DrawContext& target, const qv::Rect& destination, const RowRenderer& render) {
    const int32_t width = destination.right - destination.left, height = destination.bottom - destination.top;
    qv::SurfacePixels surface;
    if (target.DirectPixels(destination, surface)) {
        render(0, height, {surface.first, surface.stride});
        return;
    }
    const int32_t stripRows = int32_t(std::clamp<int64_t>(kStripBytes / (int64_t(width) * 4), 1, height));
    PixelImage strip{width, stripRows, Uninitialised{}};
    for (int32_t first = 0; first < height; first += stripRows) {
        const int32_t rows = std::min(stripRows, height - first);
        render(first, first + rows, {strip.Row(0), -ptrdiff_t(strip.Stride())});
        target.StretchImagePart({destination.left, destination.top + first, destination.right,
                                 destination.top + first + rows},
                                {0, 0, width, rows}, strip.Width(), strip.Height(), PixelImage::kBitsPerPixel,
                                strip.Stride(), strip.Bits());
    }
}

}  // namespace qv::effects
