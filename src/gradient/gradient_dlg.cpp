/*
 * Runs the gradient dialog and keeps the caller's record in step with the controls. Set-up fills
 * the style tree, shows the rows and preview that the flags ask for, and copies steps and colours
 * into their controls. After that the mapped handlers write accepted changes to m_pParams and,
 * when m_bAutoPreview is set, repaint the preview area, whose drawing comes back through
 * DrawGradientPreview. Steps take a longer path: the text must read as 2 to 256, and a lone 1
 * waits for a timer.
 */
#include "gradient_dlg.h"

#include <cstdlib>

#include "common/layout.h"
#include "qv/framework/number_text.h"
#include "gradient_catalogue.h"

// The tree's selection notice is mapped in its ANSI and Unicode forms, so one handler serves
// whichever the control sends. Draw and timer messages are mapped for any control, so their
// handlers tell sources apart by message.control.
QV_DEFINE_MESSAGE_MAP(
    CQVGradientDlg, CQVEffectsDialog,
    qv::On(qv::Msg::DrawItem, qv::kAnyCode, qv::kAnyControl, &CQVGradientDlg::DrawGradientPreview),
    qv::On(qv::Msg::Timer, qv::kAnyCode, qv::kAnyControl, &CQVGradientDlg::OnTimer),
    qv::OnNotify(qv::Notify::TreeSelChangedA, CQVGradientDlg::kStyleTree, &CQVGradientDlg::OnStyleTreeSelChanged),
    qv::OnNotify(qv::Notify::TreeSelChangedW, CQVGradientDlg::kStyleTree, &CQVGradientDlg::OnStyleTreeSelChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVGradientDlg::kStartColorPicker, &CQVGradientDlg::OnStartColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVGradientDlg::kEndColorPicker, &CQVGradientDlg::OnEndColorChanged),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVGradientDlg::kPreviewButton, &CQVGradientDlg::OnPreviewClicked),
    qv::OnCommand(qv::Notify::EditChange, CQVGradientDlg::kStepsEdit, &CQVGradientDlg::OnStepsChange),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVGradientDlg::kStepsEdit, &CQVGradientDlg::OnStepsKillFocus))

CQVGradientDlg::CQVGradientDlg(qv::ParentWindow parent) : CQVRecordDialog(kTemplateId, parent, kKind) {
    m_nResult = qv::kModalEndedByOk;
}

CQVGradientDlg::~CQVGradientDlg() = default;

int32_t CQVGradientDlg::RunGradientDialog(GRADIENTPARAMS* params) { return RunSequence(params); }

std::vector<EntryPointSlot> CQVGradientDlg::EntryPoints() {
    return {BindEntryPoint("Q_EfxGradientFillRect", m_pfnGradientFillRect)};
}

void CQVGradientDlg::DoDataExchange() {
    CQVEffectsDialog::DoDataExchange();
    DDX_Control(kStartColorPicker, m_startColorPicker);
    DDX_Control(kEndColorPicker, m_endColorPicker);
}

bool CQVGradientDlg::OnInitDialog() {
    CQVEffectsDialog::OnInitDialog();
    const bool contextHelp = (m_pParams->flags & GRF_CONTEXTHELP) != 0;
    if (contextHelp) View().AddContextHelpButton();
    m_endColorPicker.SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    m_startColorPicker.SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    if (!InitControls()) {
        EndDialog(qv::kModalSetUpFailed);
        return false;
    }
    View().SetFocusItem(kStyleTree);
    return false;  // the focus is set
}

void CQVGradientDlg::SetDialogStrings() {
    CQVEffectsDialog::SetDialogStrings();
    View().SetCaption(GetDlgString(3648));
    View().SetItemText(kPreviewButton, GetDlgString(3649));
    View().SetItemText(kStartColorLabel, GetDlgString(3652));
    View().SetItemText(kEndColorLabel, GetDlgString(3653));
    View().SetItemText(kStepsLabel, GetDlgString(3654));
    View().SetItemText(kStyleLabel, GetDlgString(3651));
    View().SetItemText(qv::kIdOk, GetDlgString(0));
    View().SetItemText(qv::kIdCancel, GetDlgString(1));
    View().SetItemText(qv::kIdHelp, GetDlgString(2));
}

bool CQVGradientDlg::InitControls() {
    m_bClosing = false;
    // Off while the tree is filled: filling selects an item, and the notice for it should store
    // the style without a repaint.
    m_bAutoPreview = false;
    qv::DialogView& view = View();
    if (GetHelpCallback()) view.ShowItem(qv::kIdHelp, true);
    if (m_bStarted && !FillGradientTree(view, *m_pParams)) return false;

    const uint32_t flags = m_pParams->flags;
    static const qv::OptionRow kRows[] = {
        {GRF_SHOWSTARTCOLOR, {kStartColorLabel, kStartColorPicker}},
        {GRF_SHOWENDCOLOR, {kEndColorLabel, kEndColorPicker}},
        {GRF_SHOWSTEPS, {kStepsLabel, kStepsEdit}},
    };
    qv::LayOutOptionRows(view, flags, kRows);
    if (flags & GRF_SHOWPREVIEW) {
        view.ShowItem(kPreviewArea, true);
        if (flags & GRF_AUTOPREVIEW) m_bAutoPreview = true;
        else view.ShowItem(kPreviewButton, true);
    } else {
        // Without the preview the dialog loses the preview area's width.
        qv::NarrowDialogBy(view, view.GetItemWindowRect(kPreviewArea).Width());
    }
    view.SetItemText(kStepsEdit, qv::UnsignedNumberText(m_pParams->steps));
    m_startColorPicker.SetRGB(m_pParams->startColor);
    m_endColorPicker.SetRGB(m_pParams->endColor);
    return true;
}

