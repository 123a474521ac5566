// One open headless dialog: its controls built from the template, and the
// DialogView operations on them, raising the notifications Win32 raises in
// the same order.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qv/platform/dialog.h"
#include "raster_dc.h"
#include "tree_model.h"

namespace qv::headless {

struct Control {
    int32_t id = 0;
    ControlKind kind = ControlKind::Static;
    uint32_t style = 0;
    std::string text;
    Rect rect;  // client pixels
    bool visible = false;
    bool enabled = true;
    bool checked = false;
    WindowToken token = 0;

    // Edits: the selection; its end is the caret.
    int32_t selectionStart = 0;
    int32_t selectionEnd = 0;
    // How many characters typing may leave in an edit (SetEditLimit).
    size_t textLimit = SIZE_MAX;

    // The pixels of the client area: owner-drawn buttons and child windows
    // have them from the start, other controls from their first GetItemDC.
    // Shared with the item DCs drawing on them.
    std::shared_ptr<RasterDC> surface;
    ItemHandler* itemHandler = nullptr;  // draws the control when requests are forwarded to it
    bool needsPaint = false;
    int drawRequests = 0;

    // Framework child windows (CreateChildWindow): they paint themselves.
    ChildWindowHandler* childHandler = nullptr;
    bool staticEdge = false;  // WS_EX_STATICEDGE: a one-pixel border around the client area
    int paints = 0;
    // A child window that took over the identifier makes the control it
    // replaced unreachable by identifier; the window itself stays.
    bool addressable = true;

    // Scroll bars: an empty range at first, as a scroll bar control has.
    int32_t scrollMinimum = 0;
    int32_t scrollMaximum = 0;
    int32_t scrollPosition = 0;

    std::unique_ptr<TreeModel> tree;  // tree views

    // Drop-down lists.
    struct ListEntry {
        std::string text;
        intptr_t data = 0;
    };
    std::vector<ListEntry> entries;
    int32_t selectedEntry = -1;
    bool IsList() const { return kind == ControlKind::ComboBoxList; }

    bool IsEdit() const { return kind == ControlKind::Edit; }
    bool IsOwnerDrawn() const { return kind == ControlKind::OwnerDrawButton; }
    bool IsChildWindow() const { return childHandler != nullptr; }
    bool IsScrollBar() const { return kind == ControlKind::ScrollBarHorz; }
    bool PaintsItself() const { return IsOwnerDrawn() || IsChildWindow(); }
    // The client area's size (the window less its edge).
    int32_t ClientWidth() const;
    int32_t ClientHeight() const;
};

class DialogWindow final : public DialogView {
public:
    DialogWindow(const DialogTemplate& dialogTemplate, DialogController& controller);
    ~DialogWindow() override;

    // DialogView.
    // The window's token: what the headless backend knows a window by.
    void* NativeWindow() override { return reinterpret_cast<void*>(token_); }
    void SetCaption(const std::string& text) override { caption_ = text; }
    void AddContextHelpButton() override { contextHelp_ = true; }
    Rect GetWindowRect() override { return window_; }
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

    bool HasItem(int32_t id) override { return Find(id) != nullptr; }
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
    void InvalidateItem(int32_t id) override;  // paints at the next idle moment of the loop
    void ForwardDrawItem(int32_t id, const DrawItemRequest& request) override;
    void AttachItemHandler(int32_t id, ItemHandler* handler) override;
    intptr_t SendNotify(int32_t fromId, NotifyHeader& header) override;
    bool ChooseColor(ColorRef& color) override;
    bool ChooseFont(FontChooserRequest& request) override;

    void SetScrollRange(int32_t id, int32_t minimum, int32_t maximum, bool redraw) override;
    void SetScrollPos(int32_t id, int32_t position, bool redraw) override;
    int32_t GetScrollPos(int32_t id) override;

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

    // The backend's side.
    intptr_t Deliver(const DialogMessage& message) { return controller_.OnMessage(message); }
    // Turns raw message values into a DialogMessage the way the Win32
    // backend unpacks them.
    DialogMessage Decode(uint32_t message, uintptr_t wParam, intptr_t lParam) const;
    void DeliverCommand(int32_t id, int32_t code);
    // A mouse click on a control as the user gives it: only a shown and
    // enabled control of a dialog that takes input takes it; a check box
    // toggles; the dialog gets BN_CLICKED. False when nothing took it.
    bool ClickItem(int32_t id);
    void Show();  // delivers Msg::ShowWindow, then the dialog is visible and due for painting
    void FocusFirstTabStop();
    void PaintNextDueItem();  // paints the first control waiting for its paint, if any
    bool HasItemsDueForPaint() const;
    void LoseFocus(int32_t index);    // the control at index lost the focus
    // The mouse moved over the control (or the dialog, for an unknown or
    // unreachable one): the controller is asked for the cursor (Msg::SetCursor),
    // else the window's own arrow shows.
    void MoveMouseOver(int32_t id);
    int WaitCursorMoves() const { return waitCursorMoves_; }

