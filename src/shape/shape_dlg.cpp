/*
 * Runs the shape dialog on a private copy of the caller's record. RunShapeDialog enters the base
 * class's run sequence, whose hooks take the working copy and name the drawing entry point;
 * OnInitDialog then sets the controls from that copy. From there each handler writes one field of
 * m_params and repaints the preview if m_bAutoPreview is set. OnOK copies the edited fields, and a
 * loaded background image if there is a target for it, back to the caller, while OnCancel leaves
 * the record as it was. m_nFlags, the adjusted form of the caller's flags, decides which controls
 * appear.
 */
#include "shape_dlg.h"

#include "common/catalogue_tree.h"
#include "common/image_file.h"
#include "common/layout.h"
#include "common/preview_frame.h"
#include "qv/framework/number_text.h"

// The tree reports a selection in an ANSI or a Unicode form, and both go to the same handler. The
// edit boxes are handled on each change of text, not when the focus leaves, so their handlers also
// see numbers that are only half typed.
QV_DEFINE_MESSAGE_MAP(
    CQVShapeDlg, CQVEffectsDialog,
    qv::OnNotify(qv::Notify::TreeSelChangedA, CQVShapeDlg::kShapeTree, &CQVShapeDlg::OnShapeTreeSelChanged),
    qv::OnNotify(qv::Notify::TreeSelChangedW, CQVShapeDlg::kShapeTree, &CQVShapeDlg::OnShapeTreeSelChanged),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVShapeDlg::kBackStyleList, &CQVShapeDlg::OnBackStyleSelChange),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVShapeDlg::kFillStyleList, &CQVShapeDlg::OnFillStyleSelChange),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVShapeDlg::kBorderStyleList, &CQVShapeDlg::OnBorderStyleSelChange),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVShapeDlg::kInnerStyleList, &CQVShapeDlg::OnInnerStyleSelChange),
    qv::OnCommand(qv::Notify::ComboSelChange, CQVShapeDlg::kOuterStyleList, &CQVShapeDlg::OnOuterStyleSelChange),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kForeColorPicker, &CQVShapeDlg::OnForeColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kBackColorPicker, &CQVShapeDlg::OnBackColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kBorderColorPicker, &CQVShapeDlg::OnBorderColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kShadowColorPicker, &CQVShapeDlg::OnShadowColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kInnerHilitePicker, &CQVShapeDlg::OnInnerHiliteColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kInnerShadowPicker, &CQVShapeDlg::OnInnerShadowColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kOuterHilitePicker, &CQVShapeDlg::OnOuterHiliteColorChanged),
    qv::OnNotify(qv::Notify::ColorChanged, CQVShapeDlg::kOuterShadowPicker, &CQVShapeDlg::OnOuterShadowColorChanged),
    qv::OnCommand(qv::Notify::EditChange, CQVShapeDlg::kBorderWidthEdit, &CQVShapeDlg::OnBorderWidthChange),
    qv::OnCommand(qv::Notify::EditChange, CQVShapeDlg::kInnerWidthEdit, &CQVShapeDlg::OnInnerWidthChange),
    qv::OnCommand(qv::Notify::EditChange, CQVShapeDlg::kOuterWidthEdit, &CQVShapeDlg::OnOuterWidthChange),
    qv::OnCommand(qv::Notify::EditChange, CQVShapeDlg::kShadowXEdit, &CQVShapeDlg::OnShadowXChange),
    qv::OnCommand(qv::Notify::EditChange, CQVShapeDlg::kShadowYEdit, &CQVShapeDlg::OnShadowYChange),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVShapeDlg::kPreviewButton, &CQVShapeDlg::OnPreviewClicked),
    qv::OnCommand(qv::Notify::ButtonClicked, CQVShapeDlg::kBackImageButton, &CQVShapeDlg::OnBackImageClicked),
    qv::On(qv::Msg::DrawItem, qv::kAnyCode, qv::kAnyControl, &CQVShapeDlg::OnDrawItem))

