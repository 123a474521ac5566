/*
 * Holds the dialog templates the Win32 tests open, as constant tables, and makes them known to the
 * platform layer. The tables sit in two modules: one lists the templates that are also written to
 * the program's resources, the other a template absent from them. The same resource module object
 * is handed to the generator and to the registration, so both work from one list.
 * RegisterTestTemplates has to run before a test opens one of the dialogs; it also registers the
 * window class of the custom panel.
 */
#include "test_templates.h"

#include <iterator>

#include "qv/platform/dialog.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace test_templates {
namespace {

using qv::ControlKind;
constexpr uint32_t kShown = qv::kVisible;
constexpr uint32_t kTab = qv::kTabStop;

// Order matters: OK comes first and is the first tab stop, where the focus lands by default. The
// hidden preview, the hidden button and the sunken area lack kShown, so they exist without being
// visible; the visible preview is the one owner-drawn button that gets painted on opening.
const qv::ControlTemplate kAllKindsControls[] = {
    {qv::kIdOk, ControlKind::DefPushButton, "OK", 200, 6, 50, 14, kShown | kTab | qv::kGroup},
    {qv::kIdCancel, ControlKind::PushButton, "Cancel", 200, 23, 50, 14, kShown | kTab},
    {kLabel, ControlKind::Static, kLabelText, 4, 4, 90, 9, kShown | qv::kGroup | qv::kAlignRight},
    {kTextEdit, ControlKind::Edit, "", 4, 16, 60, 13, kShown | kTab | qv::kAutoHScroll | qv::kBorder},
    {kNumberEdit, ControlKind::Edit, "12", 70, 16, 30, 13, kShown | kTab | qv::kNumber | qv::kClientEdge},
    {kTree, ControlKind::TreeView, "Tree1", 4, 34, 96, 60,
     kShown | kTab | qv::kTreeStandard | qv::kTreeNoDragDrop | qv::kBorder | qv::kClientEdge},
    {kPreview, ControlKind::OwnerDrawButton, "", 106, 4, 80, 50, kShown},
    {kHiddenPreview, ControlKind::OwnerDrawButton, "", 106, 58, 40, 20, qv::kDisabled},
    {kCheck, ControlKind::CheckBox, "&Check", 106, 82, 60, 10, kShown | kTab},
    {kGroupBox, ControlKind::GroupBox, "Group", 4, 98, 96, 40, kShown},
    {kScrollBar, ControlKind::ScrollBarHorz, "", 10, 110, 80, 10, kShown},
    {kCombo, ControlKind::ComboBoxList, "", 106, 96, 80, 60, kShown | kTab | qv::kVScroll},
    {kList, ControlKind::ListBox, "", 106, 114, 80, 30, kShown | kTab | qv::kVScroll | qv::kSort | qv::kBorder},
    {kPanel, ControlKind::Custom, "", 190, 60, 40, 30, kShown, kPanelClass},
    {kHiddenButton, ControlKind::PushButton, "Hidden", 200, 100, 50, 14, kTab},
    {kDisabledButton, ControlKind::PushButton, "Disabled", 200, 117, 50, 14, kShown | kTab | qv::kDisabled},
    {kNestButton, ControlKind::PushButton, "&Nest", 200, 134, 50, 14, kShown | kTab},
    {qv::kIdHelp, ControlKind::PushButton, "&Help", 200, 40, 50, 14, kShown | kTab},
    {kSunkenArea, ControlKind::Static, "", 4, 152, 120, 44, qv::kSunken},
};

const qv::ControlTemplate kSmallControls[] = {
    {qv::kIdOk, ControlKind::DefPushButton, "OK", 10, 10, 50, 14, kShown | kTab},
};

// The second control names a window class that is not registered, so Windows cannot create it and
// the whole dialog fails to open.
const qv::ControlTemplate kBrokenControls[] = {
    {qv::kIdOk, ControlKind::DefPushButton, "OK", 10, 10, 50, 14, kShown | kTab},
    {7301, ControlKind::Custom, "", 10, 30, 50, 14, kShown, "QvNoSuchWindowClass"},
};

// kUnlisted is left out, so the generated resources do not contain it and opening it fails for
// lack of a resource.
const qv::DialogTemplate* const kResourceTemplates[] = {&kAllKinds, &kContextHelp, &kBroken};

// A static inside the function gives each caller the same object. Its nativeModule is filled in
// later by RegisterTestTemplates; the generator's path through TemplatesForRc does not set it.
qv::TemplateModule& ResourceModule() {
    static qv::TemplateModule module{"win32_platform_tests", nullptr, kResourceTemplates,
                                     std::size(kResourceTemplates)};
    return module;
}

}  // namespace

const qv::DialogTemplate kAllKinds = {kAllKindsDialog, "All kinds", 256, 200, "MS Sans Serif", 8,
                                      qv::kDialogCaption | qv::kDialogSysMenu, kAllKindsControls,
                                      std::size(kAllKindsControls)};
const qv::DialogTemplate kContextHelp = {kContextHelpDialog, "Context help", 70, 34, "MS Sans Serif", 8,
                                         qv::kDialogCaption | qv::kDialogSysMenu | qv::kDialogContextHelp |
                                             qv::kDialogModalFrame,
                                         kSmallControls, std::size(kSmallControls)};
const qv::DialogTemplate kBroken = {kBrokenDialog, "Broken", 70, 50, "MS Sans Serif", 8, qv::kDialogCaption,
                                    kBrokenControls, std::size(kBrokenControls)};
const qv::DialogTemplate kUnlisted = {kUnlistedDialog, "Unlisted", 70, 34, "MS Sans Serif", 8, qv::kDialogCaption,
                                      kSmallControls, std::size(kSmallControls)};

#if defined(_WIN32)
void RegisterTestTemplates() {
    static qv::TemplateModule& resources = ResourceModule();
    // A module of its own for the template that has no resource in the program.
    static const qv::DialogTemplate* const unlisted[] = {&kUnlisted};
    static qv::TemplateModule unlistedModule{"unlisted", nullptr, unlisted, std::size(unlisted)};
    // A static initialised by a lambda runs its body once, however often the function is called,
    // so neither the class nor the modules are registered twice.
    static const bool registered = [] {
        WNDCLASSA panel{};
        panel.lpfnWndProc = DefWindowProcA;
        panel.hInstance = GetModuleHandleA(nullptr);
        panel.lpszClassName = kPanelClass;
        // A system colour used as a class brush is passed as its index plus one, which keeps index
        // 0 apart from a null brush.
        panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        RegisterClassA(&panel);
        resources.nativeModule = GetModuleHandleA(nullptr);
        unlistedModule.nativeModule = GetModuleHandleA(nullptr);
        qv::RegisterTemplateModule(&resources);
        qv::RegisterTemplateModule(&unlistedModule);
        return true;
    }();
    (void)registered;
}
#endif

}  // namespace test_templates

// The resource generator writes these templates into the test program's .rc.
const qv::TemplateModule& TemplatesForRc() { return test_templates::ResourceModule(); }
