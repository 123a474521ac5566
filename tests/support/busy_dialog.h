// Clicks that reach a dialog while it is busy: sent to it as another
// program sends them (SendMessage of WM_COMMAND with BN_CLICKED), inside an
// animation or once EndDialog has been called.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "qv/framework/base_dialog.h"
#include "qv/platform/dialog.h"

namespace qv::fixtures {

struct BusyState {
    const char* what;
    bool closing;  // EndDialog called as well
};
inline constexpr BusyState kBusyStates[] = {{"animating", false}, {"closing", true}};

inline void SendButtonClick(DialogController& dialog, int32_t id) {
    DialogMessage message;
    message.message = Msg::Command;
    message.control = id;
    message.code = Notify::ButtonClicked;
    message.wParam = uintptr_t(uint16_t(id)) | uintptr_t(uint16_t(Notify::ButtonClicked)) << 16;
    dialog.OnMessage(message);
}

// Sends the buttons' clicks inside an animation of the dialog, after ending
// it when the state says so.
inline void SendClicksWhileBusy(CQVBaseDialog& dialog, const BusyState& state, std::initializer_list<int32_t> ids) {
    const CQVBaseDialog::AnimationScope animation(dialog);
    if (state.closing) dialog.EndDialog(2);
    for (int32_t id : ids) SendButtonClick(dialog, id);
}

}  // namespace qv::fixtures
