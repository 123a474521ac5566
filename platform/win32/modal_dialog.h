// The modal dialog of the Win32 backend: a dialog box from an RT_DIALOG
// resource, its view for the controller, and the message translation
// between the two.
#pragma once
#include "qv/win32/windows_api.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modal_hooks.h"
#include "qv/platform/dialog.h"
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
    void ResizeAndCenterWindow(int32_t width, int32_t height) override;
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
    void MoveAndShowItem(int32_t id, const Rect& clientRect) override;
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
    void DrawItemNow(int32_t id) override;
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
    // Places the dialog of that size centred (sizeFlag SWP_NOSIZE keeps its size).
    void PlaceCentred(LONG width, LONG height, UINT sizeFlag);
    void ReleaseAllItemDCs();

    ModalDialog& dialog_;
    HWND window_ = nullptr;
    int pumps_ = 0;
    std::map<int32_t, ItemHandler*> itemHandlers_;
    std::map<int32_t, HWND> childWindows_;  // framework child windows by the identifier they took over
    // Template controls found so far: GetDlgItem asks the server for the
    // child list every time, which filling a tree of 2000 items pays dearly.
    mutable std::map<int32_t, HWND> itemCache_;
    std::vector<ItemDC> itemDCs_;
};

class ModalDialog {
public:
    // With the hooks of the installed factory, if any.
    explicit ModalDialog(DialogController& controller);
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Runs the dialog box; the EndDialog value, or -1 when no window was made.
    int32_t Run(HMODULE module, int32_t templateId, HWND parent);

    Win32DialogView& View() { return view_; }
    HWND Window() const { return view_.Window(); }
    bool Ended() const { return ended_; }
    void NoteEnded() { ended_ = true; }
    // The view is attached: from WM_INITDIALOG until the window is destroyed.
    bool Attached() const { return attached_; }
    // A message of the dialog is being handled: a pump now runs inside a
    // handler, not in the modal loop itself.
    bool IsHandling() const { return handlingDepth_ > 0; }
    DialogHooks* Hooks() const { return hooks_.get(); }

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog(HWND window);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    intptr_t Deliver(const DialogMessage& message);
    INT_PTR DeliverWithResult(const DialogMessage& message);
    INT_PTR OnDrawItem(WPARAM wParam, LPARAM lParam);
    void Detach();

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
    std::unique_ptr<DialogHooks> hooks_;
    bool created_ = false;
    bool attached_ = false;
    bool ended_ = false;
    int handlingDepth_ = 0;
};

}  // namespace qv::win32
