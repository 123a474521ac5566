// The text dialog's identifiers: its template and the template's controls. The
// template table (src/res) and CQVTextDlg, which derives from this struct,
// both take them from here.
#pragma once
#include <cstdint>

// Holds compile-time constants only, so a class that derives from it can name the ids without a
// prefix, also as case labels, and gains no data members or virtual functions.
struct TextDialogIds {
    static constexpr uint32_t kTemplateId = 6600;

    // The control ids run without a gap from 6601 to 6626, directly after the template's 6600. A
    // new control needs a value not yet used here: a duplicate would make two controls answer to
    // one id, and two equal case labels in one switch, such as the one in OnDrawItem, do not
    // compile.
    static constexpr int32_t kPreviewArea = 6601;
    static constexpr int32_t kPreviewButton = 6602;
    static constexpr int32_t kTextLabel = 6603;
    static constexpr int32_t kTextEdit = 6604;
    static constexpr int32_t kStyleLabel = 6605;
    static constexpr int32_t kStyleList = 6606;
    static constexpr int32_t kTextColorLabel = 6607;
    static constexpr int32_t kTextColorPicker = 6608;
    static constexpr int32_t kBorderColorLabel = 6609;
    static constexpr int32_t kBorderColorPicker = 6610;
    static constexpr int32_t kAlignmentLabel = 6611;
    static constexpr int32_t kAlignment1List = 6612;
    static constexpr int32_t kAlignment2List = 6613;
    static constexpr int32_t kWordWrapCheck = 6614;
    static constexpr int32_t kAngleLabel = 6615;
    static constexpr int32_t kAngleEdit = 6616;
    static constexpr int32_t kFontButton = 6617;
    static constexpr int32_t kUseForeImageCheck = 6618;
    static constexpr int32_t kForeImageButton = 6619;
    static constexpr int32_t kShadowGroup = 6620;
    static constexpr int32_t kShadowColorLabel = 6621;
    static constexpr int32_t kShadowColorPicker = 6622;
    static constexpr int32_t kShadowXLabel = 6623;
    static constexpr int32_t kShadowYLabel = 6624;
    static constexpr int32_t kShadowXEdit = 6625;
    static constexpr int32_t kShadowYEdit = 6626;
};
