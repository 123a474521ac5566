// The modal dialog of the Win32 backend: a dialog box from an RT_DIALOG
// resource, its view for the controller, and the message translation
// between the two.
#pragma once
#include "qv/win32/windows_api.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"
#include "qv/win32/draw_context.h"

namespace qv::win32 {

class ModalDialog;

// The view over the dialog window: every operation is the Win32 call of the
// same meaning on the dialog or on the control with the identifier.
class Win32DialogView final : public DialogView {
public:
    explicit Win32DialogView(ModalDialog& dialog) : dialog_(dialog) {}

    // Attaches the dialog window; null detaches it, which gives back the
    // device contexts still out and silences the framework child windows.
    void Attach(HWND window);
    HWND Window() const { return window_; }
    // The window with the identifier: a framework child window made with
    // CreateChildWindow, else the template's control.
    HWND Item(int32_t id) const;

    void* NativeWindow() override { return window_; }
    void SetCaption(const std::string& text) override;
    void AddContextHelpButton() override;
    Rect GetWindowRect() override;
    void MoveWindow(const Rect& screenRect, bool repaint) override;
    void EndDialog(int32_t result) override;
    void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void RemovePostedMessages(uint32_t message) override;
    void CenterWindow() override;
    bool TakesInput() override;
    bool IsChildWindow(WindowToken window) override;
    void MessageBox(const std::string& text, const std::string& caption) override;
    PumpResult PumpOneMessage() override;
    int PumpCount() override { return pumps_; }

    bool HasItem(int32_t id) override;
    void ShowItem(int32_t id, bool show) override;
    bool IsItemVisible(int32_t id) override;
    void EnableItem(int32_t id, bool enable) override;
    bool IsItemEnabled(int32_t id) override;
    void SetItemText(int32_t id, const std::string& text) override;
    std::string GetItemText(int32_t id) override;
    Rect GetItemWindowRect(int32_t id) override;
    Point ScreenToClient(Point screen) override;
    void MoveItem(int32_t id, const Rect& clientRect, bool repaint) override;
    void SelectAllText(int32_t id) override;
    void SetEditLimit(int32_t id, uint32_t maxCharacters) override;
    void SetCheck(int32_t id, bool checked) override;
    bool GetCheck(int32_t id) override;

    void SetFocusItem(int32_t id) override;
    int32_t GetFocusItem() override;
    WindowToken GetFocusWindow() override;
    void SetFocusWindow(WindowToken window) override;

    void MessageBeep() override;
    CursorToken SetWaitCursor() override;
    void RestoreCursor(CursorToken previous) override;

    void SetTimer(int32_t id, uint32_t milliseconds) override;
    void KillTimer(int32_t id) override;

    void RepaintItem(int32_t id) override;
    void InvalidateItem(int32_t id) override;
    void ForwardDrawItem(int32_t id, const DrawItemRequest& request) override;
    void AttachItemHandler(int32_t id, ItemHandler* handler) override;
    intptr_t SendNotify(int32_t fromId, NotifyHeader& header) override;
    bool ChooseColor(ColorRef& color) override;

    void SetScrollRange(int32_t id, int32_t minimum, int32_t maximum, bool redraw) override;
    void SetScrollPos(int32_t id, int32_t position, bool redraw) override;
    int32_t GetScrollPos(int32_t id) override;

    bool ChooseFont(FontChooserRequest& request) override;

    bool CreateChildWindow(int32_t id, const Rect& clientRect, bool staticEdge, ChildWindowHandler* handler) override;
    DrawContext* GetItemDC(int32_t id) override;
    void ReleaseItemDC(int32_t id, DrawContext* dc) override;

    TreeItem TreeInsertItem(int32_t id, TreeItem parent, const std::string& text, intptr_t data) override;
    void TreeSelectItem(int32_t id, TreeItem item) override;
    TreeItem TreeGetRoot(int32_t id) override;
    TreeItem TreeGetChild(int32_t id, TreeItem item) override;
    TreeItem TreeGetNextSibling(int32_t id, TreeItem item) override;
    TreeItem TreeGetSelection(int32_t id) override;
    intptr_t TreeGetItemData(int32_t id, TreeItem item) override;
    std::string TreeGetItemText(int32_t id, TreeItem item) override;
    size_t TreeGetCount(int32_t id) override;
    void ListResetContent(int32_t id) override;
    int32_t ListAddEntry(int32_t id, const std::string& text, intptr_t data) override;
    void ListSetEntryData(int32_t id, int32_t index, intptr_t data) override;
    void ListSelectEntry(int32_t id, int32_t index) override;
    int32_t ListGetSelection(int32_t id) override;
    intptr_t ListGetEntryData(int32_t id, int32_t index) override;
    std::string ListGetEntryText(int32_t id, int32_t index) override;
    size_t ListGetCount(int32_t id) override;

