// Puts the rows a painter renders onto a device context: straight into the
// context's pixels where it lets the painter write them, elsewhere strip by
// strip through an off-screen strip small enough to stay in the cache, each
// with one 1:1 StretchImagePart. Nothing outside the rectangle is touched.
#pragma once
#include <cstdint>
#include <functional>

#include "core/image/pixel_image.h"
#include "qv/platform/draw.h"

namespace qv::effects {

// Renders rows firstRow .. endRow - 1 of the rectangle to `rows`.
using RowRenderer = std::function<void(int32_t firstRow, int32_t endRow, PixelRows rows)>;

// May throw std::bad_alloc.
void PaintRowsOnto(qv::DrawContext& target, const qv::Rect& destination, const RowRenderer& render);

}  // namespace qv::effects
