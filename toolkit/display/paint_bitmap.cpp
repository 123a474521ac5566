// Q_PaintBitmap and Q_CreatePaintPalette: painting a kernel bitmap on a
// device context through the drawing interface.
#include <new>

#include "displayed_image.h"
#include "qv/kernel/readable_image.h"
#include "qv/platform/draw.h"
#include "qvtoolkit.h"

namespace {

qv::Rect ToRect(const QV_RECT& rect) {
    return {int32_t(rect.left), int32_t(rect.top), int32_t(rect.right), int32_t(rect.bottom)};
}

// Only the whole image into a destination with SRCCOPY is supported.
bool IsSupportedCall(const QV_RECT* sourceRect, const QV_RECT* sourceClip, const QV_RECT* destinationClip,
                     uint32_t rasterOperation) {
    return !sourceRect && !sourceClip && !destinationClip && rasterOperation == QV_SRCCOPY;
}

}  // namespace

extern "C" {

// The arguments are checked first, then the image record, then the destination; the device context
// is attached only once there is something to paint.
int32_t QVDLG_API Q_PaintBitmap(QV_HDC dc, const QVBITMAPHANDLE* bitmap, const QV_RECT* sourceRect,
                                const QV_RECT* sourceClip, const QV_RECT* destination,
                                const QV_RECT* destinationClip, uint32_t rasterOperation) {
    if (!dc || !bitmap || !destination) return QV_ERR_INVALID_ARG;
    if (!IsSupportedCall(sourceRect, sourceClip, destinationClip, rasterOperation)) return QV_ERR_INVALID_ARG;
    if (!qv::bitmap::HoldsReadableImage(bitmap)) return QV_ERR_NOT_ALLOCATED;
    // DisplayedImage relies on this check: it would show an unknown perspective as stored and take
    // every colour order other than BGR for R, G, B.
    if (!qv::bitmap::IsKnownViewPerspective(bitmap->viewPerspective) ||
        !qv::bitmap::IsKnownColorOrder(bitmap->colorOrder))
        return QV_ERR_INVALID_ARG;

    const qv::Rect target = ToRect(*destination);
    // Nothing to paint counts as success, and dc has then only been checked for null.
    if (target.IsEmpty()) return QV_SUCCESS;
    qv::AttachedDC context(dc);
    if (!context) return QV_ERR_INVALID_ARG;
    try {
        // The image may own the turned copy that Bits() points to, so it has to outlive the
        // StretchImage call. Running out of memory for that copy becomes an error code, as no
        // exception should leave an extern "C" function.
        const qv::display::DisplayedImage image(*bitmap);
        const qv::bitmap::ImageLayout& layout = image.Layout();
        context->StretchImage(target, layout.width, layout.height, layout.bitsPerPixel, layout.bytesPerLine,
                              image.Bits());
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}

// A null result can mean a missing argument, a context that could not be attached or one that
// needs no palette. The bitmap is only checked for null; its image is not read.
QV_HPALETTE QVDLG_API Q_CreatePaintPalette(QV_HDC dc, const QVBITMAPHANDLE* bitmap) {
    if (!dc || !bitmap) return nullptr;
    qv::AttachedDC context(dc);
    if (!context || !context->NeedsPalette()) return nullptr;
    // Kernel images are true colour: the halftone palette serves every one.
    return reinterpret_cast<QV_HPALETTE>(context->CreateHalftonePalette());
}

}  // extern "C"
