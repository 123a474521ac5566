/*
 * Runs the transition dialog on one record: the handlers write accepted values into m_pParams, and
 * the controls and the preview are refreshed from there. CheckAfterLoad normalises the record, and
 * OnInitDialog then lays out and fills the controls. Changes ask for an animation through
 * RequestPreview, which acts only with auto preview on; it repaints the preview area, and
 * OnDrawItem passes that draw to PaintTransitionPreview. Messages still arrive while an animation
 * runs, so m_bPreviewRunning and m_bAbortRequest decide what OK, Cancel and the preview button do
 * meanwhile. The nested dialogs edit records of their own, taken over only after their OK.
 */
#include "transition_dlg.h"

#include <algorithm>

#include "common/layout.h"
#include "common/preview_frame.h"
#include "common/scroll_value.h"
#include "effect/effect_catalogue.h"
#include "effect/paint_effect_dlg.h"
#include "qv/framework/number_text.h"
#include "transition_catalogue.h"

// The four number edits share one change handler and one focus handler, and scroll messages go to
// OnHScroll from any control; the handlers find their row from the message's control id. A new
// number row therefore needs its two edit entries here and a row in kValueRows.
QV_DEFINE_MESSAGE_MAP(
    CQVTransitionDlg, CQVEffectsDialog,
    qv::On(qv::Msg::DrawItem, qv::kAnyCode, qv::kAnyControl, &CQVTransitionDlg::OnDrawItem),
    qv::On(qv::Msg::HScroll, qv::kAnyCode, qv::kAnyControl, &CQVTransitionDlg::OnHScroll),
    qv::OnNotify(qv::Notify::ColorChanged, CQVTransitionDlg::kForeColorPicker, &CQVTransitionDlg::OnForeColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVTransitionDlg::kBackColorPicker, &CQVTransitionDlg::OnBackColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVTransitionDlg::kTransparentColorPicker,
                 &CQVTransitionDlg::OnTransparentColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVTransitionDlg::kWandColorPicker, &CQVTransitionDlg::OnWandColorChanged),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTransitionDlg::kEffectButton, &CQVTransitionDlg::OnEffectClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTransitionDlg::kGradientButton, &CQVTransitionDlg::OnGradientClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTransitionDlg::kTransparentCheck,
                  &CQVTransitionDlg::OnTransparentClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTransitionDlg::kPreviewButton, &CQVTransitionDlg::OnPreviewClicked),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVTransitionDlg::kFillStyleList,
                  &CQVTransitionDlg::OnFillStyleSelChange),
    qv::OnCommand(qv::Notify::EditChange, CQVTransitionDlg::kDelayEdit, &CQVTransitionDlg::OnValueChange),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVTransitionDlg::kDelayEdit, &CQVTransitionDlg::CheckEditOnKillFocus),
    qv::OnCommand(qv::Notify::EditChange, CQVTransitionDlg::kGrainEdit, &CQVTransitionDlg::OnValueChange),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVTransitionDlg::kGrainEdit, &CQVTransitionDlg::CheckEditOnKillFocus),
    qv::OnCommand(qv::Notify::EditChange, CQVTransitionDlg::kWandEdit, &CQVTransitionDlg::OnValueChange),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVTransitionDlg::kWandEdit, &CQVTransitionDlg::CheckEditOnKillFocus),
    qv::OnCommand(qv::Notify::EditChange, CQVTransitionDlg::kPassesEdit, &CQVTransitionDlg::OnValueChange),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVTransitionDlg::kPassesEdit, &CQVTransitionDlg::CheckEditOnKillFocus),
    qv::On(qv::Msg::Timer, qv::kAnyCode, CQVTransitionDlg::kTypingTimer, &CQVTransitionDlg::OnTypingPaused))

const CQVTransitionDlg::ValueRow CQVTransitionDlg::kValueRows[4] = {
    {kDelayEdit, kDelayBar, &TRANSITIONPARAMS::delay, kDelayRange.minimum, kDelayRange.maximum},
    {kGrainEdit, kGrainBar, &TRANSITIONPARAMS::grain, kGrainRange.minimum, kGrainRange.maximum},
    {kWandEdit, kWandBar, &TRANSITIONPARAMS::wandSize, kWandSizeRange.minimum, kWandSizeRange.maximum},
    {kPassesEdit, kPassesBar, &TRANSITIONPARAMS::passes, kPassesRange.minimum, kPassesRange.maximum},
};

