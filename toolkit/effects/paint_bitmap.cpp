// Q_EfxPaintBitmap: reveals the caller's image, shown as Q_PaintBitmap shows
// it at the destination's size, through the shared reveal engine.
#include "core/reveal/displayed_source.h"
#include "qv/kernel/readable_image.h"
#include "qvefx14n.h"
#include "reveal_painter.h"

namespace {

// Offers a kernel bitmap to the shared reveal engine as one callback that checks it and two that
// read it. PaintRevealCall does the remaining argument checks, attaches the context and plays the
// pass. Both readers describe the bitmap through SourceOf, so the stretched image and the row
// reader start from the same fields.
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
    // Tested before the callbacks capture the pointer, because the pixel readers dereference it
    // without a test of their own.
    if (!bitmap) return QV_ERR_INVALID_ARG;
    const qv::effects::RevealArguments arguments{effect,           grain,    delay,     pass,     passes, transparent,
                                                 transparentColor, wandSize, wandColor, rasterOperation};
    // The check runs before the destination's size is looked at, so a bitmap without an image
    // reports QV_ERR_NOT_ALLOCATED even when the destination is empty. The row reader serves
    // passes that write straight into the context's pixels and need no whole image; other passes
    // use the fill.
    return qv::effects::PaintRevealCall(
        dc, destination, arguments,
        [bitmap] {
            if (!qv::bitmap::HoldsReadableImage(bitmap)) return QV_ERR_NOT_ALLOCATED;
            if (!qv::bitmap::IsKnownViewPerspective(bitmap->viewPerspective) ||
                !qv::bitmap::IsKnownColorOrder(bitmap->colorOrder))
                return QV_ERR_INVALID_ARG;
            return QV_SUCCESS;
        },
        {[bitmap](qv::effects::PixelImage& image) { qv::effects::StretchInto(SourceOf(*bitmap), image); },
         [bitmap](int32_t width, int32_t height) { return qv::effects::SourceRows(SourceOf(*bitmap), width, height); }});
}
