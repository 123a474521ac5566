// Draining the thread's queue from inside a handler (as the paint effect
// preview's status callback does), the robot's queued input that such a
// drain finds, scrolling, and the robot once the dialog has ended.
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

LRESULT CALLBACK OutsideWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOutsideMessage) ++gOutsideMessages;
    return DefWindowProcA(window, message, wParam, lParam);
}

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

constexpr LPARAM kEscapeKeyData = 1 | (1 << 16);

TEST(PumpOneMessage, TakesOneMessageAtATimeForAnyWindowUntilTheQueueIsEmpty) {
    HWND outside = MakeOutsideWindow();
    ASSERT_NE(outside, nullptr);
    gOutsideMessages = 0;
    TestDialog dialog;
    qv::PumpResult first = qv::PumpResult::Empty, second = qv::PumpResult::Empty;
    size_t postedAfterFirst = 0;
    int outsideAfterFirst = -1, outsideAfterSecond = -1;
    std::vector<qv::PumpResult> rest;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        Drain(view);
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
        afterEscape = Drain(view);  // it was removed
        endedAfterEscape = user.Ended();

        // A letter's key-down is translated: its character follows in the queue.
        PostMessageA(edit, WM_KEYDOWN, 'A', 1 | (0x1E << 16));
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
        PostQuitMessage(3);
        result = user.View().PumpOneMessage();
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

TEST(QueuedInput, ClicksWaitForTheNextPumpAndReachOnlyControlsUsableThen) {
    TestDialog dialog;
    bool checkedBeforePump = true, checkedAfterPump = false;
    size_t clicksBeforePump = 1;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        user.PostClick(kCheck);
        user.PostClick(kHiddenButton);
        user.PostClick(kDisabledButton);
        user.PostClick(kNestButton);
        view.EnableItem(kNestButton, false);  // disabled before the click is handled
        checkedBeforePump = view.GetCheck(kCheck);
        clicksBeforePump = dialog.Count(qv::Msg::Command, kCheck);
        user.Wait(0);
        checkedAfterPump = view.GetCheck(kCheck);
        user.Click(qv::kIdOk);
    });
    EXPECT_FALSE(checkedBeforePump);
    EXPECT_EQ(clicksBeforePump, 0u);
    EXPECT_TRUE(checkedAfterPump) << "an automatic check box toggles";
    EXPECT_EQ(dialog.Count(qv::Msg::Command, kCheck, qv::Notify::ButtonClicked), 1u);
    for (int32_t ignored : {kHiddenButton, kDisabledButton, kNestButton}) {
        EXPECT_EQ(dialog.Count(qv::Msg::Command, ignored), 0u) << ignored;
    }
}

TEST(QueuedInput, ADrainInsideAHandlerFindsTheClickAndThenTheEscape) {
    TestDialog dialog;
    std::vector<qv::PumpResult> results;
    bool checkToggledInside = false;
    size_t cancelsInside = 1;
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message != qv::Msg::Command || m.control != kNestButton) return false;
        for (;;) {  // as the preview's status callback drains the queue
            const qv::PumpResult result = view.PumpOneMessage();
            results.push_back(result);
            if (result != qv::PumpResult::Dispatched) break;
        }
        checkToggledInside = view.GetCheck(kCheck);
        cancelsInside = dialog.Count(qv::Msg::Command, qv::kIdCancel);
        return true;
    };
    bool ended = true;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        Drain(user.View());
        user.FocusItem(kTextEdit);
        user.PostClick(kCheck);
        user.PostEscape();
        user.Click(kNestButton);
        ended = user.Ended();
        user.Click(qv::kIdOk);
    });
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back(), qv::PumpResult::Escape);
    EXPECT_TRUE(checkToggledInside);
    EXPECT_EQ(cancelsInside, 0u);
    EXPECT_FALSE(ended);
}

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
            if (c.waitAfterwards) user.Wait(0);
        });
        EXPECT_FALSE(endedBeforePump);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(dialog.Count(qv::Msg::Command, c.expected, qv::Notify::ButtonClicked), 1u);
    }
}

// ---- scrolling ---------------------------------------------------------------------------

TEST(RobotScroll, DeliversTheScrollBarsMessageAtOnceWithCodeAndThumb) {
    struct Step {
        int32_t code, thumb;
    };
    const Step steps[] = {{qv::Scroll::LineLeft, 0},  {qv::Scroll::PageRight, 0}, {qv::Scroll::ThumbTrack, 40},
                          {qv::Scroll::ThumbPosition, 999}, {qv::Scroll::Right, 0}, {qv::Scroll::EndScroll, 0}};
    TestDialog dialog;
    std::vector<size_t> loggedAfterEach;
    HWND bar = nullptr;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        bar = ItemOf(user, kScrollBar);
        for (const Step& s : steps) {
            user.Scroll(kScrollBar, s.code, s.thumb);
            loggedAfterEach.push_back(dialog.Count(qv::Msg::HScroll, kScrollBar));
        }
        user.View().EnableItem(kScrollBar, false);
        user.Scroll(kScrollBar, qv::Scroll::LineRight);
        user.View().EnableItem(kScrollBar, true);
        user.View().ShowItem(kScrollBar, false);
        user.Scroll(kScrollBar, qv::Scroll::LineRight);
        user.Scroll(4242, qv::Scroll::LineRight);
        user.Scroll(kCheck, qv::Scroll::LineRight);  // no scroll bar
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(loggedAfterEach, (std::vector<size_t>{1, 2, 3, 4, 5, 6})) << "synchronous";
    std::vector<LoggedMessage> scrolls;
    for (const LoggedMessage& m : dialog.log)
        if (m.message == qv::Msg::HScroll) scrolls.push_back(m);
    ASSERT_EQ(scrolls.size(), std::size(steps)) << "a disabled, hidden or missing bar reports nothing";
    EXPECT_EQ(dialog.Count(qv::Msg::HScroll), std::size(steps));
    for (size_t i = 0; i < scrolls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scrolls[i].control, kScrollBar);
        EXPECT_EQ(scrolls[i].code, steps[i].code);
        EXPECT_EQ(int32_t(scrolls[i].wParam >> 16), steps[i].thumb);
        EXPECT_EQ(scrolls[i].lParam, reinterpret_cast<intptr_t>(bar));
    }
}

// ---- after the end -----------------------------------------------------------------------

TEST(Robot, DoesNothingOnceTheDialogHasEnded) {
    TestDialog dialog;
    size_t loggedAtEnd = 0;
    bool stillEnded = false;
    const int32_t result = RunTestDialog(dialog, [&](qv::UserRobot& user) {
        user.View().EndDialog(5);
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
