// Checks that the Wine prefix gives the dialogs the fonts they are laid out
// for: "MS Sans Serif" 8, the templates' font, resolves to itself and gives
// the base units the headless backend uses, and "Tahoma", the text dialog's
// default face, resolves to itself. Without Wine's own fonts in the prefix
// both fall back to some other face, the dialogs change size and the layout
// tests fail one pixel off. Prints what it found; exit code 1 when the
// environment is not the expected one.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "qv/platform/dialog_template.h"

namespace {

struct FontFound {
    bool created = false;
    int baseX = 0, baseY = 0;
    char face[LF_FACESIZE] = {};
};

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void AppendString(std::vector<WORD>& words, const wchar_t* text) {
    do words.push_back(WORD(*text));
    while (*text++);
}

// A hidden dialog with the font as a template's FONT statement gives it.
FontFound DialogWithFont(const wchar_t* face, WORD pointSize) {
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD));
    DLGTEMPLATE header{};
    header.style = DS_SETFONT | WS_POPUP;
    header.cx = 100;
    header.cy = 50;
    std::memcpy(words.data(), &header, sizeof header);
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    AppendString(words, L"");
    words.push_back(pointSize);
    AppendString(words, face);

    FontFound found;
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<const DLGTEMPLATE*>(words.data()), nullptr,
                                             QuietProc, 0);
    if (!dialog) return found;
    found.created = true;
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    found.baseX = units.right;
    found.baseY = units.bottom;
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    GetTextFaceA(dc, sizeof found.face, found.face);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
    return found;
}

}  // namespace

int main() {
    bool ok = true;
    const FontFound templateFont = DialogWithFont(L"MS Sans Serif", 8);
    const FontFound textFont = DialogWithFont(L"Tahoma", 8);
    if (!templateFont.created || !textFont.created) {
        std::printf("wine environment: cannot create a dialog (is there a display?)\n");
        return 1;
    }
    std::printf("wine environment: \"MS Sans Serif\" 8 gives \"%s\", base units %d x %d; \"Tahoma\" gives \"%s\"\n",
                templateFont.face, templateFont.baseX, templateFont.baseY, textFont.face);
    if (std::strcmp(templateFont.face, "MS Sans Serif") != 0) {
        std::printf("wine environment: the templates' font \"MS Sans Serif\" is missing (it falls back to \"%s\")\n",
                    templateFont.face);
        ok = false;
    } else if (templateFont.baseX != qv::kTemplateFontBaseUnitX || templateFont.baseY != qv::kTemplateFontBaseUnitY) {
        std::printf("wine environment: base units %d x %d, expected %d x %d (another DPI or font file?)\n",
                    templateFont.baseX, templateFont.baseY, qv::kTemplateFontBaseUnitX, qv::kTemplateFontBaseUnitY);
        ok = false;
    }
    if (std::strcmp(textFont.face, "Tahoma") != 0) {
        std::printf("wine environment: the text dialog's default font \"Tahoma\" is missing (it falls back to \"%s\")\n",
                    textFont.face);
        ok = false;
    }
    if (!ok) {
        std::printf("wine environment: this Wine reads fonts only from the prefix's C:\\windows\\Fonts and from "
                    "fontconfig: install fonts-wine and copy /usr/share/wine/fonts/* into "
                    "$WINEPREFIX/drive_c/windows/Fonts (run.sh does both)\n");
    }
    return ok ? 0 : 1;
}
