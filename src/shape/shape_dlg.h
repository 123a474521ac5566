// CQVShapeDlg: the shape dialog (template 6500). The user picks a shape in a
// tree of categories, the back, fill, border and bevel styles in lists,
// eight colours, three widths and the drop shadow's offsets, and may load a
// background image. The dialog edits a working copy and writes the caller's
// record only on OK.
#pragma once
#include <cstdint>

#include "common/effects_dialog.h"
#include "qv/framework/color_picker.h"
#include "qvdlgefx14n.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"
#include "shape_catalogue.h"
#include "shape_ids.h"

class CQVShapeDlg : public CQVRecordDialog<SHAPEPARAMS>, public ShapeDialogIds {
public:
    static constexpr uint32_t kKind = 9;

    // The inner bevel controls, rows 7 to 9.
    static constexpr int32_t kFirstInnerBevelControl = kInnerStyleLabel;
    static constexpr int32_t kLastInnerBevelControl = kInnerShadowPicker;
    // The shape is painted this far inside the preview area.
    static constexpr int32_t kShapeInset = 20;
    // Title of the background image's file dialog.
    static constexpr uint32_t kBackImageTitle = 4426;

    explicit CQVShapeDlg(qv::ParentWindow parent);
    ~CQVShapeDlg() override;

    int32_t RunShapeDialog(SHAPEPARAMS* params);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void SetDialogStrings() override;

    // Run sequence hooks: the record is copied into the working copy when
    // kept; no paint settings are touched.
    void TakeWorkingCopy() override;
    std::vector<EntryPointSlot> EntryPoints() override;

    // Takes a loaded background image: keeps a copy and frees the loaded
    // image's pixels (its handle goes with the file dialog's block).
    void TakeBackImage(QVBITMAPHANDLE& loaded);

    // Has the preview drawn at once (an owner-draw request of its own).
    void RepaintPreview();

private:
    intptr_t OnShapeTreeSelChanged(const qv::DialogMessage& message);
    intptr_t OnBackStyleSelChange(const qv::DialogMessage& message);
    intptr_t OnFillStyleSelChange(const qv::DialogMessage& message);
    intptr_t OnBorderStyleSelChange(const qv::DialogMessage& message);
    intptr_t OnInnerStyleSelChange(const qv::DialogMessage& message);
    intptr_t OnOuterStyleSelChange(const qv::DialogMessage& message);
    intptr_t OnForeColorChanged(const qv::DialogMessage& message);
    intptr_t OnBackColorChanged(const qv::DialogMessage& message);
    intptr_t OnBorderColorChanged(const qv::DialogMessage& message);
    intptr_t OnShadowColorChanged(const qv::DialogMessage& message);
    intptr_t OnInnerHiliteColorChanged(const qv::DialogMessage& message);
    intptr_t OnInnerShadowColorChanged(const qv::DialogMessage& message);
    intptr_t OnOuterHiliteColorChanged(const qv::DialogMessage& message);
    intptr_t OnOuterShadowColorChanged(const qv::DialogMessage& message);
    intptr_t OnBorderWidthChange(const qv::DialogMessage& message);
    intptr_t OnInnerWidthChange(const qv::DialogMessage& message);
    intptr_t OnOuterWidthChange(const qv::DialogMessage& message);
    intptr_t OnShadowXChange(const qv::DialogMessage& message);
    intptr_t OnShadowYChange(const qv::DialogMessage& message);
    intptr_t OnPreviewClicked(const qv::DialogMessage& message);
    intptr_t OnBackImageClicked(const qv::DialogMessage& message);
    intptr_t OnDrawItem(const qv::DialogMessage& message);

    bool InitControls();
    void LayoutRows();
    void FillStyleList(int32_t list, const StyleList& styles, size_t count, uint32_t value);
    void UpdateInnerBevelRow();
    // The colour a picker's notification carries, stored in its field.
    intptr_t StoreColor(const qv::DialogMessage& message, QVDLG_COLORREF SHAPEPARAMS::*field);
    // A list's new position stored in its field, repainting when automatic.
    intptr_t StoreStyle(int32_t list, uint32_t SHAPEPARAMS::*field);
    // The width and offset edits: a valid number is stored; anything else is
    // refused with a beep and replaced by "0", selected (silently left as
    // typed while the dialog closes or the focus is on Cancel).
    intptr_t OnWidthChange(int32_t edit, uint32_t SHAPEPARAMS::*field);
    intptr_t OnShadowOffsetChange(int32_t edit, int32_t SHAPEPARAMS::*field);
    void DrawShapePreview(const qv::DrawItemRequest& request);

    SHAPEPARAMS m_params{};
    QVBITMAPHANDLE m_backImage{};
    uint32_t m_nFlags = 0;
    bool m_bClosing = false;
    QV_EFX_DRAW3DSHAPE m_pfnDraw3dShape = nullptr;
    bool m_bAutoPreview = false;
    bool m_bHasBackTarget = false;
    CQVColorPickerCtrl m_foreColorPicker;
    CQVColorPickerCtrl m_backColorPicker;
    CQVColorPickerCtrl m_borderColorPicker;
    CQVColorPickerCtrl m_innerHiliteColorPicker;
    CQVColorPickerCtrl m_innerShadowColorPicker;
    CQVColorPickerCtrl m_outerHiliteColorPicker;
    CQVColorPickerCtrl m_outerShadowColorPicker;
    CQVColorPickerCtrl m_shadowColorPicker;

    QV_DECLARE_MESSAGE_MAP()
};
