// Closes every dialog the calling thread opens, as a user would at once:
// when a dialog has handled WM_INITDIALOG, a click on one of its buttons is
// posted to it and its own modal loop delivers it. Counts the dialogs seen.
#pragma once
#include <windows.h>

class DialogCloser {
public:
    explicit DialogCloser(int buttonId) {
        button_ = buttonId;
        seen_ = 0;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, Hook, nullptr, GetCurrentThreadId());
    }
    ~DialogCloser() {
        if (hook_) UnhookWindowsHookEx(hook_);
        hook_ = nullptr;
    }
    DialogCloser(const DialogCloser&) = delete;
    DialogCloser& operator=(const DialogCloser&) = delete;

    bool Installed() const { return hook_ != nullptr; }
    int DialogsSeen() const { return seen_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_INITDIALOG) {
            ++seen_;
            PostMessageA(message->hwnd, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(message->hwnd, button_)));
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HHOOK hook_ = nullptr;
    static inline int button_ = IDCANCEL;
    static inline int seen_ = 0;
};
