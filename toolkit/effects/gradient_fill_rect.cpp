// Q_EfxGradientFillRect: the gradient painter's adapter onto a device
// context. Where the context lets the painter write its surface, the raster
// core renders straight into it; elsewhere it renders strips of rows small
// enough to stay in the cache and puts each on the context with one 1:1
// StretchImagePart. Nothing outside the rectangle is touched either way.
#include <algorithm>
#include <new>

#include "core/gradient_raster.h"
#include "qv/platform/draw.h"
#include "qvefx14n.h"

namespace {

using qv::effects::kMaxGradientExtent;

// Bytes of one off-screen strip: a preview fits in one, and a large
// rectangle's strips stay in the cache between rendering and blitting.
constexpr int64_t kStripBytes = 256 * 1024;

bool IsPaintableSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxGradientExtent && height <= kMaxGradientExtent;
}

}  // namespace

extern "C" int32_t QVDLG_API Q_EfxGradientFillRect(QV_HDC dc, const QV_RECT* rect, uint32_t gradientStyle,
                                                   QVDLG_COLORREF startColor, QVDLG_COLORREF endColor,
                                                   uint32_t steps) {
    if (dc == nullptr || rect == nullptr) return QV_ERR_INVALID_ARG;
    // 64-bit differences: a rectangle from INT32_MIN to INT32_MAX must not
    // wrap round to a small size.
    const int64_t width = int64_t(rect->right) - int64_t(rect->left);
    const int64_t height = int64_t(rect->bottom) - int64_t(rect->top);
    if (!IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;
    if (!qv::effects::IsGradientStyleCode(gradientStyle)) return QV_ERR_INVALID_ARG;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        const qv::Rect destination{int32_t(rect->left), int32_t(rect->top), int32_t(rect->right),
                                   int32_t(rect->bottom)};
        const int32_t w = int32_t(width), h = int32_t(height);
        qv::SurfacePixels surface;
        if (target->DirectPixels(destination, surface)) {
            qv::effects::RenderGradientRows(w, h, 0, h, {surface.first, surface.stride}, gradientStyle, startColor,
                                            endColor, steps);
            return QV_SUCCESS;
        }
        const int32_t stripRows = int32_t(std::clamp<int64_t>(kStripBytes / (width * 4), 1, height));
        qv::effects::PixelImage strip{w, stripRows, qv::effects::Uninitialised{}};
        for (int32_t first = 0; first < h; first += stripRows) {
            const int32_t rows = std::min(stripRows, h - first);
            qv::effects::RenderGradientRows(w, h, first, first + rows, {strip.Row(0), -strip.Stride()},
                                            gradientStyle, startColor, endColor, steps);
            target->StretchImagePart({destination.left, destination.top + first, destination.right,
                                      destination.top + first + rows},
                                     {0, 0, w, rows}, strip.Width(), strip.Height(),
                                     qv::effects::PixelImage::kBitsPerPixel, strip.Stride(), strip.Bits());
        }
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
