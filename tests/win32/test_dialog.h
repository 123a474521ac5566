// The scripted controller of the view contract (it logs what the window
// system delivers and lets each test say what to do on initialisation and
// on messages; OK and Cancel end the dialog with 1 and 2 unless a test
// handles them itself), which also counts its view's attachments.
#pragma once
#include "qv/win32/windows_api.h"

#include <functional>
#include <vector>

#include "../contract/view_contract.h"
#include "qv/platform/dialog.h"
#include "qv/platform/robot.h"
#include "test_templates.h"

using view_contract::LoggedMessage;

class TestDialog : public view_contract::ContractDialog {
public:
    int attachCalls = 0;
    int detachCalls = 0;
    bool windowAliveAtDetach = false;

    void AttachView(qv::DialogView* attached) override;
};

// Runs a test template modally with the driver as the user.
int32_t RunTestDialog(qv::DialogController& dialog, qv::ModalDriver driver,
                      int32_t templateId = test_templates::kAllKindsDialog, HWND parent = nullptr);

// Runs the test template and expects the driver to close it with OK, so that
// a dialog that fails to open fails the test instead of skipping its checks.
void RunConfirmed(TestDialog& dialog, qv::ModalDriver driver,
                  int32_t templateId = test_templates::kAllKindsDialog);

// The control's window rectangle in the dialog's client coordinates.
RECT ClientRectOfItem(HWND dialog, int32_t id);
