// CQVPaintEffectDlg: the paint effect dialog (template 4600). The user picks
// an effect in a tree and sets delay, grain, passes and wand size with an
// edit box and a scroll bar each, transparency and two colours; every
// accepted change goes straight into the caller's record, and the preview
// plays the effect on the caller's image.
#pragma once
#include <cstdint>

#include "common/scroll_value.h"
#include "common/typing_pause.h"
#include "common/effects_dialog.h"
#include "qv/framework/bitmap.h"
#include "qv/framework/color_picker.h"
#include "qv/framework/image_viewer.h"
#include "qvdlgefx14n.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"
#include "paint_effect_ids.h"

class CQVPaintEffectDlg : public CQVRecordDialog<PAINTEFFECTPARAMS>, public PaintEffectDialogIds {
public:
    static constexpr uint32_t kKind = 8;

    static constexpr uint32_t UM_RESTARTPREVIEW = 0x040B;
    // The automatic preview of a typed number waits for this timer.
    static constexpr int32_t kTypingTimer = 4630;

    explicit CQVPaintEffectDlg(qv::ParentWindow parent);
    ~CQVPaintEffectDlg() override;

    int32_t RunPaintEffectDialog(PAINTEFFECTPARAMS* params);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetDialogStrings() override;
    void OnDialogClosed() override {
        m_typingPause.Cancel(View());
        m_viewer.Destroy();
    }
    // Plays one animation if one has been requested.
    virtual void PaintPreview();

    std::vector<EntryPointSlot> EntryPoints() override;
    int32_t CheckAfterLoad() override;
    void PrepareRun() override;

private:
    // One of the four numbers: its controls, its field and its range, and
    // the member it is exchanged with.
    struct ValueRow : qv::EditBarRow<PAINTEFFECTPARAMS> {
        uint32_t CQVPaintEffectDlg::*member;
    };
    static const ValueRow kValueRows[4];  // in data exchange order: delay, grain, wand, passes

    intptr_t OnHScroll(const qv::DialogMessage& message);
    intptr_t OnShowWindow(const qv::DialogMessage& message);
    intptr_t OnRestartPreview(const qv::DialogMessage& message);
    intptr_t OnEditKillFocus(const qv::DialogMessage& message);
    intptr_t OnEditChange(const qv::DialogMessage& message);
    intptr_t OnTypingPaused(const qv::DialogMessage& message);
    intptr_t OnTransparentClicked(const qv::DialogMessage& message);
    intptr_t OnPreviewClicked(const qv::DialogMessage& message);
    intptr_t OnEffectTreeSelChanged(const qv::DialogMessage& message);
    intptr_t OnWandColorChanged(const qv::DialogMessage& message);
    intptr_t OnTransparentColorChanged(const qv::DialogMessage& message);
    intptr_t OnDrawItem(const qv::DialogMessage& message);

    bool InitControls();
    void LayoutControls();
    int32_t MeasureRowGap();
    bool ValidateEdits();
    // Takes the four boxes and the check box into the record; a change
    // previews at once, or once the typing pauses when it was typed.
    bool ApplyEdits(bool typed = false);
    void ReportInvalidEdit(int32_t edit);
    void EnableControlRange(int32_t first, int32_t last, bool enable);
    void UpdateWandRow();
    void RequestPreview();
    // Data exchange of the four edit boxes; false when a value is refused.
    bool ExchangeEditValues(bool fromControls);
    void SetScrollPositions(bool redraw);

    qv::Rect ClientRectOf(int32_t id);
    void MoveItemTo(int32_t id, const qv::Rect& clientRect);

    static int32_t QVDLG_API PreviewStatusCallback(int32_t value, void* userData);

    bool m_bAbortRequest = false;
    bool m_bRepaintRequest = false;
    bool m_bPreviewRunning = false;
    QV_EFX_PAINTBITMAP m_pfnPaintBitmap = nullptr;
    bool m_bStarted = false;
    bool m_bAutoPreview = false;
    uint32_t m_nPreviewCtrlId = kPreviewArea;
    CQVBitmap m_blankBitmap;
    CQVImageViewer m_viewer;
    uint32_t m_nDelay = 0;
    uint32_t m_nGrain = 0;
    uint32_t m_nWand = 0;
    uint32_t m_nPasses = 0;
    CQVColorPickerCtrl m_wandColorPicker;
    CQVColorPickerCtrl m_transparentColorPicker;
    int32_t m_nRowGap = -1;
    // How much LayoutControls takes off the dialog's height (without the
    // preview); the window takes it when it is centred.
    int32_t m_nWindowShrink = 0;
    bool m_bExchangingData = false;
    bool m_bScrolling = false;  // a scroll bar is setting its edit box's text
    qv::TypingPause m_typingPause{kTypingTimer};

    QV_DECLARE_MESSAGE_MAP()
};
