// Q_EfxPatternFillRect: one of the two-colour patterns of core/fill_raster.h,
// rendered off-screen and put on the context with one 1:1 blit, so that
// nothing outside the rectangle is touched.
#include <new>

#include "core/fill_raster.h"
#include "qvefx14n.h"
#include "reveal_painter.h"

extern "C" int32_t QVDLG_API Q_EfxPatternFillRect(QV_HDC dc, const QV_RECT* rect, uint32_t pattern,
                                                  QVDLG_COLORREF backColor, QVDLG_COLORREF foreColor) {
    if (dc == nullptr || rect == nullptr) return QV_ERR_INVALID_ARG;
    if (!qv::effects::IsPatternStyleNumber(pattern)) return QV_ERR_INVALID_ARG;
    const int64_t width = int64_t(rect->right) - int64_t(rect->left);
    const int64_t height = int64_t(rect->bottom) - int64_t(rect->top);
    if (!qv::effects::IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        qv::effects::PixelImage image{int32_t(width), int32_t(height)};
        qv::effects::RenderPattern(image, pattern, backColor & qv::effects::kRgbPart,
                                   foreColor & qv::effects::kRgbPart);
        const qv::Rect destination{int32_t(rect->left), int32_t(rect->top), int32_t(rect->right),
                                   int32_t(rect->bottom)};
        target->StretchImage(destination, image.Width(), image.Height(), qv::effects::PixelImage::kBitsPerPixel,
                             image.Stride(), image.Bits());
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
