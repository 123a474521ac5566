// The headless modal loop and the robot that acts as the user inside it.
//
// A run goes as a Win32 modal dialog box goes: the controls are made from
// the template, the controller initialises (and may already end the
// dialog), the posted messages run, the dialog is shown (Msg::ShowWindow,
// then every visible owner-drawn control paints), and then the user acts:
// the installed driver, through a robot. The robot acts as the Win32
// backend's does, so that scenario tests see the same on both.
//
// Input the driver queues (PostClick, PostEscape, ...) is handled by the loop
// once the driver's current action, or the driver, returns, unless a
// handler pumps the queue before (PumpOneMessage).
//
// Without a driver the dialog is closed with its close box (Cancel), as a
// user who just closes it would. A dialog left open by its driver, or one
// that refuses the close box, is ended with -1 (as on Win32, with a note on
// stderr for the driver's case): nobody is left to close it.
#include <cctype>
#include <cstdio>
#include <utility>

#include "dialog_window.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"
#include "ui_thread.h"

namespace qv {
namespace headless {
namespace {

bool IsUsableTemplate(const DialogTemplate& dialogTemplate) {
    return dialogTemplate.controls != nullptr || dialogTemplate.controlCount == 0;
}

class Robot final : public UserRobot {
public:
    explicit Robot(DialogWindow& dialog) : dialog_(dialog) {}

    DialogView& View() override { return dialog_; }
    bool Ended() override { return dialog_.HasEnded(); }

    void TypeChars(const std::string& characters) override {
        for (char character : characters) {
            if (dialog_.HasEnded()) return;
            if (Control* edit = FocusedEdit()) TypeInto(*edit, character);
            Settle();
        }
    }

    void PressBackspace() override {
        if (dialog_.HasEnded()) return;
        if (Control* edit = FocusedEdit()) EraseBack(*edit);
        Settle();
    }

    // The dialog manager turns Enter into a command (see
    // DialogWindow::PressEnterKey) and Escape into Cancel.
    void PressEnter() override {
        if (dialog_.HasEnded()) return;
        dialog_.PressEnterKey();
        Settle();
    }
    void PressEscape() override { Command(kIdCancel); }

    void PressSpace() override {
        if (dialog_.HasEnded()) return;
        const Control* focused = FocusedControl();
        if (focused && IsButton(*focused)) Click(focused->id);
    }

    void PressTab(bool backward) override {
        if (dialog_.HasEnded()) return;
        dialog_.PressTabKey(backward);
        Settle();
    }

    void PressMnemonic(char letter) override {
        if (dialog_.HasEnded() || !dialog_.CanTakeFocus(-1)) return;
        const int32_t index = dialog_.MnemonicOwner(letter);
        if (index < 0) return;
        const Control& owner = dialog_.At(index);
        if (IsButton(owner)) {
            // As BM_CLICK: the button takes the focus with the mouse down.
            dialog_.MoveFocusTo(index);
            Click(owner.id);
            return;
        }
        dialog_.FocusByKeyboard(dialog_.NextTabStop(index, false));
        Settle();
    }

    void FocusItem(int32_t id) override {
        const int32_t index = ReachableIndex(id);
        if (index < 0) return;
        dialog_.MoveFocusTo(index);
        // As tabbing into an edit: the whole text is selected, so that the
        // next character replaces it.
        if (dialog_.IsFocused(index)) dialog_.SelectAllText(id);
        Settle();
    }

    // The control's own BN_CLICKED. The focus stays where it is, as on the
    // Win32 backend: a focus change could end in a kill-focus check that
    // swallows the click.
    void Click(int32_t id) override {
        if (dialog_.ClickItem(id)) Settle();
    }

    void ClickCloseBox() override { Command(kIdCancel); }

    void PickColor(int32_t pickerId, ColorRef color) override {
        dialog_.AnswerNextColorChoice(color);
        Click(pickerId);
        dialog_.AnswerNextColorChoice(std::nullopt);
    }

    void PickColorByKey(int32_t pickerId, bool space, ColorRef color) override {
        FocusItem(pickerId);
        dialog_.AnswerNextColorChoice(color);
        if (space) PressSpace();
        else PressEnter();
        dialog_.AnswerNextColorChoice(std::nullopt);
    }

    // The open-file dialog the click opens takes the queued answer; one
    // that the click did not use is dropped.
    void ChooseFile(int32_t buttonId, const std::string& path) override {
        AnswerNextOpenFile(path);
        Click(buttonId);
        ClearOpenFileAnswers();
    }

