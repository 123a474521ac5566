#include "screenshot.h"

#include <windows.h>

#include "bmp_file.h"
#include "qv/win32/open_file_answer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string gPath;
UINT_PTR gTimer = 0;
bool gTaken = false;
int gClickButton = 0;
bool gClicked = false;

BOOL CALLBACK TakeDialogWindow(HWND window, LPARAM out) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && std::string(className) == "#32770")
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
    return TRUE;
}

// The dialogs this thread shows; the one the user can act on (a nested
// dialog disables the dialog beneath it) comes first.
std::vector<HWND> OpenDialogs() {
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialogWindow, reinterpret_cast<LPARAM>(&found));
    std::stable_partition(found.begin(), found.end(), [](HWND w) { return IsWindowEnabled(w) != FALSE; });
    return found;
}

HWND FindOpenDialog() {
    const std::vector<HWND> dialogs = OpenDialogs();
    return dialogs.empty() ? nullptr : dialogs.front();
}

// The screen's pixels inside the smallest rectangle around the windows.
bool SaveWindowsBmp(const std::vector<HWND>& windows, const std::string& path) {
    RECT area = {};
    for (HWND window : windows) {
        RECT rect;
        GetWindowRect(window, &rect);
        UnionRect(&area, &area, &rect);
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;

    Image24 image(width, height);
    HDC screen = GetDC(nullptr);
    // The dialogs' own pixels as they are on screen.
    const bool copied = image.Ready() && BitBlt(image.Dc(), 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return copied && image.SaveBmp(path);
}

void ClickOk(HWND dialog) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// Once a dialog is open (and, with a button to click, the dialog that the
// click opens over it), all of them are captured together; then each tick
// closes the foremost one with OK until none is left.
void CALLBACK CaptureTimer(HWND, UINT, UINT_PTR, DWORD) {
    const std::vector<HWND> dialogs = OpenDialogs();
    if (dialogs.empty()) return;  // not open yet: try again on the next tick
    if (!gTaken) {
        if (gClickButton && !gClicked) {
            gClicked = true;
            PostMessageA(dialogs.front(), WM_COMMAND, MAKEWPARAM(gClickButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialogs.front(), gClickButton)));
            return;
        }
        if (gClickButton) {
            if (dialogs.size() < 2) return;  // the nested dialog is still opening
            // Moved down and to the right, so that the dialog beneath shows too.
            RECT beneath;
            GetWindowRect(dialogs.back(), &beneath);
            SetWindowPos(dialogs.front(), nullptr, beneath.left + 140, beneath.top + 110, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        for (HWND dialog : dialogs) RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        gTaken = SaveWindowsBmp(dialogs, gPath);
    }
    if (dialogs.size() == 1) {
        KillTimer(nullptr, gTimer);
        gTimer = 0;
    }
    ClickOk(dialogs.front());
}

}  // namespace

void ArmDialogScreenshot(const char* path, unsigned delayMs, int clickButton) {
    gPath = path;
    gClickButton = clickButton;
    gTimer = SetTimer(nullptr, 0, delayMs, CaptureTimer);
}

bool ScreenshotTaken() { return gTaken; }

namespace {

struct FileChoice {
    int buttonId = 0;
    std::string path;
};
FileChoice gChoice;

void CALLBACK ChooseImageFile(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindOpenDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    HWND button = GetDlgItem(dialog, gChoice.buttonId);
    if (!button || !IsWindowEnabled(button) || !IsWindowVisible(button)) {
        std::fprintf(stderr, "qvdemo: the image button is not there to click (is an image back style chosen?)\n");
        return;
    }
    // The click runs the file dialog's own loop; the answer comes from its timer.
    qv::win32::OpenFileAnswer answer(dialog, gChoice.path);
    SendMessageA(button, BM_CLICK, 0, 0);
    if (!answer.Answered()) std::fprintf(stderr, "qvdemo: the file dialog did not open\n");
}

}  // namespace

void ArmImageFileChoice(int buttonId, const char* path, unsigned delayMs) {
    // Under Wine, drive Z: is the Unix root: an absolute Unix path is taken there.
    std::string given = path;
    if (!given.empty() && given[0] == '/') given = "Z:" + given;
    char full[MAX_PATH] = {};
    if (!GetFullPathNameA(given.c_str(), MAX_PATH, full, nullptr)) std::snprintf(full, sizeof full, "%s", given.c_str());
    gChoice = {buttonId, full};
    SetTimer(nullptr, 0, delayMs, ChooseImageFile);
}

