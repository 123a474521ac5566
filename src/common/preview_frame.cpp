/*
 * Paints a plain rectangle, and a bitmap scaled into a preview area with a grey frame around it.
 * The image's place is computed once per drawing: the frame is clipped to leave it out and the
 * bitmap is then painted into it. Drawing objects are held by local scope objects, which are
 * destroyed in reverse order of declaration.
 */
#include "preview_frame.h"

#include <cstdlib>

#include "mul_div.h"
#include "qv/framework/bitmap.h"
#include "qv/platform/draw_scope.h"
#include "qvtoolkit.h"

namespace qv {
namespace {

constexpr int32_t kFrameInset = 4;

}  // namespace

void PaintSolidRect(DrawContext& dc, const Rect& rect, ColorRef color) {
    const OwnedObject brush(dc, dc.CreateSolidBrush(color));
    // Declared after the brush, the selections are destroyed before it, so the brush is not
    // deleted while still selected.
    const SelectedObject nullPen(dc, dc.StockNullPen());
    const SelectedObject selectedBrush(dc, brush.get());
    // Without a pen GDI leaves out the last column and row.
    dc.Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
}

int32_t FitRectToAspect(Rect& rect, int32_t numerator, int32_t denominator) {
    int32_t height = std::abs(rect.bottom - rect.top);
    // For a 200 by 100 area and a 4:1 image, full height asks for a width of 400, which is too
    // wide; the width becomes 200 and the height 200 * 1 / 4 = 50.
    int32_t width = MulDiv(height, numerator, denominator);
    const int32_t available = rect.right - rect.left;
    if (width > available) {
        width = available;
        height = MulDiv(available, denominator, numerator);
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect.right;
}

Rect PreviewImageRect(const Rect& rect, const QVBITMAPHANDLE& bitmap) {
    const DisplayedSize shown = DisplayedSizeOf(bitmap);
    Rect image = rect;
    FitRectToAspect(image, shown.width, shown.height);
    // Shrinking after the fit takes 4 from each side, so 200 by 50 becomes 192 by 42.
    image.Inflate(-kFrameInset, -kFrameInset);
    return image;
}

void DrawPreviewFrame(DrawContext& dc, const Rect& rect, const QVBITMAPHANDLE& bitmap) {
    const Rect image = PreviewImageRect(rect, bitmap);
    const OwnedObject whole(dc, dc.CreateRectRegion(rect));
    const OwnedObject hole(dc, dc.CreateRectRegion(image));
    // The combination below overwrites this region's shape, but GDI needs an existing region to
    // write to.
    const OwnedObject frame(dc, dc.CreateRectRegion(rect));
    const SelectedObject grayBrush(dc, dc.StockGrayBrush());
    const SelectedObject blackPen(dc, dc.StockBlackPen());

    // Grey with a black border everywhere but where the image goes.
    dc.CombineRegionDiff(frame.get(), whole.get(), hole.get());
    dc.SelectClipRegion(frame.get());
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    // The bitmap lies wholly in the hole, so nothing of it would show while the clip region is
    // still selected.
    dc.SelectClipRegion(0);

    const QV_HDC handle = static_cast<QV_HDC>(dc.Handle());
    const OwnedObject palette(dc, reinterpret_cast<GdiObject>(Q_CreatePaintPalette(handle, &bitmap)));
    const ForegroundPalette foreground(dc, palette.get());
    if (palette) dc.RealizePalette();
    const QV_RECT destination = {image.left, image.top, image.right, image.bottom};
    Q_PaintBitmap(handle, &bitmap, nullptr, nullptr, &destination, nullptr, QV_SRCCOPY);
}

bool IsAllocated(const QVBITMAPHANDLE* bitmap) {
    return bitmap && (bitmap->flags & QVBITMAP_FLAG_ALLOCATED) != 0;
}

}  // namespace qv