CQVShapeDlg::CQVShapeDlg(qv::ParentWindow parent) : CQVRecordDialog(kTemplateId, parent, kKind) {
    // Starts as the OK result; in this file OnCancel is the place that sets a different one.
    m_nResult = qv::kModalEndedByOk;
}

CQVShapeDlg::~CQVShapeDlg() {
    // An image is still held here after Cancel, or after OK when the caller gave no background
    // target.
    if (qv::IsAllocated(&m_backImage)) Q_FreeBitmap(&m_backImage);
}

int32_t CQVShapeDlg::RunShapeDialog(SHAPEPARAMS* params) { return RunSequence(params); }

void CQVShapeDlg::TakeWorkingCopy() {
    // The copy must come first, since the next two lines read from it. The caller's flags stay
    // unchanged in m_params.flags; code that shows or hides controls has to use m_nFlags, where
    // the image bit is already dropped if the back style row is absent.
    CopyShapeParamsIn(m_params, *m_pParams);
    m_bHasBackTarget = m_params.backBitmap != nullptr;
    m_nFlags = WorkingShapeFlags(m_params.flags);
}

std::vector<EntryPointSlot> CQVShapeDlg::EntryPoints() {
    return {BindEntryPoint("Q_EfxDraw3dShape", m_pfnDraw3dShape)};
}

void CQVShapeDlg::DoDataExchange() {
    CQVEffectsDialog::DoDataExchange();
    // Ties each picker member to its control. OnInitDialog sets help and colour through these
    // members, so a new picker needs a line here and an entry in both places there.
    DDX_Control(kForeColorPicker, m_foreColorPicker);
    DDX_Control(kBackColorPicker, m_backColorPicker);
    DDX_Control(kBorderColorPicker, m_borderColorPicker);
    DDX_Control(kInnerHilitePicker, m_innerHiliteColorPicker);
    DDX_Control(kInnerShadowPicker, m_innerShadowColorPicker);
    DDX_Control(kOuterHilitePicker, m_outerHiliteColorPicker);
    DDX_Control(kOuterShadowPicker, m_outerShadowColorPicker);
    DDX_Control(kShadowColorPicker, m_shadowColorPicker);
}

bool CQVShapeDlg::OnInitDialog() {
    // The base class's part runs before the picker members are used below.
    CQVEffectsDialog::OnInitDialog();
    const bool contextHelp = (m_nFlags & SHF_CONTEXTHELP) != 0;
    if (contextHelp) View().AddContextHelpButton();
    for (CQVColorPickerCtrl* picker :
         {&m_backColorPicker, &m_borderColorPicker, &m_foreColorPicker, &m_innerHiliteColorPicker,
          &m_innerShadowColorPicker, &m_outerHiliteColorPicker, &m_outerShadowColorPicker, &m_shadowColorPicker})
        picker->SetHelp(contextHelp, GetHelpCallback(), GetHelpCallBackUserData());
    m_foreColorPicker.SetRGB(m_params.foreColor);
    m_backColorPicker.SetRGB(m_params.backColor);
    m_borderColorPicker.SetRGB(m_params.borderColor);
    m_innerHiliteColorPicker.SetRGB(m_params.innerHiliteColor);
    m_innerShadowColorPicker.SetRGB(m_params.innerShadowColor);
    m_outerHiliteColorPicker.SetRGB(m_params.outerHiliteColor);
    m_outerShadowColorPicker.SetRGB(m_params.outerShadowColor);
    m_shadowColorPicker.SetRGB(m_params.shadowColor);
    // Fails only when the tree is shown and no category is offered. The dialog then ends with its
    // own result code, so the caller's record is not written.
    if (!InitControls()) {
        EndDialog(qv::kModalSetUpFailed);
        return false;
    }
    View().SetFocusItem(kShapeTree);
    return true;
}

