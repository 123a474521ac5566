// Template 6500: the shape dialog. Optional rows are hidden here and shown
// by the record's flags.
#include <iterator>

#include "shape/shape_ids.h"
#include "templates.h"

namespace {

using qv::ControlKind;
using Id = ShapeDialogIds;
constexpr uint32_t kTab = qv::kTabStop;
// Labels are right-aligned so that their text ends close to the control: the back style label ends
// at 137 + 71 = 208 and its list starts at 215.
constexpr uint32_t kRight = qv::kAlignRight;
// For a Win32 drop-down list the height in the row includes the opened list. The back style list
// is therefore 109 high at 7, and covers the rows below it only while it is open.
constexpr uint32_t kList = kTab | qv::kVScroll;
// Used for the shadow X and Y edits as well as the three widths. It has no digit filter, so a
// minus sign can be typed in them.
constexpr uint32_t kWidthEdit = kTab | qv::kAutoHScroll | qv::kBorder;
// Colour pickers are owner-drawn buttons: Win32 sends their draw requests to the dialog.
constexpr ControlKind kPicker = ControlKind::OwnerDrawButton;

// Only the shape tree, its label, OK and Cancel start visible. Coordinates are relative to the
// dialog, not to the group box, so moving kShadowGroup means moving the six shadow controls inside
// it too. The box spans 169 to 258 across and 220 to 280 down, and the lowest edit ends at 262 +
// 12 = 274. Each label stands just before its control, because a label's mnemonic moves the focus
// to the next control that can take it.
const qv::ControlTemplate kControls[] = {
    {Id::kShapeLabel, ControlKind::Static, "&Shape Style:", 7, 8, 61, 10, qv::kVisible},
    {Id::kShapeTree, ControlKind::TreeView, "Tree1", 4, 20, 127, 237,
     qv::kVisible | kTab | qv::kTreeStandard | qv::kClientEdge},
    {Id::kBackStyleLabel, ControlKind::Static, "Bac&kStyle:", 137, 8, 71, 9, kRight},
    {Id::kBackStyleList, ControlKind::ComboBoxList, "", 215, 7, 95, 109, kList},
    {Id::kBackImageButton, ControlKind::PushButton, "...", 317, 7, 15, 12, kTab},
    {Id::kFillStyleLabel, ControlKind::Static, "Fi&ll Style:", 137, 23, 71, 9, kRight},
    {Id::kFillStyleList, ControlKind::ComboBoxList, "", 215, 23, 95, 81, kList},
    {Id::kForeColorLabel, ControlKind::Static, "&ForeColor:", 145, 44, 35, 9, kRight},
    {Id::kForeColorPicker, kPicker, "", 184, 41, 46, 14, kTab},
    {Id::kBackColorLabel, ControlKind::Static, "B&ackColor:", 239, 44, 44, 9, kRight},
    {Id::kBackColorPicker, kPicker, "", 288, 41, 46, 14, kTab},
    {Id::kBorderStyleLabel, ControlKind::Static, "Bo&rderStyle:", 138, 62, 74, 9, kRight},
    {Id::kBorderStyleList, ControlKind::ComboBoxList, "", 216, 60, 73, 64, kList},
    {Id::kBorderColorLabel, ControlKind::Static, "&BorderColor:", 138, 79, 74, 9, kRight},
    {Id::kBorderColorPicker, kPicker, "", 215, 77, 46, 14, kTab},
    {Id::kBorderWidthLabel, ControlKind::Static, "Border &Width:", 138, 96, 74, 8, kRight},
    {Id::kBorderWidthEdit, ControlKind::Edit, "", 216, 95, 21, 12, kWidthEdit},
    {Id::kInnerStyleLabel, ControlKind::Static, "&InnerStyle:", 138, 112, 74, 9, kRight},
    {Id::kInnerStyleList, ControlKind::ComboBoxList, "", 215, 111, 54, 66, kList},
    {Id::kInnerHiliteLabel, ControlKind::Static, "I&nnerHilite:", 144, 131, 37, 9, kRight},
    {Id::kInnerHilitePicker, kPicker, "", 184, 130, 46, 14, kTab},
    {Id::kInnerShadowLabel, ControlKind::Static, "InnerS&hadow:", 238, 132, 46, 9, kRight},
    {Id::kInnerShadowPicker, kPicker, "", 288, 131, 46, 14, kTab},
    {Id::kInnerWidthLabel, ControlKind::Static, "Inn&er Width:", 138, 150, 74, 8, kRight},
    {Id::kInnerWidthEdit, ControlKind::Edit, "", 214, 149, 20, 12, kWidthEdit},
    {Id::kOuterStyleLabel, ControlKind::Static, "&OuterStyle:", 171, 166, 37, 9, kRight},
    {Id::kOuterStyleList, ControlKind::ComboBoxList, "", 214, 165, 54, 53, kList},
    {Id::kOuterHiliteLabel, ControlKind::Static, "O&uterHilite:", 141, 186, 41, 9, kRight},
    {Id::kOuterHilitePicker, kPicker, "", 184, 183, 46, 14, kTab},
    {Id::kOuterShadowLabel, ControlKind::Static, "Ou&terShadow:", 238, 187, 48, 9, kRight},
    {Id::kOuterShadowPicker, kPicker, "", 288, 185, 46, 14, kTab},
    {Id::kOuterWidthLabel, ControlKind::Static, "Outer Wi&dth:", 138, 204, 74, 8, kRight},
    {Id::kOuterWidthEdit, ControlKind::Edit, "", 214, 203, 20, 12, kWidthEdit},
    {Id::kShadowGroup, ControlKind::GroupBox, "Shadow:", 169, 220, 89, 60, 0},
    {Id::kShadowColorLabel, ControlKind::Static, "&Color:", 177, 233, 20, 8, kRight},
    {Id::kShadowColorPicker, kPicker, "", 203, 230, 46, 14, kTab},
    {Id::kShadowXLabel, ControlKind::Static, "&X:", 178, 249, 9, 8, kRight},
    {Id::kShadowXEdit, ControlKind::Edit, "", 189, 248, 22, 12, kWidthEdit},
    {Id::kShadowYLabel, ControlKind::Static, "&Y:", 179, 263, 8, 8, kRight},
    {Id::kShadowYEdit, ControlKind::Edit, "", 189, 262, 22, 12, kWidthEdit},
    {Id::kPreviewButton, ControlKind::PushButton, "Pre&view", 338, 111, 101, 13, kTab},
    {1, ControlKind::DefPushButton, "OK", 382, 204, 50, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 382, 222, 50, 14, qv::kVisible | kTab},
    {9, ControlKind::PushButton, "&Help", 382, 241, 50, 14, kTab},
    {Id::kPreviewArea, ControlKind::OwnerDrawButton, "", 337, 7, 101, 103, qv::kDisabled},
};

}  // namespace

// The height is set by the shadow group, which ends at 220 + 60 = 280 of 282, and the width by the
// preview button, which ends at 338 + 101 = 439 of 445.
const qv::DialogTemplate kShapeTemplate = {
    Id::kTemplateId, "Shape Options", 445, 282, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame, kControls, std::size(kControls)};
