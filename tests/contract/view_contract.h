// The view contract: what the dialog view does alike on every backend,
// written once (view_contract_test.cpp) and compiled into each backend's
// platform tests, so that the headless backend cannot drift from Win32. The
// suite drives the template with one control of every kind
// (test_templates::kAllKinds) through the view interface and the user
// robot; each backend supplies how a dialog of it is run and the few
// probes that need the platform itself: a control's pixels, the cursor,
// an edit's selection.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "../win32/test_templates.h"
#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"

namespace view_contract {

struct LoggedMessage {
    uint32_t message;
    int32_t control;
    int32_t code;
    uintptr_t wParam;
    intptr_t lParam;
};

// Logs what the view delivers and lets each test say what to do on
// initialisation and on messages. OK and Cancel end the dialog with their
// identifiers unless the test's script handles them.
class ContractDialog : public qv::DialogController {
public:
    // Returns OnInitDialog's result.
    std::function<bool(qv::DialogView&)> onInit;
    // Returns true when it handled the message; result is then OnMessage's.
    std::function<bool(qv::DialogView&, const qv::DialogMessage&, intptr_t& result)> onMessage;

    std::vector<LoggedMessage> log;
    qv::DialogView* view = nullptr;

    void AttachView(qv::DialogView* attached) override { view = attached; }
    bool OnInitDialog() override { return onInit ? onInit(*view) : true; }
    intptr_t OnMessage(const qv::DialogMessage& message) override {
        log.push_back({message.message, message.control, message.code, message.wParam, message.lParam});
        intptr_t result = 0;
        if (onMessage && onMessage(*view, message, result)) return result;
        if (message.message == qv::Msg::Command && message.code == qv::Notify::ButtonClicked &&
            (message.control == qv::kIdOk || message.control == qv::kIdCancel))
            view->EndDialog(message.control);
        return 0;
    }

    // Logged messages of one kind, optionally from one control and with one code.
    size_t Count(uint32_t message, int32_t control = qv::kAnyControl, int32_t code = INT32_MIN) const {
        size_t n = 0;
        for (const LoggedMessage& m : log)
            n += m.message == message && (control == qv::kAnyControl || m.control == control) &&
                 (code == INT32_MIN || m.code == code);
        return n;
    }
    void ClearLog() { log.clear(); }
};

// ---- what each backend supplies -------------------------------------------------------

// Runs test_templates::kAllKinds modally with the driver as the user.
int32_t RunContractDialog(ContractDialog& dialog, qv::ModalDriver driver);

// True on the headless backend, where nothing happens but what the test
// causes: the suite then also counts messages and paints exactly and
// expects the arrow when a dialog opens. A real window system may add
// messages of its own (a paint, a mouse move), and its cursor is wherever
// the pointer left it.
extern const bool kSimulated;

enum class Cursor { Arrow, Wait, Other };
Cursor CurrentCursor();
// Shows the arrow, as the window's own cursor over the dialog.
void ShowArrowCursor(qv::DialogView& view);
bool IsArrowCursor(qv::CursorToken token);
// MessageBeep calls of every dialog since the process started, -1 where
// the backend cannot count them.
int TotalBeeps();

// Pixel (x, y) of a control, in its own coordinates.
qv::ColorRef ItemPixel(qv::DialogView& view, int32_t id, int32_t x, int32_t y);
void SetItemPixel(qv::DialogView& view, int32_t id, int32_t x, int32_t y, qv::ColorRef color);

struct Selection {
    int32_t start;
    int32_t end;
};
Selection EditSelection(qv::DialogView& view, int32_t id);

// The range a scroll bar control holds ({0, 0} for any other control).
struct ScrollRange {
    int32_t minimum;
    int32_t maximum;
};
ScrollRange GetScrollRange(qv::DialogView& view, int32_t id);
// The position the scroll bar control itself holds.
int32_t ControlScrollPos(qv::DialogView& view, int32_t id);

class ViewContract : public ::testing::Test {
protected:
    void SetUp() override;     // the backend's
    void TearDown() override;  // the backend's; takes the driver away
    ContractDialog dialog;
    // Runs the dialog and expects the driver to close it with OK, so that a
    // dialog that fails to open fails the test instead of skipping its checks.
    void RunConfirmed(qv::ModalDriver driver) { EXPECT_EQ(RunContractDialog(dialog, std::move(driver)), qv::kIdOk); }
};

}  // namespace view_contract
