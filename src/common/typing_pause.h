// The automatic preview of a number typed into an edit box waits until the
// typing pauses. An animation takes the focus to OK while it plays, so one
// started at every keystroke would send the next keys there: typing "123"
// would store 1. Each typed change restarts a short timer instead, and the
// preview plays once when it runs out. Scroll bars and lists, which change
// a value in one step, keep their immediate preview.
#pragma once
#include <cstdint>

#include "qv/platform/dialog.h"

namespace qv {

class TypingPause {
public:
    static constexpr uint32_t kMilliseconds = 400;

    explicit constexpr TypingPause(int32_t timerId) : m_timerId(timerId) {}

    int32_t TimerId() const { return m_timerId; }
    bool IsPending() const { return m_bPending; }

    // A change was typed: the preview waits for the next pause.
    void Restart(DialogView& view) {
        view.SetTimer(m_timerId, kMilliseconds);
        m_bPending = true;
    }
    // The preview plays for another reason, or the dialog closes: nothing waits any more.
    void Cancel(DialogView& view) {
        if (m_bPending) view.KillTimer(m_timerId);
        m_bPending = false;
    }
    // The timer ran out (it is killed, as a Win32 timer would fire again):
    // true when a preview was waiting for it.
    bool Expire(DialogView& view) {
        view.KillTimer(m_timerId);
        const bool pending = m_bPending;
        m_bPending = false;
        return pending;
    }

private:
    int32_t m_timerId;
    bool m_bPending = false;
};

}  // namespace qv