    bool IsVisible() const { return visible_; }
    bool HasEnded() const { return ended_; }
    int32_t Result() const { return result_; }
    WindowToken Token() const { return token_; }
    const std::string& Caption() const { return caption_; }
    bool HasContextHelpButton() const { return contextHelp_; }
    int BeepCount() const { return beeps_; }
    int MessageBoxCount() const { return messageBoxes_; }
    int DrawItemCount(int32_t id);
    // A dialog opened with a parent window is owned by the dialog it was
    // opened from, if any (CenterWindow centres it over that one).
    void SetHasParent(bool hasParent) { hasParent_ = hasParent; }

    Control* Find(int32_t id);
    // The control (index) or the dialog itself (-1) that a window token names.
    bool FindToken(WindowToken window, int32_t& index) const;
    int32_t IndexOf(int32_t id) const;  // -1 when there is none
    Control& At(int32_t index) { return controls_[size_t(index)]; }
    bool IsFocused(int32_t index) const;
    bool CanTakeFocus(int32_t index) const;  // enabled, in a dialog that takes input
    void MoveFocusTo(int32_t index);         // -1: the dialog window itself
    int32_t DefaultButtonId();
    // Enter and Tab as the dialog manager takes them (the robot's keys, and
    // keys queued for the running loop or an animation's queue draining).
    void PressEnterKey();
    void PressTabKey(bool backward);
    // Moves the focus as the dialog manager does (WM_NEXTDLGCTL): an edit
    // gets its whole text selected.
    void FocusByKeyboard(int32_t index);
    // The keyboard's dialog manager. The next (previous) shown and enabled
    // tab stop after the control at index (-1: from the start), round the
    // end; -1 when there is none.
    int32_t NextTabStop(int32_t index, bool backward) const;
    // The first shown and enabled label, group box or button, from the
    // focused control on and round the end, whose text marks the letter
    // with '&'; -1 when there is none.
    int32_t MnemonicOwner(char letter) const;
    // What assistive technology reads, as the platform's standard objects
    // give it: a control's text without the '&' (an edit box or a list has
    // the text of the label just before it in the template's order), and
    // as the value the handler's, or an edit box's text.
    std::string AccessibleName(int32_t id);
    std::string AccessibleValue(int32_t id);
    // The colour the next ChooseColor answers with, as the user picking it
    // (headless has no chooser of its own to show).
    void AnswerNextColorChoice(std::optional<ColorRef> color) { colorAnswer_ = color; }
    // Likewise the font chooser: a font and colour, or none (cancelled).
    struct FontAnswer {
        LogFont font;
        ColorRef color;
    };
    void AnswerNextFontChoice(std::optional<FontAnswer> answer) { fontAnswer_ = answer; }

    // The focus saved when a nested dialog took it, restored when that ends.
    int32_t savedFocus = -1;
    bool hasSavedFocus = false;

private:
    int32_t FrameThickness() const;
    int32_t CaptionHeight() const;
    Point ClientOrigin() const;
    void PaintItem(Control& control);
    void PaintOwnerDrawn(Control& control);
    void PaintChildWindow(Control& control);
    void ResizeSurface(Control& control);
    Control* FindScrollBar(int32_t id);

    DialogController& controller_;
    std::string caption_;
    uint32_t templateStyle_;
    // A deque, so that a child window made while a control's handler runs
    // leaves the references to the other controls valid.
    std::deque<Control> controls_;
    std::vector<std::unique_ptr<RasterDC>> itemDCs_;  // given out by GetItemDC, not yet released
    Rect window_;  // screen pixels, frame included
    WindowToken token_;
    bool visible_ = false;
    bool ended_ = false;
    int32_t result_ = 0;
    bool contextHelp_ = false;
    int beeps_ = 0;
    int messageBoxes_ = 0;
    int pumps_ = 0;
    int waitCursorMoves_ = 0;
    bool hasParent_ = false;
    std::optional<ColorRef> colorAnswer_;
    std::optional<FontAnswer> fontAnswer_;
};

}  // namespace qv::headless
