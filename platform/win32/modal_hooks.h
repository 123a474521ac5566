// What a program may add to every modal dialog of this backend: one hooks
// object per dialog, made by a factory installed before the first dialog.
// The shipped DLLs install none, and their dialogs run without hooks; the
// test driver (driver/, linked only by tests, benchmarks and the demo)
// installs the user robot's, which acts as the user from inside the modal
// loop and answers the platform's modal boxes in the user's stead.
#pragma once
#include "qv/win32/windows_api.h"

#include <memory>
#include <optional>

#include "qv/platform/dialog.h"

namespace qv::win32 {

class ModalDialog;

class DialogHooks {
public:
    virtual ~DialogHooks() = default;

    // The dialog's life as the modal loop goes through it.
    virtual void Initialised() = 0;  // the controller's OnInitDialog has returned
    virtual void Shown() = 0;        // the controller has handled the WM_SHOWWINDOW that shows the dialog
    // Every message to the dialog before the dialog handles it; true when
    // the hooks took it (the dialog then does nothing with it).
    virtual bool TakeMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void BackInModalLoop() = 0;  // the outermost message handler has returned
    // The dialog box has returned and its window is gone; may throw what
    // the hooks caught inside the loop, where exceptions cannot pass.
    virtual void Ended() = 0;

    // The dialog turning to the user. An answer in the user's stead is a
    // value; nullopt leaves the box to the platform.
    virtual void Beeped() = 0;
    virtual bool AnswerMessageBox() = 0;  // true: the box is not shown
    virtual std::optional<bool> AnswerColorChoice(ColorRef& color) = 0;
    virtual std::optional<bool> AnswerFontChoice(FontChooserRequest& request) = 0;
};

using DialogHooksFactory = std::unique_ptr<DialogHooks> (*)(ModalDialog& dialog);

// Installed once, before any dialog opens; without one (null) dialogs run
// without hooks.
void SetDialogHooksFactory(DialogHooksFactory factory);

}  // namespace qv::win32
