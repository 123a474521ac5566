#include "dialog_window.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdlib>

#include "dialog_units.h"
#include "qv/headless/headless.h"
#include "qv/platform/mnemonic.h"
#include "ui_thread.h"

namespace qv::headless {
namespace {

// Owner-draw values as Win32 defines them.
constexpr uint32_t kDrawEntire = 0x0001;  // ODA_DRAWENTIRE
constexpr uint32_t kStateDisabled = 0x0004;  // ODS_DISABLED
constexpr uint32_t kStateFocus = 0x0010;     // ODS_FOCUS

// Window tokens are never reused, so a stale one finds no window.
std::atomic<WindowToken> gNextWindowToken{0x20000};

uintptr_t MakeCommandWParam(int32_t id, int32_t code) {
    return (uintptr_t(uint16_t(code)) << 16) | uint16_t(id);
}

Rect MapControlRect(const ControlTemplate& control) {
    const int32_t left = DialogUnitsToPixelsX(control.x);
    const int32_t top = DialogUnitsToPixelsY(control.y);
    return {left, top, left + DialogUnitsToPixelsX(control.cx), top + DialogUnitsToPixelsY(control.cy)};
}

Control MakeControl(const ControlTemplate& source) {
    Control control;
    control.id = source.id;
    control.kind = source.kind;
    control.style = source.style;
    control.text = source.text ? source.text : "";
    control.rect = MapControlRect(source);
    control.visible = (source.style & kVisible) != 0;
    control.enabled = (source.style & kDisabled) == 0;
    control.token = gNextWindowToken++;
    if (control.kind == ControlKind::TreeView) control.tree = std::make_unique<TreeModel>();
    return control;
}

// Win32 sizes a window with a negative width or height as empty.
Rect WithoutNegativeSize(Rect rect) {
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    return rect;
}

constexpr int32_t kStaticEdgeWidth = 1;  // WS_EX_STATICEDGE: SM_CXBORDER

// An invalid scroll range, as Win32 takes it (minimum above maximum, or a
// span that does not fit a signed 32-bit value), is made empty.
bool IsValidScrollRange(int32_t minimum, int32_t maximum) {
    return minimum <= maximum && int64_t(maximum) - minimum < int64_t(0x80000000);
}

std::shared_ptr<RasterDC> MakeSurface(const Control& control) {
    std::shared_ptr<RasterDC> surface = RasterDC::CreateOwn(control.ClientWidth(), control.ClientHeight());
    if (surface) surface->SetOwnedByBackend(true);
    return surface;
}

}  // namespace

int32_t Control::ClientWidth() const {
    return std::max(0, rect.Width() - (staticEdge ? 2 * kStaticEdgeWidth : 0));
}

int32_t Control::ClientHeight() const {
    return std::max(0, rect.Height() - (staticEdge ? 2 * kStaticEdgeWidth : 0));
}

DialogWindow::DialogWindow(const DialogTemplate& dialogTemplate, DialogController& controller)
    : controller_(controller),
      caption_(dialogTemplate.caption ? dialogTemplate.caption : ""),
      templateStyle_(dialogTemplate.style),
      token_(gNextWindowToken++),
      contextHelp_((dialogTemplate.style & kDialogContextHelp) != 0) {
    for (size_t i = 0; i < dialogTemplate.controlCount; ++i) {
        controls_.push_back(MakeControl(dialogTemplate.controls[i]));
        ResizeSurface(controls_.back());
    }
    const int32_t clientWidth = DialogUnitsToPixelsX(dialogTemplate.cx);
    const int32_t clientHeight = DialogUnitsToPixelsY(dialogTemplate.cy);
    window_ = {kDialogScreenOrigin.x, kDialogScreenOrigin.y,
               kDialogScreenOrigin.x + clientWidth + 2 * FrameThickness(),
               kDialogScreenOrigin.y + clientHeight + 2 * FrameThickness() + CaptionHeight()};
}

DialogWindow::~DialogWindow() = default;

// ---- lookup ------------------------------------------------------------------

int32_t DialogWindow::IndexOf(int32_t id) const {
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].id == id && controls_[i].addressable) return int32_t(i);
    return -1;
}

