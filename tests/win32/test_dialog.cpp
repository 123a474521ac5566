#include "test_dialog.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "qv/win32/dialog_window.h"

void TestDialog::AttachView(qv::DialogView* attached) {
    if (attached) {
        ++attachCalls;
    } else {
        ++detachCalls;
        HWND window = view ? qv::win32::DialogWindow(*view) : nullptr;
        windowAliveAtDetach = window && IsWindow(window);
    }
    view = attached;
}

bool TestDialog::OnInitDialog() { return onInit ? onInit(*view) : true; }

intptr_t TestDialog::OnMessage(const qv::DialogMessage& message) {
    log.push_back({message.message, message.control, message.code, message.wParam, message.lParam});
    intptr_t result = 0;
    if (onMessage && onMessage(*view, message, result)) return result;
    if (message.message == qv::Msg::Command && message.code == qv::Notify::ButtonClicked &&
        (message.control == qv::kIdOk || message.control == qv::kIdCancel))
        view->EndDialog(message.control);
    return 0;
}

size_t TestDialog::Count(uint32_t message, int32_t control, int32_t code) const {
    return size_t(std::count_if(log.begin(), log.end(), [&](const LoggedMessage& m) {
        return m.message == message && (control == qv::kAnyControl || m.control == control) &&
               (code == INT32_MIN || m.code == code);
    }));
}

int32_t RunTestDialog(TestDialog& dialog, qv::ModalDriver driver, int32_t templateId, HWND parent) {
    test_templates::RegisterTestTemplates();
    const qv::DialogTemplate* dialogTemplate = qv::FindDialogTemplate(templateId);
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
