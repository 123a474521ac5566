/*
 * Lets the user edit the text effect record behind m_pParams and shows the result in a preview.
 * The two check methods prepare the flags, the text buffer, the angle and the font; InitControls
 * then fills the controls from the record and shows those that the flags ask for. From there each
 * change notice writes its value into the record at once and, when m_bAutoPreview is set, repaints
 * the preview. The text is the exception: it is held in m_strText and reaches the caller's buffer
 * only in OnOK. Style, angle and the fore image tick also decide which other controls are enabled.
 */
#include "text_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/image_file.h"
#include "common/layout.h"
#include "common/record_limits.h"
#include "common/preview_frame.h"
#include "qv/framework/number_text.h"
#include "qv/platform/system.h"
#include "text_catalogue.h"

// List, edit, button and picker notices are bound to one control each, while DrawItem is bound for
// any control, so OnDrawItem has to tell the controls apart itself.
QV_DEFINE_MESSAGE_MAP(
    CQVTextDlg, CQVEffectsDialog,
    qv::OnCommand(qv::Notify::ComboSelChange, CQVTextDlg::kStyleList, &CQVTextDlg::OnStyleSelChange),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVTextDlg::kAlignment1List, &CQVTextDlg::OnAlignment1SelChange),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVTextDlg::kAlignment2List, &CQVTextDlg::OnAlignment2SelChange),
    qv::OnNotify(qv::Notify::ColorChanged, CQVTextDlg::kTextColorPicker, &CQVTextDlg::OnTextColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVTextDlg::kBorderColorPicker, &CQVTextDlg::OnBorderColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVTextDlg::kShadowColorPicker, &CQVTextDlg::OnShadowColorChanged),
    qv::OnCommand(qv::Notify::EditChange, CQVTextDlg::kTextEdit, &CQVTextDlg::OnTextChange),
    qv::OnCommand(qv::Notify::EditChange, CQVTextDlg::kAngleEdit, &CQVTextDlg::OnAngleChange),
    qv::OnCommand(qv::Notify::EditChange, CQVTextDlg::kShadowXEdit, &CQVTextDlg::OnShadowXChange),
    qv::OnCommand(qv::Notify::EditChange, CQVTextDlg::kShadowYEdit, &CQVTextDlg::OnShadowYChange),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTextDlg::kWordWrapCheck, &CQVTextDlg::OnWordWrapClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTextDlg::kUseForeImageCheck, &CQVTextDlg::OnUseForeImageClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTextDlg::kPreviewButton, &CQVTextDlg::OnPreviewClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTextDlg::kForeImageButton, &CQVTextDlg::OnForeImageClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVTextDlg::kFontButton, &CQVTextDlg::OnFontClicked),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVTextDlg::kAngleEdit, &CQVTextDlg::OnAngleKillFocus),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVTextDlg::kShadowXEdit, &CQVTextDlg::OnAngleKillFocus),
    qv::OnCommand(qv::Notify::EditKillFocus, CQVTextDlg::kShadowYEdit, &CQVTextDlg::OnAngleKillFocus),
    qv::On(qv::Msg::DrawItem, qv::kAnyCode, qv::kAnyControl, &CQVTextDlg::OnDrawItem))

CQVTextDlg::CQVTextDlg(qv::ParentWindow parent) : CQVRecordDialog(kTemplateId, parent, kKind) {
    // The result starts as OK; OnCancel is what replaces it.
    m_nResult = qv::kModalEndedByOk;
}

CQVTextDlg::~CQVTextDlg() = default;

int32_t CQVTextDlg::RunTextDialog(TEXTPARAMS* params) { return RunSequence(params); }

std::vector<EntryPointSlot> CQVTextDlg::EntryPoints() {
    return {BindEntryPoint("Q_EfxDrawRotated3dText", m_pfnDrawRotated3dText)};
}

// Returns 0 to go on or a DLG_STATUS code to refuse. The buffer test comes first, so that an
// unusable buffer fails the TXF_SHOWTEXT check just as a null one does; without that flag the
// dialog runs with no text buffer at all.
int32_t CQVTextDlg::CheckBeforeLoad() {
    // Later code tests this copy, so a flag can be dropped here without changing the record's own
    // flags.
    m_nFlags = m_pParams->flags;
    // A text buffer that is not readable and writable for its whole size
    // counts as none: the dialog never reads or writes through it.
    m_pText = m_pParams->text;
    if (m_pText && !qv::IsReadWriteMemory(m_pText, m_pParams->textMax)) m_pText = nullptr;
    if (HasFlag(TXF_SHOWTEXT) && !m_pText) return DLG_STATUS_INVALID_PARAMETER;
    if (HasFlag(TXF_SHOWFOREIMAGE) && !m_pParams->foreBitmap) return DLG_STATUS_NO_BITMAP;
    // The load button has no use without its row, so its flag goes too and InitControls leaves the
    // button hidden.
    if (!HasFlag(TXF_SHOWFOREIMAGE)) m_nFlags &= ~TXF_SHOWFOREIMAGEBUTTON;
    return 0;
}

