#include "preview_frame.h"

#include <cstdlib>

#include "mul_div.h"
#include "qv/framework/bitmap.h"
#include "qvtoolkit.h"

namespace qv {
namespace {

constexpr int32_t kFrameInset = 4;

}  // namespace

void PaintSolidRect(DrawContext& dc, const Rect& rect, ColorRef color) {
    const GdiObject brush = dc.CreateSolidBrush(color);
    const GdiObject oldPen = dc.SelectObject(dc.StockNullPen());
    const GdiObject oldBrush = dc.SelectObject(brush);
    // Without a pen GDI leaves out the last column and row.
    dc.Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.DeleteObject(brush);
}

int32_t FitRectToAspect(Rect& rect, int32_t numerator, int32_t denominator) {
    int32_t height = std::abs(rect.bottom - rect.top);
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
    image.Inflate(-kFrameInset, -kFrameInset);
    return image;
}

void DrawPreviewFrame(DrawContext& dc, const Rect& rect, const QVBITMAPHANDLE& bitmap) {
    const GdiObject oldBrush = dc.SelectObject(dc.StockGrayBrush());
    const GdiObject oldPen = dc.SelectObject(dc.StockBlackPen());
    const Rect image = PreviewImageRect(rect, bitmap);

    // Grey with a black border everywhere but where the image goes.
    const GdiObject whole = dc.CreateRectRegion(rect);
    const GdiObject hole = dc.CreateRectRegion(image);
    const GdiObject frame = dc.CreateRectRegion(rect);
    dc.CombineRegionDiff(frame, whole, hole);
    dc.SelectClipRegion(frame);
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    dc.SelectClipRegion(0);

    const QV_HDC handle = static_cast<QV_HDC>(dc.Handle());
    const GdiObject palette = reinterpret_cast<GdiObject>(Q_CreatePaintPalette(handle, &bitmap));
    GdiObject oldPalette = 0;
    if (palette) {
        oldPalette = dc.SelectPalette(palette, false);
        dc.RealizePalette();
    }
    const QV_RECT destination = {image.left, image.top, image.right, image.bottom};
    Q_PaintBitmap(handle, &bitmap, nullptr, nullptr, &destination, nullptr, QV_SRCCOPY);
    if (palette) {
        dc.SelectPalette(oldPalette, false);
        dc.DeleteObject(palette);
    }

    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    dc.DeleteObject(frame);
    dc.DeleteObject(hole);
    dc.DeleteObject(whole);
}

bool IsAllocated(const QVBITMAPHANDLE* bitmap) {
    return bitmap && (bitmap->flags & QVBITMAP_FLAG_ALLOCATED) != 0;
}

}  // namespace qv
