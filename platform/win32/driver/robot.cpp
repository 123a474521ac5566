// The user robot on a real dialog box: every action goes through the
// window the way the user's input would, then the pending messages run.
// A program that installs a driver (SetModalDriver) links this file, which
// gives every modal dialog of the program the driver's hooks.
#include "driver_hooks.h"

#include "accessibility.h"
#include "qv/platform/threads.h"
#include "qv/win32/open_file_answer.h"

namespace qv::win32 {
namespace {

// Kept in every module that links the robot, used or not: a module's bytes
// tell whether it holds the test driver (shipped_dlls_check.sh).
[[gnu::used]] const char kTestDriverMarker[] = "qv-test-driver: user robot";

// Before main: every dialog of the program has the hooks, also one opened
// before the first driver is installed.
[[maybe_unused]] const bool kHooksInstalled = (SetDialogHooksFactory(&MakeDriverHooks), true);

// Per thread: the next driver, on the heap behind a plain pointer, and the
// number of drivers running (a count kept in the pointer-sized value).
ThreadValue& NextDriverValue() {
    static ThreadValue value;
    return value;
}
ThreadValue& DriversRunningValue() {
    static ThreadValue value;
    return value;
}
intptr_t DriversRunning() { return reinterpret_cast<intptr_t>(DriversRunningValue().Get()); }
void AddDriversRunning(intptr_t change) {
    DriversRunningValue().Set(reinterpret_cast<void*>(DriversRunning() + change));
}

bool HasClass(HWND window, const char* name) {
    char className[16] = {};
    ::GetClassNameA(window, className, sizeof className);
    return lstrcmpiA(className, name) == 0;
}

bool IsEditWindow(HWND window) { return HasClass(window, "Edit"); }
bool IsScrollBarWindow(HWND window) { return HasClass(window, "ScrollBar"); }

// A key-down as the keyboard gives it: repeat count 1 and the key's scan code.
LPARAM KeyData(WPARAM key) { return LPARAM(1 | (::MapVirtualKeyA(UINT(key), MAPVK_VK_TO_VSC) << 16)); }

class Win32Robot final : public UserRobot {
public:
    Win32Robot(ModalDialog& dialog, DriverHooks& hooks) : dialog_(dialog), hooks_(hooks) {}

    DialogView& View() override { return dialog_.View(); }
    bool Ended() override { return dialog_.Ended(); }

    // Once the dialog has ended the user can no longer reach it: every
    // action does nothing then.
    void TypeChars(const std::string& characters) override {
        for (unsigned char c : characters) {
            if (Ended()) return;
            Key(WM_CHAR, c);
            Pump();
        }
    }

    void PressBackspace() override {
        if (Ended()) return;
        Key(WM_CHAR, VK_BACK);
        Pump();
    }

    // The dialog manager turns Enter into the default button's command and
    // Escape into Cancel (IsDialogMessage, as the modal loop does).
    void PressEnter() override {
        if (Ended()) return;
        Key(WM_KEYDOWN, VK_RETURN);
        Pump();
    }

    void PressEscape() override {
        if (Ended()) return;
        Key(WM_KEYDOWN, VK_ESCAPE);
        Pump();
    }

    // Space as the keyboard gives it: down, then up, where the focus is.
    void PressSpace() override {
        if (Ended()) return;
        Key(WM_KEYDOWN, VK_SPACE);
        if (!Ended()) Key(WM_KEYUP, VK_SPACE);
        Pump();
    }

    // The dialog manager reads Shift from the thread's key state.
    void PressTab(bool backward) override {
        if (Ended()) return;
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        const BYTE shift = keys[VK_SHIFT];
        keys[VK_SHIFT] = backward ? 0x80 : 0;
        ::SetKeyboardState(keys);
        Key(WM_KEYDOWN, VK_TAB);
        keys[VK_SHIFT] = shift;
        ::SetKeyboardState(keys);
        Pump();
    }

