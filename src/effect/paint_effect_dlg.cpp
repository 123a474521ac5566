/*
 * Runs the dialog in which the user chooses a paint effect with its numbers, colours and
 * transparency, and stores accepted changes in the record behind m_pParams. Set-up fills the tree,
 * arranges the rows that the record's flags show and copies the numbers to the edit boxes. From
 * then on numbers reach the record through those boxes: a scroll bar only writes new text, and the
 * change notification checks and stores it. Changes request a preview, at once or after a pause in
 * typing. While an animation runs, OK and Cancel first ask it to stop.
 */
#include "paint_effect_dlg.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "common/layout.h"
#include "common/mul_div.h"
#include "qv/framework/number_text.h"
#include "common/preview_frame.h"
#include "common/scroll_value.h"
#include "effect_catalogue.h"

// The tree's selection change is mapped in its ANSI and its wide form, since the control sends one
// or the other depending on the window's notification format. The four edit boxes share their
// handlers, which check all four boxes whichever one sent the message.
QV_DEFINE_MESSAGE_MAP(
    CQVPaintEffectDlg, CQVEffectsDialog,
    qv::On(qv::Msg::HScroll, qv::kAnyCode, qv::kAnyControl, &CQVPaintEffectDlg::OnHScroll),
    qv::On(qv::Msg::ShowWindow, qv::kAnyCode, qv::kAnyControl, &CQVPaintEffectDlg::OnShowWindow),
    qv::On(CQVPaintEffectDlg::UM_RESTARTPREVIEW, qv::kAnyCode, qv::kAnyControl, &CQVPaintEffectDlg::OnRestartPreview),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVPaintEffectDlg::kDelayEdit, &CQVPaintEffectDlg::OnEditKillFocus),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVPaintEffectDlg::kGrainEdit, &CQVPaintEffectDlg::OnEditKillFocus),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVPaintEffectDlg::kWandEdit, &CQVPaintEffectDlg::OnEditKillFocus),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVPaintEffectDlg::kPassesEdit, &CQVPaintEffectDlg::OnEditKillFocus),
    qv::OnCommand(qv::Notify::EditChange, CQVPaintEffectDlg::kDelayEdit, &CQVPaintEffectDlg::OnEditChange),
    qv::OnCommand(qv::Notify::EditChange, CQVPaintEffectDlg::kGrainEdit, &CQVPaintEffectDlg::OnEditChange),
    qv::OnCommand(qv::Notify::EditChange, CQVPaintEffectDlg::kWandEdit, &CQVPaintEffectDlg::OnEditChange),
    qv::OnCommand(qv::Notify::EditChange, CQVPaintEffectDlg::kPassesEdit, &CQVPaintEffectDlg::OnEditChange),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVPaintEffectDlg::kTransparentCheck,
                  &CQVPaintEffectDlg::OnTransparentClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVPaintEffectDlg::kPreviewButton, &CQVPaintEffectDlg::OnPreviewClicked),
    qv::OnNotify(qv::Notify::TreeSelChangedA, CQVPaintEffectDlg::kEffectTree, &CQVPaintEffectDlg::OnEffectTreeSelChanged),
    qv::OnNotify(qv::Notify::TreeSelChangedW, CQVPaintEffectDlg::kEffectTree, &CQVPaintEffectDlg::OnEffectTreeSelChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVPaintEffectDlg::kWandColorPicker, &CQVPaintEffectDlg::OnWandColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVPaintEffectDlg::kTransparentColorPicker,
                 &CQVPaintEffectDlg::OnTransparentColorChanged),
    qv::On(qv::Msg::DrawItem, qv::kAnyCode, qv::kAnyControl, &CQVPaintEffectDlg::OnDrawItem),
    qv::On(qv::Msg::Timer, qv::kAnyCode, CQVPaintEffectDlg::kTypingTimer, &CQVPaintEffectDlg::OnTypingPaused))

