// The paint effect preview: the chosen effect played on the caller's image,
// pass by pass, inside the dialog's own thread. Between painting steps the
// status callback drains the thread's message queue, so that the dialog
// stays responsive and Escape, Cancel or OK can stop the animation.
#include "common/preview_frame.h"
#include "effect_catalogue.h"
#include "paint_effect_dlg.h"
#include "qv/platform/draw_scope.h"

// Only a dialog of this class that the calling thread is animating is
// drained; a call meant for another thread's dialog, or for one that has
// closed, lets that painter go on and touches nothing.
int32_t QVDLG_API CQVPaintEffectDlg::PreviewStatusCallback(int32_t, void* userData) {
    auto* dialog = dynamic_cast<CQVPaintEffectDlg*>(AnimatingDialogOfThisThread(userData));
    if (!dialog) return kGoOnAnimating;
    return dialog->DrainQueueDuringAnimation(dialog->m_bAbortRequest);
}

void CQVPaintEffectDlg::PaintPreview() {
    // Never an animation inside another: the handlers that can run during
    // one only ask it to stop.
    if (m_bPreviewRunning) return;
    qv::DialogView& view = View();
    // Whatever plays now shows every value typed so far.
    m_typingPause.Cancel(view);
    const WaitCursor wait(view);
    if (m_bAbortRequest) {
        m_bAbortRequest = false;
        return;
    }
    QVBITMAPHANDLE* source = m_pParams->bitmap;
    if (!qv::IsAllocated(source)) return;
    m_bPreviewRunning = true;
    if (!m_bRepaintRequest) {
        m_bPreviewRunning = false;
        return;
    }
    const AnimationScope animation(*this);

    const bool overSource = IsSourceImageEffect(m_pParams->effect) || !m_blankBitmap.IsAllocated();
    m_viewer.SetImage(overSource ? source : m_blankBitmap.Handle(), 0, true);
    m_viewer.UpdateImage(true);

    const qv::WindowToken focus = view.GetFocusWindow();
    view.SetFocusItem(qv::kIdOk);
    EnableControlRange(kPreviewButton, kTransparentColorPicker, false);
    m_bRepaintRequest = false;

    qv::Rect dest;
    m_viewer.GetDestRect(dest);
    const QV_RECT destination = {dest.left, dest.top, dest.right, dest.bottom};
    if (const qv::ItemDC dc{view, int32_t(m_nPreviewCtrlId)}) {
        const QV_HDC handle = static_cast<QV_HDC>(dc->Handle());
        const qv::OwnedObject palette(*dc, reinterpret_cast<qv::GdiObject>(Q_CreatePaintPalette(handle, source)));
        const qv::ForegroundPalette foreground(*dc, palette.get());
        if (palette) dc->RealizePalette();
        view.EnableItem(int32_t(m_nPreviewCtrlId), false);

        const uint32_t passes = m_pParams->passes;
        for (uint32_t pass = 1; pass <= passes && IsOpen(); ++pass) {
            QV_STATUSCALLBACK previous = nullptr;
            void* previousUserData = nullptr;
            Q_SetStatusCallback(&CQVPaintEffectDlg::PreviewStatusCallback, StatusUserData(), &previous, &previousUserData);
            const int32_t result = m_pfnPaintBitmap(
                handle, source, nullptr, nullptr, &destination, nullptr, m_pParams->effect, m_pParams->grain,
                m_pParams->delay, 0, 0, pass, passes, m_pParams->transparent, m_pParams->transparentColor,
                m_pParams->wandSize, m_pParams->wandColor, QV_SRCCOPY);
            Q_SetStatusCallback(previous, previousUserData, nullptr, nullptr);
            if (result != 1) break;
        }

        if (IsOpen()) view.EnableItem(int32_t(m_nPreviewCtrlId), true);
    }
    if (!IsOpen()) {
        m_bPreviewRunning = false;
        return;
    }

    m_viewer.SetImage(source, 0, true);
    m_viewer.UpdateImage(true);
    EnableControlRange(kPreviewButton, kTransparentColorPicker, true);
    UpdateWandRow();
    m_transparentColorPicker.EnableWindow(view.GetCheck(kTransparentCheck));
    if (focus && view.IsChildWindow(focus)) view.SetFocusWindow(focus);
    m_bPreviewRunning = false;
}

void CQVPaintEffectDlg::RequestPreview() {
    if (!m_bAutoPreview) return;
    if (m_bPreviewRunning) {
        m_bAbortRequest = true;
        View().PostMessage(UM_RESTARTPREVIEW, 0, 0);
        return;
    }
    m_bRepaintRequest = true;
    PaintPreview();
}

intptr_t CQVPaintEffectDlg::OnRestartPreview(const qv::DialogMessage&) {
    if (m_bPreviewRunning) {
        m_bAbortRequest = true;
        View().PostMessage(UM_RESTARTPREVIEW, 0, 0);
        return 0;
    }
    m_bAbortRequest = false;
    m_bRepaintRequest = true;
    PaintPreview();
    return 0;
}

intptr_t CQVPaintEffectDlg::OnShowWindow(const qv::DialogMessage& message) {
    if (message.wParam != 0 && m_bAutoPreview) View().PostMessage(UM_RESTARTPREVIEW, 0, 0);
    return 0;
}

intptr_t CQVPaintEffectDlg::OnPreviewClicked(const qv::DialogMessage&) {
    m_bRepaintRequest = true;
    PaintPreview();
    return 0;
}