// The angle is normalised first because the default font takes it as its orientation. A record
// angle of 3700 becomes 0 here, whereas 370 typed into the edit is reduced to 100 tenths by
// ReduceAngle.
int32_t CQVTextDlg::CheckAfterLoad() {
    m_pParams->angle = NormalisedAngle(m_pParams->angle);
    if (m_pParams->font) {
        qv::GetFontDescription(m_pParams->font, m_logFont);
    } else {
        m_logFont = DefaultTextFont(m_pParams->angle);
        // Remembered for CleanUpRun, which must delete only a font made here and never one that
        // came in with the record.
        m_bOwnFont = true;
        m_pParams->font = static_cast<QVDLG_HFONT>(qv::CreateFontObject(m_logFont));
    }
    return 0;
}

// With TXF_SHOWFONT set, the font stays in the record for the caller, who then has to delete it.
void CQVTextDlg::CleanUpRun() {
    // A default font that the caller had no button to keep is the dialog's.
    if (m_bOwnFont && !HasFlag(TXF_SHOWFONT)) {
        qv::DeleteFontObject(m_pParams->font);
        // Cleared so that the record does not keep a handle to a deleted font.
        m_pParams->font = nullptr;
    }
}

// Ties the picker members to their controls, so that calls such as SetRGB reach the right window.
void CQVTextDlg::DoDataExchange() {
    CQVEffectsDialog::DoDataExchange();
    DDX_Control(kTextColorPicker, m_textColorPicker);
    DDX_Control(kBorderColorPicker, m_borderColorPicker);
    DDX_Control(kShadowColorPicker, m_shadowColorPicker);
}

bool CQVTextDlg::OnInitDialog() {
    CQVEffectsDialog::OnInitDialog();
    // Context help has its own flag; the separate Help button depends only on there being a help
    // callback (InitControls).
    const bool contextHelp = HasFlag(TXF_CONTEXTHELP);
    if (contextHelp) View().AddContextHelpButton();
    m_borderColorPicker.SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    m_textColorPicker.SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    m_shadowColorPicker.SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    m_textColorPicker.SetRGB(m_pParams->textColor);
    m_borderColorPicker.SetRGB(m_pParams->borderColor);
    m_shadowColorPicker.SetRGB(m_pParams->shadowColor);
    InitControls();
    return true;
}

// The base class sets its strings first, so the texts set here win where both name the same
// control.
void CQVTextDlg::SetDialogStrings() {
    CQVEffectsDialog::SetDialogStrings();
    qv::DialogView& view = View();
    view.SetCaption(GetDlgString(1552));
    // Pairs of control and string id; a new control with a caption needs a row here. The OK,
    // Cancel and Help buttons use strings 0, 1 and 2.
    static constexpr struct {
        int32_t id;
        uint32_t stringId;
    } kTexts[] = {
        {kTextLabel, 1554},       {kStyleLabel, 1555},        {kTextColorLabel, 1556}, {kBorderColorLabel, 1557},
        {kAlignmentLabel, 1558},  {kWordWrapCheck, 1560},     {kAngleLabel, 1559},     {kFontButton, 1561},
        {kUseForeImageCheck, 1562}, {kShadowGroup, 1563},     {kShadowColorLabel, 1564}, {kShadowXLabel, 1565},
        {kShadowYLabel, 1566},    {kPreviewButton, 1553},     {qv::kIdOk, 0},          {qv::kIdCancel, 1},
        {qv::kIdHelp, 2},
    };
    for (const auto& text : kTexts) view.SetItemText(text.id, GetDlgString(text.stringId));
}

