#include "modal_dialog.h"

#include "accessibility.h"
#include "text_fit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "qv/win32/dialog_window.h"
#include "qv/win32/draw_context.h"

namespace qv::win32 {
namespace {

constexpr UINT_PTR kItemSubclassId = 0x5156;  // "QV"

Rect ToRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

HTREEITEM ToTreeHandle(TreeItem item) { return reinterpret_cast<HTREEITEM>(item); }

bool IsEnterKey(const MSG* message) {
    return message && ((message->message == WM_KEYDOWN && message->wParam == VK_RETURN) ||
                       (message->message == WM_CHAR && message->wParam == '\r'));
}

// Enter as a click of the button itself, as the mouse and Space give it.
// The character that the key-down was translated into is taken out of the
// queue first: the chooser that the click opens would take it as its own
// Enter and close at once.
void ClickOnEnter(HWND window) {
    MSG pending;
    while (::PeekMessageA(&pending, window, WM_CHAR, WM_CHAR, PM_NOREMOVE | PM_NOYIELD) && pending.wParam == '\r')
        ::PeekMessageA(&pending, window, WM_CHAR, WM_CHAR, PM_REMOVE | PM_NOYIELD);
    if (!::IsWindowEnabled(window)) return;
    ::SendMessageA(::GetParent(window), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(window), BN_CLICKED),
                   reinterpret_cast<LPARAM>(window));
}

// A control with an attached item handler sees the owner-draw requests that
// the dialog forwards to its window, and takes Enter when its handler asks
// for it (the dialog manager gives Enter to the default button otherwise).
LRESULT CALLBACK ItemSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR refData) {
    auto* view = reinterpret_cast<Win32DialogView*>(refData);
    ItemHandler* const handler = view->HandlerOf(::GetDlgCtrlID(window));
    const bool takesEnter = handler && handler->ClicksOnEnter();
    switch (message) {
    case WM_GETDLGCODE:
        if (takesEnter && IsEnterKey(reinterpret_cast<const MSG*>(lParam)))
            return ::DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (takesEnter && wParam == VK_RETURN) {
            ClickOnEnter(window);
            return 0;
        }
        break;
    case WM_CHAR:
        if (takesEnter && wParam == '\r') return 0;
        break;
    case WM_GETOBJECT:
        if (handler && LONG(lParam) == LONG(OBJID_CLIENT)) {
            if (const LRESULT object = AnswerClientObject(window, wParam)) return object;
        }
        break;
    default:
        if (handler && AnswersAccessibleValue(message)) return CopyAccessibleValue(handler->AccessibleValue(), wParam, lParam);
        break;
    }
    if (message == WM_DRAWITEM && lParam) {
        if (handler) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            Win32DrawContext dc(item->hDC);
            const DrawItemRequest request{int32_t(item->CtlID), &dc, ToRect(item->rcItem),
                                          item->itemAction, item->itemState, item};
            handler->OnDrawItem(request);
            return TRUE;
        }
    }
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, ItemSubclassProc, kItemSubclassId);
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// ---- framework child windows ----------------------------------------------------

constexpr const char* kChildWindowClass = "QvFrameworkChildWindow";

ChildWindowHandler* HandlerOfChild(HWND window) {
    return reinterpret_cast<ChildWindowHandler*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

void PaintChild(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(window, &paint);
    ChildWindowHandler* handler = HandlerOfChild(window);
    if (dc && handler) {
        RECT client{};
        ::GetClientRect(window, &client);
        Win32DrawContext context(dc);
        handler->OnPaint(context, ToRect(client));
    }
    ::EndPaint(window, &paint);
}

// The handler travels in the creation parameter and is kept in the window's
// user data until the window goes or the dialog's view lets it go.
LRESULT CALLBACK ChildWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_ERASEBKGND:
        // The handler paints the whole client area; erasing first would flicker.
        if (HandlerOfChild(window)) return TRUE;
        break;
    case WM_PAINT:
        PaintChild(window);
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HINSTANCE OwnModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ChildWindowProc), &module);
    return module;
}

