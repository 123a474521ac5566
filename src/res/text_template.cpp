// Template 6600: the text dialog. Every option row starts hidden; the
// record's flags show them and the rows below close up.
#include <iterator>

#include "templates.h"

namespace {

using qv::ControlKind;
constexpr uint32_t kTab = qv::kTabStop;
constexpr uint32_t kLabel = qv::kAlignRight;
constexpr uint32_t kEdit = kTab | qv::kAutoHScroll | qv::kBorder;

const qv::ControlTemplate kControls[] = {
    {6603, ControlKind::Static, "Sample &Text:", 4, 8, 73, 9, kLabel},
    {6604, ControlKind::Edit, "", 80, 6, 112, 12, kEdit},
    {6605, ControlKind::Static, "&Style:", 4, 22, 73, 9, kLabel},
    {6606, ControlKind::ComboBoxList, "", 80, 22, 83, 68, kTab | qv::kVScroll},
    {6607, ControlKind::Static, "Text &Color:", 4, 41, 73, 9, kLabel},
    {6608, ControlKind::OwnerDrawButton, "", 80, 40, 43, 14, kTab},
    {6609, ControlKind::Static, "&BorderColor:", 4, 59, 73, 9, kLabel},
    {6610, ControlKind::OwnerDrawButton, "", 80, 58, 43, 14, kTab},
    {6611, ControlKind::Static, "&Alignment:", 4, 77, 54, 9, kLabel},
    {6612, ControlKind::ComboBoxList, "", 60, 75, 65, 45, kTab},
    {6613, ControlKind::ComboBoxList, "", 126, 75, 65, 45, kTab},
    {6614, ControlKind::CheckBox, "&Word Wrap", 80, 91, 73, 10, kTab},
    {6615, ControlKind::Static, "A&ngle:", 4, 109, 72, 8, kLabel},
    {6616, ControlKind::Edit, "", 80, 107, 31, 13, kEdit},
    {6617, ControlKind::PushButton, "&Font...", 80, 126, 49, 15, kTab},
    {6618, ControlKind::CheckBox, "Use Foreground &Image", 52, 149, 117, 10, kTab},
    {6619, ControlKind::PushButton, "...", 174, 147, 14, 12, kTab},
    {6620, ControlKind::GroupBox, "Shadow:", 25, 164, 98, 57, 0},
    {6621, ControlKind::Static, "C&olor:", 38, 175, 20, 8, kLabel},
    {6622, ControlKind::OwnerDrawButton, "", 69, 172, 43, 14, kTab},
    {6623, ControlKind::Static, "&X:", 38, 191, 10, 8, kLabel},
    {6625, ControlKind::Edit, "", 54, 190, 22, 12, kEdit},
    {6624, ControlKind::Static, "&Y:", 38, 205, 9, 8, kLabel},
    {6626, ControlKind::Edit, "", 54, 205, 22, 12, kEdit},
    {6602, ControlKind::PushButton, "Pre&view", 196, 166, 142, 14, kTab},
    {1, ControlKind::DefPushButton, "OK", 140, 168, 50, 14, qv::kVisible | kTab},
    {2, ControlKind::PushButton, "Cancel", 140, 186, 50, 14, qv::kVisible | kTab},
    {9, ControlKind::PushButton, "&Help", 140, 204, 50, 14, kTab},
    {6601, ControlKind::OwnerDrawButton, "", 196, 5, 141, 156, qv::kDisabled},
};

}  // namespace

const qv::DialogTemplate kTextTemplate = {
    6600, "Text Options", 342, 226, "MS Sans Serif", 8,
    qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogModalFrame,
    kControls, std::size(kControls)};