const CQVPaintEffectDlg::ValueRow CQVPaintEffectDlg::kValueRows[4] = {
    {{kDelayEdit, kDelayBar, &PAINTEFFECTPARAMS::delay, kDelayRange.minimum, kDelayRange.maximum},
     &CQVPaintEffectDlg::m_nDelay},
    {{kGrainEdit, kGrainBar, &PAINTEFFECTPARAMS::grain, kGrainRange.minimum, kGrainRange.maximum},
     &CQVPaintEffectDlg::m_nGrain},
    {{kWandEdit, kWandBar, &PAINTEFFECTPARAMS::wandSize, kWandSizeRange.minimum, kWandSizeRange.maximum},
     &CQVPaintEffectDlg::m_nWand},
    {{kPassesEdit, kPassesBar, &PAINTEFFECTPARAMS::passes, kPassesRange.minimum, kPassesRange.maximum},
     &CQVPaintEffectDlg::m_nPasses},
};

CQVPaintEffectDlg::CQVPaintEffectDlg(qv::ParentWindow parent) : CQVRecordDialog(kTemplateId, parent, kKind) {}

CQVPaintEffectDlg::~CQVPaintEffectDlg() { m_viewer.ClearImage(0, 0); }

int32_t CQVPaintEffectDlg::RunPaintEffectDialog(PAINTEFFECTPARAMS* params) { return RunSequence(params); }

std::vector<EntryPointSlot> CQVPaintEffectDlg::EntryPoints() {
    return {BindEntryPoint("Q_EfxPaintBitmap", m_pfnPaintBitmap)};
}

int32_t CQVPaintEffectDlg::CheckAfterLoad() {
    // A bitmap is required only when the preview is to be shown. A record without PEF_SHOWPREVIEW
    // passes with none, which is why PrepareRun and OnInitDialog test the bitmap again.
    if ((m_pParams->flags & PEF_SHOWPREVIEW) && !qv::IsAllocated(m_pParams->bitmap)) return DLG_STATUS_NO_BITMAP;
    // Done before any control is filled, as ValidateEdits would refuse a number outside its range:
    // a delay of 1500, for example, becomes 20 here.
    NormalisePaintEffectParams(*m_pParams);
    return 0;
}

void CQVPaintEffectDlg::PrepareRun() {
    // InitControls refuses to set the dialog up without this mark, so this step has to come before
    // the window is initialised.
    m_bStarted = true;
    const QVBITMAPHANDLE* source = m_pParams->bitmap;
    if (!qv::IsAllocated(source)) return;
    const DisplayedSize shown = DisplayedSizeOf(*source);
    m_blankBitmap.CreateEmptyBitmap(source->bitsPerPixel, shown.width, shown.height, source->colorOrder,
                                    qv::SystemButtonFaceColor());
}

// ---- Initialisation ---------------------------------------------------------

void CQVPaintEffectDlg::DoDataExchange() {
    CQVEffectsDialog::DoDataExchange();
    DDX_Control(kWandColorPicker, m_wandColorPicker);
    DDX_Control(kTransparentColorPicker, m_transparentColorPicker);
}

