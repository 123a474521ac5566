// The text dialog as an application meets it under Wine: the real font
// chooser opened with the Font button and driven as a user would (a face,
// a size and a colour picked, or the chooser cancelled), and what the run
// leaves in the record: the font, the text colour, and which font was
// deleted. Uses only the public header and the built DLLs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "qvdlgefx14n.h"

namespace {

// The font chooser's controls (the platform's font dialog template).
constexpr int kFaceList = 0x470;   // cmb1
constexpr int kSizeList = 0x472;   // cmb3
constexpr int kColorList = 0x473;  // cmb4
constexpr int kFontButton = 6617;
constexpr int kMaxTicks = 150;  // 15 s at most before everything is cancelled

enum class Step { OpenChooser, Choose, CloseTextDialog, Done };

struct Drive {
    bool pick = true;
    Step step = Step::OpenChooser;
    int ticks = 0;
    bool timedOut = false;
    std::string face;
    int sizePoints = 0;
    COLORREF color = 0;
    HWND textDialog = nullptr;
};
Drive gDrive;

struct Finder {
    HWND textDialog;
    HWND found;
};

BOOL CALLBACK FindTextDialog(HWND window, LPARAM param) {
    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (std::strcmp(caption, "Text Options") == 0 && IsWindowVisible(window)) {
        reinterpret_cast<Finder*>(param)->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindChooser(HWND window, LPARAM param) {
    auto* finder = reinterpret_cast<Finder*>(param);
    if (window != finder->textDialog && GetWindow(window, GW_OWNER) == finder->textDialog &&
        GetDlgItem(window, kFaceList) && IsWindowVisible(window)) {
        finder->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowOfThread(WNDENUMPROC proc, HWND textDialog) {
    Finder finder{textDialog, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), proc, reinterpret_cast<LPARAM>(&finder));
    return finder.found;
}

std::string ComboText(HWND combo, int index) {
    char text[LF_FACESIZE + 32] = {};
    if (SendMessageA(combo, CB_GETLBTEXTLEN, index, 0) < LRESULT(sizeof text))
        SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// Selects an entry as the user's click does: the selection, then the
// chooser's own CBN_SELCHANGE.
void ChooseEntry(HWND chooser, int id, int index) {
    HWND combo = GetDlgItem(chooser, id);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Acts as the user from inside whichever modal loop runs.
void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    Drive& d = gDrive;
    if (++d.ticks > kMaxTicks && d.step != Step::Done) {
        d.timedOut = true;
        if (HWND chooser = FindWindowOfThread(FindChooser, d.textDialog)) PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
        if (d.textDialog) PostMessageA(d.textDialog, WM_COMMAND, IDCANCEL, 0);
        d.step = Step::Done;
        return;
    }
    switch (d.step) {
    case Step::OpenChooser:
        d.textDialog = FindWindowOfThread(FindTextDialog, nullptr);
        if (!d.textDialog) return;
        d.step = Step::Choose;
        PostMessageA(d.textDialog, WM_COMMAND, MAKEWPARAM(kFontButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(d.textDialog, kFontButton)));
        return;
    case Step::Choose: {
        HWND chooser = FindWindowOfThread(FindChooser, d.textDialog);
        if (!chooser) return;
        if (d.pick) {
            // The last face of the list (not the starting one), its first
            // size, and the colour list's second entry.
            HWND faces = GetDlgItem(chooser, kFaceList);
            const int faceCount = int(SendMessageA(faces, CB_GETCOUNT, 0, 0));
            if (faceCount > 0) {
                ChooseEntry(chooser, kFaceList, faceCount - 1);
                d.face = ComboText(faces, faceCount - 1);
            }
            // A size other than the starting 9 points.
            HWND sizes = GetDlgItem(chooser, kSizeList);
            const int sizeCount = int(SendMessageA(sizes, CB_GETCOUNT, 0, 0));
            if (sizeCount > 0) {
                ChooseEntry(chooser, kSizeList, sizeCount - 1);
                d.sizePoints = std::atoi(ComboText(sizes, sizeCount - 1).c_str());
            }
            HWND colors = GetDlgItem(chooser, kColorList);
            ChooseEntry(chooser, kColorList, 1);
            d.color = COLORREF(SendMessageA(colors, CB_GETITEMDATA, 1, 0));
        }
        PostMessageA(chooser, WM_COMMAND, d.pick ? IDOK : IDCANCEL, 0);
        d.step = Step::CloseTextDialog;
        return;
    }
    case Step::CloseTextDialog:
        if (FindWindowOfThread(FindChooser, d.textDialog)) return;  // still closing
        PostMessageA(d.textDialog, WM_COMMAND, IDOK, 0);
        d.step = Step::Done;
        return;
    case Step::Done: return;
    }
}

class TextClient : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs_ = LoadLibraryA("QVDLGEFX14N.DLL");
        kernel_ = LoadLibraryA("QVDLGKRN14N.DLL");
        ASSERT_TRUE(dialogs_ && kernel_);
        getText_ = reinterpret_cast<PFN_Q_DLGGETTEXT>(reinterpret_cast<void (*)()>(GetProcAddress(dialogs_, "Q_DlgGetText")));
        auto init = reinterpret_cast<int32_t(__stdcall*)()>(reinterpret_cast<void (*)()>(GetProcAddress(kernel_, "Q_DlgInit")));
        ASSERT_TRUE(getText_ && init);
        init();
    }
    void TearDown() override {
        if (kernel_) {
            if (auto done = reinterpret_cast<int32_t(__stdcall*)()>(reinterpret_cast<void (*)()>(GetProcAddress(kernel_, "Q_DlgFree")))) done();
            FreeLibrary(kernel_);
        }
        if (dialogs_) FreeLibrary(dialogs_);
    }

    // Runs the dialog with the Font button, the caller's font in the record,
    // and the user driving the chooser.
    int32_t Run(bool pick, TEXTPARAMS& p) {
        gDrive = Drive{};
        gDrive.pick = pick;
        std::memset(&p, 0, sizeof p);
        p.structSize = sizeof p;
        p.text = text_;
        p.textMax = sizeof text_;
        p.textColor = 0x0000FF;
        p.flags = TXF_SHOWTEXT | TXF_SHOWFONT | TXF_SHOWPREVIEW | TXF_AUTOPREVIEW;
        p.font = callerFont_ = MakeFont();
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, OnTick);
        const int32_t status = getText_(nullptr, &p);
        KillTimer(nullptr, timer);
        return status;
    }

    static HFONT MakeFont() {
        LOGFONTA font{};
        font.lfHeight = -12;
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(font.lfFaceName, "Tahoma");
        return CreateFontIndirectA(&font);
    }

    HMODULE dialogs_ = nullptr;
    HMODULE kernel_ = nullptr;
    PFN_Q_DLGGETTEXT getText_ = nullptr;
    HFONT callerFont_ = nullptr;
    char text_[32] = "Font test";
};

TEST_F(TextClient, PickingAFontInTheChooserReplacesAndDeletesTheOldOne) {
    TEXTPARAMS p;
    const int32_t status = Run(true, p);
    ASSERT_FALSE(gDrive.timedOut) << "the chooser was not found or did not close";
    EXPECT_EQ(status, DLG_STATUS_OK);
    ASSERT_FALSE(gDrive.face.empty());
    ASSERT_NE(p.font, nullptr);
    EXPECT_NE(p.font, callerFont_);
    EXPECT_EQ(GetObjectType(callerFont_), 0u) << "the font the record held was deleted";
    LOGFONTA chosen{};
    ASSERT_EQ(GetObjectA(p.font, sizeof chosen, &chosen), int(sizeof chosen));
    EXPECT_STREQ(chosen.lfFaceName, gDrive.face.c_str());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_GT(gDrive.sizePoints, 9);
    EXPECT_EQ(-chosen.lfHeight, MulDiv(gDrive.sizePoints, dpi, 72)) << gDrive.sizePoints << " points";
    EXPECT_EQ(p.textColor, gDrive.color);
    EXPECT_NE(p.textColor, 0x0000FFu);
    DeleteObject(p.font);
}

TEST_F(TextClient, CancellingTheChooserChangesNothing) {
    TEXTPARAMS p;
    const int32_t status = Run(false, p);
    ASSERT_FALSE(gDrive.timedOut) << "the chooser was not found or did not close";
    EXPECT_EQ(status, DLG_STATUS_OK);
    EXPECT_EQ(p.font, callerFont_);
    EXPECT_EQ(GetObjectType(callerFont_), DWORD(OBJ_FONT));
    EXPECT_EQ(p.textColor, 0x0000FFu);
    DeleteObject(callerFont_);
}

}  // namespace