CQVTransitionDlg::CQVTransitionDlg(qv::ParentWindow parent) : CQVRecordDialog(kTemplateId, parent, kKind) {
    m_nResult = 0;
}

CQVTransitionDlg::~CQVTransitionDlg() = default;

int32_t CQVTransitionDlg::RunTransitionDialog(TRANSITIONPARAMS* params) { return RunSequence(params); }

std::vector<EntryPointSlot> CQVTransitionDlg::EntryPoints() {
    return {BindEntryPoint("Q_EfxPaintTransition", m_pfnPaintTransition),
            BindEntryPoint("Q_EfxPatternFillRect", m_pfnPatternFillRect),
            BindEntryPoint("Q_EfxGradientFillRect", m_pfnGradientFillRect)};
}

// An image is required only when the preview is to be shown. The record itself is normalised in
// place, so the scroll bars and edits start from the corrected numbers.
int32_t CQVTransitionDlg::CheckAfterLoad() {
    if ((m_pParams->flags & TRF_SHOWPREVIEW) && !qv::IsAllocated(m_pParams->bitmap)) return DLG_STATUS_NO_BITMAP;
    NormaliseTransitionParams(*m_pParams);
    return 0;
}

// ---- Initialisation ---------------------------------------------------------

void CQVTransitionDlg::DoDataExchange() {
    CQVEffectsDialog::DoDataExchange();
    DDX_Control(kForeColorPicker, m_foreColorPicker);
    DDX_Control(kBackColorPicker, m_backColorPicker);
    DDX_Control(kTransparentColorPicker, m_transparentColorPicker);
    DDX_Control(kWandColorPicker, m_wandColorPicker);
}

bool CQVTransitionDlg::OnInitDialog() {
    CQVEffectsDialog::OnInitDialog();
    const bool contextHelp = (m_pParams->flags & TRF_CONTEXTHELP) != 0;
    if (contextHelp) View().AddContextHelpButton();
    for (CQVColorPickerCtrl* picker :
         {&m_backColorPicker, &m_foreColorPicker, &m_transparentColorPicker, &m_wandColorPicker})
        picker->SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    // The pickers take their colours from the record here and again after a nested dialog;
    // InitControls does not set them.
    m_foreColorPicker.SetRGB(m_pParams->foreColor);
    m_backColorPicker.SetRGB(m_pParams->backColor);
    m_transparentColorPicker.SetRGB(m_pParams->transparentColor);
    m_wandColorPicker.SetRGB(m_pParams->wandColor);
    LayoutControls();
    return true;
}

void CQVTransitionDlg::SetDialogStrings() {
    CQVEffectsDialog::SetDialogStrings();
    qv::DialogView& view = View();
    view.SetCaption(GetDlgString(3628));
    const struct {
        int32_t control;
        uint32_t stringId;
    } texts[] = {
        {kFillStyleLabel, 3630}, {kGradientButton, 3631}, {kPreviewButton, 3629},    {kForeColorLabel, 3632},
        {kBackColorLabel, 3633}, {kDelayLabel, 3634},     {kGrainLabel, 3635},       {kEffectButton, 3636},
        {kTransparentCheck, 3637}, {kPassesLabel, 3638},  {kWandLabel, 3639},        {qv::kIdOk, 0},
        {qv::kIdCancel, 1},      {qv::kIdHelp, 2},
        {kWandColorPicker, 3696}, {kTransparentColorPicker, 3697},  // names of the pickers without a label
    };
    for (const auto& text : texts) view.SetItemText(text.control, GetDlgString(text.stringId));
}