bool CQVPaintEffectDlg::OnInitDialog() {
    CQVEffectsDialog::OnInitDialog();
    qv::DialogView& view = View();

    // If the dialog has no preview area, the viewer gets an empty rectangle, and the position of a
    // control that does not exist is never asked for.
    const qv::Rect area = view.HasItem(kPreviewArea) ? ClientRectOf(kPreviewArea) : qv::Rect{};
    if (m_viewer.Create(view, int32_t(m_nPreviewCtrlId), area, true)) {
        m_viewer.ShowScrollBar(CQVImageViewer::kScrollBarBoth, false);
        m_viewer.SetDragScroll(true);
        m_viewer.SetUseMouseWheel(false);
    }
    if (qv::IsAllocated(m_pParams->bitmap)) m_viewer.SetImage(m_pParams->bitmap, 0, false);
    m_viewer.m_bAutoFit = true;
    if (m_viewer.IsCreated()) m_viewer.ZoomToWindow(true);
    m_viewer.SetContentsAlign(ContentsAlignment::Center);
    m_viewer.SetZoomAlign(ZoomAlignment::FitWhole);
    m_viewer.m_bAllowZoomIn = false;
    m_viewer.SetBkgndBrush(qv::kHatchDiagCross, qv::SystemButtonFaceColor(), true);
    const VIEWREGIONSETTINGS region = {{7, 0, 0, 0}};
    m_viewer.SetViewRegionSettings(&region);

    // LayoutControls shows controls but hides none, so both pickers start hidden here and come
    // back with their rows when the flags ask for them.
    view.ShowItem(kTransparentColorPicker, false);
    view.ShowItem(kWandColorPicker, false);

    if (!InitControls()) {
        // Reached when PrepareRun has not run or when the record's flags offer no effect category,
        // which leaves the tree with nothing to select.
        EndDialog(qv::kModalSetUpFailed);
        return false;
    }
    // The focus is placed by hand, and the false returned below keeps the dialog manager from
    // moving it to its default control, as for WM_INITDIALOG.
    view.SetFocusItem(kEffectTree);
    // Shrunk (without the preview) and centred in one move of the window.
    const qv::Rect window = view.GetWindowRect();
    view.ResizeAndCenterWindow(window.Width(), window.Height() - m_nWindowShrink);
    return false;
}

bool CQVPaintEffectDlg::InitControls() {
    m_bAbortRequest = m_bRepaintRequest = m_bPreviewRunning = m_bAutoPreview = false;
    if (!m_bStarted) return false;
    qv::DialogView& view = View();
    // Filling the tree notifies its selection, so OnEffectTreeSelChanged can already run inside
    // this call, while m_bAutoPreview is still false. When the record's effect is not among those
    // offered, the first offered item is selected and its code replaces the one in the record.
    if (!FillEffectTree(view, kEffectTree, *m_pParams)) return false;
    LayoutControls();
    view.ShowItem(qv::kIdHelp, GetHelpCallback() != nullptr);

    // These members are the edit boxes' side of the data exchange. ApplyEdits later compares them
    // with the record to find out whether anything changed.
    m_nDelay = m_pParams->delay;
    m_nGrain = m_pParams->grain;
    m_nWand = m_pParams->wandSize;
    m_nPasses = m_pParams->passes;
    m_wandColorPicker.SetRGB(m_pParams->wandColor);
    m_transparentColorPicker.SetRGB(m_pParams->transparentColor);

    // The ranges go in before the positions, because a Win32 scroll bar holds a position within
    // the range it has at that time.
    for (const ValueRow& row : kValueRows) view.SetScrollRange(row.bar, int32_t(row.minimum), int32_t(row.maximum), false);
    SetScrollPositions(false);

    const bool transparent = m_pParams->transparent != 0;
    view.SetCheck(kTransparentCheck, transparent);
    m_transparentColorPicker.EnableWindow(transparent);
    UpdateWandRow();

    const bool contextHelp = (m_pParams->flags & PEF_CONTEXTHELP) != 0;
    if (contextHelp) view.AddContextHelpButton();
    m_wandColorPicker.SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    m_transparentColorPicker.SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());

    return ExchangeEditValues(false);
}

void CQVPaintEffectDlg::SetDialogStrings() {
    CQVEffectsDialog::SetDialogStrings();
    qv::DialogView& view = View();
    view.SetCaption(GetDlgString(1585));
    constexpr struct {
        int32_t control;
        uint32_t stringId;
    } kLabels[] = {{kPreviewButton, 1588}, {kDelayLabel, 1589},  {kGrainLabel, 1590}, {kPassesLabel, 1591},
                   {kWandLabel, 1592},     {kTransparentCheck, 1593}, {kTreeLabel, 1587},
                   // the pickers' names: they have no label
                   {kWandColorPicker, 3696}, {kTransparentColorPicker, 3697},
                   {qv::kIdOk, 0},         {qv::kIdCancel, 1},     {qv::kIdHelp, 2}};
    // A label that already reads its text (the template's default) is left
    // alone: setting a text is a round through the window system each.
    for (const auto& label : kLabels) {
        const std::string text = GetDlgString(label.stringId);
        if (view.GetItemText(label.control) != text) view.SetItemText(label.control, text);
    }
}

