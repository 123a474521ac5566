// Dialog templates of the Win32 backend's tests. The same tables are turned
// into the test program's RT_DIALOG resources by the .rc generator.
#pragma once
#include "qv/platform/dialog_template.h"

namespace test_templates {

// The dialog with one control of every kind.
constexpr int32_t kAllKindsDialog = 7100;
constexpr int32_t kLabel = 7101;        // right-aligned static with quotes, & and a backslash
constexpr int32_t kTextEdit = 7102;
constexpr int32_t kNumberEdit = 7103;   // starts with "12"
constexpr int32_t kTree = 7104;
constexpr int32_t kPreview = 7105;      // owner-drawn, visible
constexpr int32_t kHiddenPreview = 7106;  // owner-drawn, hidden and disabled
constexpr int32_t kCheck = 7107;
constexpr int32_t kGroupBox = 7108;
constexpr int32_t kScrollBar = 7109;
constexpr int32_t kCombo = 7110;
constexpr int32_t kList = 7111;
constexpr int32_t kPanel = 7112;        // custom class kPanelClass
constexpr int32_t kHiddenButton = 7113;
constexpr int32_t kDisabledButton = 7114;
constexpr int32_t kNestButton = 7115;
constexpr int32_t kSunkenArea = 7116;   // sunken static, hidden: the place of a framework child window

constexpr const char* kLabelText = "Say \"A&B\" \\ done";
constexpr const char* kPanelClass = "QvTestPanel";

// A small dialog with the context-help title-bar button and the modal frame.
constexpr int32_t kContextHelpDialog = 7200;
// A dialog whose custom control class does not exist: it cannot be created.
constexpr int32_t kBrokenDialog = 7300;
// A template without a resource in the program.
constexpr int32_t kUnlistedDialog = 7400;

extern const qv::DialogTemplate kAllKinds;
extern const qv::DialogTemplate kContextHelp;
extern const qv::DialogTemplate kBroken;
extern const qv::DialogTemplate kUnlisted;

// Registers the program's templates (with the program as their module) and
// the custom control class; safe to call more than once.
void RegisterTestTemplates();

}  // namespace test_templates
