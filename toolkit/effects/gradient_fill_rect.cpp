// Q_EfxGradientFillRect: the gradient painter's adapter onto a device
// context. The raster core renders the rectangle off-screen; one 1:1
// StretchImage puts it on the context, so that nothing outside the
// rectangle is touched and the cost is one blit per call.
#include <new>

#include "core/gradient_raster.h"
#include "qv/platform/draw.h"
#include "qvefx14n.h"

namespace {

using qv::effects::kMaxGradientExtent;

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
        qv::effects::PixelImage image{int32_t(width), int32_t(height), qv::effects::Uninitialised{}};
        if (!qv::effects::RenderGradient(image, gradientStyle, startColor, endColor, steps)) {
            return QV_ERR_INVALID_ARG;
        }
        const qv::Rect destination{int32_t(rect->left), int32_t(rect->top), int32_t(rect->right),
                                   int32_t(rect->bottom)};
        target->StretchImage(destination, image.Width(), image.Height(), qv::effects::PixelImage::kBitsPerPixel,
                             image.Stride(), image.Bits());
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