// ---- Layout -----------------------------------------------------------------

qv::Rect CQVPaintEffectDlg::ClientRectOf(int32_t id) { return qv::ItemClientRect(View(), id); }

void CQVPaintEffectDlg::MoveItemTo(int32_t id, const qv::Rect& clientRect) { View().MoveItem(id, clientRect, true); }

int32_t CQVPaintEffectDlg::MeasureRowGap() {
    // A negative value means not measured yet. The gap is taken once and kept, so that rows moved
    // later do not change it: a delay box ending at 120 and a grain box starting at 126 give 6.
    if (m_nRowGap < 0) m_nRowGap = ClientRectOf(kGrainEdit).top - ClientRectOf(kDelayEdit).bottom;
    return m_nRowGap;
}

void CQVPaintEffectDlg::LayoutControls() {
    // With a preview, the viewer grows downwards into the room of the hidden rows and the shown
    // rows settle at the bottom. Without one, the tree gives up a third of its height, the buttons
    // rise and the rows take the preview area's place. Both ways only fill rowMoves at first; the
    // rows themselves move in the last loop, so every measurement of them is made on their unmoved
    // positions.
    qv::DialogView& view = View();
    const uint32_t flags = m_pParams->flags;
    const int32_t gap = MeasureRowGap();
    // The controls of each row are all of its height.
    static const qv::OptionRow rows[] = {
        {PEF_SHOWDELAY, {kDelayLabel, kDelayEdit, kDelayBar}},
        {PEF_SHOWGRAIN, {kGrainLabel, kGrainEdit, kGrainBar}},
        {PEF_SHOWPASSES, {kPassesLabel, kPassesEdit, kPassesBar}},
        {PEF_SHOWWAND, {kWandLabel, kWandEdit, kWandBar, kWandColorPicker}},
        {PEF_SHOWTRANSPARENT, {kTransparentCheck, kTransparentColorPicker}},
    };
    constexpr size_t kRowCount = std::size(rows);
    // A row's room is the height of its first control plus one gap: 20 high with a gap of 6 frees
    // 26.
    auto freed = [&](int32_t heightControl) { return ClientRectOf(heightControl).Height() + gap; };
    auto freedByRow = [&](const qv::OptionRow& row) { return freed(*row.controls.begin()); };
    auto shown = [&](const qv::OptionRow& row) { return (flags & row.showFlag) != 0; };
    // A hidden control moved and shown in one step each.
    auto showMoved = [&](int32_t id, int32_t dy) {
        if (dy == 0) return view.ShowItem(id, true);
        qv::Rect r = ClientRectOf(id);
        r.Offset(0, dy);
        view.MoveAndShowItem(id, r);
    };

    int32_t freedByHidden = 0;
    for (const qv::OptionRow& row : rows)
        if (!shown(row)) freedByHidden += freedByRow(row);

    // Vertical move of each row, positive downwards. With a preview, a row drops by the room of
    // the hidden rows after it: if only the last row is hidden and frees 26, the four before it
    // each move by 26. Hidden rows get a value too, but it is not used.
    int32_t rowMoves[kRowCount] = {};
    if (flags & PEF_SHOWPREVIEW) {
        const bool automatic = (flags & PEF_AUTOPREVIEW) != 0;
        qv::Rect viewer = ClientRectOf(int32_t(m_nPreviewCtrlId));
        // Two hidden rows of 26 lengthen the viewer by 52. With automatic preview the button is
        // not shown, so its height and a gap are added as well.
        viewer.bottom += freedByHidden + (automatic ? freed(kPreviewButton) : 0);
        view.MoveAndShowItem(int32_t(m_nPreviewCtrlId), viewer);
        if (automatic) {
            m_bAutoPreview = true;
        } else {
            // The button drops by as much as the viewer's bottom edge, which keeps the distance
            // between them.
            showMoved(kPreviewButton, freedByHidden);
        }
        // Shown rows settle against the bottom of the parameter area.
        for (size_t i = 0; i < kRowCount; ++i)
            for (size_t j = i + 1; j < kRowCount; ++j)
                if (!shown(rows[j])) rowMoves[i] += freedByRow(rows[j]);
    } else {
        qv::Rect tree = ClientRectOf(kEffectTree);
        // The same amount is taken from the tree, the buttons' positions and the window's height,
        // so the buttons keep their distance from the window's bottom edge. A tree 301 high gives
        // 100.
        const int32_t d = int32_t(std::lround(tree.Height() / 3.0));
        tree.bottom -= d;
        MoveItemTo(kEffectTree, tree);
        // The dialog's new height is taken when it is centred.
        m_nWindowShrink = d;
        for (int32_t id : {qv::kIdOk, qv::kIdCancel, qv::kIdHelp}) {
            qv::Rect r = ClientRectOf(id);
            r.Offset(0, -d);
            MoveItemTo(id, r);
        }
        // Shown rows take the preview area's place, stacked in their order.
        const int32_t rise = ClientRectOf(kDelayLabel).top - ClientRectOf(kPreviewArea).top;
        for (size_t i = 0; i < kRowCount; ++i) {
            // Here the hidden rows before a row count, not those after it: with a rise of 150 and
            // a hidden first row that frees 26, the second row moves by -176.
            rowMoves[i] = -rise;
            for (size_t j = 0; j < i; ++j)
                if (!shown(rows[j])) rowMoves[i] -= freedByRow(rows[j]);
        }
    }
    for (size_t i = 0; i < kRowCount; ++i)
        if (shown(rows[i]))
            for (int32_t id : rows[i].controls) showMoved(id, rowMoves[i]);
}