    void CancelFileChoice(int32_t buttonId) override {
        CancelNextOpenFile();
        Click(buttonId);
        ClearOpenFileAnswers();
    }

    void ChooseFontWith(int32_t buttonId, bool pick, const LogFont& font, ColorRef color) override {
        if (pick) dialog_.AnswerNextFontChoice(DialogWindow::FontAnswer{font, color});
        Click(buttonId);
        dialog_.AnswerNextFontChoice(std::nullopt);
    }

    bool SelectTreeItemByData(int32_t id, intptr_t data) override {
        if (dialog_.HasEnded()) return false;
        Control* tree = dialog_.Find(id);
        const TreeItem item = tree && tree->tree ? tree->tree->FindByData(data) : 0;
        if (item == 0) return false;
        dialog_.TreeSelectItem(id, item);  // as TVM_SELECTITEM: the focus stays
        Settle();
        return true;
    }

    // As the user choosing in the list: the selection moves, then the
    // dialog gets CBN_SELCHANGE from the list.
    bool ChooseListEntry(int32_t id, int32_t index) override {
        const int32_t reachable = ReachableIndex(id);
        if (reachable < 0 || !dialog_.At(reachable).IsList()) return false;
        if (index < 0 || size_t(index) >= dialog_.At(reachable).entries.size()) return false;
        dialog_.ListSelectEntry(id, index);
        dialog_.DeliverCommand(id, Notify::ComboSelChange);
        Settle();
        return true;
    }

    // As the scroll bar itself: WM_HSCROLL with the code in the low word and
    // the thumb position in the high word of wParam, the bar's window in
    // lParam. The bar does not move; the dialog sets its position.
    void Scroll(int32_t scrollBarId, int32_t code, int32_t thumbPosition) override {
        const int32_t index = ReachableIndex(scrollBarId);
        if (index < 0 || !dialog_.At(index).IsScrollBar()) return;
        const uintptr_t wParam = (uintptr_t(uint16_t(thumbPosition)) << 16) | uint16_t(code);
        dialog_.Deliver(dialog_.Decode(Msg::HScroll, wParam, intptr_t(dialog_.At(index).token)));
        Settle();
    }

    void PostClick(int32_t id) override {
        if (!dialog_.HasEnded()) UiThread::Current().PostClick(&dialog_, id);
    }

    // The key goes to the window with the focus, or to the dialog when no
    // window has it (Windows gives keys to the active window then).
    void PostEscape() override { PostKey(UiThread::Key::Escape); }

    void PostEnter() override { PostKey(UiThread::Key::Enter); }
    void PostTab() override { PostKey(UiThread::Key::Tab); }

    void PostMouseMove(int32_t id) override {
        if (!dialog_.HasEnded()) UiThread::Current().PostMouseMove(&dialog_, id);
    }

    int MessageBoxCount() override { return dialog_.MessageBoxCount(); }

    void Wait(uint32_t milliseconds) override {
        if (!dialog_.HasEnded()) UiThread::Current().Advance(milliseconds);
    }

    std::string AccessibleName(int32_t id) override { return dialog_.AccessibleName(id); }
    std::string AccessibleValue(int32_t id) override { return dialog_.AccessibleValue(id); }

    int BeepCount() override { return dialog_.BeepCount(); }
    int DrawItemCount(int32_t id) override { return dialog_.DrawItemCount(id); }
    int WaitCursorMoves() override { return dialog_.WaitCursorMoves(); }

private:
    static void Settle() { UiThread::Current().Settle(); }

    // The index of a control the user can reach with the mouse (shown and
    // enabled, in an open dialog that takes input), or -1.
    int32_t ReachableIndex(int32_t id) {
        if (dialog_.HasEnded()) return -1;
        const int32_t index = dialog_.IndexOf(id);
        if (index < 0) return -1;
        const Control& control = dialog_.At(index);
        return control.visible && control.enabled && dialog_.CanTakeFocus(index) ? index : -1;
    }

    void PostKey(UiThread::Key key) {
        if (dialog_.HasEnded()) return;
        UiThread& thread = UiThread::Current();
        DialogWindow* focused = thread.FocusDialog();
        thread.PostKey(focused ? focused : &dialog_, key);
    }

    static bool IsButton(const Control& control) {
        return control.kind == ControlKind::PushButton || control.kind == ControlKind::DefPushButton ||
               control.kind == ControlKind::CheckBox || control.kind == ControlKind::OwnerDrawButton;
    }

