// Template 12500: the transition dialog. Template order is the tab order.
#include <iterator>

#include "transition/transition_ids.h"
#include "templates.h"

namespace {

using qv::ControlKind;
using Id = TransitionDialogIds;
constexpr uint32_t kTab = qv::kTabStop;

// Only the fill style list, its label, OK and Cancel start visible. The gradient button is also
// disabled, so it has to be both shown and enabled before use. Delay and grain stand in the left
// column, passes and wand in the right, each with its bar below the edit; the order here makes Tab
// go across, delay then passes, before going down to grain. The mnemonics are all different: the
// gradient button takes R because grain has G.
const qv::ControlTemplate kControls[] = {
    {Id::kFillStyleLabel, ControlKind::Static, "Transition Fill &Style:", 2, 7, 144, 8, qv::kVisible},
    {Id::kFillStyleList, ControlKind::ComboBoxList, "", 3, 18, 155, 138, qv::kVisible | kTab | qv::kVScroll},
    {Id::kGradientButton, ControlKind::PushButton, "G&radient...", 163, 17, 51, 13, qv::kDisabled | kTab},
    {Id::kForeColorLabel, ControlKind::Static, "&ForeColor:", 3, 36, 33, 12, 0},
    {Id::kForeColorPicker, ControlKind::OwnerDrawButton, "", 40, 36, 46, 13, kTab},
    {Id::kBackColorLabel, ControlKind::Static, "&BackColor:", 3, 56, 35, 12, 0},
    {Id::kBackColorPicker, ControlKind::OwnerDrawButton, "", 40, 56, 46, 13, kTab},
    {Id::kEffectButton, ControlKind::PushButton, "&Effect...", 92, 36, 66, 13, kTab},
    {Id::kTransparentCheck, ControlKind::CheckBox, "&Transparent", 93, 56, 59, 11, kTab},
    {Id::kTransparentColorPicker, ControlKind::OwnerDrawButton, "", 156, 56, 45, 13, kTab},
    {Id::kDelayLabel, ControlKind::Static, "&Delay:", 6, 78, 34, 8, 0},
    {Id::kDelayEdit, ControlKind::Edit, "", 43, 77, 31, 13, kTab | qv::kBorder | qv::kAutoHScroll},
    {Id::kDelayBar, ControlKind::ScrollBarHorz, "", 7, 93, 67, 11, kTab},
    {Id::kPassesLabel, ControlKind::Static, "P&asses:", 93, 78, 40, 8, 0},
    {Id::kPassesEdit, ControlKind::Edit, "", 135, 77, 18, 13, kTab | qv::kBorder},
    {Id::kPassesBar, ControlKind::ScrollBarHorz, "", 86, 94, 67, 11, 0},
    {Id::kGrainLabel, ControlKind::Static, "&Grain:", 7, 114, 42, 8, 0},
    {Id::kGrainEdit, ControlKind::Edit, "", 53, 112, 21, 13, kTab | qv::kBorder},
    {Id::kGrainBar, ControlKind::ScrollBarHorz, "", 7, 130, 67, 11, kTab},
    {Id::kWandLabel, ControlKind::Static, "&Wand:", 87, 113, 44, 8, 0},
    {Id::kWandEdit, ControlKind::Edit, "", 134, 112, 16, 13, kTab | qv::kBorder},
    {Id::kWandBar, ControlKind::ScrollBarHorz, "", 86, 130, 67, 11, kTab},
    {Id::kWandColorPicker, ControlKind::OwnerDrawButton, "", 157, 113, 46, 13, kTab},
    {Id::kPreviewButton, ControlKind::PushButton, "Pre&view", 218, 151, 110, 14, kTab},
    {1, ControlKind::DefPushButton, "OK", 164, 151, 50, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 164, 167, 50, 14, qv::kVisible | kTab},
    {9, ControlKind::PushButton, "&Help", 164, 183, 50, 14, kTab},
    {Id::kPreviewArea, ControlKind::OwnerDrawButton, "", 218, 3, 110, 145, qv::kDisabled},
};

}  // namespace

// The preview column starts at 218, past the 214 where the other controls end, and reaches 218 +
// 110 = 328 of 330. The Help button ends lowest, at 183 + 14 = 197 of 202, so a further button
// below it needs a taller dialog.
const qv::DialogTemplate kTransitionTemplate = {
    Id::kTemplateId, "Transition Options", 330, 202, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame, kControls, std::size(kControls)};
