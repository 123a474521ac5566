// What the animated previews share: the wait cursor for the time of an
// animation, and the status callback's work between two painting steps.
#pragma once
#include <cstdint>

#include "qv/framework/base_dialog.h"
#include "qv/platform/dialog.h"

namespace qv {

constexpr int32_t kAnimationGoOn = 1;
constexpr int32_t kAnimationStop = -100;

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    explicit WaitCursor(DialogView& view) : m_view(view), m_previous(view.SetWaitCursor()) {}
    ~WaitCursor() { m_view.RestoreCursor(m_previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    DialogView& m_view;
    CursorToken m_previous;
};

// Drains the thread's queue while a painter runs: Escape (neither
// translated nor dispatched), the dialog asking for a stop (abortRequest,
// which is cleared) or the dialog having gone stop the painter; an empty
// queue lets it go on.
inline int32_t DrainQueueDuringAnimation(const CQVBaseDialog& dialog, DialogView& view, bool& abortRequest) {
    for (;;) {
        if (!dialog.IsOpen()) return kAnimationStop;  // the dialog went away while messages were dispatched
        switch (view.PumpOneMessage()) {
        case PumpResult::Empty: return kAnimationGoOn;
        case PumpResult::Escape: return kAnimationStop;
        case PumpResult::Dispatched: break;
        }
        if (abortRequest) {
            abortRequest = false;
            return kAnimationStop;
        }
    }
}

}  // namespace qv
