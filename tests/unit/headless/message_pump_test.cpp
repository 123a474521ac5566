// Pumping the thread's queue (as the paint effect preview does between
// painting steps) and the robot's queued input, on the headless backend; the
// drain inside a handler, queued clicks and the robot's scroll bar are in
// the view contract (tests/contract).
#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"

namespace headless_test {
namespace {

using qv::PumpResult;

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

}  // namespace
}  // namespace headless_test