// Brings the controls in line with the record. Lists are filled before SelectByCode searches them,
// and each selection is made before the code that depends on it runs.
void CQVTextDlg::InitControls() {
    // OnCancel sets this flag, so it is reset whenever the controls are set up.
    m_bClosing = false;
    m_bAutoPreview = false;
    m_nAlign2 = 0;
    m_nAlign1 = 0;
    qv::DialogView& view = View();
    view.ShowItem(qv::kIdHelp, GetHelpCallback() != nullptr);
    // Disabled until the end of this method, where the record's useForeImage decides.
    view.EnableItem(kForeImageButton, false);
    if (HasFlag(TXF_SHOWFOREIMAGEBUTTON)) view.ShowItem(kForeImageButton, true);

    LayoutRows();

    // Automatic preview counts only when the preview is shown: TXF_AUTOPREVIEW alone leaves
    // m_bAutoPreview false. The preview button appears only when repainting is not automatic.
    if (HasFlag(TXF_SHOWPREVIEW)) {
        view.ShowItem(kPreviewArea, true);
        if (HasFlag(TXF_AUTOPREVIEW)) m_bAutoPreview = true;
        else view.ShowItem(kPreviewButton, true);
    } else {
        // Without the preview the dialog loses the preview area's width.
        qv::NarrowDialogBy(view, view.GetItemWindowRect(kPreviewArea).Width());
    }

    // The caller's buffer is read no further than its size, and the box
    // shows and takes only what OK will keep.
    m_strText = m_pText ? std::string(m_pText, strnlen(m_pText, KeptTextLength())) : std::string();
    view.SetEditLimit(kTextEdit, uint32_t(KeptTextLength()));
    view.SetItemText(kTextEdit, m_strText);

    view.ListResetContent(kStyleList);
    for (const TextStyleEntry& entry : kTextStyles)
        view.ListAddEntry(kStyleList, GetDlgString(entry.stringId), intptr_t(entry.code));
    // The rows follow the style that the list really shows. A record style of 12 is in no entry,
    // so the first entry is selected and its code used, while the record keeps 12 until the user
    // picks a style.
    UpdateStyleRows(SelectByCode(kStyleList, m_pParams->style));

    FillList(kAlignment1List, kAlignments1, kAlignmentCount);
    // The alignment word holds two independent codes. 0x120 gives 0x20 under the first mask, the
    // third entry of list 1, and 0x100 under the second, the second entry of list 2.
    m_nAlign1 = SelectByCode(kAlignment1List, m_pParams->alignment & kAlignment1Mask);
    FillList(kAlignment2List, kAlignments2, kAlignmentCount);
    m_nAlign2 = SelectByCode(kAlignment2List, m_pParams->alignment & kAlignment2Mask);

    view.SetItemText(kAngleEdit, AngleText(m_pParams->angle));
    // Word wrap is offered only for unrotated text; the angle handlers keep to the same rule.
    if (m_pParams->angle != 0) view.EnableItem(kWordWrapCheck, false);

    view.SetItemText(kShadowXEdit, std::to_string(m_pParams->shadowX));
    view.SetItemText(kShadowYEdit, std::to_string(m_pParams->shadowY));

    view.SetCheck(kWordWrapCheck, m_pParams->wordWrap != 0);
    view.SetCheck(kUseForeImageCheck, m_pParams->useForeImage != 0);
    view.EnableItem(kForeImageButton, m_pParams->useForeImage != 0);
}

// Each entry carries its code as data, so that later reads depend on the code and not on the
// entry's position.
void CQVTextDlg::FillList(int32_t listId, const AlignmentEntry* entries, size_t count) {
    qv::DialogView& view = View();
    view.ListResetContent(listId);
    for (size_t i = 0; i < count; ++i) view.ListAddEntry(listId, GetDlgString(entries[i].stringId), intptr_t(entries[i].code));
}

// Selects the entry whose data equals code, or the first entry when there is none, and returns the
// code of the entry selected, which may therefore differ from the one asked for. The list must
// already be filled. In the style list code 8 is found at position 2, since codes and positions do
// not agree.
uint32_t CQVTextDlg::SelectByCode(int32_t listId, uint32_t code) {
    qv::DialogView& view = View();
    int32_t selected = 0;
    for (int32_t i = 0; i < int32_t(view.ListGetCount(listId)); ++i)
        if (uint32_t(view.ListGetEntryData(listId, i)) == code) {
            selected = i;
            break;
        }
    view.ListSelectEntry(listId, selected);
    return uint32_t(view.ListGetEntryData(listId, selected));
}