    Control* FocusedControl() {
        const UiThread& thread = UiThread::Current();
        if (thread.FocusDialog() != &dialog_ || thread.FocusIndex() < 0) return nullptr;
        return &dialog_.At(thread.FocusIndex());
    }

    Control* FocusedEdit() {
        const UiThread& thread = UiThread::Current();
        if (thread.FocusDialog() != &dialog_ || thread.FocusIndex() < 0) return nullptr;
        Control& control = dialog_.At(thread.FocusIndex());
        return control.IsEdit() ? &control : nullptr;
    }

    void TypeInto(Control& edit, char character) {
        // ES_NUMBER drops other characters (the edit's own feedback is no
        // MessageBeep of the dialog).
        if ((edit.style & kNumber) && !std::isdigit(static_cast<unsigned char>(character))) return;
        // An edit at its limit takes no more.
        const size_t selected = size_t(edit.selectionEnd - edit.selectionStart);
        if (edit.text.size() - selected + 1 > edit.textLimit) return;
        edit.text.replace(size_t(edit.selectionStart), size_t(edit.selectionEnd - edit.selectionStart), 1,
                          character);
        edit.selectionStart = edit.selectionEnd = edit.selectionStart + 1;
        dialog_.DeliverCommand(edit.id, Notify::EditChange);
    }

    void EraseBack(Control& edit) {
        if (edit.selectionStart == edit.selectionEnd) {
            if (edit.selectionStart == 0) return;  // nothing before the caret: no change
            --edit.selectionStart;
        }
        edit.text.erase(size_t(edit.selectionStart), size_t(edit.selectionEnd - edit.selectionStart));
        edit.selectionEnd = edit.selectionStart;
        dialog_.DeliverCommand(edit.id, Notify::EditChange);
    }

    void Command(int32_t id) {
        if (dialog_.HasEnded()) return;
        dialog_.DeliverCommand(id, Notify::ButtonClicked);
        Settle();
    }

    DialogWindow& dialog_;
};

// Keeps the thread's dialog stack and the controller's view right however
// the run is left.
class OpenDialog {
public:
    OpenDialog(DialogWindow& dialog, DialogController& controller) : dialog_(dialog), controller_(controller) {
        UiThread::Current().Open(&dialog_);
        controller_.AttachView(&dialog_);
    }
    ~OpenDialog() {
        UiThread::Current().Close(&dialog_);
        controller_.AttachView(nullptr);
    }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

private:
    DialogWindow& dialog_;
    DialogController& controller_;
};

void CloseWithCloseBox(DialogWindow& dialog) {
    Robot(dialog).ClickCloseBox();
    if (!dialog.HasEnded()) dialog.EndDialog(-1);
}

void EndLeftOpen(DialogWindow& dialog) {
    std::fputs("qv: the modal driver returned without closing the dialog; it is ended with -1\n", stderr);
    dialog.EndDialog(-1);
}

}  // namespace
}  // namespace headless

int32_t RunModalDialog(const DialogTemplate& dialogTemplate, ParentWindow parent,
                       DialogController& controller) {
    using namespace headless;
    UiThread& thread = UiThread::Current();
    if (std::exchange(thread.failNextCreation, false) || !IsUsableTemplate(dialogTemplate)) return kModalNoWindow;
    // The driver belongs to this dialog alone; nested dialogs get none.
    const ModalDriver driver = std::exchange(thread.pendingDriver, nullptr);

    DialogWindow dialog(dialogTemplate, controller);
    dialog.SetHasParent(parent != nullptr);
    OpenDialog open(dialog, controller);

    const bool focusFirstControl = controller.OnInitDialog();
    if (!dialog.HasEnded() && focusFirstControl) dialog.FocusFirstTabStop();
    // A modal dialog box shows itself the first time its queue runs empty.
    if (!dialog.HasEnded()) thread.Settle();
    if (!dialog.HasEnded()) {
        dialog.Show();
        thread.Settle();
    }
    if (!dialog.HasEnded()) {
        if (driver) {
            Robot robot(dialog);
            driver(robot);
            // What the driver queued last is handled before anything else.
            if (!dialog.HasEnded()) thread.Settle();
            if (!dialog.HasEnded()) EndLeftOpen(dialog);
        } else {
            CloseWithCloseBox(dialog);
        }
    }
    return dialog.Result();
}

void SetModalDriver(ModalDriver driver) { headless::UiThread::Current().pendingDriver = std::move(driver); }

}  // namespace qv