// ---- Values -----------------------------------------------------------------

bool CQVPaintEffectDlg::ExchangeEditValues(bool fromControls) {
    qv::DialogView& view = View();
    if (!fromControls) {
        // Setting a box's text sends its change notification at once. Without this mark
        // OnEditChange would check the other boxes before they are filled and report them as
        // invalid.
        m_bExchangingData = true;
        for (const ValueRow& row : kValueRows) view.SetItemText(row.edit, qv::UnsignedNumberText(this->*row.member));
        m_bExchangingData = false;
        return true;
    }
    // Taking the values: each box is read, then its range checked, as the
    // framework's data exchange does; the first refusal stops it.
    for (const ValueRow& row : kValueRows) {
        // A refusal can leave the members of earlier rows already overwritten. The record is not
        // affected, because ApplyEdits copies to it only after all four rows have passed.
        if (!DDX_TextUnsigned(row.edit, this->*row.member) ||
            !DDV_MinMaxUInt(row.edit, this->*row.member, row.minimum, row.maximum))
            return false;
    }
    return true;
}

bool CQVPaintEffectDlg::ValidateEdits() {
    // Reads the texts without storing anything, so OnEditKillFocus can use it purely as a check.
    // The first box that holds no number or one outside its range is reported, and the rest are
    // not looked at.
    for (const ValueRow& row : kValueRows) {
        const std::optional<uint32_t> value = qv::ReadUnsignedNumber(View().GetItemText(row.edit));
        if (!value || *value < row.minimum || *value > row.maximum) {
            ReportInvalidEdit(row.edit);
            return false;
        }
    }
    return true;
}

void CQVPaintEffectDlg::ReportInvalidEdit(int32_t edit) { ReportInvalidEntry(edit); }