Control* DialogWindow::Find(int32_t id) {
    const int32_t index = IndexOf(id);
    return index < 0 ? nullptr : &controls_[size_t(index)];
}

int DialogWindow::DrawItemCount(int32_t id) {
    const Control* control = Find(id);
    return control ? control->drawRequests : 0;
}

// ---- messages ----------------------------------------------------------------

DialogMessage DialogWindow::Decode(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
    DialogMessage decoded;
    decoded.message = message;
    decoded.wParam = wParam;
    decoded.lParam = lParam;
    switch (message) {
    case Msg::Command:
        decoded.control = int32_t(wParam & 0xFFFF);
        decoded.code = int32_t((wParam >> 16) & 0xFFFF);
        break;
    case Msg::Notify:
        decoded.notify = reinterpret_cast<const NotifyHeader*>(lParam);
        if (decoded.notify) {
            decoded.control = int32_t(decoded.notify->idFrom);
            decoded.code = decoded.notify->code;
        }
        break;
    case Msg::DrawItem:
        decoded.drawItem = reinterpret_cast<const DrawItemRequest*>(lParam);
        decoded.control = decoded.drawItem ? decoded.drawItem->control : int32_t(wParam);
        break;
    case Msg::HScroll:
        // The scroll bar's window comes in lParam, the scroll code in the low word.
        for (const Control& control : controls_)
            if (control.token == WindowToken(lParam)) decoded.control = control.id;
        decoded.code = int32_t(wParam & 0xFFFF);
        break;
    case Msg::Timer:
    case Msg::Help: decoded.control = int32_t(wParam); break;
    default: break;
    }
    return decoded;
}

void DialogWindow::DeliverCommand(int32_t id, int32_t code) {
    const Control* control = Find(id);
    DialogMessage message;
    message.message = Msg::Command;
    message.control = id;
    message.code = code;
    message.wParam = MakeCommandWParam(id, code);
    message.lParam = control ? intptr_t(control->token) : 0;
    Deliver(message);
}

bool DialogWindow::ClickItem(int32_t id) {
    const int32_t index = IndexOf(id);
    if (ended_ || index < 0) return false;
    Control& control = controls_[size_t(index)];
    if (!control.visible || !control.enabled || !CanTakeFocus(index)) return false;
    if (control.kind == ControlKind::CheckBox) control.checked = !control.checked;
    DeliverCommand(id, Notify::ButtonClicked);
    return true;
}

void DialogWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    UiThread::Current().Post(this, Decode(message, wParam, lParam));
}

void DialogWindow::RemovePostedMessages(uint32_t message) { UiThread::Current().RemovePosted(this, message); }

PumpResult DialogWindow::PumpOneMessage() {
    ++pumps_;
    return UiThread::Current().PumpOne();
}

void DialogWindow::MoveMouseOver(int32_t id) {
    // As WindowFromPoint: a hidden or disabled control is not under the
    // mouse; its dialog is.
    const Control* control = Find(id);
    const bool reachable = control && control->visible && control->enabled;
    DialogMessage message;
    message.message = Msg::SetCursor;
    message.control = reachable ? id : 0;
    message.wParam = reachable ? uintptr_t(control->token) : uintptr_t(token_);
    message.lParam = intptr_t(1 | (0x0200 << 16));  // HTCLIENT, WM_MOUSEMOVE
    UiThread& thread = UiThread::Current();
    if (Deliver(message) == 0) thread.cursor = kArrowCursor;  // the window class's cursor
    if (thread.cursor == kWaitCursor) ++waitCursorMoves_;
}

void DialogWindow::MessageBox(const std::string& text, const std::string& caption) {
    // Nobody is there to read it: it is answered with OK at once.
    ++messageBoxes_;
    UiThread::Current().NoteMessageBox(text, caption);
}

void DialogWindow::EndDialog(int32_t result) {
    ended_ = true;
    result_ = result;
    // As Win32: the focus moves to the dialog window itself (the control
    // that had it is told at once), then the dialog is hidden.
    UiThread& thread = UiThread::Current();
    if (thread.FocusDialog() == this && thread.FocusIndex() >= 0) MoveFocusTo(-1);
    visible_ = false;
}

