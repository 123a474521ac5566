// Template 12500: the transition dialog. Template order is the tab order.
#include <iterator>

#include "templates.h"

namespace {

using qv::ControlKind;
constexpr uint32_t kTab = qv::kTabStop;

const qv::ControlTemplate kControls[] = {
    {12525, ControlKind::Static, "Transition Fill &Style:", 2, 7, 144, 8, qv::kVisible},
    {12504, ControlKind::ComboBoxList, "", 3, 18, 155, 138, qv::kVisible | kTab | qv::kVScroll},
    {12502, ControlKind::PushButton, "G&radient...", 163, 17, 51, 13, qv::kDisabled | kTab},
    {12505, ControlKind::Static, "&ForeColor:", 3, 36, 33, 12, 0},
    {12506, ControlKind::OwnerDrawButton, "", 40, 36, 46, 13, kTab},
    {12507, ControlKind::Static, "&BackColor:", 3, 56, 35, 12, 0},
    {12508, ControlKind::OwnerDrawButton, "", 40, 56, 46, 13, kTab},
    {12515, ControlKind::PushButton, "&Effect...", 92, 36, 66, 13, kTab},
    {12516, ControlKind::CheckBox, "&Transparent", 93, 56, 59, 11, kTab},
    {12517, ControlKind::OwnerDrawButton, "", 156, 56, 45, 13, kTab},
    {12509, ControlKind::Static, "&Delay:", 6, 78, 34, 8, 0},
    {12510, ControlKind::Edit, "", 43, 77, 31, 13, kTab | qv::kBorder | qv::kAutoHScroll},
    {12511, ControlKind::ScrollBarHorz, "", 7, 93, 67, 11, kTab},
    {12518, ControlKind::Static, "P&asses:", 93, 78, 40, 8, 0},
    {12519, ControlKind::Edit, "", 135, 77, 18, 13, kTab | qv::kBorder},
    {12520, ControlKind::ScrollBarHorz, "", 86, 94, 67, 11, 0},
    {12512, ControlKind::Static, "&Grain:", 7, 114, 42, 8, 0},
    {12513, ControlKind::Edit, "", 53, 112, 21, 13, kTab | qv::kBorder},
    {12514, ControlKind::ScrollBarHorz, "", 7, 130, 67, 11, kTab},
    {12521, ControlKind::Static, "&Wand:", 87, 113, 44, 8, 0},
    {12522, ControlKind::Edit, "", 134, 112, 16, 13, kTab | qv::kBorder},
    {12524, ControlKind::ScrollBarHorz, "", 86, 130, 67, 11, kTab},
    {12523, ControlKind::OwnerDrawButton, "", 157, 113, 46, 13, kTab},
    {12503, ControlKind::PushButton, "Pre&view", 218, 151, 110, 14, kTab},
    {1, ControlKind::DefPushButton, "OK", 164, 151, 50, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 164, 167, 50, 14, qv::kVisible | kTab},
    {9, ControlKind::PushButton, "&Help", 164, 183, 50, 14, kTab},
    {12501, ControlKind::OwnerDrawButton, "", 218, 3, 110, 145, qv::kDisabled},
};

}  // namespace

const qv::DialogTemplate kTransitionTemplate = {
    12500, "Transition Options", 330, 202, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame, kControls, std::size(kControls)};
