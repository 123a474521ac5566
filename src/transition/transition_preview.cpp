// The transition preview: the transition painter plays the record's fill and
// effect over the preview area, pass by pass, on the dialog's own thread;
// between painting steps the status callback drains the thread's queue, so
// that the dialog stays responsive and Escape or Cancel stop the animation.
// Also the miniature of the fill that the nested paint effect dialog shows.
#include <memory>

#include "common/bitmap_dc.h"
#include "common/preview_frame.h"
#include "qv/platform/draw_scope.h"
#include "transition_catalogue.h"
#include "transition_dlg.h"

// Only a dialog of this class that the calling thread is animating is
// drained; a call meant for another thread's dialog, or for one that has
// closed, lets that painter go on and touches nothing.
int32_t QVDLG_API CQVTransitionDlg::TransitionStatusCallback(int32_t, void* userData) {
    auto* dialog = dynamic_cast<CQVTransitionDlg*>(AnimatingDialogOfThisThread(userData));
    if (!dialog) return kGoOnAnimating;
    return dialog->DrainQueueDuringAnimation(dialog->m_bAbortRequest);
}

void CQVTransitionDlg::PaintTransitionPreview(const qv::DrawItemRequest& request) {
    qv::DialogView& view = View();
    QVBITMAPHANDLE* bitmap = m_pParams->bitmap;
    const bool hasImage = qv::IsAllocated(bitmap);
    if (!m_bRepaintRequest) {
        // A plain drawing may come in the middle of an animation (the area
        // uncovered while the queue is drained): the animation still runs.
        const bool animating = m_bPreviewRunning;
        m_bPreviewRunning = true;
        if (hasImage) qv::DrawPreviewFrame(*request.dc, request.item, *bitmap);
        m_bPreviewRunning = animating;
        return;
    }
    m_bPreviewRunning = true;

    int32_t result = 0;
    {
        const AnimationScope animation(*this);
        const qv::WindowToken focus = view.GetFocusWindow();
        EnableControlRange(kPreviewButton, kWandBar, false);
        const bool gradientWasEnabled = view.IsItemEnabled(kGradientButton);
        view.EnableItem(kGradientButton, false);
        view.SetFocusItem(qv::kIdOk);
        m_bRepaintRequest = false;

        if (const qv::ItemDC dc{view, kPreviewArea}) {
            const QV_HDC handle = static_cast<QV_HDC>(dc->Handle());
            qv::PaintSolidRect(*dc, request.item, qv::kPreviewBackground);
            if (hasImage) qv::DrawPreviewFrame(*dc, request.item, *bitmap);
            const qv::OwnedObject madePalette(
                *dc, hasImage ? reinterpret_cast<qv::GdiObject>(Q_CreatePaintPalette(handle, bitmap)) : 0);
            const qv::ForegroundPalette palette(*dc, madePalette ? madePalette.get() : dc->StockDefaultPalette());
            dc->RealizePalette();

            const QV_RECT area = {request.item.left, request.item.top, request.item.right, request.item.bottom};
            const TRANSITIONPARAMS& p = *m_pParams;
            for (uint32_t pass = 1; pass <= p.passes && IsOpen(); ++pass) {
                QV_STATUSCALLBACK previous = nullptr;
                void* previousUserData = nullptr;
                Q_SetStatusCallback(&CQVTransitionDlg::TransitionStatusCallback, StatusUserData(), &previous, &previousUserData);
                m_bAbortRequest = false;
                result = m_pfnPaintTransition(handle, p.fillStyle, p.backColor, p.foreColor, p.gradientSteps, &area,
                                              p.effect, p.grain, p.delay, 0, 0, pass, p.passes, p.transparent,
                                              p.transparentColor, p.wandSize, p.wandColor, QV_SRCCOPY);
                Q_SetStatusCallback(previous, previousUserData, nullptr, nullptr);
                if (result != 1) break;
            }
        }
        if (!IsOpen()) {
            m_bPreviewRunning = false;
            return;
        }
        if (hasImage) qv::DrawPreviewFrame(*request.dc, request.item, *bitmap);
        // A stopped or failed animation leaves part of the fill: draw plainly.
        if (result != 1) view.RepaintItem(kPreviewArea);
        EnableControlRange(kPreviewButton, kWandBar, true);
        UpdateWandRow();
        if (gradientWasEnabled) view.EnableItem(kGradientButton, true);
        if (focus && view.IsChildWindow(focus)) view.SetFocusWindow(focus);
    }
    m_bPreviewRunning = false;
}

int32_t CQVTransitionDlg::MakeNestedPreviewBitmap(QVBITMAPHANDLE& bitmap) {
    const int32_t status = Q_AllocateBitmap(&bitmap, QV_BITMAPHANDLE_SIZE, QV_MEMORY_CONVENTIONAL, kMiniatureSize,
                                            kMiniatureSize, 24, QV_COLORORDER_BGR, nullptr, QV_VIEW_TOPLEFT,
                                            nullptr, 0);
    if (status != QV_SUCCESS) return status;
    Q_FillBitmap(&bitmap, qv::kPreviewBackground);
    if (const qv::BitmapDC dc{&bitmap}) {
        const QV_RECT rect = {0, 0, int32_t(bitmap.width), int32_t(bitmap.height)};
        const TRANSITIONPARAMS& p = *m_pParams;
        if (IsGradientStyle(p.fillStyle))
            m_pfnGradientFillRect(dc.get(), &rect, p.fillStyle, p.backColor, p.foreColor, p.gradientSteps);
        else
            m_pfnPatternFillRect(dc.get(), &rect, ToPatternStyle(p.fillStyle), p.backColor, p.foreColor);
    }
    return QV_SUCCESS;
}