void DialogWindow::Show() {
    DialogMessage message;
    message.message = Msg::ShowWindow;
    message.wParam = 1;
    Deliver(message);
    if (ended_) return;
    visible_ = true;
    for (Control& control : controls_)
        if (control.PaintsItself() && control.visible) control.needsPaint = true;
}

// ---- geometry ----------------------------------------------------------------

// A caption brings the dialog frame with it (WS_CAPTION holds WS_DLGFRAME),
// as does a modal frame; a bare pop-up has none.
int32_t DialogWindow::FrameThickness() const {
    return (templateStyle_ & (kDialogCaption | kDialogModalFrame)) ? kFrameThickness : 0;
}

int32_t DialogWindow::CaptionHeight() const { return (templateStyle_ & kDialogCaption) ? kCaptionHeight : 0; }

Point DialogWindow::ClientOrigin() const {
    return {window_.left + FrameThickness(), window_.top + FrameThickness() + CaptionHeight()};
}

void DialogWindow::MoveWindow(const Rect& screenRect, bool /*repaint*/) {
    // The controls keep their client positions; their pixels are kept, as
    // Win32 copies the bits of a moved window.
    window_ = WithoutNegativeSize(screenRect);
}

void DialogWindow::CenterWindow() {
    // As CWnd::CenterWindow: over the owner when it is shown, else over the
    // screen; then moved back onto the screen, its left and top edges first.
    const DialogWindow* owner = hasParent_ ? UiThread::Current().Below(this) : nullptr;
    const Rect around = owner && owner->IsVisible() ? owner->window_ : kScreenRect;
    const int32_t width = window_.Width(), height = window_.Height();
    int32_t left = (around.left + around.right) / 2 - width / 2;
    int32_t top = (around.top + around.bottom) / 2 - height / 2;
    if (left + width > kScreenRect.right) left = kScreenRect.right - width;
    if (left < kScreenRect.left) left = kScreenRect.left;
    if (top + height > kScreenRect.bottom) top = kScreenRect.bottom - height;
    if (top < kScreenRect.top) top = kScreenRect.top;
    window_ = {left, top, left + width, top + height};
}

Rect DialogWindow::GetItemWindowRect(int32_t id) {
    const Control* control = Find(id);
    if (!control) return {};
    Rect rect = control->rect;
    const Point origin = ClientOrigin();
    rect.Offset(origin.x, origin.y);
    return rect;
}

Point DialogWindow::ScreenToClient(Point screen) {
    const Point origin = ClientOrigin();
    return {screen.x - origin.x, screen.y - origin.y};
}

void DialogWindow::MoveItem(int32_t id, const Rect& clientRect, bool repaint) {
    Control* control = Find(id);
    if (!control) return;
    const Rect rect = WithoutNegativeSize(clientRect);
    const bool resized = rect.Width() != control->rect.Width() || rect.Height() != control->rect.Height();
    control->rect = rect;
    if (resized) ResizeSurface(*control);
    if (repaint) InvalidateItem(id);
}

void DialogWindow::ResizeSurface(Control& control) {
    // A resized window has new, white pixels; item DCs still out keep
    // drawing on the old ones, which live on as long as they do.
    if (control.PaintsItself() || control.surface) control.surface = MakeSurface(control);
}

// ---- state of controls -------------------------------------------------------

void DialogWindow::ShowItem(int32_t id, bool show) {
    Control* control = Find(id);
    if (!control || control->visible == show) return;
    control->visible = show;
    if (show) {
        InvalidateItem(id);
        return;
    }
    control->needsPaint = false;
    // As Win32: hiding the focused control gives the focus to the dialog.
    if (IsFocused(IndexOf(id))) MoveFocusTo(-1);
}

bool DialogWindow::IsItemVisible(int32_t id) {
    const Control* control = Find(id);
    return control && control->visible;
}

void DialogWindow::EnableItem(int32_t id, bool enable) {
    Control* control = Find(id);
    if (!control || control->enabled == enable) return;
    control->enabled = enable;
    // Buttons draw themselves anew; a framework child window is not told.
    if (control->IsOwnerDrawn()) InvalidateItem(id);
    // As Win32: a disabled window cannot keep the focus; nothing has it then.
    if (!enable && IsFocused(IndexOf(id))) UiThread::Current().MoveFocus(nullptr, -1);
}

