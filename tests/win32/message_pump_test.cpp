// Draining the thread's queue (as the paint effect preview's status
// callback does), queued input reaching the modal loop, and the robot once
// the dialog has ended; the drain inside a handler, queued clicks and
// scrolling are in the view contract (tests/contract).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qv/win32/dialog_window.h"
#include "test_dialog.h"

namespace {

using namespace test_templates;

// A top-level window of the thread outside the dialog that counts the
// private messages it gets.
int gOutsideMessages = 0;
constexpr UINT kOutsideMessage = WM_APP + 3;

// The message is counted when it is delivered, not when it is posted, so the counter shows which
// pump call dispatched it. Everything then goes to DefWindowProcA, whose answers window creation
// depends on.
LRESULT CALLBACK OutsideWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOutsideMessage) ++gOutsideMessages;
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window is created without WS_VISIBLE and stays hidden, so it adds no paints to the queue.
// The class outlives the window, which is why a second call can fail to register and still create;
// the caller destroys the window.
HWND MakeOutsideWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = OutsideWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QvTestOutside";
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    return CreateWindowA("QvTestOutside", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

// Pumps until the queue is empty (or an Escape comes) and returns what each
// call found; paints of the dialog's controls may come at any time.
std::vector<qv::PumpResult> Drain(qv::DialogView& view) {
    std::vector<qv::PumpResult> results;
    // The call comes before the test, so the list holds at least one entry and back() is valid.
    // Its last entry is what stopped the loop: two waiting messages give Dispatched, Dispatched,
    // Empty.
    do {
        results.push_back(view.PumpOneMessage());
    } while (results.back() == qv::PumpResult::Dispatched);
    return results;
}

size_t CountOf(const std::vector<qv::PumpResult>& results, qv::PumpResult kind) {
    return size_t(std::count(results.begin(), results.end(), kind));
}

constexpr uint32_t kPosted = qv::Msg::User + 11;  // clear of the dialog manager's DM_ messages

HWND ItemOf(qv::UserRobot& user, int32_t id) { return qv::win32::ItemWindow(user.View(), id); }

// Key data of a WM_KEYDOWN: repeat count 1 in the low word and Escape's scan code 1 from bit 16
// up, together 0x00010001.
constexpr LPARAM kEscapeKeyData = 1 | (1 << 16);

TEST(PumpOneMessage, TakesOneMessageAtATimeForAnyWindowUntilTheQueueIsEmpty) {
    HWND outside = MakeOutsideWindow();
    ASSERT_NE(outside, nullptr);
    gOutsideMessages = 0;
    TestDialog dialog;
    // The starting values differ from the expected ones, so the checks fail if the driver does not
    // run.
    qv::PumpResult first = qv::PumpResult::Empty, second = qv::PumpResult::Empty;
    size_t postedAfterFirst = 0;
    int outsideAfterFirst = -1, outsideAfterSecond = -1;
    std::vector<qv::PumpResult> rest;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        Drain(view);
        // Posted messages of a thread are taken in the order they were posted, so the first call
        // must deliver the dialog's message and the second the outside window's. The drain before
        // them clears what opening the dialog left behind.
        view.PostMessage(kPosted, 0, 0);
        PostMessageA(outside, kOutsideMessage, 0, 0);
        first = view.PumpOneMessage();
        postedAfterFirst = dialog.Count(kPosted);
        outsideAfterFirst = gOutsideMessages;
        second = view.PumpOneMessage();
        outsideAfterSecond = gOutsideMessages;
        rest = Drain(view);
        user.Click(qv::kIdOk);
    });
    DestroyWindow(outside);
    EXPECT_EQ(first, qv::PumpResult::Dispatched);
    EXPECT_EQ(postedAfterFirst, 1u);
    EXPECT_EQ(outsideAfterFirst, 0) << "one message per call";
    EXPECT_EQ(second, qv::PumpResult::Dispatched);
    EXPECT_EQ(outsideAfterSecond, 1) << "a window outside the dialog";
    EXPECT_EQ(rest.back(), qv::PumpResult::Empty);
    EXPECT_EQ(dialog.Count(kPosted), 1u);
}

