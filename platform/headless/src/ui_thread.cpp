/*
 * Runs one thread's modal dialogs over a message queue, a timer list and a virtual clock. Posted
 * entries wait until Settle drains the queue or PumpOne takes one; both use Dispatch, except for
 * an Escape in PumpOne, and both paint only when the queue is empty. Advance steps the clock from
 * one due timer to the next, delivering it and settling before it looks for another. Entries,
 * timers and the focus hold plain dialog pointers, so a dialog must go through Close before it is
 * destroyed.
 */
#include "ui_thread.h"

#include <algorithm>
#include <atomic>

#include "dialog_window.h"
#include "qv/headless/headless.h"

namespace qv::headless {
namespace {

std::atomic<uint64_t> gClock{0};

constexpr uint32_t kMaximumTimerInterval = 0x7FFFFFFF;  // USER_TIMER_MAXIMUM

}  // namespace

uint64_t ClockNow() { return gClock; }

void ClockAdvanceTo(uint64_t milliseconds) {
    uint64_t now = gClock;
    // A failed exchange reloads now, so the clock never runs backwards: if this thread wants 150
    // and another sets 200 meanwhile, the loop ends and 200 stays.
    while (now < milliseconds && !gClock.compare_exchange_weak(now, milliseconds)) {
    }
}

UiThread::UiThread() : cursor(kArrowCursor) {}

UiThread& UiThread::Current() {
    thread_local UiThread thread;
    return thread;
}

// ---- dialogs -----------------------------------------------------------------

void UiThread::Open(DialogWindow* dialog) { dialogs_.push_back(dialog); }

DialogWindow* UiThread::Below(const DialogWindow* dialog) const {
    const auto it = std::find(dialogs_.begin(), dialogs_.end(), dialog);
    // Null for the outermost dialog as well as for one that is not open.
    return it == dialogs_.end() || it == dialogs_.begin() ? nullptr : *(it - 1);
}

bool UiThread::IsBlocked(const DialogWindow* dialog) const {
    const auto it = std::find(dialogs_.begin(), dialogs_.end(), dialog);
    if (it == dialogs_.end()) return false;
    // A dialog above that has ended but is not yet closed no longer blocks.
    return std::any_of(it + 1, dialogs_.end(), [](const DialogWindow* above) { return !above->HasEnded(); });
}

bool UiThread::FindWindow(WindowToken window, DialogWindow*& dialog, int32_t& index) const {
    for (DialogWindow* open : dialogs_)
        if (open->FindToken(window, index)) {
            dialog = open;
            return true;
        }
    return false;
}

void UiThread::Close(DialogWindow* dialog) {
    // Dispatch and NextDueTimer call into the dialog of each entry they look at, so nothing may
    // keep a pointer to the closed one.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [dialog](const Posted& p) { return p.dialog == dialog; }),
                 queue_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [dialog](const Timer& t) { return t.dialog == dialog; }),
                  timers_.end());
    // Looked up before the erase, since the owner is found by the dialog's place in the list.
    DialogWindow* owner = Below(dialog);
    dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), dialog), dialogs_.end());

    // The owner is activated again and gets back the focus it had when the
    // closed dialog took it; no control is told, as no kill-focus arises.
    if (focusDialog_ == dialog || focusDialog_ == nullptr) {
        // Without a saved focus nothing has the focus afterwards. When a different dialog holds
        // it, this block is skipped and the focus stays there.
        focusDialog_ = owner && owner->hasSavedFocus ? owner : nullptr;
        focusIndex_ = focusDialog_ ? owner->savedFocus : -1;
    }
    // A saved focus serves for one close only; a later one must not bring back an old value.
    if (owner) owner->hasSavedFocus = false;
}

// ---- focus -------------------------------------------------------------------

void UiThread::MoveFocus(DialogWindow* dialog, int32_t index) {
    // Keeps "no focus" in a single form, null with -1, so that the comparison below recognises it.
    if (!dialog) index = -1;
    if (dialog == focusDialog_ && index == focusIndex_) return;  // SetFocus to the focus sends nothing
    DialogWindow* const lostDialog = focusDialog_;
    const int32_t lostIndex = focusIndex_;
    if (lostDialog && dialog && dialog != lostDialog) {
        // A dialog opened above takes the focus: its owner remembers its own.
        lostDialog->savedFocus = lostIndex;
        // A flag of its own is needed because savedFocus can rightly be -1, the dialog window
        // itself.
        lostDialog->hasSavedFocus = true;
    }
    focusDialog_ = dialog;
    focusIndex_ = index;
    // As Win32: the window losing the focus hears of it after the move, so
    // that GetFocus already names the new one.
    if (lostDialog && lostIndex >= 0) lostDialog->LoseFocus(lostIndex);
}

// ---- messages and time -------------------------------------------------------

void UiThread::Post(DialogWindow* dialog, const DialogMessage& message) {
    queue_.push_back({Posted::Kind::Message, dialog, message, 0});
}

void UiThread::PostClick(DialogWindow* dialog, int32_t id) {
    queue_.push_back({Posted::Kind::Click, dialog, {}, id});
}

void UiThread::PostKey(DialogWindow* dialog, Key key) {
    const Posted::Kind kind = key == Key::Escape  ? Posted::Kind::EscapeKey
                              : key == Key::Enter ? Posted::Kind::EnterKey
                                                  : Posted::Kind::TabKey;
    queue_.push_back({kind, dialog, {}, 0});
}