void CQVShapeDlg::SetDialogStrings() {
    CQVEffectsDialog::SetDialogStrings();
    static const struct {
        int32_t control;
        uint32_t stringId;
    } kTexts[] = {
        {kShapeLabel, 1443},       {kPreviewButton, 1444},    {kBackStyleLabel, 1445},   {kFillStyleLabel, 1446},
        {kForeColorLabel, 1447},   {kBackColorLabel, 1448},   {kBorderStyleLabel, 1449}, {kBorderColorLabel, 1450},
        {kBorderWidthLabel, 1451}, {kInnerStyleLabel, 1452},  {kInnerHiliteLabel, 1453}, {kInnerShadowLabel, 1454},
        {kInnerWidthLabel, 1455},  {kOuterStyleLabel, 1456},  {kOuterHiliteLabel, 1457}, {kOuterShadowLabel, 1458},
        {kOuterWidthLabel, 1459},  {kShadowGroup, 1460},      {kShadowColorLabel, 1461}, {kShadowXLabel, 1462},
        {kShadowYLabel, 1463},     {qv::kIdOk, 0},            {qv::kIdCancel, 1},        {qv::kIdHelp, 2},
    };
    View().SetCaption(GetDlgString(1441));
    // Every entry is looked up, including the one with identifier 0: that is an ordinary string
    // number here, not an end mark.
    for (const auto& text : kTexts) View().SetItemText(text.control, GetDlgString(text.stringId));
}

bool CQVShapeDlg::InitControls() {
    m_bClosing = false;
    // Stays off until the preview block below, because filling the tree notifies a selection, and
    // that handler repaints when this is set.
    m_bAutoPreview = false;
    qv::DialogView& view = View();
    view.ShowItem(qv::kIdHelp, GetHelpCallback() != nullptr);
    // Disabled until the back style is known; the button is enabled further down if the style is 3
    // or 4.
    view.EnableItem(kBackImageButton, false);

    // With the tree hidden, the caller's shape code is kept as it came and is not checked against
    // the catalogue.
    if (m_nFlags & SHF_HIDESHAPETREE) {
        view.ShowItem(kShapeLabel, false);
        view.ShowItem(kShapeTree, false);
    } else {
        view.ShowItem(kShapeLabel, true);
        view.ShowItem(kShapeTree, true);
        // This can change m_params.shape through the selection notice. With shape 4002 and only
        // the first category offered, item 1000 is selected and the working shape becomes 1000.
        // The inner bevel row is therefore updated after this step.
        if (!FillShapeTree(view, m_nFlags, m_params.shape)) return false;
    }

    LayoutRows();

    // SHF_AUTOPREVIEW counts only together with SHF_SHOWPREVIEW. Automatic repainting and the
    // Preview button are alternatives, so the button is shown only when repainting is not
    // automatic.
    if (m_nFlags & SHF_SHOWPREVIEW) {
        view.ShowItem(kPreviewArea, true);
        if (m_nFlags & SHF_AUTOPREVIEW) m_bAutoPreview = true;
        else view.ShowItem(kPreviewButton, true);
    } else {
        // Without a preview the dialog gives up that area's width, and the buttons move left by
        // the same amount to stay inside: a width of 200 narrows the dialog by 200 and shifts each
        // button by -200.
        const int32_t previewWidth = view.GetItemWindowRect(kPreviewArea).Width();
        qv::NarrowDialogBy(view, previewWidth);
        for (int32_t button : {qv::kIdOk, qv::kIdCancel, qv::kIdHelp}) qv::MoveItemBy(view, button, -previewWidth, 0, true);
    }

    // Without a background target the image back styles are not offered.
    const size_t backStyles = m_bHasBackTarget ? kShapeBackStyles.count : kBackStylesWithoutImage;
    // Has to follow LayoutRows, which shows this button whenever SHF_SHOWBACKIMAGE is set.
    if (!m_bHasBackTarget) view.ShowItem(kBackImageButton, false);
    // Only values above 4 are reset, so 7 becomes 0. Style 3 or 4 without a background target
    // passes this test and is kept, but the list then has three entries and shows no selection.
    if (m_params.backStyle > kMaxBackStyle) m_params.backStyle = 0;
    FillStyleList(kBackStyleList, kShapeBackStyles, backStyles, m_params.backStyle);
    if (IsImageBackStyle(m_params.backStyle)) view.EnableItem(kBackImageButton, true);

    // Unlike the back style, these styles are not reset when out of range. A fill style of 9
    // leaves its list unselected and goes back to the caller as 9 unless the user picks an entry.
    FillStyleList(kFillStyleList, kShapeFillStyles, kShapeFillStyles.count, m_params.fillStyle);
    FillStyleList(kBorderStyleList, kShapeBorderStyles, kShapeBorderStyles.count, m_params.borderStyle);
    view.SetItemText(kBorderWidthEdit, qv::UnsignedNumberText(m_params.borderWidth));
    FillStyleList(kInnerStyleList, kShapeBevelStyles, kShapeBevelStyles.count, m_params.innerStyle);
    FillStyleList(kOuterStyleList, kShapeBevelStyles, kShapeBevelStyles.count, m_params.outerStyle);
    view.SetItemText(kInnerWidthEdit, qv::UnsignedNumberText(m_params.innerWidth));
    view.SetItemText(kOuterWidthEdit, qv::UnsignedNumberText(m_params.outerWidth));
    // The offsets may be negative, so they use the signed text form, matching the signed reading
    // in OnShadowOffsetChange.
    view.SetItemText(kShadowXEdit, qv::SignedNumberText(m_params.shadowX));
    view.SetItemText(kShadowYEdit, qv::SignedNumberText(m_params.shadowY));

    // Comes last because it depends on the shape that filling the tree may have replaced.
    UpdateInnerBevelRow();
    return true;
}