TEST(PumpOneMessage, HandsBackEscapeUndispatchedAndTranslatesOtherKeys) {
    TestDialog dialog;
    qv::PumpResult escape = qv::PumpResult::Empty;
    std::vector<qv::PumpResult> afterEscape;
    std::string typedAtOnce, typedAfterTranslation;
    bool endedAfterEscape = true;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        HWND edit = ItemOf(user, kTextEdit);
        Drain(view);
        PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, kEscapeKeyData);
        escape = view.PumpOneMessage();
        // Were the Escape merely looked at and left in the queue, this drain would meet it again
        // and report a second one.
        afterEscape = Drain(view);  // it was removed
        endedAfterEscape = user.Ended();

        // A letter's key-down is translated: its character follows in the queue.
        PostMessageA(edit, WM_KEYDOWN, 'A', 1 | (0x1E << 16));
        // This call dispatches the key-down, and translating it posts a WM_CHAR behind it. The
        // edit is therefore still empty here and holds "a" after the next drain; lower case, as no
        // Shift was pressed.
        view.PumpOneMessage();
        typedAtOnce = view.GetItemText(kTextEdit);
        Drain(view);
        typedAfterTranslation = view.GetItemText(kTextEdit);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(escape, qv::PumpResult::Escape);
    EXPECT_EQ(CountOf(afterEscape, qv::PumpResult::Escape), 0u);
    EXPECT_FALSE(endedAfterEscape);
    EXPECT_EQ(dialog.Count(qv::Msg::Command, qv::kIdCancel), 0u) << "the Escape did not reach the dialog";
    EXPECT_EQ(typedAtOnce, "");
    EXPECT_EQ(typedAfterTranslation, "a");
}

TEST(PumpOneMessage, LeavesTheQuitRequestForTheLoopThatOwnsIt) {
    TestDialog dialog;
    qv::PumpResult result = qv::PumpResult::Dispatched;
    bool quitKept = false;
    WPARAM exitCode = 0;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        Drain(user.View());
        // WM_QUIT is handed out once no posted messages remain, hence the drain beforehand. The 3
        // is the exit code that must survive the pump call unchanged in wParam.
        PostQuitMessage(3);
        result = user.View().PumpOneMessage();
        // Removing the request also keeps the dialog's own loop from meeting it when the driver
        // returns.
        MSG quit{};
        quitKept = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;  // taken here, for the test
        exitCode = quit.wParam;
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(result, qv::PumpResult::Quit);
    EXPECT_TRUE(quitKept);
    EXPECT_EQ(exitCode, 3u);
}

// ---- queued input ------------------------------------------------------------------------

TEST(QueuedInput, QueuedOkOrEscapeReachingTheModalLoopEndsTheDialog) {
    struct Case {
        const char* name;
        std::function<void(qv::UserRobot&)> queue;
        bool waitAfterwards;  // else the driver returns with the input still queued
        int32_t expected;
    };
    const Case cases[] = {
        {"OK", [](qv::UserRobot& u) { u.PostClick(qv::kIdOk); }, true, qv::kIdOk},
        {"Cancel", [](qv::UserRobot& u) { u.PostClick(qv::kIdCancel); }, true, qv::kIdCancel},
        {"Escape in an edit",
         [](qv::UserRobot& u) {
             u.FocusItem(kTextEdit);
             u.PostEscape();
         },
         true, qv::kIdCancel},
        {"OK queued as the driver's last action", [](qv::UserRobot& u) { u.PostClick(qv::kIdOk); }, false, qv::kIdOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        bool endedBeforePump = true;
        const int32_t result = RunTestDialog(dialog, [&](qv::UserRobot& user) {
            c.queue(user);
            endedBeforePump = user.Ended();
            // Waiting lets the queued input be handled while the driver is still running. Without
            // it the driver returns with the dialog open, which alone would give -1, so the last
            // case shows that input already queued is handled first.
            if (c.waitAfterwards) user.Wait(0);
        });
        EXPECT_FALSE(endedBeforePump);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(dialog.Count(qv::Msg::Command, c.expected, qv::Notify::ButtonClicked), 1u);
    }
}

// ---- after the end -----------------------------------------------------------------------

TEST(Robot, DoesNothingOnceTheDialogHasEnded) {
    TestDialog dialog;
    size_t loggedAtEnd = 0;
    bool stillEnded = false;
    const int32_t result = RunTestDialog(dialog, [&](qv::UserRobot& user) {
        // Ends the dialog through the view, with a value that neither OK (1) nor Cancel (2) gives,
        // so a later action that still got through would show in the result or in the log.
        user.View().EndDialog(5);
        // Taken after EndDialog, so messages caused by that call itself are not held against the
        // robot's actions.
        loggedAtEnd = dialog.log.size();
        user.Click(kCheck);
        user.Click(qv::kIdOk);
        user.FocusItem(kTextEdit);
        user.TypeChars("12");
        user.PressBackspace();
        user.PressEnter();
        user.PressEscape();
        user.ClickCloseBox();
        user.PickColor(kPreview, 0x123456);
        user.SelectTreeItemByData(kTree, 0);
        user.Scroll(kScrollBar, qv::Scroll::LineRight);
        user.PostClick(kCheck);
        user.PostEscape();
        user.Wait(50);
        stillEnded = user.Ended();
    });
    EXPECT_EQ(result, 5);
    EXPECT_TRUE(stillEnded);
    EXPECT_EQ(dialog.log.size(), loggedAtEnd) << "nothing reached the controller after the end";
    EXPECT_EQ(dialog.Count(qv::Msg::Command, kCheck), 0u);
}

}  // namespace