void CQVGradientDlg::RepaintPreview() { View().RepaintItem(kPreviewArea); }

void CQVGradientDlg::ReportInvalidSteps() { ReportInvalidEntry(kStepsEdit); }

// Text that is no number reads as 0, which IsValidSteps rejects like any number out of range.
uint32_t CQVGradientDlg::ReadSteps() { return qv::ReadUnsignedNumber(View().GetItemText(kStepsEdit)).value_or(0); }

void CQVGradientDlg::AcceptSteps(uint32_t steps) {
    if (steps == m_pParams->steps) return;
    m_pParams->steps = steps;
    if (m_bAutoPreview) RepaintPreview();
}

intptr_t CQVGradientDlg::OnStepsChange(const qv::DialogMessage&) {
    // The old timer goes first, so it cannot judge text that has since changed. Typing 12 starts
    // the timer at 1, then stops it and stores 12 at once; typing 300 stores 3, then 30, and
    // reports 300.
    View().KillTimer(kStepsTimer);
    const uint32_t steps = ReadSteps();
    if (steps == 1) {
        // A lone 1 may become 10 to 19 or 100 to 256: judge it a second later.
        View().SetTimer(kStepsTimer, kStepsTimerDelay);
        return 0;
    }
    if (IsValidSteps(steps)) AcceptSteps(steps);
    else ReportInvalidSteps();
    return 0;
}

intptr_t CQVGradientDlg::OnTimer(const qv::DialogMessage& message) {
    // Win32 timers repeat until killed, so this one stops on its first tick. If the edit still
    // reads 1, the range test fails and the entry is reported.
    View().KillTimer(message.control);
    if (message.control != kStepsTimer) return 0;
    const uint32_t steps = ReadSteps();
    if (IsValidSteps(steps)) AcceptSteps(steps);
    else ReportInvalidSteps();
    return 0;
}

intptr_t CQVGradientDlg::OnStepsKillFocus(const qv::DialogMessage&) {
    // Reports only text that is not a number; a number out of range was judged by OnStepsChange or
    // waits for the timer.
    if (!qv::ReadUnsignedNumber(View().GetItemText(kStepsEdit))) ReportInvalidSteps();
    return 0;
}

intptr_t CQVGradientDlg::OnPreviewClicked(const qv::DialogMessage&) {
    // Valid entries are stored as they are typed, so a mismatch means an entry not accepted: with
    // 16 in the record and a lone 1 in the edit, the entry is reported and nothing is painted.
    if (ReadSteps() == m_pParams->steps) RepaintPreview();
    else ReportInvalidSteps();
    return 0;
}

intptr_t CQVGradientDlg::OnStyleTreeSelChanged(const qv::DialogMessage& message) {
    if (!message.notify) return 0;
    const qv::TreeItem selected = View().TreeGetSelection(kStyleTree);
    // No selection counts as a category root: both give -1, and the record keeps its style.
    const intptr_t data = selected ? View().TreeGetItemData(kStyleTree, selected) : kCategoryItemData;
    if (data == kCategoryItemData) return 0;
    m_pParams->gradientStyle = uint32_t(data);
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

intptr_t CQVGradientDlg::OnStartColorChanged(const qv::DialogMessage& message) {
    if (!message.notify) return 0;
    m_pParams->startColor = reinterpret_cast<const ColorPickerNotify*>(message.notify)->color;
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

intptr_t CQVGradientDlg::OnEndColorChanged(const qv::DialogMessage& message) {
    if (!message.notify) return 0;
    m_pParams->endColor = reinterpret_cast<const ColorPickerNotify*>(message.notify)->color;
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

void CQVGradientDlg::OnOK() {
    // Drops a pending judgement of a lone 1, since the check below makes it. An invalid entry
    // returns before EndDialog, so the dialog stays open.
    View().KillTimer(kStepsTimer);
    const uint32_t steps = ReadSteps();
    if (!IsValidSteps(steps)) {
        ReportInvalidSteps();
        return;
    }
    if (steps != m_pParams->steps) m_pParams->steps = steps;
    m_nResult = qv::kModalEndedByOk;
    EndDialog(qv::kModalEndedByOk);
}

void CQVGradientDlg::OnCancel() {
    View().KillTimer(kStepsTimer);
    // Set before EndDialog, so that a draw request arriving while the dialog closes paints
    // nothing.
    m_bClosing = true;
    m_nResult = DLG_STATUS_CANCEL;
    EndDialog(qv::kModalEndedByCancel);
}

// Answers 1, handled, even when nothing is painted. The colour pickers are owner-drawn buttons
// whose requests reach the dialog, so they are passed on to the picker they name.
intptr_t CQVGradientDlg::DrawGradientPreview(const qv::DialogMessage& message) {
    if (m_bClosing || !message.drawItem) return 1;
    switch (message.control) {
    case kPreviewArea: PaintPreviewArea(*message.drawItem); break;
    case kStartColorPicker:
    case kEndColorPicker: View().ForwardDrawItem(message.control, *message.drawItem); break;
    default: break;
    }
    return 1;
}
