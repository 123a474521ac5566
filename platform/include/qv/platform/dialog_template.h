// Dialog templates as plain data: the one source from which the Win32
// RT_DIALOG resources are generated and the headless backend builds its
// controls.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qv {

enum class ControlKind : uint8_t {
    Static,           // label
    GroupBox,
    PushButton,
    DefPushButton,
    OwnerDrawButton,  // previews and colour pickers
    CheckBox,         // auto check box
    Edit,
    TreeView,
    ScrollBarHorz,
    ComboBoxList,     // drop-down list
    ListBox,
    Custom,           // a window class of the framework (className names it)
};

// Style bits of a control, independent of the platform (the generator and the
// Win32 backend map them to WS_/SS_/ES_/TVS_ bits).
enum ControlStyle : uint32_t {
    kVisible = 1u << 0,
    kDisabled = 1u << 1,
    kTabStop = 1u << 2,
    kGroup = 1u << 3,
    kBorder = 1u << 4,
    kClientEdge = 1u << 5,   // extended style
    kAlignRight = 1u << 6,   // static / edit text alignment
    kAlignCenter = 1u << 7,
    kAutoHScroll = 1u << 8,  // edit
    kNumber = 1u << 9,       // edit: digits only
    kTreeStandard = 1u << 10,  // tree: buttons, lines, lines at root, show selection always
    kVScroll = 1u << 11,
    kSort = 1u << 12,
    kMultiLine = 1u << 13,
    kSunken = 1u << 14,          // static: sunken edge
    kTreeNoDragDrop = 1u << 15,  // tree: no drag and drop
};

struct ControlTemplate {
    int32_t id;
    ControlKind kind;
    const char* text;  // default text
    int16_t x, y, cx, cy;  // dialog units
    uint32_t style;        // ControlStyle bits
    const char* className = nullptr;  // ControlKind::Custom only
};

enum DialogStyle : uint32_t {
    kDialogSysMenu = 1u << 0,
    kDialogCaption = 1u << 1,
    kDialogContextHelp = 1u << 2,
    kDialogModalFrame = 1u << 3,
};

struct DialogTemplate {
    int32_t id;
    const char* caption;
    int16_t cx, cy;  // dialog units
    const char* fontName;
    int16_t pointSize;
    uint32_t style;  // DialogStyle bits
    const ControlTemplate* controls;
    size_t controlCount;

    const ControlTemplate* Find(int32_t controlId) const {
        for (size_t i = 0; i < controlCount; ++i)
            if (controls[i].id == controlId) return &controls[i];
        return nullptr;
    }
};

// The dialog base units of the templates' font, "MS Sans Serif" 8, on
// Windows at 96 DPI and under Wine with Wine's own fonts in the prefix: the
// headless backend lays dialogs out with them, and the Wine environment
// check holds the Win32 backend to them.
constexpr int kTemplateFontBaseUnitX = 6;
constexpr int kTemplateFontBaseUnitY = 13;

// Templates of one module (the dialog library registers its own at start-up,
// so that dialogs find them as through the framework's resource chain).
struct TemplateModule {
    const char* name;
    void* nativeModule;  // the HMODULE whose RT_DIALOG resources these are (Win32), else null
    const DialogTemplate* const* templates;
    size_t count;
};

void RegisterTemplateModule(const TemplateModule* module);
void UnregisterTemplateModule(const TemplateModule* module);
// Searches the current module of this thread first (ScopedTemplateModule),
// then the registered modules, most recently registered first.
const DialogTemplate* FindDialogTemplate(int32_t templateId);
// The module that holds a template found by FindDialogTemplate, or null.
const TemplateModule* FindTemplateModule(const DialogTemplate* dialogTemplate);

// Makes a module current for this thread for the lifetime of the object, so
// that its templates are found before those of other modules (the library's
// exported functions use it for the whole call). Nests.
class ScopedTemplateModule {
public:
    explicit ScopedTemplateModule(const TemplateModule* module);
    ~ScopedTemplateModule();
    ScopedTemplateModule(const ScopedTemplateModule&) = delete;
    ScopedTemplateModule& operator=(const ScopedTemplateModule&) = delete;

private:
    const TemplateModule* previous_;
};

}  // namespace qv