// The class belongs to the module that holds this code. Windows keeps the
// classes of an unloaded library: a module loaded later at the same address
// finds a class whose window procedure is gone, and makes it again.
bool EnsureChildWindowClass(HINSTANCE module) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExA(module, kChildWindowClass, &existing)) {
        if (existing.lpfnWndProc == ChildWindowProc) return true;
        ::UnregisterClassA(kChildWindowClass, module);
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;  // the handler fits what it draws to the whole window
    windowClass.lpfnWndProc = ChildWindowProc;
    windowClass.hInstance = module;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kChildWindowClass;
    return ::RegisterClassExA(&windowClass) != 0;
}

// ---- centring -------------------------------------------------------------------

// The work area of the monitor that shows the window, or of the nearest one.
RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
    RECT area{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Keeps [start, start + size) inside [low, high) where it fits; a window
// larger than the area keeps its top left corner inside.
LONG ClampInto(LONG start, LONG size, LONG low, LONG high) {
    if (start + size > high) start = high - size;
    if (start < low) start = low;
    return start;
}

}  // namespace

HWND DialogWindow(DialogView& view) {
    auto* win32View = dynamic_cast<Win32DialogView*>(&view);
    return win32View ? win32View->Window() : nullptr;
}

HWND ItemWindow(DialogView& view, int32_t id) {
    auto* win32View = dynamic_cast<Win32DialogView*>(&view);
    return win32View ? win32View->Item(id) : nullptr;
}

void Win32DialogView::Attach(HWND window) {
    if (!window) {
        ReleaseAllItemDCs();
        // The child windows go with the dialog window; their handlers may go
        // with the controller before that.
        for (const auto& child : childWindows_)
            if (::IsWindow(child.second)) ::SetWindowLongPtrA(child.second, GWLP_USERDATA, 0);
        childWindows_.clear();
    }
    window_ = window;
}

HWND Win32DialogView::Item(int32_t id) const {
    if (!window_) return nullptr;
    const auto child = childWindows_.find(id);
    if (child != childWindows_.end() && ::IsWindow(child->second)) return child->second;
    const auto cached = itemCache_.find(id);
    if (cached != itemCache_.end() && ::IsWindow(cached->second)) return cached->second;
    HWND item = ::GetDlgItem(window_, id);
    if (item) itemCache_[id] = item;
    else itemCache_.erase(id);
    return item;
}

// ---- the dialog window --------------------------------------------------------

void Win32DialogView::SetCaption(const std::string& text) { ::SetWindowTextA(window_, text.c_str()); }

void Win32DialogView::AddContextHelpButton() {
    const LONG exStyle = ::GetWindowLongA(window_, GWL_EXSTYLE);
    ::SetWindowLongA(window_, GWL_EXSTYLE, exStyle | WS_EX_CONTEXTHELP);
    // The title bar is redrawn with the button only when the frame is recalculated.
    ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

Rect Win32DialogView::GetWindowRect() {
    RECT r{};
    ::GetWindowRect(window_, &r);
    return ToRect(r);
}

void Win32DialogView::MoveWindow(const Rect& screenRect, bool repaint) {
    ::MoveWindow(window_, screenRect.left, screenRect.top, screenRect.Width(), screenRect.Height(), repaint);
}

void Win32DialogView::EndDialog(int32_t result) {
    dialog_.NoteEnded();
    ::EndDialog(window_, result);
}

void Win32DialogView::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    ::PostMessageA(window_, message, wParam, lParam);
}

void Win32DialogView::RemovePostedMessages(uint32_t message) {
    if (!window_) return;
    // The queue hands out a pending WM_QUIT whatever the filter: it is posted
    // again, once nothing else of the kind is left, so that it is not lost.
    MSG waiting;
    bool quit = false;
    WPARAM exitCode = 0;
    while (::PeekMessageA(&waiting, window_, message, message, PM_REMOVE | PM_NOYIELD)) {
        if (waiting.message != WM_QUIT) continue;
        quit = true;
        exitCode = waiting.wParam;
    }
    if (quit) ::PostQuitMessage(int(exitCode));
}

