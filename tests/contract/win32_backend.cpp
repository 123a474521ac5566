// The view contract's probes on the Win32 backend: the dialog runs from the
// test program's RT_DIALOG resource, as the other Win32 view tests run it;
// pixels are read from the controls' windows, the cursor and the selection
// from USER.
#include "qv/win32/windows_api.h"

#include "../win32/test_dialog.h"
#include "qv/win32/dialog_window.h"
#include "view_contract.h"

namespace view_contract {

const bool kSimulated = false;

int32_t RunContractDialog(ContractDialog& dialog, qv::ModalDriver driver) {
    return RunTestDialog(dialog, std::move(driver));
}

Cursor CurrentCursor() {
    HCURSOR cursor = GetCursor();
    if (cursor == LoadCursorA(nullptr, IDC_ARROW)) return Cursor::Arrow;
    return cursor == LoadCursorA(nullptr, IDC_WAIT) ? Cursor::Wait : Cursor::Other;
}

void ShowArrowCursor(qv::DialogView&) { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }

bool IsArrowCursor(qv::CursorToken token) {
    return reinterpret_cast<HCURSOR>(token) == LoadCursorA(nullptr, IDC_ARROW);
}

int TotalBeeps() { return -1; }

qv::ColorRef ItemPixel(qv::DialogView& view, int32_t id, int32_t x, int32_t y) {
    HWND item = qv::win32::ItemWindow(view, id);
    HDC dc = GetDC(item);
    const qv::ColorRef color = GetPixel(dc, x, y);
    ReleaseDC(item, dc);
    return color;
}

void SetItemPixel(qv::DialogView& view, int32_t id, int32_t x, int32_t y, qv::ColorRef color) {
    HWND item = qv::win32::ItemWindow(view, id);
    HDC dc = GetDC(item);
    SetPixel(dc, x, y, color);
    ReleaseDC(item, dc);
}

Selection EditSelection(qv::DialogView& view, int32_t id) {
    DWORD start = 0, end = 0;
    SendMessageA(qv::win32::ItemWindow(view, id), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {int32_t(start), int32_t(end)};
}

ScrollRange GetScrollRange(qv::DialogView& view, int32_t id) {
    int minimum = 0, maximum = 0;
    if (!GetScrollRange(qv::win32::ItemWindow(view, id), SB_CTL, &minimum, &maximum)) return {0, 0};
    return {minimum, maximum};
}

int32_t ControlScrollPos(qv::DialogView& view, int32_t id) {
    return GetScrollPos(qv::win32::ItemWindow(view, id), SB_CTL);
}

void ViewContract::SetUp() {}

void ViewContract::TearDown() { qv::SetModalDriver(nullptr); }

}  // namespace view_contract
