// The shape preview: the caller's image framed in grey, and the working
// copy's shape drawn over it by the effects library inside an inner
// rectangle. The image back styles get the dialog's background image as a
// device context made for the paint; a black placeholder of the inner
// rectangle's size stands in until an image is loaded.
#include <cstdlib>

#include "common/bitmap_dc.h"
#include "common/preview_frame.h"
#include "qv/framework/bitmap.h"
#include "shape_dlg.h"

intptr_t CQVShapeDlg::OnDrawItem(const qv::DialogMessage& message) {
    if (m_bClosing || !message.drawItem) return 1;
    switch (message.control) {
    case kPreviewArea: DrawShapePreview(*message.drawItem); break;
    case kForeColorPicker:
    case kBackColorPicker:
    case kBorderColorPicker:
    case kInnerHilitePicker:
    case kInnerShadowPicker:
    case kOuterHilitePicker:
    case kOuterShadowPicker:
    case kShadowColorPicker: View().ForwardDrawItem(message.control, *message.drawItem); break;
    default: break;
    }
    return 1;
}

void CQVShapeDlg::DrawShapePreview(const qv::DrawItemRequest& request) {
    qv::DrawContext& dc = *request.dc;
    const qv::CursorToken previousCursor = View().SetWaitCursor();
    qv::PaintSolidRect(dc, request.item, qv::kPreviewBackground);
    if (qv::IsAllocated(m_params.bitmap)) qv::DrawPreviewFrame(dc, request.item, *m_params.bitmap);
    qv::Rect inner = request.item;
    inner.Inflate(-kShapeInset, -kShapeInset);
    View().RestoreCursor(previousCursor);

    qv::BitmapDC backImage;
    QV_RECT backRect = {0, 0, 0, 0};
    if (IsImageBackStyle(m_params.backStyle)) {
        bool haveImage = qv::IsAllocated(&m_backImage);
        if (!haveImage &&
            Q_AllocateBitmap(&m_backImage, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, inner.Width(),
                             std::abs(inner.Height()), 24, QV_COLORORDER_BGR, nullptr, QV_VIEW_TOPLEFT, nullptr,
                             0) == QV_SUCCESS) {
            Q_FillBitmap(&m_backImage, 0);
            haveImage = true;
        }
        if (haveImage) {
            backImage = qv::BitmapDC(&m_backImage);
            const DisplayedSize size = DisplayedSizeOf(m_backImage);
            backRect = {0, 0, size.width, size.height};
        }
    }

    const QV_RECT rect = {inner.left, inner.top, inner.right, inner.bottom};
    m_pfnDraw3dShape(static_cast<QV_HDC>(dc.Handle()), m_params.shape, &rect, m_params.backColor, backImage.get(),
                     &backRect, m_params.backStyle, m_params.foreColor, m_params.fillStyle, m_params.borderColor,
                     m_params.borderStyle, m_params.borderWidth, m_params.innerHiliteColor,
                     m_params.innerShadowColor, m_params.innerStyle, m_params.innerWidth, m_params.outerHiliteColor,
                     m_params.outerShadowColor, m_params.outerStyle, m_params.outerWidth, m_params.shadowX,
                     m_params.shadowY, m_params.shadowColor, 0);
}