// As MFC's CWnd::CenterWindow: over the owner when it is shown and not
// minimised, else over the work area; kept inside the work area.
void Win32DialogView::CenterWindow() {
    if (!window_) return;
    RECT dialog{};
    ::GetWindowRect(window_, &dialog);
    PlaceCentred(dialog.right - dialog.left, dialog.bottom - dialog.top, SWP_NOSIZE);
}

void Win32DialogView::ResizeAndCenterWindow(int32_t width, int32_t height) {
    if (window_) PlaceCentred(width, height, 0);
}

void Win32DialogView::PlaceCentred(LONG width, LONG height, UINT sizeFlag) {
    HWND owner = ::GetWindow(window_, GW_OWNER);
    if (owner) {
        const LONG ownerStyle = ::GetWindowLongA(owner, GWL_STYLE);
        if (!(ownerStyle & WS_VISIBLE) || (ownerStyle & WS_MINIMIZE)) owner = nullptr;
    }
    const RECT area = WorkAreaOf(owner ? owner : window_);
    RECT center = area;
    if (owner) ::GetWindowRect(owner, &center);

    const LONG left = ClampInto((center.left + center.right) / 2 - width / 2, width, area.left, area.right);
    const LONG top = ClampInto((center.top + center.bottom) / 2 - height / 2, height, area.top, area.bottom);
    ::SetWindowPos(window_, nullptr, left, top, width, height, sizeFlag | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Win32DialogView::TakesInput() { return window_ && ::IsWindowEnabled(window_); }

bool Win32DialogView::IsChildWindow(WindowToken window) {
    return window_ && window && ::IsChild(window_, reinterpret_cast<HWND>(window));
}

void Win32DialogView::MessageBox(const std::string& text, const std::string& caption) {
    if (DialogHooks* hooks = dialog_.Hooks(); hooks && hooks->AnswerMessageBox()) return;
    ::MessageBoxA(window_, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

PumpResult Win32DialogView::PumpOneMessage() {
    ++pumps_;
    MSG message;
    if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return PumpResult::Empty;
    if (message.message == WM_QUIT) {
        // The application's request to quit belongs to the loop that owns
        // it; nothing else is waiting when the queue hands it out.
        ::PostQuitMessage(int(message.wParam));
        return PumpResult::Quit;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return PumpResult::Escape;
    // The dialog's own messages go through the dialog manager, as in the
    // modal loop: Enter presses the focused or default button, Tab moves the focus.
    if (window_ && (message.hwnd == window_ || ::IsChild(window_, message.hwnd)) &&
        ::IsDialogMessageA(window_, &message))
        return PumpResult::Dispatched;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
    return PumpResult::Dispatched;
}

// ---- controls -----------------------------------------------------------------

bool Win32DialogView::HasItem(int32_t id) { return Item(id) != nullptr; }

void Win32DialogView::ShowItem(int32_t id, bool show) {
    if (HWND item = Item(id)) ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

// The control's own visibility (its WS_VISIBLE style): while the dialog
// initialises, the dialog itself is not shown yet, which IsWindowVisible
// would report for every control.
bool Win32DialogView::IsItemVisible(int32_t id) {
    HWND item = Item(id);
    return item && (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32DialogView::EnableItem(int32_t id, bool enable) {
    if (HWND item = Item(id)) ::EnableWindow(item, enable);
}

bool Win32DialogView::IsItemEnabled(int32_t id) {
    HWND item = Item(id);
    return item && ::IsWindowEnabled(item);
}

void Win32DialogView::SetItemText(int32_t id, const std::string& text) {
    if (HWND item = Item(id)) ::SetWindowTextA(item, text.c_str());
}

std::string Win32DialogView::GetItemText(int32_t id) {
    HWND item = Item(id);
    if (!item) return {};
    const int length = ::GetWindowTextLengthA(item);
    if (length <= 0) return {};
    std::vector<char> buffer(size_t(length) + 1, '\0');
    const int copied = ::GetWindowTextA(item, buffer.data(), int(buffer.size()));
    return std::string(buffer.data(), size_t(copied > 0 ? copied : 0));
}

Rect Win32DialogView::GetItemWindowRect(int32_t id) {
    RECT r{};
    if (HWND item = Item(id)) ::GetWindowRect(item, &r);
    return ToRect(r);
}

Point Win32DialogView::ScreenToClient(Point screen) {
    POINT p{screen.x, screen.y};
    ::ScreenToClient(window_, &p);
    return Point{p.x, p.y};
}

void Win32DialogView::MoveItem(int32_t id, const Rect& clientRect, bool repaint) {
    if (HWND item = Item(id))
        ::MoveWindow(item, clientRect.left, clientRect.top, clientRect.Width(), clientRect.Height(), repaint);
}

void Win32DialogView::MoveAndShowItem(int32_t id, const Rect& clientRect) {
    if (HWND item = Item(id))
        ::SetWindowPos(item, nullptr, clientRect.left, clientRect.top, clientRect.Width(), clientRect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Win32DialogView::SelectAllText(int32_t id) {
    if (HWND item = Item(id)) ::SendMessageA(item, EM_SETSEL, 0, -1);
}

void Win32DialogView::SetEditLimit(int32_t id, uint32_t maxCharacters) {
    HWND item = Item(id);
    if (!item) return;
    // EM_LIMITTEXT takes 0 as "no limit": an edit that may take nothing is
    // made read-only instead.
    constexpr uint32_t kLargestLimit = 0x7FFFFFFE;
    ::SendMessageA(item, EM_SETREADONLY, maxCharacters == 0, 0);
    ::SendMessageA(item, EM_LIMITTEXT, WPARAM(std::min(std::max(maxCharacters, 1u), kLargestLimit)), 0);
}

void Win32DialogView::SetCheck(int32_t id, bool checked) {
    if (HWND item = Item(id)) ::SendMessageA(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32DialogView::GetCheck(int32_t id) {
    HWND item = Item(id);
    return item && ::SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// ---- focus --------------------------------------------------------------------

void Win32DialogView::SetFocusItem(int32_t id) {
    if (HWND item = Item(id)) ::SetFocus(item);
}

// The control of the dialog that has the focus or holds the window that has
// it (the edit inside a combo box belongs to the combo box).
int32_t Win32DialogView::GetFocusItem() {
    HWND window = ::GetFocus();
    while (window && window != window_) {
        HWND parent = ::GetAncestor(window, GA_PARENT);
        if (parent == window_) return ::GetDlgCtrlID(window);
        window = parent;
    }
    return 0;
}

WindowToken Win32DialogView::GetFocusWindow() { return reinterpret_cast<WindowToken>(::GetFocus()); }

// Giving the focus back to a window that no longer exists, or to none,
// leaves the focus where it is.
void Win32DialogView::SetFocusWindow(WindowToken window) {
    HWND target = reinterpret_cast<HWND>(window);
    if (target && ::IsWindow(target)) ::SetFocus(target);
}

// ---- feedback -----------------------------------------------------------------

void Win32DialogView::MessageBeep() {
    if (DialogHooks* hooks = dialog_.Hooks()) hooks->Beeped();
    ::MessageBeep(0);
}

// The system's wait cursor is shared and never freed: it is looked up once.
CursorToken Win32DialogView::SetWaitCursor() {
    static const HCURSOR wait = ::LoadCursorA(nullptr, IDC_WAIT);
    return reinterpret_cast<CursorToken>(::SetCursor(wait));
}

void Win32DialogView::RestoreCursor(CursorToken previous) { ::SetCursor(reinterpret_cast<HCURSOR>(previous)); }

// ---- timers -------------------------------------------------------------------

void Win32DialogView::SetTimer(int32_t id, uint32_t milliseconds) { ::SetTimer(window_, UINT_PTR(id), milliseconds, nullptr); }

void Win32DialogView::KillTimer(int32_t id) { ::KillTimer(window_, UINT_PTR(id)); }

// ---- painting and framework controls ----------------------------------------------

void Win32DialogView::RepaintItem(int32_t id) {
    HWND item = Item(id);
    if (!item) return;
    ::InvalidateRect(item, nullptr, FALSE);
    ::UpdateWindow(item);
}

void Win32DialogView::InvalidateItem(int32_t id) {
    if (HWND item = Item(id)) ::InvalidateRect(item, nullptr, FALSE);
}

// The button paints itself into the given context for WM_PRINTCLIENT as for
// WM_PAINT (its font, WM_CTLCOLORBTN, clipping to its client area, then
// WM_DRAWITEM to the dialog), which saves the invalidate and update round.
void Win32DialogView::DrawItemNow(int32_t id) {
    HWND item = Item(id);
    if (!item || !::IsWindowVisible(item)) return;
    HDC dc = ::GetDC(item);
    if (!dc) return;
    ::SendMessageA(item, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::ReleaseDC(item, dc);
}

void Win32DialogView::ForwardDrawItem(int32_t id, const DrawItemRequest& request) {
    HWND item = Item(id);
    if (!item) return;
    if (request.native) {
        ::SendMessageA(item, WM_DRAWITEM, WPARAM(id), reinterpret_cast<LPARAM>(request.native));
        return;
    }
    // A request that did not come from Win32: the same request as Win32 lays it out.
    DRAWITEMSTRUCT native{};
    native.CtlType = ODT_BUTTON;
    native.CtlID = UINT(id);
    native.itemAction = request.action;
    native.itemState = request.state;
    native.hwndItem = item;
    native.hDC = request.dc ? static_cast<HDC>(request.dc->Handle()) : nullptr;
    native.rcItem = RECT{request.item.left, request.item.top, request.item.right, request.item.bottom};
    ::SendMessageA(item, WM_DRAWITEM, WPARAM(id), reinterpret_cast<LPARAM>(&native));
}

// The control's window is subclassed while a handler is attached, so that
// owner-draw requests forwarded to it reach the handler.
void Win32DialogView::AttachItemHandler(int32_t id, ItemHandler* handler) {
    HWND item = Item(id);
    if (!item) return;
    if (handler) {
        itemHandlers_[id] = handler;
        ::SetWindowSubclass(item, ItemSubclassProc, kItemSubclassId, reinterpret_cast<DWORD_PTR>(this));
    } else {
        itemHandlers_.erase(id);
        ::RemoveWindowSubclass(item, ItemSubclassProc, kItemSubclassId);
    }
}

ItemHandler* Win32DialogView::HandlerOf(int32_t id) const {
    const auto it = itemHandlers_.find(id);
    return it == itemHandlers_.end() ? nullptr : it->second;
}

intptr_t Win32DialogView::SendNotify(int32_t fromId, NotifyHeader& header) {
    header.windowFrom = Item(fromId);
    header.idFrom = uintptr_t(fromId);
    return ::SendMessageA(window_, WM_NOTIFY, WPARAM(fromId), reinterpret_cast<LPARAM>(&header));
}

bool Win32DialogView::ChooseColor(ColorRef& color) {
    if (DialogHooks* hooks = dialog_.Hooks())
        if (const std::optional<bool> answer = hooks->AnswerColorChoice(color)) return *answer;

    static COLORREF customColors[16] = {};  // kept for the process, as the chooser expects
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = window_;
    choose.rgbResult = color & 0xFFFFFF;
    choose.lpCustColors = customColors;
    choose.Flags = CC_RGBINIT;
    if (!::ChooseColorA(&choose)) return false;
    color = choose.rgbResult;
    return true;
}

bool Win32DialogView::ChooseFont(FontChooserRequest& request) {
    if (!request.logFont) return false;
    if (DialogHooks* hooks = dialog_.Hooks())
        if (const std::optional<bool> answer = hooks->AnswerFontChoice(request)) return *answer;

    CHOOSEFONTA choose{};
    choose.lStructSize = request.structSize;
    choose.hwndOwner = window_;
    choose.hDC = nullptr;
    choose.lpLogFont = reinterpret_cast<LOGFONTA*>(request.logFont);
    choose.Flags = request.flags;
    choose.rgbColors = request.color & 0xFFFFFF;
    if (!::ChooseFontA(&choose)) return false;
    request.color = choose.rgbColors;
    return true;
}

// ---- scroll bars ----------------------------------------------------------------

void Win32DialogView::SetScrollRange(int32_t id, int32_t minimum, int32_t maximum, bool redraw) {
    if (HWND bar = Item(id)) ::SetScrollRange(bar, SB_CTL, minimum, maximum, redraw);
}

void Win32DialogView::SetScrollPos(int32_t id, int32_t position, bool redraw) {
    if (HWND bar = Item(id)) ::SetScrollPos(bar, SB_CTL, position, redraw);
}

int32_t Win32DialogView::GetScrollPos(int32_t id) {
    HWND bar = Item(id);
    return bar ? ::GetScrollPos(bar, SB_CTL) : 0;
}

// ---- framework child windows and item device contexts ------------------------------

// The window is made hidden; a window made earlier for the identifier could
// no longer be reached and goes. A window without a handler could not paint
// itself and is refused.
bool Win32DialogView::CreateChildWindow(int32_t id, const Rect& clientRect, bool staticEdge,
                                        ChildWindowHandler* handler) {
    if (!window_ || !handler) return false;
    HINSTANCE module = OwnModule();
    if (!EnsureChildWindowClass(module)) return false;
    HWND child = ::CreateWindowExA(staticEdge ? WS_EX_STATICEDGE : 0, kChildWindowClass, "", WS_CHILD,
                                   clientRect.left, clientRect.top, std::max(0, clientRect.Width()),
                                   std::max(0, clientRect.Height()), window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, handler);
    if (!child) return false;
    const auto earlier = childWindows_.find(id);
    if (earlier != childWindows_.end() && ::IsWindow(earlier->second)) ::DestroyWindow(earlier->second);
    childWindows_[id] = child;
    return true;
}

DrawContext* Win32DialogView::GetItemDC(int32_t id) {
    HWND item = Item(id);
    if (!item) return nullptr;
    HDC dc = ::GetDC(item);
    if (!dc) return nullptr;
    itemDCs_.push_back(ItemDC{item, dc, std::make_unique<Win32DrawContext>(dc)});
    return itemDCs_.back().context.get();
}

// The context goes back to the window it came from; one this view did not
// hand out is left alone.
void Win32DialogView::ReleaseItemDC(int32_t, DrawContext* dc) {
    const auto it = std::find_if(itemDCs_.begin(), itemDCs_.end(),
                                 [dc](const ItemDC& item) { return dc && item.context.get() == dc; });
    if (it == itemDCs_.end()) return;
    ::ReleaseDC(it->window, it->dc);
    itemDCs_.erase(it);
}

void Win32DialogView::ReleaseAllItemDCs() {
    for (const ItemDC& item : itemDCs_) ::ReleaseDC(item.window, item.dc);
    itemDCs_.clear();
}

// ---- tree views ---------------------------------------------------------------

TreeItem Win32DialogView::TreeInsertItem(int32_t id, TreeItem parent, const std::string& text, intptr_t data) {
    HWND tree = Item(id);
    if (!tree) return 0;
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent == kTreeRoot ? TVI_ROOT : ToTreeHandle(parent);
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(text.c_str());
    insert.item.lParam = data;
    return TreeItem(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void Win32DialogView::TreeSelectItem(int32_t id, TreeItem item) {
    if (HWND tree = Item(id)) ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(ToTreeHandle(item)));
}

TreeItem Win32DialogView::TreeGetNext(int32_t id, TreeItem item, UINT relation) {
    HWND tree = Item(id);
    if (!tree) return 0;
    return TreeItem(::SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(ToTreeHandle(item))));
}

TreeItem Win32DialogView::TreeGetRoot(int32_t id) { return TreeGetNext(id, 0, TVGN_ROOT); }

TreeItem Win32DialogView::TreeGetChild(int32_t id, TreeItem item) {
    return item ? TreeGetNext(id, item, TVGN_CHILD) : TreeGetRoot(id);
}

TreeItem Win32DialogView::TreeGetNextSibling(int32_t id, TreeItem item) {
    return item ? TreeGetNext(id, item, TVGN_NEXT) : 0;
}

TreeItem Win32DialogView::TreeGetSelection(int32_t id) { return TreeGetNext(id, 0, TVGN_CARET); }

intptr_t Win32DialogView::TreeGetItemData(int32_t id, TreeItem item) {
    HWND tree = Item(id);
    if (!tree || !item) return 0;
    TVITEMA query{};
    query.mask = TVIF_PARAM;
    query.hItem = ToTreeHandle(item);
    if (!::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return 0;
    return query.lParam;
}

std::string Win32DialogView::TreeGetItemText(int32_t id, TreeItem item) {
    HWND tree = Item(id);
    if (!tree || !item) return {};
    // The tree copies at most the buffer's size: grow until the text fits.
    for (size_t capacity = 256; capacity <= 65536; capacity *= 4) {
        std::vector<char> buffer(capacity, '\0');
        TVITEMA query{};
        query.mask = TVIF_TEXT;
        query.hItem = ToTreeHandle(item);
        query.pszText = buffer.data();
        query.cchTextMax = int(capacity);
        if (!::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query))) return {};
        const std::string text(query.pszText);
        if (text.size() + 1 < capacity) return text;
    }
    return {};
}

size_t Win32DialogView::TreeGetCount(int32_t id) {
    HWND tree = Item(id);
    return tree ? size_t(::SendMessageA(tree, TVM_GETCOUNT, 0, 0)) : 0;
}

// ---- drop-down lists ----------------------------------------------------------

void Win32DialogView::ListResetContent(int32_t id) {
    HWND list = Item(id);
    if (!list) return;
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    ResetDroppedWidth(list);
}

int32_t Win32DialogView::ListAddEntry(int32_t id, const std::string& text, intptr_t data) {
    HWND list = Item(id);
    if (!list) return -1;
    const LRESULT index = ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) return -1;
    ::SendMessageA(list, CB_SETITEMDATA, WPARAM(index), LPARAM(data));
    FitDroppedWidthTo(list, text.c_str());
    return int32_t(index);
}

void Win32DialogView::ListSetEntryData(int32_t id, int32_t index, intptr_t data) {
    if (HWND list = Item(id)) ::SendMessageA(list, CB_SETITEMDATA, WPARAM(index), LPARAM(data));
}

void Win32DialogView::ListSelectEntry(int32_t id, int32_t index) {
    HWND list = Item(id);
    if (!list) return;
    // Windows clears the selection for an index outside the list; Wine keeps
    // the old one. Clearing it explicitly gives the same on both.
    if (index < 0 || index >= int32_t(::SendMessageA(list, CB_GETCOUNT, 0, 0))) index = -1;
    ::SendMessageA(list, CB_SETCURSEL, WPARAM(index), 0);
}

int32_t Win32DialogView::ListGetSelection(int32_t id) {
    HWND list = Item(id);
    return list ? int32_t(::SendMessageA(list, CB_GETCURSEL, 0, 0)) : -1;
}

intptr_t Win32DialogView::ListGetEntryData(int32_t id, int32_t index) {
    HWND list = Item(id);
    if (!list || index < 0) return 0;
    const LRESULT data = ::SendMessageA(list, CB_GETITEMDATA, WPARAM(index), 0);
    return data == CB_ERR ? 0 : intptr_t(data);
}

std::string Win32DialogView::ListGetEntryText(int32_t id, int32_t index) {
    HWND list = Item(id);
    if (!list || index < 0) return {};
    const LRESULT length = ::SendMessageA(list, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length < 0) return {};
    std::vector<char> buffer(size_t(length) + 1, '\0');
    if (::SendMessageA(list, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer.data())) < 0) return {};
    return std::string(buffer.data());
}

size_t Win32DialogView::ListGetCount(int32_t id) {
    HWND list = Item(id);
    if (!list) return 0;
    const LRESULT count = ::SendMessageA(list, CB_GETCOUNT, 0, 0);
    return count < 0 ? 0 : size_t(count);
}

}  // namespace qv::win32
