// CQVGradientDlg: the gradient dialog (template 6800). The user picks a
// style in a tree, two colours and a number of steps; every accepted change
// goes straight into the caller's record, and the preview shows the gradient
// painted over the caller's image.
#pragma once
#include <cstdint>

#include "common/effects_dialog.h"
#include "qv/framework/color_picker.h"
#include "qvdlgefx14n.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"
#include "gradient_ids.h"

class CQVGradientDlg : public CQVRecordDialog<GRADIENTPARAMS>, public GradientDialogIds {
public:
    static constexpr uint32_t kKind = 11;

    // The timer that judges a lone "1" in the steps edit.
    static constexpr int32_t kStepsTimer = 6810;
    static constexpr uint32_t kStepsTimerDelay = 1000;
    static constexpr uint32_t kMinSteps = 2;
    static constexpr uint32_t kMaxSteps = 256;
    // The gradient is painted this far inside the preview area.
    static constexpr int32_t kGradientInset = 20;

    explicit CQVGradientDlg(qv::ParentWindow parent);
    ~CQVGradientDlg() override;

    int32_t RunGradientDialog(GRADIENTPARAMS* params);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetDialogStrings() override;

    // Run sequence hooks.
    std::vector<EntryPointSlot> EntryPoints() override;
    void PrepareRun() override { m_bStarted = true; }

private:
    // Message handlers.
    intptr_t DrawGradientPreview(const qv::DialogMessage& message);
    intptr_t OnTimer(const qv::DialogMessage& message);
    intptr_t OnStyleTreeSelChanged(const qv::DialogMessage& message);
    intptr_t OnStartColorChanged(const qv::DialogMessage& message);
    intptr_t OnEndColorChanged(const qv::DialogMessage& message);
    intptr_t OnPreviewClicked(const qv::DialogMessage& message);
    intptr_t OnStepsChange(const qv::DialogMessage& message);
    intptr_t OnStepsKillFocus(const qv::DialogMessage& message);

    bool InitControls();
    void RepaintPreview();
    void ReportInvalidSteps();
    // The steps edit's value, 0 when its text is not a number.
    uint32_t ReadSteps();
    static bool IsValidSteps(uint32_t steps) { return steps >= kMinSteps && steps <= kMaxSteps; }
    // Stores a valid value that differs from the record's, repainting when automatic.
    void AcceptSteps(uint32_t steps);
    void PaintPreviewArea(const qv::DrawItemRequest& request);

    bool m_bClosing = false;
    QV_EFX_GRADIENTFILLRECT m_pfnGradientFillRect = nullptr;
    bool m_bAutoPreview = false;
    bool m_bStarted = false;
    CQVColorPickerCtrl m_startColorPicker;
    CQVColorPickerCtrl m_endColorPicker;

    QV_DECLARE_MESSAGE_MAP()
};