void CQVTransitionDlg::LayoutControls() {
    // Reset before InitControls fills the edits: their change handler reads m_bScrollChanged, and
    // with the flag still set it would treat each text as a scrolled value and ask for a preview.
    m_bClosing = m_bAutoPreview = m_bRepaintRequest = m_bScrollChanged = false;
    qv::DialogView& view = View();
    const uint32_t flags = m_pParams->flags;
    if (GetHelpCallback()) view.ShowItem(qv::kIdHelp, true);

    // Two columns; in each the rows below a hidden one move up into its place.
    static const qv::OptionRow kLeftColumn[] = {
        {TRF_SHOWFORECOLOR, {kForeColorLabel, kForeColorPicker}},
        {TRF_SHOWBACKCOLOR, {kBackColorLabel, kBackColorPicker}},
        {TRF_SHOWDELAY, {kDelayLabel, kDelayEdit, kDelayBar}},
        {TRF_SHOWGRAIN, {kGrainLabel, kGrainEdit, kGrainBar}},
    };
    static const qv::OptionRow kRightColumn[] = {
        {TRF_SHOWEFFECT, {kEffectButton}},
        {TRF_SHOWTRANSPARENT, {kTransparentCheck, kTransparentColorPicker}},
        {TRF_SHOWPASSES, {kPassesLabel, kPassesEdit, kPassesBar}},
        {TRF_SHOWWAND, {kWandLabel, kWandEdit, kWandBar, kWandColorPicker}},
    };
    // The columns are laid out separately, so a row hidden on the left leaves the right column
    // where it is.
    qv::LayOutOptionRows(view, flags, kLeftColumn);
    qv::LayOutOptionRows(view, flags, kRightColumn);

    if (flags & TRF_SHOWGRADIENT) view.ShowItem(kGradientButton, true);
    if (flags & TRF_SHOWPREVIEW) {
        view.ShowItem(kPreviewArea, true);
        // With auto preview the button stays hidden, since changes start the animation by
        // themselves.
        if (flags & TRF_AUTOPREVIEW) m_bAutoPreview = true;
        else view.ShowItem(kPreviewButton, true);
    } else {
        // Without the preview the dialog loses the preview area's width.
        qv::NarrowDialogBy(view, view.GetItemWindowRect(kPreviewArea).Width());
    }
    InitControls();
    // Follows InitControls because the wand row's state depends on the effect, which InitControls
    // does not look at.
    UpdateWandRow();
}

void CQVTransitionDlg::FillStyleListFromRecord() {
    qv::DialogView& view = View();
    const FillStyleList list = BuildFillStyleList(m_pParams->fillStyle);
    view.ListResetContent(kFillStyleList);
    // The style code travels as the entry's data, and OnFillStyleSelChange reads it back from
    // there, so the handler needs no table of positions.
    for (const FillStyleEntry& entry : list.entries)
        view.ListAddEntry(kFillStyleList, GetDlgString(entry.stringId), intptr_t(entry.code));
    view.ListSelectEntry(kFillStyleList, int32_t(list.selected));
}

void CQVTransitionDlg::InitControls() {
    qv::DialogView& view = View();
    FillStyleListFromRecord();
    view.EnableItem(kGradientButton, false);
    if (IsGradientStyle(m_pParams->fillStyle)) view.EnableItem(kGradientButton, true);
    for (const ValueRow& row : kValueRows) {
        view.SetScrollRange(row.bar, int32_t(row.minimum), int32_t(row.maximum), false);
        view.SetScrollPos(row.bar, int32_t(m_pParams->*row.field), true);
        // Raises OnValueChange, which finds the text equal to the field and returns, so filling
        // the controls starts no preview.
        view.SetItemText(row.edit, qv::UnsignedNumberText(m_pParams->*row.field));
    }
    const bool transparent = m_pParams->transparent != 0;
    view.SetCheck(kTransparentCheck, transparent);
    m_transparentColorPicker.EnableWindow(transparent);
}

// ---- Enabling ---------------------------------------------------------------

void CQVTransitionDlg::EnableControlRange(int32_t first, int32_t last, bool enable) {
    qv::DialogView& view = View();
    // Works on every id between first and last, so the ids of a row must stay consecutive and no
    // foreign control may be numbered between them.
    for (int32_t id = first; id <= last; ++id) {
        if (id == kTransparentColorPicker) m_transparentColorPicker.EnableWindow(enable);
        else view.EnableItem(id, enable);
    }
    // Enabling, or a range without it: the transparent colour picker follows
    // the check box's field.
    if (enable || kTransparentColorPicker < first || kTransparentColorPicker > last)
        m_transparentColorPicker.EnableWindow(m_pParams->transparent != 0);
}

void CQVTransitionDlg::UpdateWandRow() {
    // Disabled first and then enabled again for a wand effect, so a change from a wand effect to
    // another one leaves the row disabled.
    EnableControlRange(kWandLabel, kWandBar, false);
    if (IsWandEffect(m_pParams->effect)) EnableControlRange(kWandLabel, kWandBar, true);
}

