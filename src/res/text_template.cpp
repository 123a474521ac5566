// Template 6600: the text dialog. Every option row starts hidden; the
// record's flags show them and the rows below close up.
#include <iterator>

#include "text/text_ids.h"
#include "templates.h"

namespace {

using qv::ControlKind;
using Id = TextDialogIds;
constexpr uint32_t kTab = qv::kTabStop;
// Most labels start at 4 and are 73 wide, so their right-aligned text ends at 77, just short of
// the controls at 80.
constexpr uint32_t kLabel = qv::kAlignRight;
constexpr uint32_t kEdit = kTab | qv::kAutoHScroll | qv::kBorder;

// Only OK and Cancel start visible. The two alignment lists share one row, at 60 and 126, so their
// label is cut to 54 wide to end before the first. The shadow controls are placed relative to the
// dialog, not to their group box, and must be moved along with it. The mnemonics are all
// different, which is why the shadow colour uses O where the text colour has C; a new control
// needs a letter still free.
const qv::ControlTemplate kControls[] = {
    {Id::kTextLabel, ControlKind::Static, "Sample &Text:", 4, 8, 73, 9, kLabel},
    {Id::kTextEdit, ControlKind::Edit, "", 80, 6, 112, 12, kEdit},
    {Id::kStyleLabel, ControlKind::Static, "&Style:", 4, 22, 73, 9, kLabel},
    {Id::kStyleList, ControlKind::ComboBoxList, "", 80, 22, 83, 68, kTab | qv::kVScroll},
    {Id::kTextColorLabel, ControlKind::Static, "Text &Color:", 4, 41, 73, 9, kLabel},
    {Id::kTextColorPicker, ControlKind::OwnerDrawButton, "", 80, 40, 43, 14, kTab},
    {Id::kBorderColorLabel, ControlKind::Static, "&BorderColor:", 4, 59, 73, 9, kLabel},
    {Id::kBorderColorPicker, ControlKind::OwnerDrawButton, "", 80, 58, 43, 14, kTab},
    {Id::kAlignmentLabel, ControlKind::Static, "&Alignment:", 4, 77, 54, 9, kLabel},
    {Id::kAlignment1List, ControlKind::ComboBoxList, "", 60, 75, 65, 45, kTab},
    {Id::kAlignment2List, ControlKind::ComboBoxList, "", 126, 75, 65, 45, kTab},
    {Id::kWordWrapCheck, ControlKind::CheckBox, "&Word Wrap", 80, 91, 73, 10, kTab},
    {Id::kAngleLabel, ControlKind::Static, "A&ngle:", 4, 109, 72, 8, kLabel},
    {Id::kAngleEdit, ControlKind::Edit, "", 80, 107, 31, 13, kEdit},
    {Id::kFontButton, ControlKind::PushButton, "&Font...", 80, 126, 49, 15, kTab},
    {Id::kUseForeImageCheck, ControlKind::CheckBox, "Use Foreground &Image", 52, 149, 117, 10, kTab},
    {Id::kForeImageButton, ControlKind::PushButton, "...", 174, 147, 14, 12, kTab},
    {Id::kShadowGroup, ControlKind::GroupBox, "Shadow:", 25, 164, 98, 57, 0},
    {Id::kShadowColorLabel, ControlKind::Static, "C&olor:", 38, 175, 20, 8, kLabel},
    {Id::kShadowColorPicker, ControlKind::OwnerDrawButton, "", 69, 172, 43, 14, kTab},
    {Id::kShadowXLabel, ControlKind::Static, "&X:", 38, 191, 10, 8, kLabel},
    {Id::kShadowXEdit, ControlKind::Edit, "", 54, 190, 22, 12, kEdit},
    {Id::kShadowYLabel, ControlKind::Static, "&Y:", 38, 205, 9, 8, kLabel},
    {Id::kShadowYEdit, ControlKind::Edit, "", 54, 205, 22, 12, kEdit},
    {Id::kPreviewButton, ControlKind::PushButton, "Pre&view", 196, 166, 142, 14, kTab},
    {1, ControlKind::DefPushButton, "OK", 140, 168, 50, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 140, 186, 50, 14, qv::kVisible | kTab},
    {9, ControlKind::PushButton, "&Help", 140, 204, 50, 14, kTab},
    {Id::kPreviewArea, ControlKind::OwnerDrawButton, "", 196, 5, 141, 156, qv::kDisabled},
};

}  // namespace

// The shadow group reaches lowest, to 164 + 57 = 221 of 226, and the preview button furthest
// right, to 196 + 142 = 338 of 342. A longer option column needs a taller dialog.
const qv::DialogTemplate kTextTemplate = {
    Id::kTemplateId, "Text Options", 342, 226, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame,
    kControls, std::size(kControls)};
