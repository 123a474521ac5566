// Q_EfxPaintBitmap: reveals the caller's image, shown as Q_PaintBitmap shows
// it at the destination's size, through the shared reveal engine.
#include <memory>
#include <new>
#include <optional>

#include "core/displayed_source.h"
#include "qv/kernel/bitmap_record.h"
#include "qvefx14n.h"
#include "reveal_painter.h"

namespace {

qv::effects::SourcePixels SourceOf(const QVBITMAPHANDLE& bitmap) {
    return {int32_t(bitmap.width),        int32_t(bitmap.height),        int32_t(bitmap.bitsPerPixel),
            int32_t(bitmap.bytesPerLine), bitmap.colorOrder == QV_COLORORDER_RGB, bitmap.viewPerspective,
            bitmap.image.bits};
}

}  // namespace

extern "C" int32_t QVDLG_API Q_EfxPaintBitmap(QV_HDC dc, const QVBITMAPHANDLE* bitmap, const void* /*reserved3*/,
                                              const void* /*reserved4*/, const QV_RECT* destination,
                                              const void* /*reserved6*/, uint32_t effect, uint32_t grain,
                                              uint32_t delay, int32_t /*reserved10*/, int32_t /*reserved11*/,
                                              uint32_t pass, uint32_t passes, int32_t transparent,
                                              QVDLG_COLORREF transparentColor, uint32_t wandSize,
                                              QVDLG_COLORREF wandColor, uint32_t rasterOperation) {
    if (!dc || !bitmap || !destination) return QV_ERR_INVALID_ARG;
    if (rasterOperation != QV_SRCCOPY) return QV_ERR_INVALID_ARG;
    const std::optional<qv::effects::EffectRef> found = qv::effects::FindEffect(effect);
    if (!found) return QV_ERR_INVALID_ARG;
    if (pass < 1 || pass > passes) return QV_ERR_INVALID_ARG;
    if (!qv::bitmap::HoldsImage(bitmap)) return QV_ERR_NOT_ALLOCATED;
    if (!qv::bitmap::IsKnownViewPerspective(bitmap->viewPerspective) ||
        !qv::bitmap::IsKnownColorOrder(bitmap->colorOrder))
        return QV_ERR_INVALID_ARG;
    // 64-bit differences: a rectangle from INT32_MIN to INT32_MAX must not
    // wrap round to a small size.
    const int64_t width = int64_t(destination->right) - int64_t(destination->left);
    const int64_t height = int64_t(destination->bottom) - int64_t(destination->top);
    if (!qv::effects::IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        qv::effects::PlayOptions options;
        if (transparent) options.transparentColor = transparentColor & qv::effects::kRgbPart;
        options.wandSize = wandSize;
        const qv::Rect area{int32_t(destination->left), int32_t(destination->top), int32_t(destination->right),
                            int32_t(destination->bottom)};
        return qv::effects::PlayRevealPass(
            *target.get(), area, *found,
            qv::effects::StretchToDestination(SourceOf(*bitmap), int32_t(width), int32_t(height)), options,
            wandColor & qv::effects::kRgbPart, grain, delay, pass, passes);
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
}
