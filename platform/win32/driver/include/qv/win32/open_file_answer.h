// Answering the platform's open-file dialog as a user would, for tests,
// the user robot and the demo (the test driver, qv_test_driver): the dialog
// runs its own modal loop inside GetOpenFileName, so the answer comes from a
// thread timer that this loop dispatches.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

namespace qv::win32 {

// While it lives, answers the first open-file dialog that opens on this
// thread (owned by owner, or any with a null owner): types path into its
// file name box and presses Open, or presses Cancel when path is empty.
// One answer at a time per thread; it gives up after timeoutMs.
class OpenFileAnswer {
public:
    // The dialog is looked for every intervalMs.
    OpenFileAnswer(HWND owner, std::optional<std::string> path, DWORD timeoutMs = 20000, UINT intervalMs = 50);
    ~OpenFileAnswer();
    OpenFileAnswer(const OpenFileAnswer&) = delete;
    OpenFileAnswer& operator=(const OpenFileAnswer&) = delete;

    bool Answered() const { return answered_; }
    // Presses the dialog's Help button first, when it has a visible one;
    // HelpPressed tells whether it did.
    void PressHelpFirst() { pressHelp_ = true; }
    bool HelpPressed() const { return helpPressed_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    bool TryAnswer();

    HWND owner_;
    std::optional<std::string> path_;
    DWORD deadline_;
    UINT_PTR timer_ = 0;
    bool answered_ = false;
    bool pressHelp_ = false;
    bool helpPressed_ = false;
};

}  // namespace qv::win32