// A value without an entry at its position leaves the list without a
// selection; the value itself is kept.
void CQVShapeDlg::FillStyleList(int32_t list, const StyleList& styles, size_t count, uint32_t value) {
    // The list is emptied first, so a second call does not add the entries twice.
    qv::DialogView& view = View();
    view.ListResetContent(list);
    for (size_t i = 0; i < count; ++i) view.ListAddEntry(list, GetDlgString(styles.entries[i].stringId), intptr_t(styles.entries[i].code));
    // The value is used as a position, which works because codes and positions agree in the style
    // tables. With three entries, value 2 selects the last one and value 5 gives -1, no selection.
    view.ListSelectEntry(list, value < count ? int32_t(value) : -1);
}

void CQVShapeDlg::LayoutRows() {
    // Rows 1 to 12 from top to bottom. Row 1's "..." button is shown apart
    // (only with SHF_SHOWBACKIMAGE).
    static const qv::OptionRow kRows[] = {
        {SHF_SHOWBACKSTYLE, {kBackStyleLabel, kBackStyleList}, kBackImageButton},
        {SHF_SHOWFILLSTYLE, {kFillStyleLabel, kFillStyleList}},
        {SHF_SHOWCOLORS, {kForeColorLabel, kForeColorPicker, kBackColorLabel, kBackColorPicker}},
        {SHF_SHOWBORDERSTYLE, {kBorderStyleLabel, kBorderStyleList}},
        {SHF_SHOWBORDERCOLOR, {kBorderColorLabel, kBorderColorPicker}},
        {SHF_SHOWBORDERWIDTH, {kBorderWidthLabel, kBorderWidthEdit}},
        {SHF_SHOWINNERSTYLE, {kInnerStyleLabel, kInnerStyleList}},
        {SHF_SHOWINNERCOLORS, {kInnerHiliteLabel, kInnerHilitePicker, kInnerShadowLabel, kInnerShadowPicker}},
        {SHF_SHOWINNERWIDTH, {kInnerWidthLabel, kInnerWidthEdit}},
        {SHF_SHOWOUTERSTYLE, {kOuterStyleLabel, kOuterStyleList}},
        {SHF_SHOWOUTERCOLORS, {kOuterHiliteLabel, kOuterHilitePicker, kOuterShadowLabel, kOuterShadowPicker}},
        {SHF_SHOWOUTERWIDTH, {kOuterWidthLabel, kOuterWidthEdit}},
    };
    qv::DialogView& view = View();
    // The shadow group stands below the rows and moves up with them.
    qv::LayOutOptionRows(view, m_nFlags, kRows,
                         {kShadowGroup, kShadowColorLabel, kShadowColorPicker, kShadowXLabel, kShadowYLabel,
                          kShadowXEdit, kShadowYEdit});
    // The image bit survives in m_nFlags only together with the back style bit, so the button
    // cannot appear without its row.
    if (m_nFlags & SHF_SHOWBACKIMAGE) view.ShowItem(kBackImageButton, true);
    // The group frame belongs to both shadow options and appears when either is on; each option
    // adds just its own controls.
    if (m_nFlags & SHF_SHOWSHADOWCOLOR)
        for (int32_t id : {kShadowGroup, kShadowColorLabel, kShadowColorPicker}) view.ShowItem(id, true);
    if (m_nFlags & SHF_SHOWSHADOWOFFSET)
        for (int32_t id : {kShadowGroup, kShadowXLabel, kShadowYLabel, kShadowXEdit, kShadowYEdit}) view.ShowItem(id, true);
}

