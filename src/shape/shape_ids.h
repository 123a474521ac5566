// The shape dialog's identifiers: its template and the template's controls. The
// template table (src/res) and CQVShapeDlg, which derives from this struct,
// both take them from here.
#pragma once
#include <cstdint>

// Gives the shape dialog's template and controls one block of consecutive numbers, 6500 to 6542,
// with the template first. The struct has no data members, so a dialog class that derives from it
// gains only the names and can use them unqualified, as the switch in CQVShapeDlg::OnDrawItem
// does. That switch uses several of them as case labels, so those must stay distinct, and a
// changed number must reach the template table as well.
struct ShapeDialogIds {
    static constexpr uint32_t kTemplateId = 6500;

    static constexpr int32_t kShapeTree = 6501;
    static constexpr int32_t kShapeLabel = 6502;
    static constexpr int32_t kBackImageButton = 6503;
    static constexpr int32_t kBackStyleLabel = 6504;
    static constexpr int32_t kBackStyleList = 6505;
    // Owner-drawn: a draw request for this id goes to DrawShapePreview.
    static constexpr int32_t kPreviewArea = 6506;
    static constexpr int32_t kPreviewButton = 6507;
    static constexpr int32_t kFillStyleLabel = 6508;
    static constexpr int32_t kFillStyleList = 6509;
    static constexpr int32_t kForeColorLabel = 6510;
    // The colour pickers are owner-drawn too; OnDrawItem forwards their draw requests to the view.
    static constexpr int32_t kForeColorPicker = 6511;
    static constexpr int32_t kBackColorLabel = 6512;
    static constexpr int32_t kBackColorPicker = 6513;
    static constexpr int32_t kBorderStyleLabel = 6514;
    static constexpr int32_t kBorderStyleList = 6515;
    static constexpr int32_t kBorderWidthLabel = 6516;
    static constexpr int32_t kBorderWidthEdit = 6517;
    static constexpr int32_t kBorderColorLabel = 6518;
    static constexpr int32_t kBorderColorPicker = 6519;
    static constexpr int32_t kInnerStyleLabel = 6520;
    static constexpr int32_t kInnerStyleList = 6521;
    static constexpr int32_t kInnerHiliteLabel = 6522;
    static constexpr int32_t kInnerHilitePicker = 6523;
    static constexpr int32_t kInnerWidthLabel = 6524;
    static constexpr int32_t kInnerWidthEdit = 6525;
    static constexpr int32_t kInnerShadowLabel = 6526;
    static constexpr int32_t kInnerShadowPicker = 6527;
    static constexpr int32_t kOuterStyleLabel = 6528;
    static constexpr int32_t kOuterStyleList = 6529;
    static constexpr int32_t kOuterHiliteLabel = 6530;
    static constexpr int32_t kOuterHilitePicker = 6531;
    static constexpr int32_t kOuterWidthLabel = 6532;
    static constexpr int32_t kOuterWidthEdit = 6533;
    static constexpr int32_t kOuterShadowLabel = 6534;
    static constexpr int32_t kOuterShadowPicker = 6535;
    static constexpr int32_t kShadowGroup = 6536;
    static constexpr int32_t kShadowColorLabel = 6537;
    static constexpr int32_t kShadowColorPicker = 6538;
    // Here both labels come before both edits, unlike the rows above, where a label's number is
    // followed by its own control's.
    static constexpr int32_t kShadowXLabel = 6539;
    static constexpr int32_t kShadowYLabel = 6540;
    static constexpr int32_t kShadowXEdit = 6541;
    static constexpr int32_t kShadowYEdit = 6542;
};