    // What the robot reads and arranges.
    int BeepCount() const { return beeps_; }
    int MessageBoxCount() const { return messageBoxes_; }
    void AnswerNextColorChoice(std::optional<ColorRef> color) { colorAnswer_ = color; }
    // The robot's answer to the next font chooser: a font and colour, or a
    // cancel (an empty answer with answered set).
    struct FontAnswer {
        bool pick;
        LogFont font;
        ColorRef color;
    };
    void AnswerNextFontChoice(std::optional<FontAnswer> answer) { fontAnswer_ = answer; }

    // The handler attached to a control, or null.
    ItemHandler* HandlerOf(int32_t id) const;

private:
    // A device context handed out by GetItemDC, with the window it belongs to.
    struct ItemDC {
        HWND window;
        HDC dc;
        std::unique_ptr<Win32DrawContext> context;
    };

    TreeItem TreeGetNext(int32_t id, TreeItem item, UINT relation);
    void ReleaseAllItemDCs();

    ModalDialog& dialog_;
    HWND window_ = nullptr;
    int beeps_ = 0;
    int messageBoxes_ = 0;
    int pumps_ = 0;
    std::map<int32_t, ItemHandler*> itemHandlers_;
    std::map<int32_t, HWND> childWindows_;  // framework child windows by the identifier they took over
    // Template controls found so far: GetDlgItem asks the server for the
    // child list every time, which filling a tree of 2000 items pays dearly.
    mutable std::map<int32_t, HWND> itemCache_;
    std::vector<ItemDC> itemDCs_;
    std::optional<ColorRef> colorAnswer_;
    std::optional<FontAnswer> fontAnswer_;
};

class ModalDialog {
public:
    ModalDialog(DialogController& controller, ModalDriver driver);
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Runs the dialog box; the EndDialog value, or -1 when no window was made.
    int32_t Run(HMODULE module, int32_t templateId, HWND parent);

    Win32DialogView& View() { return view_; }
    HWND Window() const { return view_.Window(); }
    bool Ended() const { return ended_; }
    void NoteEnded() { ended_ = true; }
    // A driver was installed for this dialog: nobody is there to answer the
    // platform's own modal boxes, the robot answers them.
    bool IsDriven() const { return driven_; }
    int DrawItemCount(int32_t id) const;

    // A click on a push button or check box as the user's mouse gives it:
    // only shown and enabled controls of an open dialog take it; a check box
    // toggles; the dialog gets BN_CLICKED. False when nothing took it.
    bool ClickItem(int32_t id);
    // Queues such a click behind the messages already waiting in the
    // thread's queue (the robot's PostClick).
    void PostClick(int32_t id);
    // Queues a mouse move over the control (the robot's PostMouseMove): when
    // handled, the window under the mouse is asked for its cursor, as the
    // system asks it (WM_SETCURSOR); counted when the wait cursor shows.
    void PostMouseMove(int32_t id);
    int WaitCursorMoves() const { return waitCursorMoves_; }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog(HWND window);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    intptr_t Deliver(const DialogMessage& message);
    INT_PTR DeliverWithResult(const DialogMessage& message);
    INT_PTR OnDrawItem(WPARAM wParam, LPARAM lParam);
    void Detach();
    void PostDriver();
    void RunDriver();
    void MoveMouseOver(int32_t id);
    bool IsOwnMessage(LPARAM lParam) const { return lParam == reinterpret_cast<LPARAM>(this); }

    // Counts the dialog's messages being handled, so that a message pump
    // inside a handler is told from the modal loop itself.
    class Handling {
    public:
        explicit Handling(ModalDialog& dialog);
        ~Handling();
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

    private:
        ModalDialog& dialog_;
    };

    DialogController& controller_;
    Win32DialogView view_;
    ModalDriver driver_;
    bool driven_ = false;
    bool created_ = false;
    bool attached_ = false;
    bool ended_ = false;
    bool driverAwaitsShow_ = false;
    bool driverAwaitsLoop_ = false;
    int handlingDepth_ = 0;
    int waitCursorMoves_ = 0;
    std::map<int32_t, int> drawItemCounts_;
    std::exception_ptr driverFailure_;
};

// A control the user can reach with the mouse: shown and enabled, in a
// dialog that is enabled.
bool IsReachable(HWND item);

// The robot (robot.cpp): the driver installed for the next modal dialog of
// this thread, taken from there; running a driver as the user of an open
// dialog; and whether one runs on this thread, in which case the platform's
// own modal choosers are answered by the robot instead of being shown.
ModalDriver TakeNextModalDriver();
void DriveDialog(ModalDialog& dialog, const ModalDriver& driver);
bool IsDriverRunning();

}  // namespace qv::win32