// ---- Values -----------------------------------------------------------------

void CQVTransitionDlg::ReportInvalidEdit(int32_t edit) { ReportInvalidEntry(edit); }

// Takes one edit's text into the record. It runs for typing, for texts set by InitControls and for
// texts set by OnHScroll, and tells them apart by comparing with the field and by
// m_bScrollChanged.
intptr_t CQVTransitionDlg::OnValueChange(const qv::DialogMessage& message) {
    const ValueRow* row = qv::RowOfEdit(kValueRows, message.control);
    if (!row) return 0;
    qv::DialogView& view = View();
    // Text that is no number counts as 0, so an emptied edit is reported at once only if the row's
    // minimum is above 0; otherwise 0 is stored and CheckEditOnKillFocus reports the text later.
    const uint32_t value = qv::ReadUnsignedNumber(view.GetItemText(row->edit)).value_or(0);
    // A refused value leaves the record and the scroll bar at the last accepted one.
    if (value < row->minimum || value > row->maximum) {
        ReportInvalidEdit(row->edit);
        return 0;
    }
    if (value == m_pParams->*row->field && !m_bScrollChanged) return 0;
    // Kept in a local because the flag is cleared before the preview is requested; left set, it
    // would make the next typed value count as scrolled.
    const bool scrolled = m_bScrollChanged;
    m_pParams->*row->field = value;
    m_bScrollChanged = false;
    view.SetScrollPos(row->bar, int32_t(value), true);
    // A scrolled value is shown at once, while typing waits for a pause: entering 250 passes
    // through 2 and 25, each restarting the timer, and a single preview follows for 250.
    if (scrolled) RequestPreview();
    else if (m_bAutoPreview) m_typingPause.Restart(view);
    return 0;
}

intptr_t CQVTransitionDlg::OnTypingPaused(const qv::DialogMessage&) {
    // Not once the dialog closes, nor inside an animation (which already
    // shows the values).
    if (!m_typingPause.Expire(View()) || IsClosing() || m_bPreviewRunning) return 0;
    RequestPreview();
    return 0;
}

intptr_t CQVTransitionDlg::CheckEditOnKillFocus(const qv::DialogMessage& message) {
    // A value out of range was reported while typing; only text that is no
    // number at all is reported here.
    if (!qv::ReadUnsignedNumber(View().GetItemText(message.control))) ReportInvalidEdit(message.control);
    return 0;
}

// Stores the new value, then sets the edit's text, and OnValueChange finishes the change from
// inside that call, including the preview. Scroll messages from a control that is no row's bar are
// ignored.
intptr_t CQVTransitionDlg::OnHScroll(const qv::DialogMessage& message) {
    const ValueRow* row = qv::RowOfBar(kValueRows, message.control);
    if (!row) return 0;
    qv::DialogView& view = View();
    const std::optional<int32_t> scrolled = qv::ScrolledEditValue(view, message, *row);
    if (!scrolled) return 0;
    const int32_t value = *scrolled;
    // A bar that did not change the value, such as one pushed further against its end, starts no
    // new animation.
    if (uint32_t(value) == m_pParams->*row->field) return 0;
    m_pParams->*row->field = uint32_t(value);
    // The edit's change handler, raised by the text below, finds the value
    // stored already; the flag tells it to finish the change all the same.
    m_bScrollChanged = true;
    view.SetItemText(row->edit, std::to_string(value));
    view.SetScrollPos(row->bar, value, true);
    return 0;
}

// ---- Fill, transparency, colours --------------------------------------------

intptr_t CQVTransitionDlg::OnFillStyleSelChange(const qv::DialogMessage&) {
    qv::DialogView& view = View();
    const int32_t selected = view.ListGetSelection(kFillStyleList);
    // A negative position means that nothing is selected, so there is no entry data to read.
    if (selected < 0) return 0;
    const uint32_t value = uint32_t(view.ListGetEntryData(kFillStyleList, selected));
    // The record gets the new style before the preview is requested, so the animation draws with
    // it. Selecting the same style again plays nothing.
    if (m_bAutoPreview && value != m_pParams->fillStyle) {
        m_pParams->fillStyle = value;
        RequestPreview();
    }
    // Picking the last entry while the record holds style 3 gives 1000, the catalogue's own code,
    // and enables the gradient button; picking any entry from 0 to 6 disables it.
    view.EnableItem(kGradientButton, IsGradientStyle(value));
    m_pParams->fillStyle = value;
    return 0;
}

