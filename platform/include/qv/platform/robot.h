// Acting as a user on an open modal dialog, for scenario tests that run on
// both backends. A test installs a driver before it opens a dialog; the
// backend calls the driver once from inside the modal loop, after the dialog
// has initialised and been shown. Every action dispatches what the real
// window system would (key presses, focus changes, notifications) and then
// lets pending posted messages and due timers run.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "qv/platform/dialog.h"

namespace qv {

class UserRobot {
public:
    virtual ~UserRobot() = default;

    // Reading the dialog as the user sees it.
    virtual DialogView& View() = 0;
    virtual bool Ended() = 0;  // EndDialog has been called

    // Keyboard into the control with the focus: each character replaces the
    // selection or is inserted at the caret, one change notification each.
    virtual void TypeChars(const std::string& characters) = 0;
    virtual void PressBackspace() = 0;
    // Enter, as the dialog manager takes it: the focused control when it
    // asks for the key (a colour picker, which opens its chooser), else the
    // focused push button, else the default button (OK).
    virtual void PressEnter() = 0;
    virtual void PressEscape() = 0;  // Cancel
    // Space on the focused control: a button, check box or colour picker is
    // clicked by it.
    virtual void PressSpace() = 0;
    // Tab (Shift+Tab with backward): the focus moves to the next (previous)
    // shown and enabled tab stop in the template's order, round the end.
    virtual void PressTab(bool backward = false) = 0;
    // Alt with a letter: the first shown and enabled label or button from
    // the focus on whose text the letter is marked with '&'. A button is
    // clicked; a label gives the focus to the next tab stop after it.
    virtual void PressMnemonic(char letter) = 0;
    // Moves the focus to a control as a mouse click into it would (the
    // control losing it gets its kill-focus notification). Edits then have
    // their whole text selected.
    virtual void FocusItem(int32_t id) = 0;
    // Clicks a push button (BN_CLICKED, or OK/Cancel/Help commands).
    virtual void Click(int32_t id) = 0;
    virtual void ClickCloseBox() = 0;  // counts as Cancel
    // Clicks a colour picker and answers the colour chooser it opens with
    // color (the chooser itself is not shown while a driver runs).
    virtual void PickColor(int32_t pickerId, ColorRef color) = 0;
    // The same from the keyboard: the focus moves to the picker, then Enter
    // (or Space) is pressed, and a colour chooser that opens is answered
    // with color.
    virtual void PickColorByKey(int32_t pickerId, bool space, ColorRef color) = 0;
    // Clicks a push button that opens the platform's open-file dialog, and
    // answers that dialog as the user would: types path into its file name
    // box and presses Open, or (CancelFileChoice) presses Cancel.
    virtual void ChooseFile(int32_t buttonId, const std::string& path) = 0;
    virtual void CancelFileChoice(int32_t buttonId) = 0;
    // Clicks a button that opens the font chooser and answers it: with the
    // font and colour when pick is true, else as the user cancelling it.
    virtual void ChooseFontWith(int32_t buttonId, bool pick, const LogFont& font, ColorRef color) = 0;
    // Selects the tree item whose item data equals data (first match).
    virtual bool SelectTreeItemByData(int32_t id, intptr_t data) = 0;
    // Chooses entry `index` of a shown, enabled drop-down list as the user
    // would: the list selects it and the dialog gets CBN_SELCHANGE. False
    // when there is no such entry or the list cannot be reached.
    virtual bool ChooseListEntry(int32_t id, int32_t index) = 0;

    // Scrolls a scroll bar as the user would: Msg::HScroll with the code
    // (qv::Scroll) and, for the thumb codes, the position.
    virtual void Scroll(int32_t scrollBarId, int32_t code, int32_t thumbPosition = 0) = 0;
    // Input queued for later: it is handled when the thread's queue is next
    // pumped (by the modal loop after the current action, or by a preview
    // animation draining the queue). A click on a push button or check box,
    // and the Escape key pressed in the control with the focus.
    virtual void PostClick(int32_t id) = 0;
    virtual void PostEscape() = 0;
    // Enter and Tab queued likewise; the dialog manager takes them where the
    // focus is when they are handled.
    virtual void PostEnter() = 0;
    virtual void PostTab() = 0;
    // The mouse moving over a control (or the dialog, when the control is
    // hidden or disabled), queued likewise: the window under it is asked for
    // its cursor.
    virtual void PostMouseMove(int32_t id) = 0;
    // Message boxes opened while the driver runs are answered with OK at
    // once and counted.
    virtual int MessageBoxCount() = 0;

    // Lets time pass while the modal loop runs (virtual clock in headless,
    // real time on Win32), delivering due timers.
    virtual void Wait(uint32_t milliseconds) = 0;

    // What assistive technology reads of a control: its name and its value
    // ("" for none).
    virtual std::string AccessibleName(int32_t id) = 0;
    virtual std::string AccessibleValue(int32_t id) = 0;

    // What the dialog did that the user perceives.
    virtual int BeepCount() = 0;
    virtual int DrawItemCount(int32_t id) = 0;  // owner-draw requests delivered for id
    // Mouse moves (PostMouseMove) after which the wait cursor was showing.
    virtual int WaitCursorMoves() = 0;
};

using ModalDriver = std::function<void(UserRobot& user)>;

// Installs the driver for the next modal dialog of this thread (nested
// dialogs opened while it runs get none). Null removes it.
void SetModalDriver(ModalDriver driver);

}  // namespace qv
