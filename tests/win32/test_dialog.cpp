/*
 * Runs a scripted dialog for the tests: the templates are registered, the driver is installed and
 * the modal loop is entered, in that order, while the controller records how its view comes and
 * goes.
 */
#include "test_dialog.h"

#include <gtest/gtest.h>

#include "qv/win32/dialog_window.h"

void TestDialog::AttachView(qv::DialogView* attached) {
    if (attached) {
        ++attachCalls;
    } else {
        ++detachCalls;
        // The stored view still has its old value here; the base class call below clears it.
        HWND window = view ? qv::win32::DialogWindow(*view) : nullptr;
        windowAliveAtDetach = window && IsWindow(window);
    }
    ContractDialog::AttachView(attached);
}

int32_t RunTestDialog(qv::DialogController& dialog, qv::ModalDriver driver, int32_t templateId, HWND parent) {
    test_templates::RegisterTestTemplates();
    const qv::DialogTemplate* dialogTemplate = qv::FindDialogTemplate(templateId);
    // -2 tells an unknown template id from the -1 of a dialog that could not be created. Returning
    // before SetModalDriver leaves no driver behind.
    if (!dialogTemplate) return -2;
    qv::SetModalDriver(std::move(driver));
    return qv::RunModalDialog(*dialogTemplate, parent, dialog);
}

void RunConfirmed(TestDialog& dialog, qv::ModalDriver driver, int32_t templateId) {
    EXPECT_EQ(RunTestDialog(dialog, std::move(driver), templateId), qv::kIdOk) << "dialog " << templateId;
}

RECT ClientRectOfItem(HWND dialog, int32_t id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