    // Alt+letter arrives as WM_SYSCHAR with the context bit (Alt held).
    void PressMnemonic(char letter) override {
        if (Ended()) return;
        Key(WM_SYSCHAR, WPARAM(static_cast<unsigned char>(letter)), 1 | (1 << 29));
        Pump();
    }

    std::string AccessibleName(int32_t id) override {
        std::string name, value;
        ReadAccessible(Item(id), name, value);
        return name;
    }

    std::string AccessibleValue(int32_t id) override {
        std::string name, value;
        ReadAccessible(Item(id), name, value);
        return value;
    }

    void FocusItem(int32_t id) override {
        HWND item = Item(id);
        if (Ended() || !IsReachable(item)) return;
        ::SetFocus(item);
        // As tabbing into an edit does: the whole text is selected, so that
        // the next character typed replaces it.
        if (IsEditWindow(item) && ::GetFocus() == item) ::SendMessageA(item, EM_SETSEL, 0, -1);
        Pump();
    }

    void Click(int32_t id) override {
        if (hooks_.ClickItem(id)) Pump();
    }

    void ClickCloseBox() override {
        if (Ended()) return;
        ::SendMessageA(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
        Pump();
    }

    void PickColor(int32_t pickerId, ColorRef color) override {
        if (Ended()) return;
        hooks_.AnswerNextColorChoice(color);
        Click(pickerId);
        hooks_.AnswerNextColorChoice(std::nullopt);
    }

    void PickColorByKey(int32_t pickerId, bool space, ColorRef color) override {
        if (Ended()) return;
        FocusItem(pickerId);
        hooks_.AnswerNextColorChoice(color);
        if (space) PressSpace();
        else PressEnter();
        hooks_.AnswerNextColorChoice(std::nullopt);
    }

    // The open-file dialog that the click opens runs its own modal loop:
    // it is answered from there by a thread timer.
    void ChooseFile(int32_t buttonId, const std::string& path) override {
        if (Ended()) return;
        OpenFileAnswer answer(Window(), path);
        Click(buttonId);
    }

    void CancelFileChoice(int32_t buttonId) override {
        if (Ended()) return;
        OpenFileAnswer answer(Window(), std::nullopt);
        Click(buttonId);
    }

    void ChooseFontWith(int32_t buttonId, bool pick, const LogFont& font, ColorRef color) override {
        if (Ended()) return;
        hooks_.AnswerNextFontChoice(DriverHooks::FontAnswer{pick, font, color});
        Click(buttonId);
        hooks_.AnswerNextFontChoice(std::nullopt);
    }

    bool SelectTreeItemByData(int32_t id, intptr_t data) override {
        HWND tree = Item(id);
        if (Ended() || !tree) return false;
        const HTREEITEM found = FindByData(tree, TreeView_GetRoot(tree), data);
        if (!found) return false;
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
        Pump();
        return true;
    }

    // As the list reports the user's choice: CBN_SELCHANGE after the
    // selection has moved. A hidden or disabled list takes no choice.
    bool ChooseListEntry(int32_t id, int32_t index) override {
        HWND list = Item(id);
        if (Ended() || !IsReachable(list) || index < 0) return false;
        if (index >= int32_t(::SendMessageA(list, CB_GETCOUNT, 0, 0))) return false;
        ::SendMessageA(list, CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(WORD(id), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        Pump();
        return true;
    }

    // As the scroll bar reports the user's scrolling; a hidden or disabled
    // bar reports nothing.
    void Scroll(int32_t scrollBarId, int32_t code, int32_t thumbPosition) override {
        HWND bar = Item(scrollBarId);
        if (Ended() || !IsReachable(bar) || !IsScrollBarWindow(bar)) return;
        const WPARAM codeAndThumb = MAKEWPARAM(WORD(code), WORD(thumbPosition));
        ::SendMessageA(Window(), WM_HSCROLL, codeAndThumb, reinterpret_cast<LPARAM>(bar));
        Pump();
    }

    // Queued input stays in the queue until the next pump.
    void PostClick(int32_t id) override { hooks_.PostClick(id); }

    void PostEscape() override { PostKey(VK_ESCAPE); }

    // The key-down goes to the window with the focus, as the keyboard sends it.
    void PostKey(WPARAM key) {
        if (Ended()) return;
        HWND focus = ::GetFocus();
        HWND target = focus && (focus == Window() || ::IsChild(Window(), focus)) ? focus : Window();
        ::PostMessageA(target, WM_KEYDOWN, key, KeyData(key));
    }

    void PostEnter() override { PostKey(VK_RETURN); }
    void PostTab() override { PostKey(VK_TAB); }

    void PostMouseMove(int32_t id) override { hooks_.PostMouseMove(id); }

    int MessageBoxCount() override { return hooks_.MessageBoxCount(); }

    void Wait(uint32_t milliseconds) override {
        if (Ended()) return;
        const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
        for (;;) {
            Pump();
            const ULONGLONG now = ::GetTickCount64();
            if (now >= deadline) break;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(deadline - now), QS_ALLINPUT);
        }
    }

    int BeepCount() override { return hooks_.BeepCount(); }
    int DrawItemCount(int32_t id) override { return hooks_.DrawItemCount(id); }
    int WaitCursorMoves() override { return hooks_.WaitCursorMoves(); }

    // Runs what is pending, as the modal loop would, until the queue is empty
    // (posted messages, due timers, paints) or the dialog has ended.
    void Pump() {
        MSG message;
        while (!dialog_.Ended() && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(int(message.wParam));  // for the loop that owns it
                break;
            }
            if (!::IsDialogMessageA(Window(), &message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageA(&message);
            }
        }
    }

private:
    HWND Window() const { return dialog_.Window(); }
    HWND Item(int32_t id) const { return dialog_.View().Item(id); }

    // A key message to the window with the focus, through the dialog manager.
    void Key(UINT message, WPARAM key, LPARAM keyData = 1 /* repeat count */) {
        HWND focus = ::GetFocus();
        MSG m{};
        m.hwnd = focus && (focus == Window() || ::IsChild(Window(), focus)) ? focus : Window();
        m.message = message;
        m.wParam = key;
        m.lParam = keyData;
        m.time = ::GetMessageTime();
        if (!::IsDialogMessageA(Window(), &m)) {
            ::TranslateMessage(&m);
            ::DispatchMessageA(&m);
        }
    }

    static HTREEITEM FindByData(HWND tree, HTREEITEM item, intptr_t data) {
        for (; item; item = TreeView_GetNextSibling(tree, item)) {
            TVITEMA query{};
            query.mask = TVIF_PARAM;
            query.hItem = item;
            if (::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query)) && query.lParam == data)
                return item;
            if (HTREEITEM found = FindByData(tree, TreeView_GetChild(tree, item), data)) return found;
        }
        return nullptr;
    }

    ModalDialog& dialog_;
    DriverHooks& hooks_;
};

}  // namespace

ModalDriver TakeNextModalDriver() {
    ModalDriver driver;
    if (auto* next = static_cast<ModalDriver*>(NextDriverValue().Get())) {
        driver = std::move(*next);
        delete next;
        NextDriverValue().Set(nullptr);
    }
    return driver;
}

void DriveDialog(ModalDialog& dialog, DriverHooks& hooks, const ModalDriver& driver) {
    Win32Robot robot(dialog, hooks);
    // The driver meets the dialog as the user sees it: shown and painted.
    robot.Pump();
    struct Running {
        Running() { AddDriversRunning(1); }
        ~Running() { AddDriversRunning(-1); }
    } running;
    if (dialog.Ended()) return;
    driver(robot);
    // What the driver queued last is handled before anything else.
    robot.Pump();
}

bool IsDriverRunning() { return DriversRunning() > 0; }

}  // namespace qv::win32

namespace qv {

void SetModalDriver(ModalDriver driver) {
    delete static_cast<ModalDriver*>(win32::NextDriverValue().Get());
    win32::NextDriverValue().Set(driver ? new ModalDriver(std::move(driver)) : nullptr);
}

}  // namespace qv
