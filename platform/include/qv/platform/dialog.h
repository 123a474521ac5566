// The view interface of a modal dialog: what a dialog controller may ask of
// the window system, operations on controls by identifier, and what the
// window system delivers to the controller. No Win32 types cross it.
#pragma once
#include <cstdint>
#include <string>

#include "qv/platform/dialog_template.h"
#include "qv/platform/draw.h"
#include "qv/platform/font.h"
#include "qv/platform/geometry.h"

// The view's operations carry plain names; Win32's headers would turn some of
// them into A/W macros, differently in different translation units. The
// headers are taken in first, so that a later include cannot bring the macros
// back.
#if defined(_WIN32)
#include <windows.h>
#include <commdlg.h>
#endif
#ifdef PostMessage
#undef PostMessage
#endif
#ifdef MessageBox
#undef MessageBox
#endif
#ifdef ChooseColor
#undef ChooseColor
#endif
#ifdef ChooseFont
#undef ChooseFont
#endif

namespace qv {

// Message identifiers delivered to a controller (the values are Win32's, so
// that the Win32 backend passes them through unchanged).
namespace Msg {
constexpr uint32_t ShowWindow = 0x0018;
// The mouse moved over the dialog or one of its controls (control: the one
// under it, 0 for the dialog): a non-zero result means the controller has
// set the cursor; otherwise the window's own cursor is shown.
constexpr uint32_t SetCursor = 0x0020;
constexpr uint32_t DrawItem = 0x002B;
constexpr uint32_t Notify = 0x004E;
constexpr uint32_t Help = 0x0053;         // context help (F1 or the title-bar button)
constexpr uint32_t Command = 0x0111;
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t HScroll = 0x0114;
constexpr uint32_t User = 0x0400;
}  // namespace Msg

// Notification codes (WM_COMMAND high word or NMHDR code).
namespace Notify {
constexpr int32_t ButtonClicked = 0;        // BN_CLICKED
constexpr int32_t EditChange = 0x0300;      // EN_CHANGE
constexpr int32_t EditKillFocus = 0x0200;   // EN_KILLFOCUS
constexpr int32_t ComboSelChange = 1;       // CBN_SELCHANGE
constexpr int32_t TreeSelChangedA = -402;   // TVN_SELCHANGEDA
constexpr int32_t TreeSelChangedW = -451;   // TVN_SELCHANGEDW
constexpr int32_t ColorChanged = 1;         // the colour picker's WM_NOTIFY code

// EN_ codes (EN_SETFOCUS 0x0100 up to EN_ALIGN_RTL_EC 0x0701): what happened
// to an edit box's text or focus, which the program itself causes too.
constexpr bool IsEditNotification(int32_t code) { return code >= 0x0100 && code <= 0x07FF; }
}  // namespace Notify

// Scroll codes of Msg::HScroll (the low word of wParam; the high word holds
// the thumb position for ThumbPosition and ThumbTrack).
namespace Scroll {
constexpr int32_t LineLeft = 0;
constexpr int32_t LineRight = 1;
constexpr int32_t PageLeft = 2;
constexpr int32_t PageRight = 3;
constexpr int32_t ThumbPosition = 4;
constexpr int32_t ThumbTrack = 5;
constexpr int32_t Left = 6;
constexpr int32_t Right = 7;
constexpr int32_t EndScroll = 8;
}  // namespace Scroll

constexpr int32_t kIdOk = 1;
constexpr int32_t kIdCancel = 2;
constexpr int32_t kIdHelp = 9;
constexpr int32_t kAnyControl = -1;

// Header of a WM_NOTIFY payload, laid out as NMHDR.
struct NotifyHeader {
    void* windowFrom;
    uintptr_t idFrom;
    int32_t code;
};

// An owner-draw request (WM_DRAWITEM): where and on what to draw.
struct DrawItemRequest {
    int32_t control;
    DrawContext* dc;
    Rect item;
    uint32_t action;   // ODA_ bits as Win32
    uint32_t state;    // ODS_ bits as Win32
    const void* native;  // the platform's own request (DRAWITEMSTRUCT* on Win32)
};

// One message as a controller receives it.
struct DialogMessage {
    uint32_t message = 0;
    int32_t control = 0;   // control identifier, timer identifier for Msg::Timer
    int32_t code = 0;      // notification code
    uintptr_t wParam = 0;  // raw values as Win32 passes them
    intptr_t lParam = 0;
    const NotifyHeader* notify = nullptr;  // Msg::Notify
    const DrawItemRequest* drawItem = nullptr;  // Msg::DrawItem
};

// A framework object that draws a control itself (colour pickers): the
// control's own window hands it the owner-draw requests forwarded to it, and
// asks it how the control meets the keyboard and assistive technology.
class ItemHandler {
public:
    virtual ~ItemHandler() = default;
    virtual void OnDrawItem(const DrawItemRequest& request) = 0;
    // Enter on the focused control clicks it, as Space does, instead of
    // going to the dialog's default button.
    virtual bool ClicksOnEnter() const { return false; }
    // What assistive technology reads as the control's value ("" for none);
    // its name is the control's text.
    virtual std::string AccessibleValue() const { return {}; }
};

// A child window made by the framework (the image viewer): it paints itself.
class ChildWindowHandler {
public:
    virtual ~ChildWindowHandler() = default;
    // Paint the whole client area (0, 0, width, height).
    virtual void OnPaint(DrawContext& dc, const Rect& clientRect) = 0;
};

// What PumpOneMessage found in the thread's queue.
enum class PumpResult {
    Empty,       // nothing was waiting
    Escape,      // an Escape key-down, removed and neither translated nor dispatched
    Dispatched,  // one message was translated and dispatched
    Quit,        // the application's request to quit, posted again for the modal loop
};

// What the dialog hands to the platform's font chooser: CHOOSEFONT's fields
// that the dialogs fill (the owner is the dialog itself).
struct FontChooserRequest {
    uint32_t structSize = 0;       // as CHOOSEFONT's lStructSize
    LogFont* logFont = nullptr;    // where the chooser starts; receives the chosen font
    uint32_t flags = 0;            // CF_ bits
    ColorRef color = 0;            // initial colour; receives the chosen one (CF_EFFECTS)
};

using TreeItem = uintptr_t;  // 0 = none
constexpr TreeItem kTreeRoot = 0;
using WindowToken = uintptr_t;  // some window, e.g. the one with the focus; 0 = none
using CursorToken = uintptr_t;

class DialogView {
public:
    virtual ~DialogView() = default;