// Takes the boxes and the transparency tick into the record and returns whether anything differed;
// false also means that a box was refused and nothing was stored. With typed set, the preview
// waits for the typing pause instead of being requested at once.
bool CQVPaintEffectDlg::ApplyEdits(bool typed) {
    if (!ExchangeEditValues(true)) return false;
    const bool ticked = View().GetCheck(kTransparentCheck);
    bool changed = (m_pParams->transparent != 0) != ticked;
    // The comparison has to be finished before the next loop copies the members, after which both
    // sides are equal.
    for (const ValueRow& row : kValueRows) changed = changed || m_pParams->*row.field != this->*row.member;
    for (const ValueRow& row : kValueRows) m_pParams->*row.field = this->*row.member;
    m_pParams->transparent = ticked ? 1 : 0;
    if (changed && typed) {
        // Without automatic preview a typed change starts no timer, though the record already
        // holds it.
        if (m_bAutoPreview) m_typingPause.Restart(View());
    } else if (changed) {
        RequestPreview();
    }
    return changed;
}

void CQVPaintEffectDlg::SetScrollPositions(bool redraw) {
    qv::DialogView& view = View();
    for (const ValueRow& row : kValueRows) {
        // A disabled wand bar is passed over only when redrawing. InitControls calls without
        // redraw and so sets its position in either state.
        if (redraw && row.bar == kWandBar && !view.IsItemEnabled(kWandBar)) continue;
        view.SetScrollPos(row.bar, int32_t(m_pParams->*row.field), redraw);
    }
}

intptr_t CQVPaintEffectDlg::OnEditChange(const qv::DialogMessage&) {
    if (m_bExchangingData) return 0;
    // The bars follow only when the record really changed. Text written by OnHScroll also arrives
    // here, with m_bScrolling set, and so gets its preview at once instead of after the pause.
    if (ValidateEdits() && ApplyEdits(!m_bScrolling)) SetScrollPositions(true);
    return 0;
}

intptr_t CQVPaintEffectDlg::OnTypingPaused(const qv::DialogMessage&) {
    // Expire stands first so that it runs even while the dialog closes: it stops the timer and
    // clears the waiting mark in either case.
    if (!m_typingPause.Expire(View()) || IsClosing()) return 0;
    RequestPreview();
    return 0;
}

intptr_t CQVPaintEffectDlg::OnEditKillFocus(const qv::DialogMessage&) {
    ValidateEdits();
    return 0;
}

intptr_t CQVPaintEffectDlg::OnHScroll(const qv::DialogMessage& message) {
    const ValueRow* row = qv::RowOfBar(kValueRows, message.control);
    if (!row) return 0;
    const std::optional<int32_t> scrolled = qv::ScrolledEditValue(View(), message, *row);
    if (!scrolled) return 0;
    const int32_t value = *scrolled;
    // Codes that ask for no movement, such as the end of a scroll, give back the number already in
    // the box. They stop here, before the text is written again.
    if (uint32_t(value) == m_pParams->*row->field) return 0;
    // The record is not written here. Setting the text runs OnEditChange before the call returns,
    // and that handler stores the number, so the mark must cover exactly this call. For a delay of
    // 995, a page right gives min(999, 1005) and the box reads 999.
    m_bScrolling = true;
    View().SetItemText(row->edit, std::to_string(value));
    m_bScrolling = false;
    View().SetScrollPos(row->bar, value, true);
    return 0;
}

// ---- Tree, colours, transparency --------------------------------------------

// A control already in the state is left alone: each change is a round
// through the window system and a repaint of the control.
void CQVPaintEffectDlg::EnableControlRange(int32_t first, int32_t last, bool enable) {
    qv::DialogView& view = View();
    // The range runs over identifiers, not positions on the screen, so every control numbered
    // between first and last is affected; numbers without a control are passed over.
    for (int32_t id = first; id <= last; ++id)
        if (view.HasItem(id) && view.IsItemEnabled(id) != enable) view.EnableItem(id, enable);
}

