#include "driver_hooks.h"

#include <cstdio>
#include <utility>

namespace qv::win32 {
namespace {

// Kept in every module that links the hooks, used or not: a module's bytes
// tell whether it holds the test driver (shipped_dlls_check.sh).
[[gnu::used]] const char kTestDriverMarker[] = "qv-test-driver: dialog hooks";

// The private message that runs the modal driver inside the dialog's loop.
UINT DriverMessage() {
    static const UINT message = ::RegisterWindowMessageA("QvRunModalDriver");
    return message;
}

// The private message of a click the robot queued (wParam: the control).
UINT QueuedClickMessage() {
    static const UINT message = ::RegisterWindowMessageA("QvQueuedClick");
    return message;
}

// The private message of a mouse move the robot queued (wParam: the control).
UINT QueuedMouseMoveMessage() {
    static const UINT message = ::RegisterWindowMessageA("QvQueuedMouseMove");
    return message;
}

}  // namespace

// A disabled dialog (the owner of a nested modal dialog) takes no mouse
// input either.
bool IsReachable(HWND item) {
    return item && (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) && ::IsWindowEnabled(item) &&
           ::IsWindowEnabled(::GetAncestor(item, GA_ROOT));
}

std::unique_ptr<DialogHooks> MakeDriverHooks(ModalDialog& dialog) { return std::make_unique<DriverHooks>(dialog); }

DriverHooks::DriverHooks(ModalDialog& dialog)
    : dialog_(dialog), driver_(TakeNextModalDriver()), driven_(driver_ != nullptr) {}

// The dialog box shows itself once its queue first runs empty; the driver
// acts on the dialog as it is shown.
void DriverHooks::Initialised() {
    if (!driver_ || dialog_.Ended()) return;
    if (::IsWindowVisible(dialog_.Window()))
        PostDriver();
    else
        awaitsShow_ = true;
}

void DriverHooks::Shown() {
    if (!awaitsShow_) return;
    awaitsShow_ = false;
    PostDriver();
}

bool DriverHooks::TakeMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (dialog_.Attached() && item) ++drawItemCounts_[int32_t(item->CtlID)];
        return false;  // the dialog's own
    }
    if (message == DriverMessage()) {
        // The driver acts from the modal loop, as the user does, never from
        // a handler that pumps the queue (a preview animation, say).
        if (IsOwnMessage(lParam)) {
            if (dialog_.IsHandling())
                awaitsLoop_ = true;
            else
                RunDriver();
        }
        return true;
    }
    if (message == QueuedClickMessage()) {
        if (IsOwnMessage(lParam)) ClickItem(int32_t(wParam));
        return true;
    }
    if (message == QueuedMouseMoveMessage()) {
        if (IsOwnMessage(lParam)) MoveMouseOver(int32_t(wParam));
        return true;
    }
    return false;
}

// The driver found by a pump inside a handler runs once the outermost
// handler has returned to the modal loop.
void DriverHooks::BackInModalLoop() {
    if (!awaitsLoop_) return;
    awaitsLoop_ = false;
    if (!dialog_.Ended()) PostDriver();
}

void DriverHooks::Ended() {
    if (failure_) std::rethrow_exception(failure_);
}

// A dialog run by a driver, or opened while one runs, has nobody to answer
// a real message box: it is answered with OK at once.
bool DriverHooks::AnswerMessageBox() {
    ++messageBoxes_;
    return driven_ || IsDriverRunning();
}

std::optional<bool> DriverHooks::AnswerColorChoice(ColorRef& color) {
    if (colorAnswer_) {
        color = *std::exchange(colorAnswer_, std::nullopt);
        return true;
    }
    if (IsDriverRunning()) return false;  // nobody there to answer a real chooser
    return std::nullopt;
}

std::optional<bool> DriverHooks::AnswerFontChoice(FontChooserRequest& request) {
    if (fontAnswer_) {
        const FontAnswer answer = *std::exchange(fontAnswer_, std::nullopt);
        if (!answer.pick) return false;
        *request.logFont = answer.font;
        request.color = answer.color;
        return true;
    }
    if (IsDriverRunning()) return false;  // nobody there to answer a real chooser
    return std::nullopt;
}

int DriverHooks::DrawItemCount(int32_t id) const {
    const auto it = drawItemCounts_.find(id);
    return it == drawItemCounts_.end() ? 0 : it->second;
}

// The message names its dialog: one left in the queue for a window that has
// gone must not run the driver of a later dialog that gets the same handle.
void DriverHooks::PostDriver() {
    ::PostMessageA(dialog_.Window(), DriverMessage(), 0, reinterpret_cast<LPARAM>(&dialog_));
}

// The button's own BN_CLICKED, without the focus moving to the button: a
// focus change could end in a kill-focus check that swallows the click.
bool DriverHooks::ClickItem(int32_t id) {
    if (!IsOpen()) return false;
    HWND item = dialog_.View().Item(id);
    if (!IsReachable(item)) return false;
    if ((::GetWindowLongA(item, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        const bool checked = ::SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessageA(item, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    ::SendMessageA(dialog_.Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
    return true;
}

// Whether the control takes the click is decided when the message is
// handled, as for a real click: a control disabled in between ignores it.
void DriverHooks::PostClick(int32_t id) {
    if (!IsOpen()) return;
    ::PostMessageA(dialog_.Window(), QueuedClickMessage(), WPARAM(id), reinterpret_cast<LPARAM>(&dialog_));
}

void DriverHooks::PostMouseMove(int32_t id) {
    if (!IsOpen()) return;
    ::PostMessageA(dialog_.Window(), QueuedMouseMoveMessage(), WPARAM(id), reinterpret_cast<LPARAM>(&dialog_));
}

// As the system does when the mouse moves: the window under it (a hidden
// or disabled control is not; its dialog is then) gets WM_SETCURSOR, which
// a control passes on to the dialog first.
void DriverHooks::MoveMouseOver(int32_t id) {
    if (!IsOpen()) return;
    HWND item = dialog_.View().Item(id);
    HWND target = IsReachable(item) ? item : dialog_.Window();
    ::SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    if (::GetCursor() == ::LoadCursorA(nullptr, IDC_WAIT)) ++waitCursorMoves_;
}

void DriverHooks::RunDriver() {
    if (!driver_) return;
    const ModalDriver driver = std::move(driver_);
    driver_ = nullptr;
    try {
        DriveDialog(dialog_, *this, driver);
    } catch (...) {
        // Exceptions cannot travel through the dialog manager's frames; the
        // run hands this one on once the dialog box has returned (Ended).
        failure_ = std::current_exception();
    }
    if (!dialog_.Ended()) {
        // A driver that leaves the dialog open would leave nobody to close it.
        if (!failure_)
            std::fputs("qv: the modal driver returned without closing the dialog; it is ended with -1\n", stderr);
        dialog_.View().EndDialog(-1);
    }
}

}  // namespace qv::win32
