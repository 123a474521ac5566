// A button's click as another program sends it (SendMessage of WM_COMMAND
// with BN_CLICKED): straight to the dialog, whatever state it is in.
#pragma once
#include <cstdint>

#include "qv/platform/dialog.h"

namespace qv::fixtures {

inline void SendButtonClick(DialogController& dialog, int32_t id) {
    DialogMessage message;
    message.message = Msg::Command;
    message.control = id;
    message.code = Notify::ButtonClicked;
    message.wParam = uintptr_t(uint16_t(id)) | uintptr_t(uint16_t(Notify::ButtonClicked)) << 16;
    dialog.OnMessage(message);
}

}  // namespace qv::fixtures
