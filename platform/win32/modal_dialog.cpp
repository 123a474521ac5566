#include "modal_dialog.h"

#include <cstdio>

#include "text_fit.h"

#include "qv/win32/draw_context.h"

namespace qv::win32 {
namespace {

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

// DM_GETDEFID, DM_SETDEFID and DM_REPOSITION lie in the user range but belong
// to the dialog manager.
bool IsDialogManagerMessage(UINT message) { return message >= DM_GETDEFID && message <= DM_REPOSITION; }

void InitCommonControlsOnce() {
    static const bool initialised = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
        return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)initialised;
}

DialogMessage Raw(UINT message, WPARAM wParam, LPARAM lParam) {
    DialogMessage m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

}  // namespace

// A disabled dialog (the owner of a nested modal dialog) takes no mouse
// input either.
bool IsReachable(HWND item) {
    return item && (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) && ::IsWindowEnabled(item) &&
           ::IsWindowEnabled(::GetAncestor(item, GA_ROOT));
}

ModalDialog::ModalDialog(DialogController& controller, ModalDriver driver)
    : controller_(controller), view_(*this), driver_(std::move(driver)), driven_(driver_ != nullptr) {}

int32_t ModalDialog::Run(HMODULE module, int32_t templateId, HWND parent) {
    InitCommonControlsOnce();
    const INT_PTR result = ::DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), parent, DialogProc,
                                             reinterpret_cast<LPARAM>(this));
    Detach();  // the window is gone in any case
    if (driverFailure_) std::rethrow_exception(driverFailure_);
    if (!created_) return kModalNoWindow;
    // The dialog manager's loop ends on WM_QUIT, posts it again and returns
    // whatever result the dialog box was given first (OK under Wine): a loop
    // that nobody ended is told apart by the pending quit.
    MSG quit;
    if (!ended_ && ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        ::PostQuitMessage(int(quit.wParam));
        return kModalLoopQuit;
    }
    return int32_t(result);
}

int ModalDialog::DrawItemCount(int32_t id) const {
    const auto it = drawItemCounts_.find(id);
    return it == drawItemCounts_.end() ? 0 : it->second;
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<ModalDialog*>(lParam);
        ::SetWindowLongPtrA(window, DWLP_USER, lParam);
        return dialog->OnInitDialog(window);
    }
    // Messages before WM_INITDIALOG (WM_SETFONT, creation) find no dialog yet.
    auto* dialog = reinterpret_cast<ModalDialog*>(::GetWindowLongPtrA(window, DWLP_USER));
    if (!dialog) return FALSE;
    const INT_PTR handled = dialog->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) ::SetWindowLongPtrA(window, DWLP_USER, 0);
    return handled;
}

BOOL ModalDialog::OnInitDialog(HWND window) {
    created_ = true;
    view_.Attach(window);
    attached_ = true;
    controller_.AttachView(&view_);
    const bool focusFirstControl = controller_.OnInitDialog();
    if (driver_ && !ended_) {
        // The dialog box shows itself once its queue first runs empty; the
        // driver acts on the dialog as it is shown.
        if (::IsWindowVisible(window))
            PostDriver();
        else
            driverAwaitsShow_ = true;
    }
    return focusFirstControl ? TRUE : FALSE;
}

void ModalDialog::Detach() {
    if (!attached_) return;
    attached_ = false;
    controller_.AttachView(nullptr);
    view_.Attach(nullptr);
}

ModalDialog::Handling::Handling(ModalDialog& dialog) : dialog_(dialog) { ++dialog_.handlingDepth_; }

// The driver found by a pump inside a handler runs once the outermost
// handler has returned to the modal loop.
ModalDialog::Handling::~Handling() {
    if (--dialog_.handlingDepth_ > 0 || !dialog_.driverAwaitsLoop_) return;
    dialog_.driverAwaitsLoop_ = false;
    if (!dialog_.ended_) dialog_.PostDriver();
}

// The message names its dialog: one left in the queue for a window that has
// gone must not run the driver of a later dialog that gets the same handle.
void ModalDialog::PostDriver() {
    ::PostMessageA(view_.Window(), DriverMessage(), 0, reinterpret_cast<LPARAM>(this));
}