intptr_t CQVTransitionDlg::OnTransparentClicked(const qv::DialogMessage&) {
    const bool ticked = View().GetCheck(kTransparentCheck);
    // EnableControlRange reads this field later to decide on the picker, so the field and the
    // check box must agree.
    m_pParams->transparent = ticked ? 1 : 0;
    m_transparentColorPicker.EnableWindow(ticked);
    RequestPreview();
    return 0;
}

// Shared by the four colour handlers, which differ only in the field passed. The cast is valid for
// colour picker notifications alone, so no other kind may be routed here.
intptr_t CQVTransitionDlg::TakePickedColor(const qv::DialogMessage& message, QVDLG_COLORREF TRANSITIONPARAMS::*field) {
    if (!message.notify) return 0;
    m_pParams->*field = reinterpret_cast<const ColorPickerNotify*>(message.notify)->color;
    RequestPreview();
    return 0;
}

intptr_t CQVTransitionDlg::OnForeColorChanged(const qv::DialogMessage& message) {
    return TakePickedColor(message, &TRANSITIONPARAMS::foreColor);
}

intptr_t CQVTransitionDlg::OnBackColorChanged(const qv::DialogMessage& message) {
    return TakePickedColor(message, &TRANSITIONPARAMS::backColor);
}

intptr_t CQVTransitionDlg::OnTransparentColorChanged(const qv::DialogMessage& message) {
    return TakePickedColor(message, &TRANSITIONPARAMS::transparentColor);
}

intptr_t CQVTransitionDlg::OnWandColorChanged(const qv::DialogMessage& message) {
    return TakePickedColor(message, &TRANSITIONPARAMS::wandColor);
}

// ---- Preview ----------------------------------------------------------------

void CQVTransitionDlg::PlayPreview() {
    // The animation shows every value typed so far.
    m_typingPause.Cancel(View());
    // Set before the repaint, because the draw that the repaint causes comes back through
    // OnDrawItem to PaintTransitionPreview.
    m_bRepaintRequest = true;
    View().RepaintItem(kPreviewArea);
}

// With auto preview off a change is only stored, and the preview button shows it later.
void CQVTransitionDlg::RequestPreview() {
    if (m_bAutoPreview) PlayPreview();
}

intptr_t CQVTransitionDlg::OnPreviewClicked(const qv::DialogMessage&) {
    // A click during an animation is dropped, so a second one never starts inside the first from
    // here.
    if (!m_bPreviewRunning) PlayPreview();
    return 0;
}

intptr_t CQVTransitionDlg::OnDrawItem(const qv::DialogMessage& message) {
    // Returns 1 as for a drawn item, so requests are swallowed while the pickers take new colours
    // and once Cancel has closed the dialog.
    if (!message.drawItem || !m_bOwnerDrawEnabled || m_bClosing) return 1;
    switch (message.control) {
    case kPreviewArea: PaintTransitionPreview(*message.drawItem); break;
    case kForeColorPicker:
    case kBackColorPicker:
    case kTransparentColorPicker:
    case kWandColorPicker: View().ForwardDrawItem(message.control, *message.drawItem); break;
    default: break;
    }
    return 1;
}

// ---- Nested dialogs ---------------------------------------------------------

int32_t CQVTransitionDlg::RunNestedPaintEffect(PAINTEFFECTPARAMS& nested) {
    CQVPaintEffectDlg dialog(View().NativeWindow());
    return dialog.RunPaintEffectDialog(&nested);
}

int32_t CQVTransitionDlg::RunNestedGradient(GRADIENTPARAMS& nested) {
    CQVGradientDlg dialog(View().NativeWindow());
    return dialog.RunGradientDialog(&nested);
}

