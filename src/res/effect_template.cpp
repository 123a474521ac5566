// Template 4600: the paint effect dialog. Each label lies just before its
// control, so that its mnemonic gives that control the focus and assistive
// technology names the control after it.
#include <iterator>

#include "templates.h"

namespace {

using qv::ControlKind;
constexpr uint32_t kTab = qv::kTabStop;
constexpr uint32_t kNumberEdit = kTab | qv::kNumber | qv::kAutoHScroll | qv::kBorder;

const qv::ControlTemplate kControls[] = {
    {1, ControlKind::DefPushButton, "OK", 166, 266, 42, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 210, 266, 42, 14, qv::kVisible | kTab},
    {4602, ControlKind::Static, "", 144, 16, 150, 116, qv::kSunken},
    {4604, ControlKind::Static, "&Effect Style:", 7, 3, 43, 10, qv::kVisible},
    {4603, ControlKind::TreeView, "Tree1", 7, 16, 130, 236,
     qv::kVisible | kTab | qv::kTreeStandard | qv::kTreeNoDragDrop | qv::kClientEdge},
    {4605, ControlKind::Static, "&Delay:", 147, 159, 26, 14, 0},
    {4606, ControlKind::Edit, "", 175, 159, 24, 14, kNumberEdit},
    {4607, ControlKind::ScrollBarHorz, "", 206, 159, 89, 14, kTab},
    {4608, ControlKind::Static, "&Grain:", 147, 179, 26, 14, 0},
    {4609, ControlKind::Edit, "", 175, 179, 24, 14, kNumberEdit},
    {4610, ControlKind::ScrollBarHorz, "", 206, 179, 89, 14, kTab},
    {4611, ControlKind::Static, "&Passes:", 147, 199, 26, 14, 0},
    {4612, ControlKind::Edit, "", 175, 199, 24, 14, kNumberEdit},
    {4613, ControlKind::ScrollBarHorz, "", 206, 199, 89, 14, kTab},
    {4614, ControlKind::Static, "&Wand:", 147, 219, 26, 14, 0},
    {4615, ControlKind::Edit, "", 175, 219, 24, 14, kNumberEdit},
    {4616, ControlKind::ScrollBarHorz, "", 206, 219, 59, 14, kTab},
    {4618, ControlKind::CheckBox, "&Transparent", 147, 239, 54, 14, kTab},
    {4601, ControlKind::PushButton, "Pre&view", 144, 138, 150, 14, kTab},
    {4617, ControlKind::OwnerDrawButton, "", 268, 219, 28, 14, kTab},
    {4619, ControlKind::OwnerDrawButton, "", 208, 239, 28, 14, kTab},
    {9, ControlKind::PushButton, "&Help", 254, 266, 42, 14, kTab},
};

}  // namespace

const qv::DialogTemplate kPaintEffectTemplate = {
    4600, "Paint Effect Options", 303, 287, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame, kControls, std::size(kControls)};
