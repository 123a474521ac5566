// Template 4600: the paint effect dialog. Each label lies just before its
// control, so that its mnemonic gives that control the focus and assistive
// technology names the control after it.
#include <iterator>

#include "effect/paint_effect_ids.h"
#include "templates.h"

namespace {

using qv::ControlKind;
using Id = PaintEffectDialogIds;
constexpr uint32_t kTab = qv::kTabStop;
// Shared by the delay, grain, passes and wand edits, so a change here alters all four.
constexpr uint32_t kNumberEdit = kTab | qv::kNumber | qv::kAutoHScroll | qv::kBorder;

// Only the tree, its label, OK and Cancel carry kVisible; the rest stay hidden until code shows
// them. Option rows lie 20 units apart, from 159 to 239. The wand bar is 59 wide where the others
// are 89, so it ends at 265 and leaves room for the colour picker at 268. The buttons keep the
// Win32 numbers for OK, Cancel and Help: 1, 2 and 9.
const qv::ControlTemplate kControls[] = {
    {1, ControlKind::DefPushButton, "OK", 166, 266, 42, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 210, 266, 42, 14, qv::kVisible | kTab},
    {Id::kPreviewArea, ControlKind::Static, "", 144, 16, 150, 116, qv::kSunken},
    {Id::kTreeLabel, ControlKind::Static, "&Effect Style:", 7, 3, 43, 10, qv::kVisible},
    {Id::kEffectTree, ControlKind::TreeView, "Tree1", 7, 16, 130, 236,
     qv::kVisible | kTab | qv::kTreeStandard | qv::kTreeNoDragDrop | qv::kClientEdge},
    {Id::kDelayLabel, ControlKind::Static, "&Delay:", 147, 159, 26, 14, 0},
    {Id::kDelayEdit, ControlKind::Edit, "", 175, 159, 24, 14, kNumberEdit},
    {Id::kDelayBar, ControlKind::ScrollBarHorz, "", 206, 159, 89, 14, kTab},
    {Id::kGrainLabel, ControlKind::Static, "&Grain:", 147, 179, 26, 14, 0},
    {Id::kGrainEdit, ControlKind::Edit, "", 175, 179, 24, 14, kNumberEdit},
    {Id::kGrainBar, ControlKind::ScrollBarHorz, "", 206, 179, 89, 14, kTab},
    {Id::kPassesLabel, ControlKind::Static, "&Passes:", 147, 199, 26, 14, 0},
    {Id::kPassesEdit, ControlKind::Edit, "", 175, 199, 24, 14, kNumberEdit},
    {Id::kPassesBar, ControlKind::ScrollBarHorz, "", 206, 199, 89, 14, kTab},
    {Id::kWandLabel, ControlKind::Static, "&Wand:", 147, 219, 26, 14, 0},
    {Id::kWandEdit, ControlKind::Edit, "", 175, 219, 24, 14, kNumberEdit},
    {Id::kWandBar, ControlKind::ScrollBarHorz, "", 206, 219, 59, 14, kTab},
    {Id::kTransparentCheck, ControlKind::CheckBox, "&Transparent", 147, 239, 54, 14, kTab},
    {Id::kPreviewButton, ControlKind::PushButton, "Pre&view", 144, 138, 150, 14, kTab},
    {Id::kWandColorPicker, ControlKind::OwnerDrawButton, "", 268, 219, 28, 14, kTab},
    {Id::kTransparentColorPicker, ControlKind::OwnerDrawButton, "", 208, 239, 28, 14, kTab},
    {9, ControlKind::PushButton, "&Help", 254, 266, 42, 14, kTab},
};

}  // namespace

// The size must enclose the outermost controls: the bottom buttons end at 266 + 14 = 280 of 287,
// and the Help button at 254 + 42 = 296 of 303. std::size keeps the control count in step with the
// table.
const qv::DialogTemplate kPaintEffectTemplate = {
    Id::kTemplateId, "Paint Effect Options", 303, 287, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame, kControls, std::size(kControls)};
