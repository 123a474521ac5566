// Writes the dialog templates of the linked table source as an .rc file of
// DIALOGEX resources, so that the Win32 dialogs and the headless backend are
// built from the same tables.
//
//   rcgen [OUTPUT.rc]      (standard output without an argument)
#include "rcgen.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qv::ControlKind;
using qv::ControlTemplate;
using qv::DialogTemplate;

// An .rc string literal: quotes are doubled and backslashes escaped, as the
// resource compiler reads them; & stays, it marks the mnemonic.
std::string Quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '"': out += "\"\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) throw std::runtime_error("control character in a template text: " + std::string(text));
            out += char(c);
        }
    }
    return out + "\"";
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : " | ") + part;
    return out;
}

struct ControlClass {
    std::string name;
    std::vector<std::string> styles;  // the kind's own style bits
};

std::string TextAlignment(uint32_t style, const char* left, const char* right, const char* center) {
    if (style & qv::kAlignRight) return right;
    if (style & qv::kAlignCenter) return center;
    return left;
}

ControlClass ClassOf(const ControlTemplate& control) {
    const uint32_t s = control.style;
    switch (control.kind) {
    case ControlKind::Static: {
        ControlClass label{"Static", {TextAlignment(s, "SS_LEFT", "SS_RIGHT", "SS_CENTER")}};
        if (s & qv::kSunken) label.styles.push_back("SS_SUNKEN");
        return label;
    }
    case ControlKind::GroupBox: return {"Button", {"BS_GROUPBOX"}};
    case ControlKind::PushButton: return {"Button", {"BS_PUSHBUTTON"}};
    case ControlKind::DefPushButton: return {"Button", {"BS_DEFPUSHBUTTON"}};
    case ControlKind::OwnerDrawButton: return {"Button", {"BS_OWNERDRAW"}};
    case ControlKind::CheckBox: return {"Button", {"BS_AUTOCHECKBOX"}};
    case ControlKind::Edit: {
        ControlClass edit{"Edit", {TextAlignment(s, "ES_LEFT", "ES_RIGHT", "ES_CENTER")}};
        if (s & qv::kAutoHScroll) edit.styles.push_back("ES_AUTOHSCROLL");
        if (s & qv::kNumber) edit.styles.push_back("ES_NUMBER");
        if (s & qv::kMultiLine) edit.styles.push_back("ES_MULTILINE");
        return edit;
    }
    case ControlKind::TreeView: {
        ControlClass tree{"SysTreeView32", {}};
        if (s & qv::kTreeStandard)
            // With info tips: an item cut at the tree's edge shows its whole text.
            tree.styles = {"TVS_HASBUTTONS", "TVS_HASLINES", "TVS_LINESATROOT", "TVS_SHOWSELALWAYS", "TVS_INFOTIP"};
        if (s & qv::kTreeNoDragDrop) tree.styles.push_back("TVS_DISABLEDRAGDROP");
        return tree;
    }
    case ControlKind::ScrollBarHorz: return {"ScrollBar", {"SBS_HORZ"}};
    case ControlKind::ComboBoxList: {
        ControlClass combo{"ComboBox", {"CBS_DROPDOWNLIST"}};
        if (s & qv::kSort) combo.styles.push_back("CBS_SORT");
        return combo;
    }
    case ControlKind::ListBox: {
        ControlClass list{"ListBox", {"LBS_NOTIFY"}};
        if (s & qv::kSort) list.styles.push_back("LBS_SORT");
        return list;
    }
    case ControlKind::Custom:
        if (!control.className || !*control.className)
            throw std::runtime_error("custom control " + std::to_string(control.id) + " without a class name");
        return {control.className, {}};
    }
    throw std::runtime_error("control " + std::to_string(control.id) + " of an unknown kind");
}

// The window style bits every kind shares. A CONTROL statement is visible
// unless told otherwise, so hidden controls say NOT WS_VISIBLE.
std::vector<std::string> WindowStyles(uint32_t s) {
    std::vector<std::string> styles{"WS_CHILD", (s & qv::kVisible) ? "WS_VISIBLE" : "NOT WS_VISIBLE"};
    if (s & qv::kDisabled) styles.push_back("WS_DISABLED");
    if (s & qv::kTabStop) styles.push_back("WS_TABSTOP");
    if (s & qv::kGroup) styles.push_back("WS_GROUP");
    if (s & qv::kBorder) styles.push_back("WS_BORDER");
    if (s & qv::kVScroll) styles.push_back("WS_VSCROLL");
    return styles;
}

void WriteControl(std::ostream& out, const ControlTemplate& control) {
    const ControlClass controlClass = ClassOf(control);
    std::vector<std::string> styles = WindowStyles(control.style);
    styles.insert(styles.end(), controlClass.styles.begin(), controlClass.styles.end());
    out << "    CONTROL " << Quoted(control.text) << ", " << control.id << ", " << Quoted(controlClass.name.c_str())
        << ", " << Join(styles) << ", " << control.x << ", " << control.y << ", " << control.cx << ", "
        << control.cy;
    if (control.style & qv::kClientEdge) out << ", WS_EX_CLIENTEDGE";
    out << "\n";
}

void WriteDialog(std::ostream& out, const DialogTemplate& dialog) {
    std::vector<std::string> styles{"WS_POPUP"};
    if (dialog.style & qv::kDialogModalFrame) styles.insert(styles.begin(), "DS_MODALFRAME");
    if (dialog.fontName) styles.insert(styles.begin(), "DS_SETFONT");
    if (dialog.style & qv::kDialogCaption) styles.push_back("WS_CAPTION");
    if (dialog.style & qv::kDialogSysMenu) styles.push_back("WS_SYSMENU");

    out << dialog.id << " DIALOGEX 0, 0, " << dialog.cx << ", " << dialog.cy << "\n";
    out << "STYLE " << Join(styles) << "\n";
    if (dialog.style & qv::kDialogContextHelp) out << "EXSTYLE WS_EX_CONTEXTHELP\n";
    if (dialog.caption) out << "CAPTION " << Quoted(dialog.caption) << "\n";
    if (dialog.fontName) out << "FONT " << dialog.pointSize << ", " << Quoted(dialog.fontName) << "\n";
    out << "BEGIN\n";
    for (size_t i = 0; i < dialog.controlCount; ++i) WriteControl(out, dialog.controls[i]);
    out << "END\n\n";
}

std::string GenerateRc(const qv::TemplateModule& module) {
    std::ostringstream out;
    out << "// Generated by tools/rcgen from the dialog template tables of " << (module.name ? module.name : "?")
        << ". Do not edit.\n";
    out << "#include <windows.h>\n#include <commctrl.h>\n\n";
    std::set<int32_t> ids;
    for (size_t i = 0; i < module.count; ++i) {
        const DialogTemplate& dialog = *module.templates[i];
        if (dialog.id <= 0 || dialog.id > 0xFFFF || !ids.insert(dialog.id).second)
            throw std::runtime_error("template identifier " + std::to_string(dialog.id) +
                                     " is not a unique 16-bit resource number");
        WriteDialog(out, dialog);
    }
    return out.str();
}

// Writes beside the target and renames, so that a failed run leaves no
// half-written .rc behind for the build to pick up.
void WriteFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string rc = GenerateRc(TemplatesForRc());
        if (argc > 1)
            WriteFile(argv[1], rc);
        else
            std::cout << rc;
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "rcgen: " << failure.what() << "\n";
        return 1;
    }
}
