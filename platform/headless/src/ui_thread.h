// What Win32 keeps per thread and the headless backend keeps here: the open
// modal dialogs, the posted-message queue, the timers on the virtual clock,
// the keyboard focus and the cursor.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"

namespace qv::headless {

class DialogWindow;

constexpr uint32_t kMinimumTimerInterval = 10;  // USER_TIMER_MINIMUM

class UiThread {
public:
    static UiThread& Current();

    // Modal dialogs, innermost last.
    void Open(DialogWindow* dialog);
    void Close(DialogWindow* dialog);  // drops its messages and timers, gives the focus back
    DialogWindow* Innermost() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }
    DialogWindow* Below(const DialogWindow* dialog) const;
    // A dialog takes no input while a dialog opened above it still runs
    // (Win32 disables the owner of a modal dialog).
    bool IsBlocked(const DialogWindow* dialog) const;
    // The open dialog and control (or -1 for the dialog itself) of a window token.
    bool FindWindow(WindowToken window, DialogWindow*& dialog, int32_t& index) const;

    void Post(DialogWindow* dialog, const DialogMessage& message);
    // The robot's queued input, behind what is already waiting: a click on
    // a control, and a key-down sent to a window of the dialog.
    enum class Key { Escape, Enter, Tab };
    void PostClick(DialogWindow* dialog, int32_t id);
    void PostKey(DialogWindow* dialog, Key key);
    void PostMouseMove(DialogWindow* dialog, int32_t id);
    // Removes the dialog's waiting messages with this identifier.
    void RemovePosted(DialogWindow* dialog, uint32_t message);
    // Runs what an idle modal loop runs: the queue first (the dialog manager
    // turns Escape into Cancel), then the paints that are due, until nothing
    // is left.
    void Settle();
    // Takes one entry of the queue, or else paints one window that is due,
    // as PeekMessage with PM_REMOVE and the dialog manager or DispatchMessage:
    // an Escape key-down is removed and handed back without being dispatched.
    PumpResult PumpOne();
    // Lets virtual time pass, delivering due timers in order and settling
    // after each.
    void Advance(uint32_t milliseconds);

    void SetTimer(DialogWindow* dialog, int32_t id, uint32_t milliseconds);
    void KillTimer(DialogWindow* dialog, int32_t id);

    // The keyboard focus: a dialog's control (index), the dialog window
    // itself (index -1), or nothing (null dialog).
    DialogWindow* FocusDialog() const { return focusDialog_; }
    int32_t FocusIndex() const { return focusIndex_; }
    // Moves the focus; the control that loses it is told after the move.
    void MoveFocus(DialogWindow* dialog, int32_t index);

    CursorToken cursor;
    int beepTotal = 0;
    int messageBoxTotal = 0;
    int colorChooserTotal = 0;
    std::string lastMessageBoxText;
    std::string lastMessageBoxCaption;
    // Item DCs given out and not given back; those still out when their
    // dialog closes are freed with it but stay counted.
    size_t unreleasedItemDCs = 0;
    ModalDriver pendingDriver;
    bool failNextCreation = false;

    void NoteMessageBox(const std::string& text, const std::string& caption);
    // The last font chooser request of the thread, as the dialog filled it.
    FontChooserRequest lastFontRequest;
    LogFont lastFontRequestStart{};
    int fontChooserTotal = 0;
    void NoteFontChooserRequest(const FontChooserRequest& request) {
        ++fontChooserTotal;
        lastFontRequest = request;
        if (request.logFont) lastFontRequestStart = *request.logFont;
    }
    void NoteItemDCGiven() { ++unreleasedItemDCs; }
    void NoteItemDCReleased() { --unreleasedItemDCs; }

private:
    UiThread();
    struct Posted {
        enum class Kind { Message, Click, EscapeKey, EnterKey, TabKey, MouseMove };
        Kind kind;
        DialogWindow* dialog;  // the dialog whose window the entry is for
        DialogMessage message;  // Kind::Message
        int32_t control;        // Kind::Click, Kind::MouseMove
    };
    void Dispatch(const Posted& posted);
    bool PaintOneDueWindow();
    struct Timer {
        DialogWindow* dialog;
        int32_t id;
        uint32_t interval;
        uint64_t due;
        uint64_t order;  // timers due at the same moment fire in the order they were set
    };
    Timer* NextDueTimer(uint64_t until);

    std::vector<DialogWindow*> dialogs_;
    std::deque<Posted> queue_;
    std::vector<Timer> timers_;
    uint64_t timerOrder_ = 0;
    DialogWindow* focusDialog_ = nullptr;
    int32_t focusIndex_ = -1;
};

// The virtual clock (milliseconds), shared by every thread.
uint64_t ClockNow();
void ClockAdvanceTo(uint64_t milliseconds);

}  // namespace qv::headless