    // The dialog window.
    // Its handle for the platform's own dialogs and the nested dialogs that
    // it owns (an HWND on Win32; the in-memory window's token in headless
    // builds).
    virtual void* NativeWindow() = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void AddContextHelpButton() = 0;  // WS_EX_CONTEXTHELP
    virtual Rect GetWindowRect() = 0;         // screen pixels
    virtual void MoveWindow(const Rect& screenRect, bool repaint) = 0;
    virtual void EndDialog(int32_t result) = 0;
    // Posts a message to the dialog; it arrives through the modal loop (or
    // PumpOneMessage) as a DialogMessage decoded as Win32 would (commands:
    // control = low word, code = high word of wParam).
    virtual void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Removes the messages with this identifier that were posted to the
    // dialog and are still waiting in the queue; a request to quit that the
    // queue hands out meanwhile stays pending.
    virtual void RemovePostedMessages(uint32_t message) = 0;
    // Centres the dialog over its owner, or over the screen without one.
    virtual void CenterWindow() = 0;
    // The dialog resized to width x height and centred as CenterWindow
    // does, in one window position change.
    virtual void ResizeAndCenterWindow(int32_t width, int32_t height) = 0;
    // False while the dialog window is disabled, as the owner of a modal
    // dialog or message box that is open: its controls take no input then.
    virtual bool TakesInput() = 0;
    // True when the window is a child (at any depth) of the dialog.
    virtual bool IsChildWindow(WindowToken window) = 0;
    // A message box owned by the dialog with an OK button and a warning icon.
    virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
    // Takes the next message of the thread's queue, for any window.
    virtual PumpResult PumpOneMessage() = 0;
    // How often PumpOneMessage has been called on this dialog (a preview
    // animation calls it at every painting step).
    virtual int PumpCount() = 0;

