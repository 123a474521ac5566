// Q_EfxGradientFillRect: the gradient painter's adapter onto a device
// context: the raster core's rows put on it as rows_onto_context.h says.
#include <new>

#include "core/gradient/gradient_raster.h"
#include "qv/platform/draw.h"
#include "qvefx14n.h"
#include "rows_onto_context.h"

namespace {

using qv::effects::kMaxGradientExtent;

// Checks a gradient request, then hands its rectangle to PaintRowsOnto with a callback that
// renders whichever range of rows it is asked for. Pointers, size and style are checked before the
// context is attached, so a refused call has touched nothing. The size test limits each side on
// its own and sets no limit on the area.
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
    // An inverted rectangle is not swapped: top 50 and bottom 20 give -30, which is refused as a
    // bad size.
    const int64_t height = int64_t(rect->bottom) - int64_t(rect->top);
    if (!IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;
    if (!qv::effects::IsGradientStyleCode(gradientStyle)) return QV_ERR_INVALID_ARG;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        const int32_t w = int32_t(width), h = int32_t(height);
        qv::effects::PaintRowsOnto(*target.get(),
                                   {int32_t(rect->left), int32_t(rect->top), int32_t(rect->right), int32_t(rect->bottom)},
                                   [&](int32_t first, int32_t end, qv::effects::PixelRows rows) {
                                       // w and h are the whole rectangle's size, not the range's,
                                       // so that separately rendered ranges belong to one
                                       // gradient.
                                       qv::effects::RenderGradientRows(w, h, first, end, rows, gradientStyle,
                                                                       startColor, endColor, steps);
                                   });
    } catch (const std::bad_alloc&) {
        // Turned into a status here so that the exception does not leave through the C entry
        // point.
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
