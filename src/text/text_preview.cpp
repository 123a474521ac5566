// The text preview: the caller's image framed in grey, and the sample text
// drawn over it by the effects library, its letters filled from the
// foreground image when that is in use.
#include "common/bitmap_dc.h"
#include "common/preview_frame.h"
#include "text_catalogue.h"
#include "text_dlg.h"

intptr_t CQVTextDlg::OnDrawItem(const qv::DialogMessage& message) {
    if (m_bClosing || !message.drawItem) return 1;  // nothing is painted once Cancel is pressed
    switch (message.control) {
    case kPreviewArea: DrawTextPreview(*message.drawItem); break;
    case kTextColorPicker:
    case kBorderColorPicker:
    case kShadowColorPicker: View().ForwardDrawItem(message.control, *message.drawItem); break;
    default: break;
    }
    return 1;
}

void CQVTextDlg::DrawTextPreview(const qv::DrawItemRequest& request) {
    qv::DrawContext& dc = *request.dc;
    {
        const WaitCursor wait(View());
        qv::PaintSolidRect(dc, request.item, qv::kPreviewBackground);
        if (qv::IsAllocated(m_pParams->bitmap)) qv::DrawPreviewFrame(dc, request.item, *m_pParams->bitmap);
    }
    qv::Rect inner = request.item;
    inner.Inflate(-kTextInset, -kTextInset);

    qv::BitmapDC foreDC;
    QVBITMAPHANDLE* fore = m_pParams->foreBitmap;
    if (View().GetCheck(kUseForeImageCheck) && fore) {
        if (qv::IsAllocated(fore)) {
            foreDC = qv::BitmapDC(fore);
        } else if (inner.Width() > 0 && inner.Height() != 0) {
            // A black placeholder, made once at the inner rectangle's size and
            // kept in the caller's handle. A preview narrower than the two
            // insets has no inner rectangle to make one for.
            if (Q_AllocateBitmap(fore, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, inner.Width(),
                                 std::abs(inner.Height()), 24, QV_COLORORDER_BGR, nullptr, QV_VIEW_TOPLEFT,
                                 nullptr, 0) == QV_SUCCESS &&
                Q_FillBitmap(fore, 0) == QV_SUCCESS)
                foreDC = qv::BitmapDC(fore);
        }
    }

    const QV_RECT rect = {inner.left, inner.top, inner.right, inner.bottom};
    const uint32_t style =
        PainterStyleWord(m_pParams->style, m_pParams->alignment, View().GetCheck(kWordWrapCheck));
    m_pfnDrawRotated3dText(static_cast<QV_HDC>(dc.Handle()), m_strText.c_str(), &rect, m_pParams->angle, style,
                           m_pParams->shadowX, m_pParams->shadowY, m_pParams->textColor, m_pParams->shadowColor,
                           m_pParams->borderColor, m_pParams->font, foreDC.get());
}