    // Controls by identifier.
    virtual bool HasItem(int32_t id) = 0;
    virtual void ShowItem(int32_t id, bool show) = 0;
    virtual bool IsItemVisible(int32_t id) = 0;
    virtual void EnableItem(int32_t id, bool enable) = 0;
    virtual bool IsItemEnabled(int32_t id) = 0;
    virtual void SetItemText(int32_t id, const std::string& text) = 0;  // edits notify EN_CHANGE at once
    virtual std::string GetItemText(int32_t id) = 0;
    virtual Rect GetItemWindowRect(int32_t id) = 0;  // screen pixels
    virtual Point ScreenToClient(Point screen) = 0;
    virtual void MoveItem(int32_t id, const Rect& clientRect, bool repaint) = 0;
    // MoveItem with repainting and ShowItem(true) in one step (one window
    // position change instead of two).
    virtual void MoveAndShowItem(int32_t id, const Rect& clientRect) = 0;
    virtual void SelectAllText(int32_t id) = 0;  // EM_SETSEL 0, -1
    // Edits: at most maxCharacters characters can be typed or pasted in
    // (EM_LIMITTEXT); 0 lets none in. Text set with SetItemText is not cut.
    virtual void SetEditLimit(int32_t id, uint32_t maxCharacters) = 0;
    virtual void SetCheck(int32_t id, bool checked) = 0;
    virtual bool GetCheck(int32_t id) = 0;

    // Focus.
    virtual void SetFocusItem(int32_t id) = 0;
    virtual int32_t GetFocusItem() = 0;  // 0 when no control of the dialog has it
    virtual WindowToken GetFocusWindow() = 0;
    virtual void SetFocusWindow(WindowToken window) = 0;

    // Feedback.
    virtual void MessageBeep() = 0;
    virtual CursorToken SetWaitCursor() = 0;  // returns the previous cursor
    virtual void RestoreCursor(CursorToken previous) = 0;

    // Timers (delivered as Msg::Timer with control = id).
    virtual void SetTimer(int32_t id, uint32_t milliseconds) = 0;
    virtual void KillTimer(int32_t id) = 0;

    // Painting: invalidate without erasing and update at once, which raises
    // the owner-draw request synchronously.
    virtual void RepaintItem(int32_t id) = 0;
    // Invalidate without erasing: the control paints when the loop is next
    // idle, or at once at the next RepaintItem (one paint for both).
    virtual void InvalidateItem(int32_t id) = 0;
    // Owner-drawn buttons: raises the owner-draw request at once on a context
    // of the control's own window, as its paint does, without a round through
    // the update region. A paint already due stays due; a hidden control
    // (or one of a hidden dialog) is not drawn.
    virtual void DrawItemNow(int32_t id) = 0;
    // Hands an owner-draw request to the control's own window (for controls
    // that draw themselves, such as colour pickers).
    virtual void ForwardDrawItem(int32_t id, const DrawItemRequest& request) = 0;

    // Attaches (or, with null, detaches) the object that draws a control
    // when an owner-draw request is forwarded to the control's window.
    virtual void AttachItemHandler(int32_t id, ItemHandler* handler) = 0;
    // Sends WM_NOTIFY from a control to the dialog, synchronously; fills in
    // header.windowFrom and header.idFrom. The payload that follows the
    // header travels with it. Returns the dialog's result.
    virtual intptr_t SendNotify(int32_t fromId, NotifyHeader& header) = 0;
    // The platform's colour chooser, modal, owned by the dialog, starting at
    // color. True and color set when the user picked one.
    virtual bool ChooseColor(ColorRef& color) = 0;

    // The platform's font chooser, modal, owned by the dialog. True when the
    // user picked a font: request.logFont and request.color hold it.
    virtual bool ChooseFont(FontChooserRequest& request) = 0;

    // Scroll bars (ControlKind::ScrollBarHorz). Ranges and positions as
    // SetScrollRange/SetScrollPos; redraw as their last argument.
    virtual void SetScrollRange(int32_t id, int32_t minimum, int32_t maximum, bool redraw) = 0;
    virtual void SetScrollPos(int32_t id, int32_t position, bool redraw) = 0;
    virtual int32_t GetScrollPos(int32_t id) = 0;