void CQVTextDlg::LayoutRows() {
    // The fore image button is shown with its own flag (InitControls).
    static const qv::OptionRow kRows[] = {
        {TXF_SHOWTEXT, {kTextLabel, kTextEdit}},
        {TXF_SHOWSTYLE, {kStyleLabel, kStyleList}},
        {TXF_SHOWTEXTCOLOR, {kTextColorLabel, kTextColorPicker}},
        {TXF_SHOWBORDERCOLOR, {kBorderColorLabel, kBorderColorPicker}},
        {TXF_SHOWALIGNMENT, {kAlignmentLabel, kAlignment1List, kAlignment2List}},
        {TXF_SHOWWORDWRAP, {kWordWrapCheck}},
        {TXF_SHOWANGLE, {kAngleLabel, kAngleEdit}},
        {TXF_SHOWFONT, {kFontButton}},
        {TXF_SHOWFOREIMAGE, {kUseForeImageCheck}, kForeImageButton},
    };
    qv::DialogView& view = View();
    // The shadow group stands below the rows and moves up with them.
    qv::LayOutOptionRows(view, m_nFlags, kRows,
                         {kShadowGroup, kShadowColorLabel, kShadowColorPicker, kShadowXLabel, kShadowXEdit,
                          kShadowYLabel, kShadowYEdit});

    // Without the colour row the offset rows move up into its place. The move is made whether or
    // not the offsets are shown.
    if (HasFlag(TXF_SHOWSHADOWCOLOR)) {
        for (int32_t id : {kShadowGroup, kShadowColorLabel, kShadowColorPicker}) view.ShowItem(id, true);
    } else {
        qv::CloseRowGap(view, kShadowColorPicker, kShadowXLabel, {kShadowXLabel, kShadowYLabel, kShadowXEdit, kShadowYEdit});
    }
    // The group box is listed again because either flag alone must bring it up.
    if (HasFlag(TXF_SHOWSHADOWOFFSET))
        for (int32_t id : {kShadowGroup, kShadowXLabel, kShadowXEdit, kShadowYLabel, kShadowYEdit}) view.ShowItem(id, true);
}

// Disables both groups first and then enables what the style uses, so nothing stays enabled from
// the previous style. Style 2 gets the border and the shadow colour but not the offsets; style 5
// gets the whole shadow group but no border. The ranges run from a first to a last id, so the ids
// of these controls must stay together and in order. Only the enabled state changes here;
// LayoutRows decides what is visible.
void CQVTextDlg::UpdateStyleRows(uint32_t style) {
    qv::DialogView& view = View();
    qv::EnableItemRange(view, kShadowGroup, kShadowYEdit, false);
    qv::EnableItemRange(view, kBorderColorLabel, kBorderColorPicker, false);
    const StyleControls usable = UsableControls(style);
    if (usable.border) qv::EnableItemRange(view, kBorderColorLabel, kBorderColorPicker, true);
    if (usable.shadowColor) qv::EnableItemRange(view, kShadowGroup, kShadowColorPicker, true);
    if (usable.shadowOffset) qv::EnableItemRange(view, kShadowGroup, kShadowYEdit, true);
}

// Straight into the preview's own context, as the shape dialog does.
void CQVTextDlg::RepaintPreview() { View().DrawItemNow(kPreviewArea); }

intptr_t CQVTextDlg::OnStyleSelChange(const qv::DialogMessage&) {
    const int32_t selected = View().ListGetSelection(kStyleList);
    if (selected < 0) return 0;  // a notice with nothing selected (posted by automation) keeps the value
    const uint32_t code = uint32_t(View().ListGetEntryData(kStyleList, selected));
    const uint32_t previous = m_pParams->style;
    // Stored before the repaint, so that the preview is drawn with the new style.
    m_pParams->style = code;
    if (m_bAutoPreview && code != previous) RepaintPreview();
    UpdateStyleRows(m_pParams->style);
    return 0;
}

// Shared by both alignment lists; code refers to m_nAlign1 or m_nAlign2, whichever belongs to
// listId.
void CQVTextDlg::OnAlignmentSelChange(int32_t listId, uint32_t& code) {
    const int32_t position = View().ListGetSelection(listId);
    if (position < 0) return;  // as for the style
    const uint32_t selected = uint32_t(View().ListGetEntryData(listId, position));
    const uint32_t previous = code;
    code = selected;
    // Must follow the assignment to code, which changes one of these two halves. With m_nAlign2 at
    // 0x100, picking 0x20 in the first list gives 0x120. The word is rebuilt from the halves
    // alone, so bits outside both masks do not survive a change.
    m_pParams->alignment = m_nAlign1 | m_nAlign2;
    if (m_bAutoPreview && selected != previous) RepaintPreview();
}