// The row goes straight to its state (disabled, then enabled again for a
// wand effect, ends the same way).
void CQVPaintEffectDlg::UpdateWandRow() { EnableControlRange(kWandLabel, kWandColorPicker, IsWandEffect(m_pParams->effect)); }

intptr_t CQVPaintEffectDlg::OnEffectTreeSelChanged(const qv::DialogMessage&) {
    const qv::TreeItem selected = View().TreeGetSelection(kEffectTree);
    const intptr_t value = selected ? View().TreeGetItemData(kEffectTree, selected) : kEffectCategoryNode;
    // A category node, like an empty selection, chooses no effect: the record keeps the last one
    // and no preview is requested.
    if (value == kEffectCategoryNode) return 0;
    m_pParams->effect = uint32_t(value);
    // Reads the effect from the record, so it has to follow the assignment above.
    UpdateWandRow();
    RequestPreview();
    return 0;
}

intptr_t CQVPaintEffectDlg::OnWandColorChanged(const qv::DialogMessage&) {
    uint32_t color = 0;
    m_wandColorPicker.GetRGB(color);
    m_pParams->wandColor = color;
    RequestPreview();
    return 0;
}

intptr_t CQVPaintEffectDlg::OnTransparentColorChanged(const qv::DialogMessage&) {
    uint32_t color = 0;
    m_transparentColorPicker.GetRGB(color);
    m_pParams->transparentColor = color;
    // The colour is stored even while transparency is off, ready for when the box is ticked, but a
    // preview is requested only when it is ticked now.
    if (View().GetCheck(kTransparentCheck)) RequestPreview();
    return 0;
}

intptr_t CQVPaintEffectDlg::OnTransparentClicked(const qv::DialogMessage&) {
    m_transparentColorPicker.EnableWindow(View().GetCheck(kTransparentCheck));
    // The tick is stored together with the four numbers, so it does not reach the record while one
    // of the boxes is refused.
    ApplyEdits();
    return 0;
}

intptr_t CQVPaintEffectDlg::OnDrawItem(const qv::DialogMessage& message) {
    if (!message.drawItem) return 0;
    // An owner-drawn control's draw message goes to its parent, so it is handed back to the picker
    // it concerns. The 1 reports it as handled; other controls get 0.
    if (message.control == kWandColorPicker || message.control == kTransparentColorPicker) {
        View().ForwardDrawItem(message.control, *message.drawItem);
        return 1;
    }
    return 0;
}

// ---- OK and Cancel ----------------------------------------------------------

void CQVPaintEffectDlg::OnOK() {
    if (m_bPreviewRunning) {
        // Stop the animation; the posted OK is handled once it has returned,
        // and no restart queued before it plays first.
        m_bAbortRequest = true;
        // Provisional: when the posted OK arrives with no preview running, the code below replaces
        // this with kModalEndedByOk.
        m_nResult = DLG_STATUS_CANCEL;
        View().RemovePostedMessages(UM_RESTARTPREVIEW);
        // Posting lets this call return, so that the animation can see the abort request. If it is
        // still running when the message comes up, this branch runs again and posts another.
        View().PostMessage(qv::Msg::Command, qv::kIdOk, 0);
        return;
    }
    m_bAbortRequest = false;
    m_nResult = qv::kModalEndedByOk;
    CQVEffectsDialog::OnOK();
}

void CQVPaintEffectDlg::OnCancel() {
    if (m_bPreviewRunning) {
        // Cancel stops the animation and any restart still queued.
        m_bAbortRequest = true;
        m_nResult = DLG_STATUS_CANCEL;
        View().RemovePostedMessages(UM_RESTARTPREVIEW);
        // Unlike OnOK, nothing is posted, so the dialog stays open after the animation stops.
        // Cancel has to be chosen again, with no preview running, to reach the base class below.
        return;
    }
    CQVEffectsDialog::OnCancel();
}
