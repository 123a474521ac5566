// The open-file dialog answered from a thread timer (see open_file_answer.h).
#include "qv/win32/open_file_answer.h"

#include <dlgs.h>

#include "qv/platform/threads.h"

namespace qv::win32 {
namespace {

// Kept in every module that links the answer, used or not: a module's bytes
// tell whether it holds the test driver (shipped_dlls_check.sh).
[[gnu::used]] const char kTestDriverMarker[] = "qv-test-driver: open-file answer";

// The calling thread's answer that is waiting for its dialog.
ThreadValue& ActiveAnswerValue() {
    static ThreadValue value;
    return value;
}
OpenFileAnswer* ActiveAnswer() { return static_cast<OpenFileAnswer*>(ActiveAnswerValue().Get()); }

struct DialogSearch {
    HWND owner;
    HWND found;
};

bool HasClass(HWND window, const char* name) {
    char className[32] = {};
    ::GetClassNameA(window, className, sizeof className);
    return lstrcmpiA(className, name) == 0;
}

// The box the file name is typed into: the edit of the name combo box of
// Explorer-style dialogs (cmb13), or the edit of Wine's and the old-style
// dialogs (edt1).
HWND FileNameEdit(HWND dialog) {
    if (HWND combo = ::GetDlgItem(dialog, cmb13)) {
        if (HasClass(combo, "Edit")) return combo;
        if (HWND edit = ::FindWindowExA(combo, nullptr, "Edit", nullptr)) return edit;
        if (HWND inner = ::FindWindowExA(combo, nullptr, "ComboBox", nullptr))
            if (HWND edit = ::FindWindowExA(inner, nullptr, "Edit", nullptr)) return edit;
    }
    HWND edit = ::GetDlgItem(dialog, edt1);
    return edit && HasClass(edit, "Edit") ? edit : nullptr;
}

BOOL CALLBACK FindOpenFileDialog(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<DialogSearch*>(lParam);
    if (!::IsWindowVisible(window) || !HasClass(window, "#32770")) return TRUE;
    if (search->owner && ::GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    if (!::GetDlgItem(window, IDOK) || !FileNameEdit(window)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

OpenFileAnswer::OpenFileAnswer(HWND owner, std::optional<std::string> path, DWORD timeoutMs, UINT intervalMs)
    : owner_(owner), path_(std::move(path)), deadline_(::GetTickCount() + timeoutMs) {
    if (ActiveAnswer()) return;  // one at a time: this one never answers
    ActiveAnswerValue().Set(this);
    timer_ = ::SetTimer(nullptr, 0, intervalMs, &OpenFileAnswer::OnTimer);
}

OpenFileAnswer::~OpenFileAnswer() {
    if (timer_) ::KillTimer(nullptr, timer_);
    if (ActiveAnswer() == this) ActiveAnswerValue().Set(nullptr);
}

void CALLBACK OpenFileAnswer::OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    OpenFileAnswer* answer = ActiveAnswer();
    if (!answer || answer->timer_ != timer) {
        ::KillTimer(nullptr, timer);
        return;
    }
    if (answer->TryAnswer() || LONG(::GetTickCount() - answer->deadline_) > 0) {
        ::KillTimer(nullptr, answer->timer_);
        answer->timer_ = 0;
    }
}

bool OpenFileAnswer::TryAnswer() {
    DialogSearch search{owner_, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindOpenFileDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return false;
    HWND help = ::GetDlgItem(search.found, pshHelp);
    if (pressHelp_ && help && ::IsWindowVisible(help)) {
        ::SendMessageA(search.found, WM_COMMAND, MAKEWPARAM(pshHelp, BN_CLICKED), reinterpret_cast<LPARAM>(help));
        helpPressed_ = true;
    }
    const int button = path_ && !path_->empty() ? IDOK : IDCANCEL;
    if (button == IDOK) {
        HWND edit = FileNameEdit(search.found);
        ::SetFocus(edit);
        ::SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path_->c_str()));
    }
    // Posted, as the button's click would be: the dialog handles it in its own loop.
    ::PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(search.found, button)));
    answered_ = true;
    return true;
}

}  // namespace qv::win32