void CQVShapeDlg::UpdateInnerBevelRow() {
    // Disables the whole range first and enables it again only for a shape with an inner bevel.
    // The inner style, colours and width in m_params are not cleared, so they come back into use
    // when the user returns to such a shape, and OK writes them in either case.
    qv::EnableItemRange(View(), kFirstInnerBevelControl, kLastInnerBevelControl, false);
    if (HasInnerBevel(m_params.shape))
        qv::EnableItemRange(View(), kFirstInnerBevelControl, kLastInnerBevelControl, true);
}

// Straight into the preview's own context: everything it shows is painted,
// so the invalidate and update round would only add to each change.
void CQVShapeDlg::RepaintPreview() { View().DrawItemNow(kPreviewArea); }

// ---- handlers ----------------------------------------------------------------

intptr_t CQVShapeDlg::OnShapeTreeSelChanged(const qv::DialogMessage& message) {
    if (!message.notify) return 0;
    const qv::TreeItem selected = View().TreeGetSelection(kShapeTree);
    // No selection is treated like a category node. Neither carries a shape code, so the last
    // chosen shape stays in force.
    const intptr_t data = selected ? View().TreeGetItemData(kShapeTree, selected) : qv::kCategoryNodeValue;
    if (data == qv::kCategoryNodeValue) return 0;
    m_params.shape = uint32_t(data);
    UpdateInnerBevelRow();
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

// Does the same as StoreStyle, with one more step: the image button follows the chosen style.
intptr_t CQVShapeDlg::OnBackStyleSelChange(const qv::DialogMessage&) {
    const int32_t selected = View().ListGetSelection(kBackStyleList);
    if (selected < 0) return 0;  // a notice with nothing selected (posted by automation) keeps the value
    const uint32_t position = uint32_t(selected);
    // The comparison must come before the store; afterwards the two values would always be equal
    // and the preview would never repaint.
    const bool changed = position != m_params.backStyle;
    m_params.backStyle = position;
    if (m_bAutoPreview && changed) RepaintPreview();
    // Moving from style 3 to 2 disables the button but keeps an image already loaded, so going
    // back to 3 does not require loading it again.
    View().EnableItem(kBackImageButton, IsImageBackStyle(position));
    return 0;
}

// The member pointer names the field to write, which lets the fill, border and both bevel lists
// share this code. The list position is stored directly, not the code attached to the entry.
intptr_t CQVShapeDlg::StoreStyle(int32_t list, uint32_t SHAPEPARAMS::*field) {
    const int32_t selected = View().ListGetSelection(list);
    if (selected < 0) return 0;  // as for the back style
    const uint32_t position = uint32_t(selected);
    const bool changed = position != m_params.*field;
    m_params.*field = position;
    if (m_bAutoPreview && changed) RepaintPreview();
    return 0;
}

intptr_t CQVShapeDlg::OnFillStyleSelChange(const qv::DialogMessage&) {
    return StoreStyle(kFillStyleList, &SHAPEPARAMS::fillStyle);
}
intptr_t CQVShapeDlg::OnBorderStyleSelChange(const qv::DialogMessage&) {
    return StoreStyle(kBorderStyleList, &SHAPEPARAMS::borderStyle);
}
intptr_t CQVShapeDlg::OnInnerStyleSelChange(const qv::DialogMessage&) {
    return StoreStyle(kInnerStyleList, &SHAPEPARAMS::innerStyle);
}
intptr_t CQVShapeDlg::OnOuterStyleSelChange(const qv::DialogMessage&) {
    return StoreStyle(kOuterStyleList, &SHAPEPARAMS::outerStyle);
}

intptr_t CQVShapeDlg::StoreColor(const qv::DialogMessage& message, QVDLG_COLORREF SHAPEPARAMS::*field) {
    if (!message.notify) return 0;
    // The cast relies on the message map, which sends only ColorChanged notices from the picker
    // controls here; a handler for another notice must not use this method.
    m_params.*field = reinterpret_cast<const ColorPickerNotify*>(message.notify)->color;
    // There is no test for a real change as there is for styles and widths, so choosing the same
    // colour again repaints too.
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

intptr_t CQVShapeDlg::OnForeColorChanged(const qv::DialogMessage& m) { return StoreColor(m, &SHAPEPARAMS::foreColor); }
intptr_t CQVShapeDlg::OnBackColorChanged(const qv::DialogMessage& m) { return StoreColor(m, &SHAPEPARAMS::backColor); }
intptr_t CQVShapeDlg::OnBorderColorChanged(const qv::DialogMessage& m) {
    return StoreColor(m, &SHAPEPARAMS::borderColor);
}
intptr_t CQVShapeDlg::OnShadowColorChanged(const qv::DialogMessage& m) {
    return StoreColor(m, &SHAPEPARAMS::shadowColor);
}
intptr_t CQVShapeDlg::OnInnerHiliteColorChanged(const qv::DialogMessage& m) {
    return StoreColor(m, &SHAPEPARAMS::innerHiliteColor);
}
intptr_t CQVShapeDlg::OnInnerShadowColorChanged(const qv::DialogMessage& m) {
    return StoreColor(m, &SHAPEPARAMS::innerShadowColor);
}
intptr_t CQVShapeDlg::OnOuterHiliteColorChanged(const qv::DialogMessage& m) {
    return StoreColor(m, &SHAPEPARAMS::outerHiliteColor);
}
intptr_t CQVShapeDlg::OnOuterShadowColorChanged(const qv::DialogMessage& m) {
    return StoreColor(m, &SHAPEPARAMS::outerShadowColor);
}

intptr_t CQVShapeDlg::OnWidthChange(int32_t edit, uint32_t SHAPEPARAMS::*field) {
    const std::optional<uint32_t> value = qv::ReadUnsignedNumber(View().GetItemText(edit));
    // The signed cast turns values from 2147483648 up into negative numbers, so the first test is
    // needed beside the upper limit: 4294967295 becomes -1, which is not above 5000 but is below
    // 0. The accepted range is 0 to 5000 inclusive.
    if (!value || int32_t(*value) < 0 || int32_t(*value) > kMaxShapeWidth) {
        // The field keeps its last valid value when the text is refused.
        ReportInvalidEntry(edit, "0");  // 0 is taken as the box notifies again
        return 0;
    }
    // Text that matches the stored value ends here, so filling a box from its own field causes no
    // repaint.
    if (*value == m_params.*field) return 0;
    m_params.*field = *value;
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

intptr_t CQVShapeDlg::OnShadowOffsetChange(int32_t edit, int32_t SHAPEPARAMS::*field) {
    const std::optional<int32_t> value = qv::ReadSignedNumber(View().GetItemText(edit));
    // Both limits are themselves accepted. The empty result is tested first, because reading the
    // value of an empty optional is undefined.
    if (!value || *value < -kMaxShadowOffset || *value > kMaxShadowOffset) {
        ReportInvalidEntry(edit, "0");  // 0 is taken as the box notifies again
        return 0;
    }
    if (*value == m_params.*field) return 0;
    m_params.*field = *value;
    if (m_bAutoPreview) RepaintPreview();
    return 0;
}

intptr_t CQVShapeDlg::OnBorderWidthChange(const qv::DialogMessage&) {
    return OnWidthChange(kBorderWidthEdit, &SHAPEPARAMS::borderWidth);
}
intptr_t CQVShapeDlg::OnInnerWidthChange(const qv::DialogMessage&) {
    return OnWidthChange(kInnerWidthEdit, &SHAPEPARAMS::innerWidth);
}
intptr_t CQVShapeDlg::OnOuterWidthChange(const qv::DialogMessage&) {
    return OnWidthChange(kOuterWidthEdit, &SHAPEPARAMS::outerWidth);
}
intptr_t CQVShapeDlg::OnShadowXChange(const qv::DialogMessage&) {
    return OnShadowOffsetChange(kShadowXEdit, &SHAPEPARAMS::shadowX);
}
intptr_t CQVShapeDlg::OnShadowYChange(const qv::DialogMessage&) {
    return OnShadowOffsetChange(kShadowYEdit, &SHAPEPARAMS::shadowY);
}

intptr_t CQVShapeDlg::OnPreviewClicked(const qv::DialogMessage&) {
    // Paints the current working copy whatever m_bAutoPreview says; this is how changes reach the
    // preview when it is not automatic.
    RepaintPreview();
    return 0;
}

// A failed or cancelled load leaves the background image as it was.
intptr_t CQVShapeDlg::OnBackImageClicked(const qv::DialogMessage&) {
    // The loaded image is handed to TakeBackImage through the first callback; the second only
    // repaints, and only in automatic mode.
    LoadImageFile(
        *this, View(), kBackImageTitle, [this](QVBITMAPHANDLE& loaded) { TakeBackImage(loaded); },
        [this] {
            if (m_bAutoPreview) RepaintPreview();
        });
    return 0;
}

void CQVShapeDlg::TakeBackImage(QVBITMAPHANDLE& loaded) {
    // An earlier image is freed before its handle is overwritten, otherwise its pixels could no
    // longer be reached and would leak.
    if (qv::IsAllocated(&m_backImage)) Q_FreeBitmap(&m_backImage);
    Q_CopyBitmap(&m_backImage, &loaded, QV_BITMAPHANDLE_SIZE);
    // The dialog now has its own copy, so the loaded pixels are released here.
    Q_FreeBitmap(&loaded);
}

void CQVShapeDlg::OnOK() {
    CQVEffectsDialog::OnOK();
    m_nResult = qv::kModalEndedByOk;
    // Up to this point the edits exist only in m_params; this is where the caller's record
    // receives them.
    CopyShapeParamsOut(*m_pParams, m_params);
    // Both conditions are needed: the user may not have loaded an image, and without a target
    // backBitmap is null. An image that cannot be delivered stays here until the destructor frees
    // it.
    if (qv::IsAllocated(&m_backImage) && m_bHasBackTarget) {
        // The caller's bitmap receives a copy, so the dialog's own image can be freed on the next
        // line.
        Q_CopyBitmap(m_pParams->backBitmap, &m_backImage, QV_BITMAPHANDLE_SIZE);
        Q_FreeBitmap(&m_backImage);
    }
}

void CQVShapeDlg::OnCancel() {
    CQVEffectsDialog::OnCancel();
    m_bClosing = true;
    // The working copy is simply abandoned: nothing is written to the caller's record, and a
    // loaded image is left to the destructor.
    m_nResult = DLG_STATUS_CANCEL;
}
