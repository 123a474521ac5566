/*
 * Runs a controller's dialog as a native modal dialog box and turns its window messages into
 * DialogMessage values. RunModalDialog checks the template, then Run enters DialogBoxParamA;
 * DialogProc finds the ModalDialog again through DWLP_USER and hands later messages to OnMessage,
 * which delivers them to the controller. The view and the controller are joined to the window from
 * WM_INITDIALOG until Detach, and attached_ guards that span. Hooks, if a factory was installed
 * before the dialog was constructed, see those messages first and are told of the dialog's stages.
 */
#include "modal_dialog.h"

#include "text_fit.h"

#include "qv/win32/draw_context.h"

namespace qv::win32 {
namespace {

// Installed by the test driver of a program that links it; in the DLLs none.
DialogHooksFactory gHooksFactory = nullptr;

// DM_GETDEFID, DM_SETDEFID and DM_REPOSITION lie in the user range but belong
// to the dialog manager.
bool IsDialogManagerMessage(UINT message) { return message >= DM_GETDEFID && message <= DM_REPOSITION; }

// The tree view class has to be registered before a template that uses it is created, or the
// dialog box cannot be made. The static local runs the registration on the first call only.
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

void SetDialogHooksFactory(DialogHooksFactory factory) { gHooksFactory = factory; }

ModalDialog::ModalDialog(DialogController& controller)
    : controller_(controller), view_(*this), hooks_(gHooksFactory ? gHooksFactory(*this) : nullptr) {}

int32_t ModalDialog::Run(HMODULE module, int32_t templateId, HWND parent) {
    InitCommonControlsOnce();
    const INT_PTR result = ::DialogBoxParamA(module, MAKEINTRESOURCEA(templateId), parent, DialogProc,
                                             reinterpret_cast<LPARAM>(this));
    // WM_DESTROY has normally detached already, and this second call then returns at once.
    Detach();  // the window is gone in any case
    if (hooks_) hooks_->Ended();
    // created_ is set only by WM_INITDIALOG, so it tells a dialog box that never came up from one
    // that returned a result.
    if (!created_) return kModalNoWindow;
    // The dialog manager's loop ends on WM_QUIT, posts it again and returns
    // whatever result the dialog box was given first (OK under Wine): a loop
    // that nobody ended is told apart by the pending quit.
    MSG quit;
    // The quit is removed only to read its exit code; posting it again leaves it for the enclosing
    // loop.
    if (!ended_ && ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        ::PostQuitMessage(int(quit.wParam));
        return kModalLoopQuit;
    }
    return int32_t(result);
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
    // Cleared only after OnMessage has seen this message; a later one finds null and gets the
    // default handling.
    if (message == WM_NCDESTROY) ::SetWindowLongPtrA(window, DWLP_USER, 0);
    return handled;
}

// The order matters: the view has its window before the controller may use it, and attached_ is
// set before the controller runs, because messages its calls send back would otherwise be dropped
// by OnMessage. TRUE lets the dialog manager set the first focus, FALSE keeps the focus the
// controller chose.
BOOL ModalDialog::OnInitDialog(HWND window) {
    created_ = true;
    view_.Attach(window);
    attached_ = true;
    controller_.AttachView(&view_);
    const bool focusFirstControl = controller_.OnInitDialog();
    if (hooks_) hooks_->Initialised();
    return focusFirstControl ? TRUE : FALSE;
}

void ModalDialog::Detach() {
    if (!attached_) return;
    // Cleared first, so that a nested call or a message arriving during the rest finds the dialog
    // detached.
    attached_ = false;
    controller_.AttachView(nullptr);
    view_.Attach(nullptr);
}

ModalDialog::Handling::Handling(ModalDialog& dialog) : dialog_(dialog) { ++dialog_.handlingDepth_; }

// Handling nests when a controller's call sends the dialog another message: the depth goes 1, 2,
// 1, 0, and the hooks hear of it only at 0. As a destructor it covers every return in OnMessage.
ModalDialog::Handling::~Handling() {
    if (--dialog_.handlingDepth_ == 0 && dialog_.hooks_) dialog_.hooks_->BackInModalLoop();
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
    // The adapter and the request live on this stack frame, so the controller may use their
    // pointers only during Deliver.
    Win32DrawContext dc(item->hDC);
    const DrawItemRequest request{int32_t(item->CtlID), &dc,
                                  Rect{item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom},
                                  item->itemAction, item->itemState, item};
    DialogMessage m = Raw(WM_DRAWITEM, wParam, lParam);
    m.control = request.control;
    m.drawItem = &request;
    Deliver(m);
    return TRUE;
}

INT_PTR ModalDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message the hooks take is neither counted in the handling depth nor seen by the
    // controller.
    if (hooks_ && hooks_->TakeMessage(message, wParam, lParam)) return TRUE;
    const Handling handling(*this);
    // Reached after WM_DESTROY, for instance by WM_NCDESTROY.
    if (!attached_) return FALSE;

    DialogMessage m = Raw(message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        // A wParam of 0x00010002 gives control 2 and code 1. The controller's return value is not
        // used for commands.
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
        // Control 0 stands for the dialog's own surface.
        m.control = under && under != view_.Window() ? ::GetDlgCtrlID(under) : 0;
        if (!Deliver(m)) return FALSE;  // the window's own cursor
        ::SetWindowLongPtrA(view_.Window(), DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_HSCROLL:
        // A null lParam means the window's own scroll bar, given as control 0. The thumb position
        // stays in the high word of wParam.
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
        if (wParam && hooks_) hooks_->Shown();
        return FALSE;  // DefDlgProc shows the window
    case WM_DESTROY:
        Detach();
        return FALSE;
    default:
        // The dialog manager's three messages start at WM_USER itself; answering them here would
        // break its default button handling. The first one forwarded is WM_USER + 3.
        if (message >= WM_USER && !IsDialogManagerMessage(message)) return DeliverWithResult(m);
        return FALSE;
    }
}

}  // namespace qv::win32

namespace qv {

int32_t RunModalDialog(const DialogTemplate& dialogTemplate, ParentWindow parent, DialogController& controller) {
    win32::ModalDialog dialog(controller);
    const TemplateModule* module = FindTemplateModule(&dialogTemplate);
    HMODULE nativeModule = module ? static_cast<HMODULE>(module->nativeModule) : nullptr;
    // A resource identifier is a 16-bit number.
    if (!nativeModule || dialogTemplate.id <= 0 || dialogTemplate.id > 0xFFFF) return kModalNoWindow;
    // A missing template is reported before any window is attempted. MAKEINTRESOURCEA keeps only
    // the low 16 bits, so without the range check above 0x10001 would find template 1.
    if (!::FindResourceA(nativeModule, MAKEINTRESOURCEA(dialogTemplate.id), reinterpret_cast<LPCSTR>(RT_DIALOG)))
        return kModalNoWindow;
    return dialog.Run(nativeModule, dialogTemplate.id, static_cast<HWND>(parent));
}

}  // namespace qv
