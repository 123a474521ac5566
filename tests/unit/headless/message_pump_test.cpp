// Pumping the thread's queue from inside a handler (as the paint effect
// preview does between painting steps), the robot's queued input that
// waits there, and its scroll bar.
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"

namespace headless_test {
namespace {

using qv::PumpResult;

// A handler that drains the queue as an animation does: one message at a
// time until the queue is empty or Escape comes, logging what it got.
class PumpingController : public LoggingController {
public:
    std::vector<PumpResult> pumped;
    PumpingController() {
        onMessage = [this](const qv::DialogMessage& m) {
            if (m.message != qv::Msg::Command || m.control != kApply) return;
            for (;;) {
                const PumpResult result = view->PumpOneMessage();
                pumped.push_back(result);
                if (result != PumpResult::Dispatched) return;
            }
        };
    }
};

TEST_F(DialogTest, PumpingTakesQueuedMessagesAndInputInOrderAndHandsEscapeBack) {
    PumpingController dialog;
    const int32_t result = RunWith(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        view.PostMessage(qv::Msg::User + 1, 0, 0);
        user.PostClick(kCheck);
        user.PostEscape();
        view.PostMessage(qv::Msg::User + 2, 0, 0);
        EXPECT_FALSE(view.GetCheck(kCheck)) << "queued input waits";
        dialog.ClearLog();
        user.Click(kApply);
        // The first pump stopped at the Escape, which nobody saw; the
        // message behind it came once the click was over.
        EXPECT_EQ(dialog.pumped, (std::vector<PumpResult>{PumpResult::Dispatched, PumpResult::Dispatched,
                                                          PumpResult::Escape}));
        EXPECT_EQ(dialog.log, (Log{"clicked 107", "message 0x401", "clicked 106", "message 0x402"}));
        EXPECT_TRUE(view.GetCheck(kCheck));
        EXPECT_FALSE(user.Ended());

        dialog.pumped.clear();
        user.Click(kApply);
        EXPECT_EQ(dialog.pumped, (std::vector<PumpResult>{PumpResult::Empty}));
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(DialogTest, PumpingPaintsWhatIsDueOnceTheQueueIsEmpty) {
    PumpResult first = PumpResult::Empty, second = PumpResult::Dispatched;
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::headless::InvalidateItem(kPreview);
        controller.ClearLog();
        first = user.View().PumpOneMessage();
        second = user.View().PumpOneMessage();
        EXPECT_EQ(controller.log, (Log{"draw 104"}));
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(first, PumpResult::Dispatched);
    EXPECT_EQ(second, PumpResult::Empty);
}

TEST_F(DialogTest, QueuedInputIsHandledByTheLoopAfterTheCurrentAction) {
    struct Case {
        const char* name;
        std::function<void(qv::UserRobot&)> driver;
        int32_t result;
    };
    const Case cases[] = {
        {"a click, then another action",
         [](qv::UserRobot& u) {
             u.PostClick(qv::kIdCancel);
             EXPECT_FALSE(u.Ended());
             u.Wait(0);
             EXPECT_TRUE(u.Ended());
         },
         2},
        {"Escape in the focused edit: the dialog manager cancels",
         [](qv::UserRobot& u) {
             u.PostEscape();
             u.Wait(0);
         },
         2},
        {"Escape with no window focused", [](qv::UserRobot& u) {
             u.View().EnableItem(kTextEdit, false);  // takes the focus away
             EXPECT_EQ(u.View().GetFocusWindow(), 0u);
             u.PostEscape();
         },
         2},
        {"a click left when the driver returns", [](qv::UserRobot& u) { u.PostClick(qv::kIdOk); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingController dialog;
        EXPECT_EQ(RunWith(dialog, c.driver), c.result);
        EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "clicked " + std::to_string(c.result)), 1);
    }
}

TEST_F(DialogTest, QueuedClicksReachOnlyControlsThatCanTakeThemWhenHandled) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        user.PostClick(kApply);
        view.EnableItem(kApply, false);  // disabled before the click is handled
        user.PostClick(qv::kIdHelp);     // hidden
        user.PostClick(4242);
        controller.ClearLog();
        user.Wait(0);
        EXPECT_TRUE(controller.log.empty());

        user.PostClick(kCheck);
        user.PostClick(kCheck);
        user.Wait(0);
        EXPECT_EQ(controller.log, (Log{"clicked 106", "clicked 106"}));
        EXPECT_FALSE(view.GetCheck(kCheck)) << "toggled twice";
        user.Click(qv::kIdOk);
        user.PostClick(kCheck);  // the dialog has ended: dropped
    });
    EXPECT_EQ(controller.log.back(), "detach");
}

TEST_F(DialogTest, ScrollingDeliversHScrollAtOnceAsTheBarWould) {
    std::vector<qv::DialogMessage> scrolls;
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message == qv::Msg::HScroll) scrolls.push_back(m);
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        view.SetScrollRange(kScrollBar, 0, 500, false);
        controller.ClearLog();
        user.Scroll(kScrollBar, qv::Scroll::LineRight);
        EXPECT_EQ(controller.log, (Log{"scroll 109 1 0"})) << "delivered before Scroll returns";
        user.Scroll(kScrollBar, qv::Scroll::ThumbTrack, 300);
        user.Scroll(kScrollBar, qv::Scroll::ThumbPosition, 70000);  // the thumb travels in 16 bits
        EXPECT_EQ(controller.log, (Log{"scroll 109 1 0", "scroll 109 5 300", "scroll 109 4 4464"}));
        EXPECT_EQ(view.GetScrollPos(kScrollBar), 0) << "the dialog moves the bar, not the user";
        ASSERT_EQ(scrolls.size(), 3u);
        EXPECT_NE(scrolls[0].lParam, 0) << "the bar's window";
        EXPECT_EQ(scrolls[1].lParam, scrolls[0].lParam);

        view.ShowItem(kScrollBar, false);
        user.Scroll(kScrollBar, qv::Scroll::LineLeft);
        view.ShowItem(kScrollBar, true);
        view.EnableItem(kScrollBar, false);
        user.Scroll(kScrollBar, qv::Scroll::LineLeft);
        user.Scroll(kApply, qv::Scroll::LineLeft);  // no scroll bar
        EXPECT_EQ(controller.log.size(), 3u);
        user.Click(qv::kIdOk);
    });
}

}  // namespace
}  // namespace headless_test