bool DialogWindow::IsItemEnabled(int32_t id) {
    const Control* control = Find(id);
    return control && control->enabled;
}

void DialogWindow::SetItemText(int32_t id, const std::string& text) {
    Control* control = Find(id);
    if (!control) return;
    control->text = text;
    if (control->IsEdit()) {
        // As Win32: the caret goes to the start, and the change is notified
        // at once, also when the text is the same.
        control->selectionStart = control->selectionEnd = 0;
        DeliverCommand(id, Notify::EditChange);
    }
    if (control->IsOwnerDrawn()) InvalidateItem(id);
}

std::string DialogWindow::GetItemText(int32_t id) {
    const Control* control = Find(id);
    return control ? control->text : std::string();
}

void DialogWindow::SelectAllText(int32_t id) {
    Control* control = Find(id);
    if (!control || !control->IsEdit()) return;
    control->selectionStart = 0;
    control->selectionEnd = int32_t(control->text.size());
}

void DialogWindow::SetEditLimit(int32_t id, uint32_t maxCharacters) {
    Control* control = Find(id);
    if (control && control->IsEdit()) control->textLimit = maxCharacters;
}

void DialogWindow::SetCheck(int32_t id, bool checked) {
    Control* control = Find(id);
    if (control && control->kind == ControlKind::CheckBox) control->checked = checked;
}

bool DialogWindow::GetCheck(int32_t id) {
    const Control* control = Find(id);
    return control && control->kind == ControlKind::CheckBox && control->checked;
}

// ---- focus -------------------------------------------------------------------

bool DialogWindow::IsFocused(int32_t index) const {
    const UiThread& thread = UiThread::Current();
    return index >= 0 && thread.FocusDialog() == this && thread.FocusIndex() == index;
}

bool DialogWindow::CanTakeFocus(int32_t index) const {
    if (UiThread::Current().IsBlocked(this)) return false;
    return index < 0 || controls_[size_t(index)].enabled;
}

void DialogWindow::MoveFocusTo(int32_t index) { UiThread::Current().MoveFocus(this, index); }

void DialogWindow::LoseFocus(int32_t index) {
    const Control& control = controls_[size_t(index)];
    if (control.IsEdit()) DeliverCommand(control.id, Notify::EditKillFocus);
}

void DialogWindow::SetFocusItem(int32_t id) {
    // As Win32: a disabled control refuses the focus; a hidden one takes it.
    const int32_t index = IndexOf(id);
    if (index >= 0 && CanTakeFocus(index)) MoveFocusTo(index);
}

int32_t DialogWindow::GetFocusItem() {
    const UiThread& thread = UiThread::Current();
    if (thread.FocusDialog() != this || thread.FocusIndex() < 0) return 0;
    return controls_[size_t(thread.FocusIndex())].id;
}

WindowToken DialogWindow::GetFocusWindow() {
    const UiThread& thread = UiThread::Current();
    const DialogWindow* dialog = thread.FocusDialog();
    if (!dialog) return 0;
    if (thread.FocusIndex() < 0) return dialog->token_;
    return dialog->controls_[size_t(thread.FocusIndex())].token;
}

void DialogWindow::SetFocusWindow(WindowToken window) {
    // Giving the focus back to none, or to a window that no longer exists,
    // leaves the focus where it is.
    DialogWindow* dialog = nullptr;
    int32_t index = -1;
    if (UiThread::Current().FindWindow(window, dialog, index) && dialog->CanTakeFocus(index))
        dialog->MoveFocusTo(index);
}

bool DialogWindow::TakesInput() { return !UiThread::Current().IsBlocked(this); }

bool DialogWindow::IsChildWindow(WindowToken window) {
    // Controls and child windows are children; the dialog is not its own.
    int32_t index = -1;
    return FindToken(window, index) && index >= 0;
}

bool DialogWindow::FindToken(WindowToken window, int32_t& index) const {
    if (window == 0) return false;
    if (window == token_) {
        index = -1;
        return true;
    }
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].token == window) {
            index = int32_t(i);
            return true;
        }
    return false;
}