intptr_t CQVTextDlg::OnAlignment1SelChange(const qv::DialogMessage&) {
    OnAlignmentSelChange(kAlignment1List, m_nAlign1);
    return 0;
}

intptr_t CQVTextDlg::OnAlignment2SelChange(const qv::DialogMessage&) {
    OnAlignmentSelChange(kAlignment2List, m_nAlign2);
    return 0;
}

// Valid only for notices from a colour picker, since the notice is read as a ColorPickerNotify;
// the message map binds these handlers to nothing else. The field refers straight into the record.
void CQVTextDlg::OnColorChanged(const qv::DialogMessage& message, QVDLG_COLORREF& field) {
    if (!message.notify) return;
    field = reinterpret_cast<const ColorPickerNotify*>(message.notify)->color;
    if (m_bAutoPreview) RepaintPreview();
}

intptr_t CQVTextDlg::OnTextColorChanged(const qv::DialogMessage& message) {
    OnColorChanged(message, m_pParams->textColor);
    return 0;
}

intptr_t CQVTextDlg::OnBorderColorChanged(const qv::DialogMessage& message) {
    OnColorChanged(message, m_pParams->borderColor);
    return 0;
}

intptr_t CQVTextDlg::OnShadowColorChanged(const qv::DialogMessage& message) {
    OnColorChanged(message, m_pParams->shadowColor);
    return 0;
}

