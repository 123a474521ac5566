// Q_EfxDraw3dShape: the shape painter's adapter onto a device context. What
// the context shows in the rectangle is read once (for the back styles that
// let it show through), the raster core draws over it off-screen, and one
// 1:1 StretchImage puts the result back, so that nothing outside the
// rectangle is touched.
#include <memory>
#include <new>

#include "core/shape/shape_raster.h"
#include "qv/platform/draw.h"
#include "qvefx14n.h"

namespace {

using qv::effects::PixelImage;

bool IsPaintableSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= qv::effects::kMaxShapeExtent &&
           height <= qv::effects::kMaxShapeExtent && width * height <= qv::effects::kMaxShapePixels;
}

qv::Rect ToRect(const QV_RECT& r) { return {int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)}; }

// What the drawing takes from the background image, for the image back
// styles; null when there is no usable image. Only the pixels that show
// are read, and an image beyond the painter's limits is reduced, so that it
// still shows (tiled or stretched as the reduced copy).
std::unique_ptr<PixelImage> ReadBackground(QV_HDC backImage, const QV_RECT* backRect, uint32_t backStyle,
                                           int32_t drawWidth, int32_t drawHeight) {
    if (!backImage || !backRect) return nullptr;
    qv::AttachedDC source(reinterpret_cast<qv::NativeDC>(backImage));
    if (!source) return nullptr;
    const qv::Rect whole = ToRect(*backRect);
    return qv::effects::BackgroundForDrawing(backStyle, drawWidth, drawHeight, int64_t(whole.right) - whole.left,
                                             int64_t(whole.bottom) - whole.top,
                                             [&](const qv::Rect& area, uint8_t* bits) {
                                                 qv::Rect part = area;
                                                 part.Offset(whole.left, whole.top);
                                                 return source->ReadImageBottomUp(part, bits);
                                             });
}

}  // namespace

extern "C" int32_t QVDLG_API Q_EfxDraw3dShape(
    QV_HDC dc, uint32_t shape, const QV_RECT* rect, QVDLG_COLORREF backColor, QV_HDC backImage,
    const QV_RECT* backRect, uint32_t backStyle, QVDLG_COLORREF foreColor, uint32_t fillStyle,
    QVDLG_COLORREF borderColor, uint32_t borderStyle, uint32_t borderWidth, QVDLG_COLORREF innerHiliteColor,
    QVDLG_COLORREF innerShadowColor, uint32_t innerStyle, uint32_t innerWidth, QVDLG_COLORREF outerHiliteColor,
    QVDLG_COLORREF outerShadowColor, uint32_t outerStyle, uint32_t outerWidth, int32_t shadowX, int32_t shadowY,
    QVDLG_COLORREF shadowColor, uint32_t /*reserved*/) {
    if (dc == nullptr || rect == nullptr) return QV_ERR_INVALID_ARG;
    const int64_t width = int64_t(rect->right) - int64_t(rect->left);
    const int64_t height = int64_t(rect->bottom) - int64_t(rect->top);
    if (!IsPaintableSize(width, height)) return QV_ERR_BAD_SIZE;

    qv::effects::ShapeStyle style;
    style.shape = shape;
    style.backColor = backColor & 0xFFFFFF;
    style.backStyle = backStyle;
    style.foreColor = foreColor & 0xFFFFFF;
    style.fillStyle = fillStyle;
    style.borderColor = borderColor & 0xFFFFFF;
    style.borderStyle = borderStyle;
    style.borderWidth = borderWidth;
    style.innerHiliteColor = innerHiliteColor & 0xFFFFFF;
    style.innerShadowColor = innerShadowColor & 0xFFFFFF;
    style.innerStyle = innerStyle;
    style.innerWidth = innerWidth;
    style.outerHiliteColor = outerHiliteColor & 0xFFFFFF;
    style.outerShadowColor = outerShadowColor & 0xFFFFFF;
    style.outerStyle = outerStyle;
    style.outerWidth = outerWidth;
    style.shadowX = shadowX;
    style.shadowY = shadowY;
    style.shadowColor = shadowColor & 0xFFFFFF;
    if (!qv::effects::IsValidShapeStyle(style)) return QV_ERR_INVALID_ARG;

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        const qv::Rect destination = ToRect(*rect);
        PixelImage image{int32_t(width), int32_t(height)};
        // Only the see-through back styles (0 and 2) show what was there;
        // the others cover every pixel, and reading a window's pixels back
        // is slow, so they skip it.
        const bool seesThrough = backStyle == 0 || backStyle == 2;
        if (seesThrough && !target->ReadImageBottomUp(destination, const_cast<uint8_t*>(image.Bits())))
            return QV_ERR_NO_MEMORY;
        std::unique_ptr<PixelImage> background;
        if (backStyle == 3 || backStyle == 4)
            background = ReadBackground(backImage, backRect, backStyle, image.Width(), image.Height());
        if (!qv::effects::RenderShape(image, style, background.get())) return QV_ERR_INVALID_ARG;
        target->StretchImage(destination, image.Width(), image.Height(), PixelImage::kBitsPerPixel, image.Stride(),
                             image.Bits());
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