void DialogWindow::FocusFirstTabStop() {
    for (size_t i = 0; i < controls_.size(); ++i) {
        Control& control = controls_[i];
        if ((control.style & kTabStop) && control.visible && control.enabled) {
            // The dialog manager selects an edit's whole text when it gives
            // it the focus.
            if (control.IsEdit()) SelectAllText(control.id);
            MoveFocusTo(int32_t(i));
            return;
        }
    }
    MoveFocusTo(-1);
}

int32_t DialogWindow::DefaultButtonId() {
    // As DM_GETDEFID and IsDialogMessage: the template's default push
    // button when it is enabled, else IDOK.
    for (const Control& control : controls_)
        if (control.kind == ControlKind::DefPushButton && control.enabled) return control.id;
    return kIdOk;
}

// Enter goes to the focused control when it asks for the key (a colour
// picker), to the focused push button (which the dialog manager made the
// default when it got the focus), else to the default button.
void DialogWindow::PressEnterKey() {
    if (ended_ || !CanTakeFocus(-1)) return;
    const UiThread& thread = UiThread::Current();
    if (thread.FocusDialog() == this && thread.FocusIndex() >= 0) {
        const Control& focused = controls_[size_t(thread.FocusIndex())];
        if (focused.itemHandler && focused.itemHandler->ClicksOnEnter()) {
            ClickItem(focused.id);
            return;
        }
        if (focused.kind == ControlKind::PushButton || focused.kind == ControlKind::DefPushButton) {
            DeliverCommand(focused.id, Notify::ButtonClicked);
            return;
        }
    }
    DeliverCommand(DefaultButtonId(), Notify::ButtonClicked);
}

void DialogWindow::PressTabKey(bool backward) {
    if (ended_ || !CanTakeFocus(-1)) return;
    const UiThread& thread = UiThread::Current();
    const int32_t from = thread.FocusDialog() == this ? thread.FocusIndex() : -1;
    FocusByKeyboard(NextTabStop(from, backward));
}

void DialogWindow::FocusByKeyboard(int32_t index) {
    if (index < 0) return;
    MoveFocusTo(index);
    if (IsFocused(index)) SelectAllText(controls_[size_t(index)].id);
}

int32_t DialogWindow::NextTabStop(int32_t index, bool backward) const {
    const int32_t count = int32_t(controls_.size());
    if (count == 0) return -1;
    int32_t at = index < 0 ? (backward ? 0 : count - 1) : index;
    for (int32_t step = 0; step < count; ++step) {
        at = backward ? (at + count - 1) % count : (at + 1) % count;
        const Control& control = controls_[size_t(at)];
        if ((control.style & kTabStop) && control.visible && control.enabled && control.addressable) return at;
    }
    return -1;
}

namespace {

bool AnswersMnemonics(const Control& control) {
    switch (control.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::OwnerDrawButton: return true;
    default: return false;
    }
}

}  // namespace

int32_t DialogWindow::MnemonicOwner(char letter) const {
    const int32_t count = int32_t(controls_.size());
    const UiThread& thread = UiThread::Current();
    const int32_t start = thread.FocusDialog() == this && thread.FocusIndex() >= 0 ? thread.FocusIndex() : 0;
    const int wanted = std::toupper(static_cast<unsigned char>(letter));
    for (int32_t step = 0; step < count; ++step) {
        const Control& control = controls_[size_t((start + step) % count)];
        if (!control.visible || !control.enabled || !control.addressable || !AnswersMnemonics(control)) continue;
        const char mnemonic = MnemonicOf(control.text);
        if (mnemonic && std::toupper(static_cast<unsigned char>(mnemonic)) == wanted) return (start + step) % count;
    }
    return -1;
}

std::string DialogWindow::AccessibleName(int32_t id) {
    const int32_t index = IndexOf(id);
    if (index < 0) return {};
    const Control& control = controls_[size_t(index)];
    if (control.IsEdit() || control.IsList()) {
        if (index == 0 || controls_[size_t(index - 1)].kind != ControlKind::Static) return {};
        return WithoutMnemonic(controls_[size_t(index - 1)].text);
    }
    return WithoutMnemonic(control.text);
}