    // A framework child window with the identifier, hidden, in the given
    // client rectangle, optionally with the static edge. It takes over the
    // identifier: the item operations (show, enable, move, rectangles,
    // RepaintItem) address it from now on. It lives until the dialog ends.
    virtual bool CreateChildWindow(int32_t id, const Rect& clientRect, bool staticEdge,
                                   ChildWindowHandler* handler) = 0;
    // The device context of a control's window for drawing outside a paint
    // request (GetDC); every one is given back with ReleaseItemDC.
    virtual DrawContext* GetItemDC(int32_t id) = 0;
    virtual void ReleaseItemDC(int32_t id, DrawContext* dc) = 0;

    // Tree views.
    virtual TreeItem TreeInsertItem(int32_t id, TreeItem parent, const std::string& text,
                                    intptr_t data) = 0;  // appended last; kTreeRoot = top level
    virtual void TreeSelectItem(int32_t id, TreeItem item) = 0;  // as caret; notifies
    virtual TreeItem TreeGetRoot(int32_t id) = 0;
    virtual TreeItem TreeGetChild(int32_t id, TreeItem item) = 0;
    virtual TreeItem TreeGetNextSibling(int32_t id, TreeItem item) = 0;
    virtual TreeItem TreeGetSelection(int32_t id) = 0;
    virtual intptr_t TreeGetItemData(int32_t id, TreeItem item) = 0;
    virtual std::string TreeGetItemText(int32_t id, TreeItem item) = 0;
    virtual size_t TreeGetCount(int32_t id) = 0;

    // Drop-down lists (ControlKind::ComboBoxList), entries in the order they
    // were added, each with a text and a value. As the CB_ messages, none of
    // these notifies. Index -1 is no entry.
    virtual void ListResetContent(int32_t id) = 0;
    virtual int32_t ListAddEntry(int32_t id, const std::string& text, intptr_t data) = 0;  // its index, or -1
    virtual void ListSetEntryData(int32_t id, int32_t index, intptr_t data) = 0;
    virtual void ListSelectEntry(int32_t id, int32_t index) = 0;
    virtual int32_t ListGetSelection(int32_t id) = 0;
    virtual intptr_t ListGetEntryData(int32_t id, int32_t index) = 0;  // 0 for no entry
    virtual std::string ListGetEntryText(int32_t id, int32_t index) = 0;
    virtual size_t ListGetCount(int32_t id) = 0;
};

// What the window system calls on a dialog's controller.
class DialogController {
public:
    virtual ~DialogController() = default;
    // The view is valid from before OnInitDialog until the modal loop ends
    // (then AttachView(nullptr)).
    virtual void AttachView(DialogView* view) = 0;
    // Returns true when the platform shall put the focus on the first control.
    virtual bool OnInitDialog() = 0;
    // Every message after initialisation, including WM_COMMAND of OK (1),
    // Cancel (2, also Escape and the close box) and Help (9).
    virtual intptr_t OnMessage(const DialogMessage& message) = 0;
};

// The caller's window as the dialog's parent (an HWND on Win32; may be null).
using ParentWindow = void*;

// The results of a modal loop that have a meaning of their own. A dialog
// may give EndDialog any other value; the loop returns it as given.
enum ModalResult : int32_t {
    kModalEndedByOk = 1,      // OK ended the dialog (the framework's OnOK)
    kModalEndedByCancel = 2,  // Cancel, Escape or the close box ended it
    kModalSetUpFailed = 3,    // the dialog ended itself while it initialised
    kModalNoWindow = -1,      // the template is unusable or the window could not be created
    // The application's request to quit (the platform's WM_QUIT) ended the
    // loop before the dialog ended itself.
    kModalLoopQuit = -2,
};

// Runs a modal dialog built from the template on the calling thread and
// returns the value given to EndDialog, kModalNoWindow, or kModalLoopQuit;
// a request to quit is posted again for the caller's own loop.
int32_t RunModalDialog(const DialogTemplate& dialogTemplate, ParentWindow parent,
                       DialogController& controller);

}  // namespace qv
