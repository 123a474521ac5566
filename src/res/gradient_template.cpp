// Template 6800: the gradient dialog.
#include <iterator>

#include "gradient/gradient_ids.h"
#include "templates.h"

namespace {

using qv::ControlKind;
using Id = GradientDialogIds;
// Each label opens a new group, so arrow keys do not carry the focus across it from the controls
// before.
constexpr uint32_t kLabel = qv::kGroup;
constexpr uint32_t kTab = qv::kTabStop;

// The preview and its button fill a column of their own from 232; the other controls end by 228.
// InitControls relies on this when it cuts the preview's width off the dialog. The preview area is
// an owner-drawn button so that it receives draw requests, and is disabled so that it takes no
// clicks or focus.
const qv::ControlTemplate kControls[] = {
    {Id::kStyleLabel, ControlKind::Static, "&Gradient Style:", 3, 4, 143, 9, qv::kVisible | kLabel},
    {Id::kStyleTree, ControlKind::TreeView, "Tree1", 2, 14, 146, 123,
     qv::kVisible | kTab | qv::kTreeStandard | qv::kBorder | qv::kClientEdge},
    {Id::kPreviewArea, ControlKind::OwnerDrawButton, "", 232, 3, 113, 99, qv::kDisabled},
    {Id::kPreviewButton, ControlKind::PushButton, "Pre&view", 232, 105, 113, 14, kTab},
    {Id::kStartColorLabel, ControlKind::Static, "&Start Color:", 151, 14, 61, 9, qv::kAlignRight | kLabel},
    {Id::kStartColorPicker, ControlKind::OwnerDrawButton, "", 178, 26, 50, 14, kTab},
    {Id::kEndColorLabel, ControlKind::Static, "&EndColor:", 151, 43, 61, 9, qv::kAlignRight | kLabel},
    {Id::kEndColorPicker, ControlKind::OwnerDrawButton, "", 178, 55, 50, 14, kTab},
    {Id::kStepsLabel, ControlKind::Static, "S&teps:", 151, 72, 44, 8, qv::kAlignRight | kLabel},
    {Id::kStepsEdit, ControlKind::Edit, "", 200, 71, 28, 13, kTab | qv::kAutoHScroll | qv::kBorder},
    {1, ControlKind::DefPushButton, "OK", 178, 88, 50, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 178, 105, 50, 14, qv::kVisible | kTab},
    {9, ControlKind::PushButton, "&Help", 178, 123, 50, 14, kTab},
};

}  // namespace

// Without the preview about 348 - 113 = 235 units remain, still past the 228 where the buttons
// end.
const qv::DialogTemplate kGradientTemplate = {
    Id::kTemplateId, "Gradient Options", 348, 140, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame,
    kControls, std::size(kControls)};
