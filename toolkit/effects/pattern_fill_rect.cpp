// Q_EfxPatternFillRect: one of the two-colour patterns of core/fill_raster.h,
// its rows put on the context as rows_onto_context.h says, so that nothing
// outside the rectangle is touched.
#include <new>

#include "core/fill/fill_raster.h"
#include "qvefx14n.h"
#include "reveal_painter.h"
#include "rows_onto_context.h"

// Checks a pattern request and has PaintRowsOnto put the pattern on the context, rendering each
// range of rows through a callback. Every argument check comes before the context is attached, and
// the pattern number is judged before the size.
extern "C" int32_t QVDLG_API Q_EfxPatternFillRect(QV_HDC dc, const QV_RECT* rect, uint32_t pattern,
                                                  QVDLG_COLORREF backColor, QVDLG_COLORREF foreColor) {
    if (dc == nullptr || rect == nullptr) return QV_ERR_INVALID_ARG;
    if (!qv::effects::IsPatternStyleNumber(pattern)) return QV_ERR_INVALID_ARG;
    const int64_t width = int64_t(rect->right) - int64_t(rect->left);
    const int64_t height = int64_t(rect->bottom) - int64_t(rect->top);
    // The engine's shared test also limits the area: 8192 by 2048 is exactly 16777216 pixels and
    // passes, 8192 by 2049 does not.
    if (!qv::effects::IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        const int32_t w = int32_t(width);
        const qv::ColorRef back = backColor & qv::effects::kRgbPart, fore = foreColor & qv::effects::kRgbPart;
        qv::effects::PaintRowsOnto(*target.get(),
                                   {int32_t(rect->left), int32_t(rect->top), int32_t(rect->right), int32_t(rect->bottom)},
                                   [&](int32_t first, int32_t end, qv::effects::PixelRows rows) {
                                       // Unlike the gradient, no height is passed: the row
                                       // numbers, counted from the rectangle's top, are enough to
                                       // place the pattern's cells.
                                       qv::effects::RenderPatternRows(w, first, end, rows, pattern, back, fore);
                                   });
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