std::string DialogWindow::AccessibleValue(int32_t id) {
    const Control* control = Find(id);
    if (!control) return {};
    if (control->itemHandler) return control->itemHandler->AccessibleValue();
    return control->IsEdit() ? control->text : std::string();
}

// ---- feedback and timers -----------------------------------------------------

void DialogWindow::MessageBeep() {
    ++beeps_;
    ++UiThread::Current().beepTotal;
}

CursorToken DialogWindow::SetWaitCursor() {
    UiThread& thread = UiThread::Current();
    const CursorToken previous = thread.cursor;
    thread.cursor = kWaitCursor;
    return previous;
}

void DialogWindow::RestoreCursor(CursorToken previous) { UiThread::Current().cursor = previous; }

void DialogWindow::SetTimer(int32_t id, uint32_t milliseconds) {
    UiThread::Current().SetTimer(this, id, milliseconds);
}

void DialogWindow::KillTimer(int32_t id) { UiThread::Current().KillTimer(this, id); }

// ---- painting ----------------------------------------------------------------

void DialogWindow::InvalidateItem(int32_t id) {
    Control* control = Find(id);
    if (control && control->PaintsItself() && control->visible && visible_) control->needsPaint = true;
}

bool DialogWindow::HasItemsDueForPaint() const {
    return std::any_of(controls_.begin(), controls_.end(), [](const Control& c) { return c.needsPaint; });
}

void DialogWindow::PaintNextDueItem() {
    for (Control& control : controls_)
        if (control.needsPaint) {
            PaintItem(control);
            return;
        }
}

void DialogWindow::PaintItem(Control& control) {
    control.needsPaint = false;
    if (!visible_ || !control.visible || !control.surface) return;
    if (control.IsChildWindow())
        PaintChildWindow(control);
    else if (control.IsOwnerDrawn())
        PaintOwnerDrawn(control);
}

void DialogWindow::PaintChildWindow(Control& control) {
    // The surface is held for the call: the handler may resize its window.
    const std::shared_ptr<RasterDC> surface = control.surface;
    surface->ResetState();
    ++control.paints;
    control.childHandler->OnPaint(*surface, Rect{0, 0, surface->Width(), surface->Height()});
}

void DialogWindow::PaintOwnerDrawn(Control& control) {
    // Each request gets the context as a fresh paint DC has it; the pixels
    // painted before stay, as the preview invalidates without erasing. The
    // surface is held for the request: the handler may resize the control.
    const std::shared_ptr<RasterDC> surface = control.surface;
    surface->ResetState();
    DrawItemRequest request{};
    request.control = control.id;
    request.dc = surface.get();
    request.item = {0, 0, control.rect.Width(), control.rect.Height()};
    request.action = kDrawEntire;
    request.state = (control.enabled ? 0 : kStateDisabled) | (IsFocused(IndexOf(control.id)) ? kStateFocus : 0);
    request.native = nullptr;

    DialogMessage message;
    message.message = Msg::DrawItem;
    message.control = control.id;
    message.wParam = uintptr_t(uint32_t(control.id));
    message.lParam = reinterpret_cast<intptr_t>(&request);
    message.drawItem = &request;
    ++control.drawRequests;
    Deliver(message);
}

void DialogWindow::RepaintItem(int32_t id) {
    // Invalidate and update at once; Win32 paints nothing for hidden windows.
    Control* control = Find(id);
    if (control && control->PaintsItself() && control->visible && visible_) PaintItem(*control);
}

void DialogWindow::ForwardDrawItem(int32_t id, const DrawItemRequest& request) {
    // The control's own window draws through its handler; without one it
    // ignores the request, as a plain owner-drawn button does.
    const Control* control = Find(id);
    if (control && control->itemHandler) control->itemHandler->OnDrawItem(request);
}

void DialogWindow::AttachItemHandler(int32_t id, ItemHandler* handler) {
    if (Control* control = Find(id)) control->itemHandler = handler;
}

intptr_t DialogWindow::SendNotify(int32_t fromId, NotifyHeader& header) {
    const Control* control = Find(fromId);
    header.windowFrom = control ? reinterpret_cast<void*>(control->token) : nullptr;
    header.idFrom = uintptr_t(uint32_t(fromId));
    return Deliver(Decode(Msg::Notify, uintptr_t(uint32_t(fromId)), reinterpret_cast<intptr_t>(&header)));
}