void UiThread::PostMouseMove(DialogWindow* dialog, int32_t id) {
    queue_.push_back({Posted::Kind::MouseMove, dialog, {}, id});
}

void UiThread::RemovePosted(DialogWindow* dialog, uint32_t message) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [&](const Posted& p) {
                                    // Queued clicks, keys and mouse moves stay, whatever the
                                    // identifier.
                                    return p.dialog == dialog && p.kind == Posted::Kind::Message &&
                                           p.message.message == message;
                                }),
                 queue_.end());
}

void UiThread::Dispatch(const Posted& posted) {
    // A dialog that has ended gets no more messages from its queue.
    DialogWindow* const dialog = posted.dialog;
    if (dialog->HasEnded()) return;
    switch (posted.kind) {
    case Posted::Kind::Message: dialog->Deliver(posted.message); break;
    case Posted::Kind::Click: dialog->ClickItem(posted.control); break;
    case Posted::Kind::MouseMove: dialog->MoveMouseOver(posted.control); break;
    case Posted::Kind::EscapeKey:
        // The dialog manager of the running loop turns Escape into Cancel; a
        // dialog below a nested one is not the running loop's.
        if (!IsBlocked(dialog)) dialog->DeliverCommand(kIdCancel, Notify::ButtonClicked);
        break;
    case Posted::Kind::EnterKey: dialog->PressEnterKey(); break;
    case Posted::Kind::TabKey: dialog->PressTabKey(false); break;
    }
}

bool UiThread::PaintOneDueWindow() {
    // Searches from the outermost dialog inwards and paints one item per call, so that messages
    // posted by a paint run before the next one.
    const auto due = std::find_if(dialogs_.begin(), dialogs_.end(),
                                  [](const DialogWindow* d) { return d->HasItemsDueForPaint(); });
    if (due == dialogs_.end()) return false;
    (*due)->PaintNextDueItem();
    return true;
}

void UiThread::Settle() {
    for (;;) {
        if (!queue_.empty()) {
            // Copied and removed before it is dispatched, because the handler may post, remove
            // messages or run a nested loop on this same queue.
            const Posted posted = queue_.front();
            queue_.pop_front();
            Dispatch(posted);
            continue;
        }
        // Paints come after posted messages, as WM_PAINT does.
        if (!PaintOneDueWindow()) return;
    }
}

PumpResult UiThread::PumpOne() {
    if (!queue_.empty()) {
        const Posted posted = queue_.front();
        queue_.pop_front();
        if (posted.kind == Posted::Kind::EscapeKey) return PumpResult::Escape;
        Dispatch(posted);
        return PumpResult::Dispatched;
    }
    return PaintOneDueWindow() ? PumpResult::Dispatched : PumpResult::Empty;
}

void UiThread::NoteMessageBox(const std::string& text, const std::string& caption) {
    ++messageBoxTotal;
    lastMessageBoxText = text;
    lastMessageBoxCaption = caption;
}

// Picks the earliest due time up to and including until, then the lowest order. The result points
// into timers_, so it holds only until a timer is added or erased.
UiThread::Timer* UiThread::NextDueTimer(uint64_t until) {
    Timer* next = nullptr;
    for (Timer& timer : timers_) {
        if (timer.due > until || timer.dialog->HasEnded()) continue;
        if (!next || timer.due < next->due || (timer.due == next->due && timer.order < next->order)) next = &timer;
    }
    return next;
}

void UiThread::Advance(uint32_t milliseconds) {
    const uint64_t until = ClockNow() + milliseconds;
    // Messages already waiting run first, as they may set or kill timers that would fire below.
    Settle();
    while (Timer* timer = NextDueTimer(until)) {
        ClockAdvanceTo(timer->due);
        // A timer keeps firing every interval until it is killed.
        timer->due = ClockNow() + timer->interval;
        // A fresh number puts this timer behind others due at the same moment, so they take turns.
        timer->order = timerOrder_++;
        DialogWindow* const dialog = timer->dialog;
        DialogMessage message;
        message.message = Msg::Timer;
        message.control = timer->id;
        // Going through uint32_t first keeps a negative identifier from being sign-extended to 64
        // bits.
        message.wParam = uintptr_t(uint32_t(timer->id));
        dialog->Deliver(message);  // may set or kill timers: timer is not used after this
        Settle();
    }
    ClockAdvanceTo(until);
    Settle();
}

void UiThread::SetTimer(DialogWindow* dialog, int32_t id, uint32_t milliseconds) {
    // A request for 0 becomes 10. As the interval is never 0, each firing moves the timer's due
    // time past the clock, which lets the loop in Advance come to an end.
    const uint32_t interval = std::clamp(milliseconds, kMinimumTimerInterval, kMaximumTimerInterval);
    const uint64_t due = ClockNow() + interval;
    // Setting a running timer again restarts it with the new interval.
    for (Timer& timer : timers_)
        if (timer.dialog == dialog && timer.id == id) {
            timer.interval = interval;
            timer.due = due;
            // A restarted timer also loses its place among those due at the same moment.
            timer.order = timerOrder_++;
            return;
        }
    timers_.push_back({dialog, id, interval, due, timerOrder_++});
}

void UiThread::KillTimer(DialogWindow* dialog, int32_t id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [dialog, id](const Timer& t) { return t.dialog == dialog && t.id == id; }),
                  timers_.end());
}

}  // namespace qv::headless
