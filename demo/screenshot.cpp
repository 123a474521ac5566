#include "screenshot.h"

#include <windows.h>

#include "qv/win32/open_file_answer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string gPath;
UINT_PTR gTimer = 0;
bool gTaken = false;

BOOL CALLBACK TakeDialogWindow(HWND window, LPARAM out) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindOpenDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeDialogWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool SaveWindowBmp(HWND window, const std::string& path) {
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    // The dialog's own pixels as they are on screen.
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();

    const DWORD stride = ((width * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + stride * height;
    bool ok = false;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
             std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
             std::fwrite(bits, stride * height, 1, out) == 1;
        ok = (std::fclose(out) == 0) && ok;
    }
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ok;
}

void CALLBACK CaptureTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindOpenDialog();
    if (!dialog) return;  // not open yet: try again on the next tick
    KillTimer(nullptr, gTimer);
    gTimer = 0;
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    gTaken = SaveWindowBmp(dialog, gPath);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace

void ArmDialogScreenshot(const char* path, unsigned delayMs) {
    gPath = path;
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