intptr_t CQVTextDlg::OnTextChange(const qv::DialogMessage&) {
    // Cut to the length that OK will keep, so the preview shows no more than the caller will get.
    // The caller's own buffer is not touched here, which is why Cancel leaves its text as it was.
    m_strText = View().GetItemText(kTextEdit).substr(0, KeptTextLength());
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

// Returns the edit's angle in tenths of a degree, not yet reduced: "12.34" gives 123 and "370"
// gives 3700.
int32_t CQVTextDlg::ReadAngleEdit() {
    const std::string text = View().GetItemText(kAngleEdit);
    // Zeroing the whole buffer and copying at most its size less one guarantees the terminator
    // that ReadAngleTenths relies on; longer text is cut.
    std::memset(m_szAngle, 0, sizeof m_szAngle);
    std::memcpy(m_szAngle, text.data(), std::min(text.size(), sizeof m_szAngle - 1));
    return ReadAngleTenths(m_szAngle);
}

// Runs while the user is still typing, so it updates the record but leaves the edit's text alone;
// tidying waits for OnAngleKillFocus.
intptr_t CQVTextDlg::OnAngleChange(const qv::DialogMessage&) {
    const int32_t tenths = ReadAngleEdit();
    if (tenths == m_pParams->angle) return 0;
    // 370 degrees is stored as 100 tenths, and 360 as 0, which makes word wrap available again.
    m_pParams->angle = ReduceAngle(tenths);
    View().EnableItem(kWordWrapCheck, m_pParams->angle == 0);
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

// Finishes what OnAngleChange began once the typing is over. The message map also calls it when
// either shadow offset edit loses the focus.
intptr_t CQVTextDlg::OnAngleKillFocus(const qv::DialogMessage&) {
    const int32_t tenths = ReadAngleEdit();
    // Zero is let through even when the record already holds it, because empty or non-numeric text
    // reads as 0 too and still has to be replaced by "0.00".
    if (tenths == m_pParams->angle && tenths != 0) return 0;
    m_pParams->angle = ReduceAngle(tenths);
    if (m_pParams->angle != 0) {
        View().EnableItem(kWordWrapCheck, false);
    } else {
        View().EnableItem(kWordWrapCheck, true);
        // The record already holds 0 here, so a change notice raised by this call finds nothing
        // new in OnAngleChange.
        View().SetItemText(kAngleEdit, AngleText(0));
    }
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

// Text that gives no number counts as 0. A value beyond kMaxShadowOffset in either direction is
// reported and the record keeps its last accepted offset; the limits themselves are allowed.
void CQVTextDlg::OnShadowOffsetChange(int32_t editId, int32_t& field) {
    const int32_t value = qv::ReadSignedNumber(View().GetItemText(editId)).value_or(0);
    if (value < -kMaxShadowOffset || value > kMaxShadowOffset) {
        ReportInvalidEntry(editId);
        return;
    }
    if (value == field) return;
    field = value;
    if (m_bAutoPreview) RepaintPreview();
}

intptr_t CQVTextDlg::OnShadowXChange(const qv::DialogMessage&) {
    OnShadowOffsetChange(kShadowXEdit, m_pParams->shadowX);
    return 0;
}

intptr_t CQVTextDlg::OnShadowYChange(const qv::DialogMessage&) {
    OnShadowOffsetChange(kShadowYEdit, m_pParams->shadowY);
    return 0;
}

intptr_t CQVTextDlg::OnWordWrapClicked(const qv::DialogMessage&) {
    const bool ticked = View().GetCheck(kWordWrapCheck);
    // Any non-zero value in the record counts as ticked, so a value other than 1 does not cause a
    // needless repaint.
    const bool previous = m_pParams->wordWrap != 0;
    m_pParams->wordWrap = ticked ? 1 : 0;
    if (m_bAutoPreview && ticked != previous) RepaintPreview();
    return 0;
}

intptr_t CQVTextDlg::OnUseForeImageClicked(const qv::DialogMessage&) {
    const bool ticked = View().GetCheck(kUseForeImageCheck);
    const bool previous = m_pParams->useForeImage != 0;
    m_pParams->useForeImage = ticked ? 1 : 0;
    if (m_bAutoPreview && ticked != previous) RepaintPreview();
    // The load button follows the tick, as it does in InitControls.
    View().EnableItem(kForeImageButton, ticked);
    return 0;
}

intptr_t CQVTextDlg::OnPreviewClicked(const qv::DialogMessage&) {
    RepaintPreview();
    return 0;
}

intptr_t CQVTextDlg::OnForeImageClicked(const qv::DialogMessage&) {
    QVBITMAPHANDLE* fore = m_pParams->foreBitmap;
    if (!fore) return 0;  // the button exists only with a foreground image
    // The first callback receives the loaded image, the second repaints the preview. The pointer
    // is captured by value, so the image goes into the bitmap that the record named when the
    // button was clicked.
    LoadImageFile(
        *this, View(), kForeImageTitle,
        [fore](QVBITMAPHANDLE& loaded) {
            // The previous image is released before its handle is taken over by the copy.
            if (qv::IsAllocated(fore)) Q_FreeBitmap(fore);
            Q_CopyBitmap(fore, &loaded, QV_BITMAPHANDLE_SIZE);
            // The pixels have been copied into fore, so the loaded bitmap is released here.
            Q_FreeBitmap(&loaded);
        },
        [this] {
            if (m_bAutoPreview) RepaintPreview();
        });
    return 0;
}

// The chooser works directly on m_logFont and starts from the current text colour. When it is
// cancelled, the record's font and colour stay as they are.
intptr_t CQVTextDlg::OnFontClicked(const qv::DialogMessage&) {
    if (!MayOpenModal()) return 0;
    // Cleared each time, so that nothing from an earlier choice carries over.
    m_chooseFont = qv::FontChooserRequest{};
    m_chooseFont.structSize = kChooseFontSize;
    m_chooseFont.logFont = &m_logFont;
    m_chooseFont.flags = kChooseFontFlags;
    m_chooseFont.color = m_pParams->textColor;
    if (!View().ChooseFont(m_chooseFont)) return 0;

    // The chooser can change the colour as well, so the record and the picker both take it over.
    m_pParams->textColor = m_chooseFont.color;
    m_textColorPicker.SetRGB(m_pParams->textColor);
    View().RepaintItem(kTextColorPicker);

    // The old font object is deleted before its handle is overwritten, or it could no longer be
    // released from here.
    if (m_pParams->font) qv::DeleteFontObject(m_pParams->font);
    // The orientation comes from the record's angle and not from the chooser, so that a new font
    // keeps the rotation.
    m_logFont.orientation = m_pParams->angle;
    m_pParams->font = static_cast<QVDLG_HFONT>(qv::CreateFontObject(m_logFont));
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

void CQVTextDlg::OnOK() {
    CQVEffectsDialog::OnOK();
    // At most textMax - 1 characters and the terminator; a buffer of size 0
    // gets nothing, not even the terminator.
    if (m_pText && m_pParams->textMax > 0) {
        // One place is left for the terminator: with textMax 4, at most three characters are
        // copied and the terminator lands at index 3 or before.
        const size_t length = std::min(m_strText.size(), KeptTextLength());
        std::memcpy(m_pText, m_strText.data(), length);
        m_pText[length] = '\0';
    }
    m_nResult = qv::kModalEndedByOk;
}

// The text buffer is not written on this path; only the closing mark and the result change.
void CQVTextDlg::OnCancel() {
    CQVEffectsDialog::OnCancel();
    m_bClosing = true;
    m_nResult = DLG_STATUS_CANCEL;
}