bool DialogWindow::ChooseColor(ColorRef& color) {
    ++UiThread::Current().colorChooserTotal;
    if (!colorAnswer_) return false;  // nobody picks a colour: as if the chooser was cancelled
    color = *colorAnswer_;
    colorAnswer_.reset();
    return true;
}

bool DialogWindow::ChooseFont(FontChooserRequest& request) {
    UiThread::Current().NoteFontChooserRequest(request);
    std::optional<FontAnswer> answer = fontAnswer_;
    fontAnswer_.reset();
    if (!answer || !request.logFont) return false;  // nobody picks a font: as if cancelled
    *request.logFont = answer->font;
    request.color = answer->color;
    return true;
}

// ---- scroll bars -------------------------------------------------------------

Control* DialogWindow::FindScrollBar(int32_t id) {
    Control* control = Find(id);
    return control && control->IsScrollBar() ? control : nullptr;
}

void DialogWindow::SetScrollRange(int32_t id, int32_t minimum, int32_t maximum, bool /*redraw*/) {
    Control* bar = FindScrollBar(id);
    if (!bar) return;
    if (!IsValidScrollRange(minimum, maximum)) minimum = maximum = 0;
    bar->scrollMinimum = minimum;
    bar->scrollMaximum = maximum;
    // The position stays inside the range (no page size is ever set).
    bar->scrollPosition = std::clamp(bar->scrollPosition, minimum, maximum);
}

void DialogWindow::SetScrollPos(int32_t id, int32_t position, bool /*redraw*/) {
    Control* bar = FindScrollBar(id);
    if (bar) bar->scrollPosition = std::clamp(position, bar->scrollMinimum, bar->scrollMaximum);
}

int32_t DialogWindow::GetScrollPos(int32_t id) {
    const Control* bar = FindScrollBar(id);
    return bar ? bar->scrollPosition : 0;
}

// ---- child windows and item DCs ---------------------------------------------

bool DialogWindow::CreateChildWindow(int32_t id, const Rect& clientRect, bool staticEdge,
                                     ChildWindowHandler* handler) {
    if (!handler) return false;  // a window that cannot paint itself is refused
    Control child;
    child.id = id;
    child.kind = ControlKind::Custom;
    child.rect = WithoutNegativeSize(clientRect);
    child.visible = false;
    child.enabled = true;
    child.token = gNextWindowToken++;
    child.childHandler = handler;
    child.staticEdge = staticEdge;
    child.surface = MakeSurface(child);
    if (!child.surface) return false;  // too large for the raster
    if (Control* previous = Find(id)) previous->addressable = false;
    controls_.push_back(std::move(child));
    return true;
}

DrawContext* DialogWindow::GetItemDC(int32_t id) {
    Control* control = Find(id);
    if (!control) return nullptr;
    if (!control->surface) control->surface = MakeSurface(*control);
    std::unique_ptr<RasterDC> dc = RasterDC::CreateSharing(control->surface);
    if (!dc) return nullptr;
    dc->SetOwnedByBackend(true);  // given back with ReleaseItemDC, not DestroyRasterDC
    itemDCs_.push_back(std::move(dc));
    UiThread::Current().NoteItemDCGiven();
    return itemDCs_.back().get();
}

void DialogWindow::ReleaseItemDC(int32_t /*id*/, DrawContext* dc) {
    // As ReleaseDC, the context is found by itself; one that is not out
    // (never given, or released already) is left alone.
    const auto it = std::find_if(itemDCs_.begin(), itemDCs_.end(),
                                 [dc](const std::unique_ptr<RasterDC>& given) { return given.get() == dc; });
    if (it == itemDCs_.end()) return;
    itemDCs_.erase(it);
    UiThread::Current().NoteItemDCReleased();
}

// ---- tree views --------------------------------------------------------------

TreeItem DialogWindow::TreeInsertItem(int32_t id, TreeItem parent, const std::string& text, intptr_t data) {
    Control* control = Find(id);
    return control && control->tree ? control->tree->Insert(parent, text, data) : 0;
}

