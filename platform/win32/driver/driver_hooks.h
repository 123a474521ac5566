// The test driver inside a modal dialog: the hooks of one dialog
// (driver_hooks.cpp), which run its driver once from the modal loop, hand
// on the input the robot queued and answer the choosers the dialog opens,
// and the robot the driver acts through (robot.cpp).
#pragma once
#include "modal_dialog.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>

#include "qv/platform/robot.h"

namespace qv::win32 {

class DriverHooks final : public DialogHooks {
public:
    explicit DriverHooks(ModalDialog& dialog);

    void Initialised() override;
    void Shown() override;
    bool TakeMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BackInModalLoop() override;
    void Ended() override;

    void Beeped() override { ++beeps_; }
    bool AnswerMessageBox() override;
    std::optional<bool> AnswerColorChoice(ColorRef& color) override;
    std::optional<bool> AnswerFontChoice(FontChooserRequest& request) override;

    // What the robot reads and arranges.
    int BeepCount() const { return beeps_; }
    int MessageBoxCount() const { return messageBoxes_; }
    int DrawItemCount(int32_t id) const;
    int WaitCursorMoves() const { return waitCursorMoves_; }
    void AnswerNextColorChoice(std::optional<ColorRef> color) { colorAnswer_ = color; }
    // The robot's answer to the next font chooser: a font and colour, or a
    // cancel (pick false).
    struct FontAnswer {
        bool pick;
        LogFont font;
        ColorRef color;
    };
    void AnswerNextFontChoice(std::optional<FontAnswer> answer) { fontAnswer_ = answer; }

    // A click on a push button or check box as the user's mouse gives it:
    // only shown and enabled controls of an open dialog take it; a check box
    // toggles; the dialog gets BN_CLICKED. False when nothing took it.
    bool ClickItem(int32_t id);
    // Queues such a click behind the messages already waiting in the
    // thread's queue (the robot's PostClick).
    void PostClick(int32_t id);
    // Queues a mouse move over the control (the robot's PostMouseMove): when
    // handled, the window under the mouse is asked for its cursor, as the
    // system asks it (WM_SETCURSOR); counted when the wait cursor shows.
    void PostMouseMove(int32_t id);

private:
    void PostDriver();
    void RunDriver();
    void MoveMouseOver(int32_t id);
    bool IsOwnMessage(LPARAM lParam) const { return lParam == reinterpret_cast<LPARAM>(&dialog_); }
    bool IsOpen() const { return !dialog_.Ended() && dialog_.Attached(); }

    ModalDialog& dialog_;
    ModalDriver driver_;
    const bool driven_;  // a driver was installed for this dialog
    bool awaitsShow_ = false;
    bool awaitsLoop_ = false;
    std::exception_ptr failure_;
    int beeps_ = 0;
    int messageBoxes_ = 0;
    int waitCursorMoves_ = 0;
    std::map<int32_t, int> drawItemCounts_;
    std::optional<ColorRef> colorAnswer_;
    std::optional<FontAnswer> fontAnswer_;
};

std::unique_ptr<DialogHooks> MakeDriverHooks(ModalDialog& dialog);

// A control the user can reach with the mouse: shown and enabled, in a
// dialog that is enabled.
bool IsReachable(HWND item);

// The robot (robot.cpp): the driver installed for the next modal dialog of
// this thread, taken from there; running a driver as the user of an open
// dialog; and whether one runs on this thread, in which case the platform's
// own modal choosers are answered instead of being shown.
ModalDriver TakeNextModalDriver();
void DriveDialog(ModalDialog& dialog, DriverHooks& hooks, const ModalDriver& driver);
bool IsDriverRunning();

}  // namespace qv::win32
