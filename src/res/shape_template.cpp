// Template 6500: the shape dialog. Optional rows are hidden here and shown
// by the record's flags.
#include <iterator>

#include "templates.h"

namespace {

using qv::ControlKind;
constexpr uint32_t kTab = qv::kTabStop;
constexpr uint32_t kRight = qv::kAlignRight;
constexpr uint32_t kList = kTab | qv::kVScroll;
constexpr uint32_t kWidthEdit = kTab | qv::kAutoHScroll | qv::kBorder;
constexpr ControlKind kPicker = ControlKind::OwnerDrawButton;

const qv::ControlTemplate kControls[] = {
    {6502, ControlKind::Static, "&Shape Style:", 7, 8, 61, 10, qv::kVisible},
    {6501, ControlKind::TreeView, "Tree1", 4, 20, 127, 237, qv::kVisible | kTab | qv::kTreeStandard | qv::kClientEdge},
    {6504, ControlKind::Static, "Bac&kStyle:", 137, 8, 71, 9, kRight},
    {6505, ControlKind::ComboBoxList, "", 215, 7, 95, 109, kList},
    {6503, ControlKind::PushButton, "...", 317, 7, 15, 12, kTab},
    {6508, ControlKind::Static, "Fi&ll Style:", 137, 23, 71, 9, kRight},
    {6509, ControlKind::ComboBoxList, "", 215, 23, 95, 81, kList},
    {6510, ControlKind::Static, "&ForeColor:", 145, 44, 35, 9, kRight},
    {6511, kPicker, "", 184, 41, 46, 14, kTab},
    {6512, ControlKind::Static, "B&ackColor:", 239, 44, 44, 9, kRight},
    {6513, kPicker, "", 288, 41, 46, 14, kTab},
    {6514, ControlKind::Static, "Bo&rderStyle:", 138, 62, 74, 9, kRight},
    {6515, ControlKind::ComboBoxList, "", 216, 60, 73, 64, kList},
    {6518, ControlKind::Static, "&BorderColor:", 138, 79, 74, 9, kRight},
    {6519, kPicker, "", 215, 77, 46, 14, kTab},
    {6516, ControlKind::Static, "Border &Width:", 138, 96, 74, 8, kRight},
    {6517, ControlKind::Edit, "", 216, 95, 21, 12, kWidthEdit},
    {6520, ControlKind::Static, "&InnerStyle:", 138, 112, 74, 9, kRight},
    {6521, ControlKind::ComboBoxList, "", 215, 111, 54, 66, kList},
    {6522, ControlKind::Static, "I&nnerHilite:", 144, 131, 37, 9, kRight},
    {6523, kPicker, "", 184, 130, 46, 14, kTab},
    {6526, ControlKind::Static, "InnerS&hadow:", 238, 132, 46, 9, kRight},
    {6527, kPicker, "", 288, 131, 46, 14, kTab},
    {6524, ControlKind::Static, "Inn&er Width:", 138, 150, 74, 8, kRight},
    {6525, ControlKind::Edit, "", 214, 149, 20, 12, kWidthEdit},
    {6528, ControlKind::Static, "&OuterStyle:", 171, 166, 37, 9, kRight},
    {6529, ControlKind::ComboBoxList, "", 214, 165, 54, 53, kList},
    {6530, ControlKind::Static, "O&uterHilite:", 141, 186, 41, 9, kRight},
    {6531, kPicker, "", 184, 183, 46, 14, kTab},
    {6534, ControlKind::Static, "Ou&terShadow:", 238, 187, 48, 9, kRight},
    {6535, kPicker, "", 288, 185, 46, 14, kTab},
    {6532, ControlKind::Static, "Outer Wi&dth:", 138, 204, 74, 8, kRight},
    {6533, ControlKind::Edit, "", 214, 203, 20, 12, kWidthEdit},
    {6536, ControlKind::GroupBox, "Shadow:", 169, 220, 89, 60, 0},
    {6537, ControlKind::Static, "&Color:", 177, 233, 20, 8, kRight},
    {6538, kPicker, "", 203, 230, 46, 14, kTab},
    {6539, ControlKind::Static, "&X:", 178, 249, 9, 8, kRight},
    {6541, ControlKind::Edit, "", 189, 248, 22, 12, kWidthEdit},
    {6540, ControlKind::Static, "&Y:", 179, 263, 8, 8, kRight},
    {6542, ControlKind::Edit, "", 189, 262, 22, 12, kWidthEdit},
    {6507, ControlKind::PushButton, "Pre&view", 338, 111, 101, 13, kTab},
    {1, ControlKind::DefPushButton, "OK", 382, 204, 50, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 382, 222, 50, 14, qv::kVisible | kTab},
    {9, ControlKind::PushButton, "&Help", 382, 241, 50, 14, kTab},
    {6506, ControlKind::OwnerDrawButton, "", 337, 7, 101, 103, qv::kDisabled},
};

}  // namespace

const qv::DialogTemplate kShapeTemplate = {
    6500, "Shape Options", 445, 282, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame, kControls, std::size(kControls)};