void DialogWindow::TreeSelectItem(int32_t id, TreeItem item) {
    Control* control = Find(id);
    if (!control || !control->tree) return;
    TreeModel& tree = *control->tree;
    // As TVM_SELECTITEM: the caret moving notifies at once; selecting the
    // item that is already selected does not.
    if ((item != 0 && !tree.Holds(item)) || item == tree.Selection()) return;
    tree.SetSelection(item);

    NotifyHeader header{reinterpret_cast<void*>(control->token), uintptr_t(uint32_t(id)), Notify::TreeSelChangedA};
    DialogMessage message;
    message.message = Msg::Notify;
    message.control = id;
    message.code = header.code;
    message.wParam = uintptr_t(uint32_t(id));
    message.lParam = reinterpret_cast<intptr_t>(&header);
    message.notify = &header;
    Deliver(message);
}

TreeItem DialogWindow::TreeGetRoot(int32_t id) {
    const Control* control = Find(id);
    return control && control->tree ? control->tree->Root() : 0;
}

TreeItem DialogWindow::TreeGetChild(int32_t id, TreeItem item) {
    const Control* control = Find(id);
    return control && control->tree ? control->tree->FirstChild(item) : 0;
}

TreeItem DialogWindow::TreeGetNextSibling(int32_t id, TreeItem item) {
    const Control* control = Find(id);
    return control && control->tree ? control->tree->NextSibling(item) : 0;
}

TreeItem DialogWindow::TreeGetSelection(int32_t id) {
    const Control* control = Find(id);
    return control && control->tree ? control->tree->Selection() : 0;
}

intptr_t DialogWindow::TreeGetItemData(int32_t id, TreeItem item) {
    const Control* control = Find(id);
    return control && control->tree ? control->tree->Data(item) : 0;
}

std::string DialogWindow::TreeGetItemText(int32_t id, TreeItem item) {
    const Control* control = Find(id);
    return control && control->tree ? control->tree->Text(item) : std::string();
}

size_t DialogWindow::TreeGetCount(int32_t id) {
    const Control* control = Find(id);
    return control && control->tree ? control->tree->Count() : 0;
}

// ---- drop-down lists ---------------------------------------------------------

namespace {

Control::ListEntry* EntryOf(Control* control, int32_t index) {
    if (!control || !control->IsList() || index < 0 || size_t(index) >= control->entries.size()) return nullptr;
    return &control->entries[size_t(index)];
}

}  // namespace

void DialogWindow::ListResetContent(int32_t id) {
    Control* control = Find(id);
    if (!control || !control->IsList()) return;
    control->entries.clear();
    control->selectedEntry = -1;
}

int32_t DialogWindow::ListAddEntry(int32_t id, const std::string& text, intptr_t data) {
    Control* control = Find(id);
    if (!control || !control->IsList()) return -1;
    control->entries.push_back({text, data});
    return int32_t(control->entries.size() - 1);
}

void DialogWindow::ListSetEntryData(int32_t id, int32_t index, intptr_t data) {
    if (Control::ListEntry* entry = EntryOf(Find(id), index)) entry->data = data;
}

void DialogWindow::ListSelectEntry(int32_t id, int32_t index) {
    Control* control = Find(id);
    if (!control || !control->IsList()) return;
    // As CB_SETCURSEL: an index out of range clears the selection.
    control->selectedEntry = EntryOf(control, index) ? index : -1;
}

int32_t DialogWindow::ListGetSelection(int32_t id) {
    const Control* control = Find(id);
    return control && control->IsList() ? control->selectedEntry : -1;
}

intptr_t DialogWindow::ListGetEntryData(int32_t id, int32_t index) {
    const Control::ListEntry* entry = EntryOf(Find(id), index);
    return entry ? entry->data : 0;
}

std::string DialogWindow::ListGetEntryText(int32_t id, int32_t index) {
    const Control::ListEntry* entry = EntryOf(Find(id), index);
    return entry ? entry->text : std::string();
}

size_t DialogWindow::ListGetCount(int32_t id) {
    const Control* control = Find(id);
    return control && control->IsList() ? control->entries.size() : 0;
}

}  // namespace qv::headless
