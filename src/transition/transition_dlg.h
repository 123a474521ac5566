// CQVTransitionDlg: the transition dialog (template 12500). The user picks a
// fill (seven patterns or a gradient), its two colours, and the paint effect
// that reveals it with delay, grain, passes, wand size and transparency;
// Effect and Gradient open the paint effect and gradient dialogs nested.
// Every accepted change goes straight into the caller's record, and the
// preview plays the transition over the caller's image.
#pragma once
#include <cstdint>

#include "common/effects_dialog.h"
#include "common/typing_pause.h"
#include "common/scroll_value.h"
#include "gradient/gradient_dlg.h"
#include "qv/framework/color_picker.h"
#include "qvdlgefx14n.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"
#include "transition_ids.h"

class CQVTransitionDlg : public CQVRecordDialog<TRANSITIONPARAMS>, public TransitionDialogIds {
public:
    static constexpr uint32_t kKind = 12;

    // The nested paint effect dialog's miniature of the fill.
    static constexpr int32_t kMiniatureSize = 50;
    // The automatic preview of a typed number waits for this timer.
    static constexpr int32_t kTypingTimer = 12530;

    explicit CQVTransitionDlg(qv::ParentWindow parent);
    ~CQVTransitionDlg() override;

    int32_t RunTransitionDialog(TRANSITIONPARAMS* params);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetDialogStrings() override;
    void OnDialogClosed() override { m_typingPause.Cancel(View()); }

    // Run sequence hooks.
    std::vector<EntryPointSlot> EntryPoints() override;
    int32_t CheckAfterLoad() override;

    // The nested runs, which tests replace to answer for the nested dialogs.
    virtual int32_t RunNestedPaintEffect(PAINTEFFECTPARAMS& nested);
    virtual int32_t RunNestedGradient(GRADIENTPARAMS& nested);
    // The miniature for the nested paint effect dialog (Q_AllocateBitmap's
    // status when it cannot be made).
    virtual int32_t MakeNestedPreviewBitmap(QVBITMAPHANDLE& bitmap);

private:
    // One of the four numbers: its controls, its field and its range.
    using ValueRow = qv::EditBarRow<TRANSITIONPARAMS>;
    static const ValueRow kValueRows[4];  // delay, grain, wand, passes

    intptr_t OnDrawItem(const qv::DialogMessage& message);
    intptr_t OnHScroll(const qv::DialogMessage& message);
    intptr_t OnForeColorChanged(const qv::DialogMessage& message);
    intptr_t OnBackColorChanged(const qv::DialogMessage& message);
    intptr_t OnTransparentColorChanged(const qv::DialogMessage& message);
    intptr_t OnWandColorChanged(const qv::DialogMessage& message);
    intptr_t OnEffectClicked(const qv::DialogMessage& message);
    intptr_t OnGradientClicked(const qv::DialogMessage& message);
    intptr_t OnTransparentClicked(const qv::DialogMessage& message);
    intptr_t OnPreviewClicked(const qv::DialogMessage& message);
    intptr_t OnFillStyleSelChange(const qv::DialogMessage& message);
    intptr_t OnValueChange(const qv::DialogMessage& message);
    intptr_t CheckEditOnKillFocus(const qv::DialogMessage& message);
    intptr_t OnTypingPaused(const qv::DialogMessage& message);

    void LayoutControls();
    void InitControls();
    void FillStyleListFromRecord();
    void EnableControlRange(int32_t first, int32_t last, bool enable);
    void UpdateWandRow();
    void RequestPreview();
    void PlayPreview();
    void ReportInvalidEdit(int32_t edit);
    intptr_t TakePickedColor(const qv::DialogMessage& message, QVDLG_COLORREF TRANSITIONPARAMS::*field);

    void PaintTransitionPreview(const qv::DrawItemRequest& request);
    static int32_t QVDLG_API TransitionStatusCallback(int32_t value, void* userData);

    bool m_bAbortRequest = false;
    bool m_bClosing = false;
    bool m_bRepaintRequest = false;
    bool m_bScrollChanged = false;
    bool m_bPreviewRunning = false;
    QV_EFX_PAINTTRANSITION m_pfnPaintTransition = nullptr;
    QV_EFX_PATTERNFILLRECT m_pfnPatternFillRect = nullptr;
    QV_EFX_GRADIENTFILLRECT m_pfnGradientFillRect = nullptr;
    bool m_bAutoPreview = false;
    bool m_bOwnerDrawEnabled = true;
    CQVColorPickerCtrl m_foreColorPicker;
    CQVColorPickerCtrl m_backColorPicker;
    CQVColorPickerCtrl m_transparentColorPicker;
    CQVColorPickerCtrl m_wandColorPicker;
    qv::TypingPause m_typingPause{kTypingTimer};

    QV_DECLARE_MESSAGE_MAP()
};
