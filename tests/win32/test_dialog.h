// A scripted controller for the backend's dialog tests: it logs what the
// window system delivers and lets each test say what to do on
// initialisation and on messages. OK and Cancel end the dialog with 1 and 2
// unless a test handles them itself.
#pragma once
#include "qv/win32/windows_api.h"

#include <functional>
#include <vector>

#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"
#include "test_templates.h"

struct LoggedMessage {
    uint32_t message;
    int32_t control;
    int32_t code;
    uintptr_t wParam;
    intptr_t lParam;
};

class TestDialog : public qv::DialogController {
public:
    using InitScript = std::function<bool(qv::DialogView&)>;
    using MessageScript = std::function<bool(qv::DialogView&, const qv::DialogMessage&, intptr_t& result)>;

    InitScript onInit;        // default: focus on the first control
    MessageScript onMessage;  // returns true when it handled the message

    std::vector<LoggedMessage> log;
    int attachCalls = 0;
    int detachCalls = 0;
    bool windowAliveAtDetach = false;
    qv::DialogView* view = nullptr;

    void AttachView(qv::DialogView* attached) override;
    bool OnInitDialog() override;
    intptr_t OnMessage(const qv::DialogMessage& message) override;

    // Logged messages of one kind, optionally from one control and with one code.
    size_t Count(uint32_t message, int32_t control = qv::kAnyControl, int32_t code = INT32_MIN) const;
};

// Runs a test template modally with the driver as the user.
int32_t RunTestDialog(TestDialog& dialog, qv::ModalDriver driver,
                      int32_t templateId = test_templates::kAllKindsDialog, HWND parent = nullptr);

// Runs the test template and expects the driver to close it with OK, so that
// a dialog that fails to open fails the test instead of skipping its checks.
void RunConfirmed(TestDialog& dialog, qv::ModalDriver driver,
                  int32_t templateId = test_templates::kAllKindsDialog);

// The control's window rectangle in the dialog's client coordinates.
RECT ClientRectOfItem(HWND dialog, int32_t id);