// The button's own BN_CLICKED, without the focus moving to the button: a
// focus change could end in a kill-focus check that swallows the click.
bool ModalDialog::ClickItem(int32_t id) {
    if (ended_ || !attached_) return false;
    HWND item = view_.Item(id);
    if (!IsReachable(item)) return false;
    if ((::GetWindowLongA(item, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        const bool checked = ::SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessageA(item, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    }
    ::SendMessageA(view_.Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
    return true;
}

// Whether the control takes the click is decided when the message is
// handled, as for a real click: a control disabled in between ignores it.
void ModalDialog::PostClick(int32_t id) {
    if (ended_ || !attached_) return;
    ::PostMessageA(view_.Window(), QueuedClickMessage(), WPARAM(id), reinterpret_cast<LPARAM>(this));
}

void ModalDialog::PostMouseMove(int32_t id) {
    if (ended_ || !attached_) return;
    ::PostMessageA(view_.Window(), QueuedMouseMoveMessage(), WPARAM(id), reinterpret_cast<LPARAM>(this));
}

// As the system does when the mouse moves: the window under it (a hidden
// or disabled control is not; its dialog is then) gets WM_SETCURSOR, which
// a control passes on to the dialog first.
void ModalDialog::MoveMouseOver(int32_t id) {
    if (ended_ || !attached_) return;
    HWND item = view_.Item(id);
    HWND target = IsReachable(item) ? item : view_.Window();
    ::SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    if (::GetCursor() == ::LoadCursorA(nullptr, IDC_WAIT)) ++waitCursorMoves_;
}

intptr_t ModalDialog::Deliver(const DialogMessage& message) { return controller_.OnMessage(message); }

// For messages whose result Win32 takes from DWLP_MSGRESULT.
INT_PTR ModalDialog::DeliverWithResult(const DialogMessage& message) {
    const intptr_t result = Deliver(message);
    ::SetWindowLongPtrA(view_.Window(), DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR ModalDialog::OnDrawItem(WPARAM wParam, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!item) return FALSE;
    Win32DrawContext dc(item->hDC);
    const DrawItemRequest request{int32_t(item->CtlID), &dc,
                                  Rect{item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom},
                                  item->itemAction, item->itemState, item};
    DialogMessage m = Raw(WM_DRAWITEM, wParam, lParam);
    m.control = request.control;
    m.drawItem = &request;
    ++drawItemCounts_[request.control];
    Deliver(m);
    return TRUE;
}

INT_PTR ModalDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DriverMessage()) {
        // The driver acts from the modal loop, as the user does, never from
        // a handler that pumps the queue (a preview animation, say).
        if (IsOwnMessage(lParam)) {
            if (handlingDepth_ > 0)
                driverAwaitsLoop_ = true;
            else
                RunDriver();
        }
        return TRUE;
    }
    const Handling handling(*this);
    if (message == QueuedClickMessage()) {
        if (IsOwnMessage(lParam)) ClickItem(int32_t(wParam));
        return TRUE;
    }
    if (message == QueuedMouseMoveMessage()) {
        if (IsOwnMessage(lParam)) MoveMouseOver(int32_t(wParam));
        return TRUE;
    }
    if (!attached_) return FALSE;

    DialogMessage m = Raw(message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        m.control = LOWORD(wParam);
        m.code = HIWORD(wParam);
        Deliver(m);
        return TRUE;
    case WM_CLOSE:
        // As DefDlgProc: the close box (and Alt+F4) is the Cancel command.
        m = Raw(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(view_.Window(), IDCANCEL)));
        m.control = IDCANCEL;
        m.code = BN_CLICKED;
        Deliver(m);
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header) return FALSE;
        if (AnswerTreeInfoTip(header)) return TRUE;  // the view's own: whole texts of cut tree items
        m.control = int32_t(header->idFrom);
        m.code = int32_t(header->code);
        m.notify = reinterpret_cast<const NotifyHeader*>(header);
        return DeliverWithResult(m);
    }
    case WM_DRAWITEM:
        return OnDrawItem(wParam, lParam);
    case WM_TIMER:
        m.control = int32_t(wParam);
        Deliver(m);
        return TRUE;
    case WM_SETCURSOR: {
        HWND under = reinterpret_cast<HWND>(wParam);
        m.control = under && under != view_.Window() ? ::GetDlgCtrlID(under) : 0;
        if (!Deliver(m)) return FALSE;  // the window's own cursor
        ::SetWindowLongPtrA(view_.Window(), DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_HSCROLL:
        m.control = lParam ? ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
        m.code = LOWORD(wParam);
        Deliver(m);
        return TRUE;
    case WM_HELP: {
        const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
        m.control = help ? help->iCtrlId : 0;
        return DeliverWithResult(m);
    }
    case WM_SHOWWINDOW:
        Deliver(m);
        if (wParam && driverAwaitsShow_) {
            driverAwaitsShow_ = false;
            PostDriver();
        }
        return FALSE;  // DefDlgProc shows the window
    case WM_DESTROY:
        Detach();
        return FALSE;
    default:
        if (message >= WM_USER && !IsDialogManagerMessage(message)) return DeliverWithResult(m);
        return FALSE;
    }
}

void ModalDialog::RunDriver() {
    if (!driver_) return;
    const ModalDriver driver = std::move(driver_);
    driver_ = nullptr;
    try {
        DriveDialog(*this, driver);
    } catch (...) {
        // Exceptions cannot travel through the dialog manager's frames; the
        // run hands this one on once the dialog box has returned.
        driverFailure_ = std::current_exception();
    }
    if (!ended_) {
        // A driver that leaves the dialog open would leave nobody to close it.
        if (!driverFailure_)
            std::fputs("qv: the modal driver returned without closing the dialog; it is ended with -1\n", stderr);
        view_.EndDialog(-1);
    }
}

}  // namespace qv::win32

namespace qv {

int32_t RunModalDialog(const DialogTemplate& dialogTemplate, ParentWindow parent, DialogController& controller) {
    win32::ModalDialog dialog(controller, win32::TakeNextModalDriver());
    const TemplateModule* module = FindTemplateModule(&dialogTemplate);
    HMODULE nativeModule = module ? static_cast<HMODULE>(module->nativeModule) : nullptr;
    // A resource identifier is a 16-bit number.
    if (!nativeModule || dialogTemplate.id <= 0 || dialogTemplate.id > 0xFFFF) return kModalNoWindow;
    if (!::FindResourceA(nativeModule, MAKEINTRESOURCEA(dialogTemplate.id), reinterpret_cast<LPCSTR>(RT_DIALOG)))
        return kModalNoWindow;
    return dialog.Run(nativeModule, dialogTemplate.id, static_cast<HWND>(parent));
}

}  // namespace qv
