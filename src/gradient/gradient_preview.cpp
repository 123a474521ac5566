// The gradient preview: the caller's image framed in grey, with the gradient
// painted by the effects library over it.
#include "common/preview_frame.h"
#include "gradient_dlg.h"

void CQVGradientDlg::PaintPreviewArea(const qv::DrawItemRequest& request) {
    qv::DrawContext& dc = *request.dc;
    const qv::CursorToken previousCursor = View().SetWaitCursor();
    const qv::WindowToken focus = View().GetFocusWindow();

    qv::PaintSolidRect(dc, request.item, qv::kPreviewBackground);
    if (qv::IsAllocated(m_pParams->bitmap)) qv::DrawPreviewFrame(dc, request.item, *m_pParams->bitmap);
    qv::Rect area = request.item;
    area.Inflate(-kGradientInset, -kGradientInset);
    const QV_RECT rect = {area.left, area.top, area.right, area.bottom};
    m_pfnGradientFillRect(static_cast<QV_HDC>(dc.Handle()), &rect, m_pParams->gradientStyle, m_pParams->startColor,
                          m_pParams->endColor, m_pParams->steps);

    View().RestoreCursor(previousCursor);
    if (focus) View().SetFocusWindow(focus);
}