// Edits the effect fields in the nested dialog, with a miniature made for its preview. The record
// changes only after the nested OK; the miniature is freed on both paths.
intptr_t CQVTransitionDlg::OnEffectClicked(const qv::DialogMessage&) {
    if (!MayOpenModal()) return 0;
    // No preview of this dialog plays under the nested one.
    m_typingPause.Cancel(View());
    QVBITMAPHANDLE miniature{};
    // Without the miniature the transition dialog itself ends as cancelled, not just the nested
    // one.
    if (MakeNestedPreviewBitmap(miniature) != QV_SUCCESS) {
        Q_FreeBitmap(&miniature);
        EndDialog(qv::kModalEndedByCancel);
        return 0;
    }
    PAINTEFFECTPARAMS nested =
        MakeNestedPaintEffectParams(*m_pParams, &miniature, GetHelpCallback(), GetHelpCallBackUserData());
    // This dialog may have been closed while the nested one ran, so both the OK and IsOpen are
    // checked before its controls are touched.
    if (RunNestedPaintEffect(nested) == DLG_STATUS_OK && IsOpen()) {
        const bool effectChanged = TakeNestedPaintEffectResult(*m_pParams, nested);
        // The pickers' own redraw waits until the controls show the new values.
        m_bOwnerDrawEnabled = false;
        m_transparentColorPicker.SetRGB(m_pParams->transparentColor);
        m_wandColorPicker.SetRGB(m_pParams->wandColor);
        m_bOwnerDrawEnabled = true;
        // Comes after the record has taken the result, since the controls are filled from the
        // record. The typed texts then equal their fields and start no preview.
        InitControls();
        UpdateWandRow();
        // Makes up for the draw requests that OnDrawItem swallowed while owner drawing was off.
        View().RepaintItem(kTransparentColorPicker);
        View().RepaintItem(kWandColorPicker);
        // Only a different effect plays by itself; a new delay, grain or colour alone is stored
        // and shown by the next preview.
        if (m_bAutoPreview && effectChanged) PlayPreview();
    }
    // Asked again, because messages are handled during the animation just played and may have
    // closed the dialog.
    if (IsOpen()) View().SetFocusItem(kEffectButton);
    Q_FreeBitmap(&miniature);
    return 0;
}

// Follows the same steps as OnEffectClicked, but the nested dialog works on the record's own
// bitmap, so there is no miniature to make or free.
intptr_t CQVTransitionDlg::OnGradientClicked(const qv::DialogMessage&) {
    if (!MayOpenModal()) return 0;
    m_typingPause.Cancel(View());
    GRADIENTPARAMS nested = MakeNestedGradientParams(*m_pParams, GetHelpCallback(), GetHelpCallBackUserData());
    if (RunNestedGradient(nested) == DLG_STATUS_OK && IsOpen()) {
        const bool styleChanged = TakeNestedGradientResult(*m_pParams, nested);
        m_bOwnerDrawEnabled = false;
        m_foreColorPicker.SetRGB(m_pParams->foreColor);
        m_backColorPicker.SetRGB(m_pParams->backColor);
        m_bOwnerDrawEnabled = true;
        // Rebuilds the fill style list too: if the style went from 1000 to 1004, the last entry
        // now carries 1004 and stays selected. The effect is untouched, so the wand row needs no
        // update.
        InitControls();
        View().RepaintItem(kForeColorPicker);
        View().RepaintItem(kBackColorPicker);
        // New colours or steps with the same style do not start the animation.
        if (m_bAutoPreview && styleChanged) PlayPreview();
    }
    if (IsOpen()) View().SetFocusItem(kGradientButton);
    return 0;
}

// ---- OK and Cancel ----------------------------------------------------------

void CQVTransitionDlg::OnOK() {
    if (m_bPreviewRunning) {
        // Stop the animation; the OK posted here confirms once it has returned.
        m_bAbortRequest = true;
        // Posted rather than handled here, so that this call can return to the running animation,
        // which then sees the abort request.
        View().PostMessage(qv::Msg::Command, qv::kIdOk, 0);
        return;
    }
    // Accepted values are in the record already, as the handlers store them on each change; a
    // number refused as out of range is not among them.
    CQVEffectsDialog::OnOK();
    m_nResult = qv::kModalEndedByOk;
}

void CQVTransitionDlg::OnCancel() {
    // Unlike OnOK this posts nothing: the first Cancel only stops the animation and leaves the
    // dialog open, and it takes another one to close it.
    if (m_bPreviewRunning) {
        m_bAbortRequest = true;
        return;
    }
    // Set before the dialog ends, so that draw requests arriving while it closes paint nothing.
    m_bClosing = true;
    m_nResult = DLG_STATUS_CANCEL;
    EndDialog(qv::kModalEndedByCancel);
}
