// The base dialog class: initialisation order, OK and Cancel, the help
// button and context help, message-map routing, and the string service.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "qv/framework/base_dialog.h"
#include "qv/framework/color_picker.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"

namespace {

// The probe dialog's constructor and the template below both use this id, which is how the dialog
// finds its layout. The two must stay equal.
constexpr int32_t kTemplateId = 701;
constexpr int32_t kApply = 100;
constexpr int32_t kAnimate = 101;
constexpr int32_t kPicker = 102;
constexpr int32_t kEdit = 103;
constexpr int32_t kBar = 104;
constexpr int32_t kNest = 105;
constexpr uint32_t kEcho = qv::Msg::User + 20;  // re-posts itself while it has echoes left

// Ids 1, 2 and 9 are the OK, Cancel and Help buttons, which the tests mostly reach as qv::kIdOk,
// qv::kIdCancel and qv::kIdHelp. The scroll bar is the one control without a tab stop.
const qv::ControlTemplate kControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 10, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {2, qv::ControlKind::PushButton, "Cancel", 70, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {9, qv::ControlKind::PushButton, "&Help", 130, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {kApply, qv::ControlKind::PushButton, "Apply", 190, 10, 50, 14, qv::kVisible | qv::kTabStop},
    {kAnimate, qv::ControlKind::PushButton, "Animate", 10, 30, 50, 14, qv::kVisible | qv::kTabStop},
    {kPicker, qv::ControlKind::OwnerDrawButton, "", 70, 30, 50, 14, qv::kVisible | qv::kTabStop},
    {kEdit, qv::ControlKind::Edit, "", 130, 30, 50, 14, qv::kVisible | qv::kTabStop},
    {kBar, qv::ControlKind::ScrollBarHorz, "", 190, 30, 50, 14, qv::kVisible},
    {kNest, qv::ControlKind::PushButton, "Nest", 10, 30, 50, 14, qv::kVisible | qv::kTabStop},
};
// The control count comes from the array itself, so a control added above is picked up without a
// second edit.
const qv::DialogTemplate kTemplate = {kTemplateId, "Base", 250, 50, "MS Sans Serif", 8,
                                      qv::kDialogCaption, kControls, std::size(kControls)};
const qv::DialogTemplate* const kTemplates[] = {&kTemplate};
// The count of 1 is written by hand and must grow with kTemplates. SetUp and TearDown pass this
// object's address, so it has to stay alive between them.
const qv::TemplateModule kModule = {"base_dialog_tests", nullptr, kTemplates, 1};

struct HelpCall {
    uint32_t kind;
    int32_t control;
    void* userData;
};
// The help callback is a plain function without captures, so its calls are collected in a global.
// SetUp empties it, or one test would see another's calls.
std::vector<HelpCall> gHelpCalls;
// Stores the user pointer without following it. The tests compare addresses only.
void QVDLG_API RecordHelp(uint32_t kind, int32_t control, void* userData) {
    gHelpCalls.push_back({kind, control, userData});
}

// A dialog that records what reaches it. Handlers append a word to log in the order they run or
// change a counter, and the tests compare these once DoModal has returned. Fields such as
// animationSteps and echoesLeft are set before DoModal to shape a run.
class CQVProbeDlg : public CQVBaseDialog {
public:
    // The third argument, 10, is the number the help callback later receives as its kind.
    CQVProbeDlg() : CQVBaseDialog(kTemplateId, nullptr, 10) {}
    std::vector<std::string> log;

    void DoDataExchange() override {
        log.push_back("exchange");
        DoBindPicker();
    }
    // The base class sets its texts first, so the OK caption written here is the one that stays.
    void SetDialogStrings() override {
        CQVBaseDialog::SetDialogStrings();
        log.push_back("strings");
        View().SetItemText(kIdOkForTest, GetDlgString(0));
    }
    // During an animation, Apply asks it to stop.
    intptr_t OnApply(const qv::DialogMessage&) {
        log.push_back("apply");
        // The request is raised only while an animation runs. A click at another time is logged
        // but leaves no request behind that would stop the next animation at its first step.
        if (IsAnimating()) abortRequest = true;
        return 0;
    }
    intptr_t OnScroll(const qv::DialogMessage&) {
        log.push_back("scroll");
        return 0;
    }
    intptr_t OnEditChange(const qv::DialogMessage&) {
        log.push_back("change");
        return 0;
    }
    // The box always holds a value it refuses.
    intptr_t OnEditKillFocus(const qv::DialogMessage&) {
        // Logged before the complaint and without a condition, so the log shows that the
        // notification came even when the base class keeps quiet about the refused value.
        log.push_back("killfocus");
        ReportInvalidEntry(kEdit);
        return 0;
    }
    // An animation of animationSteps painting steps, each followed by what a
    // status callback does.
    intptr_t OnAnimate(const qv::DialogMessage&) {
        // The dialog counts as animating for as long as this object lives, so it has to be
        // declared before the lookups and the loop, and it ends on return from the handler.
        const AnimationScope animation(*this);
        animatingWhenDrained = IsAnimating();
        foundDuringAnimation = AnimatingDialogOfThisThread(StatusUserData());
        // Joined at once, so the captured references stay valid and the result is written before
        // the painting goes on.
        std::thread([&] { foundOnAnotherThread = AnimatingDialogOfThisThread(StatusUserData()); }).join();
        stepsPainted = 0;
        for (int step = 0; step < animationSteps; ++step) {
            // Counted before the queue is drained, so a stop met in the very first drain leaves
            // stepsPainted at 1, not 0.
            ++stepsPainted;
            const int echoesBefore = echoesHandled;
            // Posted messages are handled inside this call, so OnApply and OnEcho can run here, in
            // the middle of OnAnimate, and change abortRequest and the echo counters.
            const int32_t status = DrainQueueDuringAnimation(abortRequest);
            // The growth of echoesHandled across one drain is what that step handled. The largest
            // growth is kept, so a single overlong drain cannot hide among short ones.
            mostEchoesInOneStep = std::max(mostEchoesInOneStep, echoesHandled - echoesBefore);
            if (status != kGoOnAnimating) break;
        }
        return 0;
    }
    intptr_t OnEcho(const qv::DialogMessage&) {
        ++echoesHandled;
        // The old value is tested, then lowered. With echoesLeft at 2, the first message posts a
        // second, the second posts a third, and the third posts nothing: three handled in all.
        // With 0, one message is handled and none follows.
        if (echoesLeft-- > 0) View().PostMessage(kEcho, 0, 0);
        return 0;
    }
    // Opens another probe dialog over this one, with a click on Apply
    // posted to this one first: the nested dialog's loop meets it.
    intptr_t OnNest(const qv::DialogMessage&) {
        // Posted, not sent, so the command is still waiting when DoModal below starts its own
        // loop. By then this dialog lies under the nested one.
        View().PostMessage(qv::Msg::Command, kApply, 0);
        CQVProbeDlg nested;
        nestedResult = nested.DoModal();
        return 0;
    }
    int32_t nestedResult = 0;
    void DoBindPicker() { DDX_Control(kPicker, picker); }

    static constexpr int32_t kIdOkForTest = 1;
    int animationSteps = 5;
    int stepsPainted = 0;
    // Set by OnApply and handed to the drain call, after which the tests expect it to be false
    // again.
    bool abortRequest = false;
    bool animatingWhenDrained = false;
    CQVBaseDialog* foundDuringAnimation = nullptr;
    // Starts as this dialog, so a null found afterwards can only come from the lookup on the other
    // thread and not from the initial value.
    CQVBaseDialog* foundOnAnotherThread = this;
    int echoesLeft = 0;
    int echoesHandled = 0;
    int mostEchoesInOneStep = 0;
    CQVColorPickerCtrl picker;

    QV_DECLARE_MESSAGE_MAP()
};

// Button and edit entries match one notification code from one control. The scroll bar's entry
// takes any scroll code, and the kEcho entry any code and control, since that message is posted
// with zero parameters.
QV_DEFINE_MESSAGE_MAP(CQVProbeDlg, CQVBaseDialog,
                      qv::OnCommand(qv::Notify::ButtonClicked, kApply, &CQVProbeDlg::OnApply),
                      qv::OnCommand(qv::Notify::ButtonClicked, kAnimate, &CQVProbeDlg::OnAnimate),
                      qv::OnCommand(qv::Notify::ButtonClicked, kNest, &CQVProbeDlg::OnNest),
                      qv::OnCommand(qv::Notify::EditChange, kEdit, &CQVProbeDlg::OnEditChange),
                      qv::OnCommand(qv::Notify::EditKillFocus, kEdit, &CQVProbeDlg::OnEditKillFocus),
                      qv::On(qv::Msg::HScroll, qv::kAnyCode, kBar, &CQVProbeDlg::OnScroll),
                      qv::On(kEcho, qv::kAnyCode, qv::kAnyControl, &CQVProbeDlg::OnEcho))

class BaseDialogTest : public ::testing::Test {
protected:
    // The template has to be registered before a test calls DoModal, because the probe dialog
    // names its layout only by id.
    void SetUp() override {
        gHelpCalls.clear();
        qv::RegisterTemplateModule(&kModule);
    }
    void TearDown() override {
        // The drivers capture locals of the test body by reference. Those are gone by now, so the
        // driver must not stay installed for a later dialog.
        qv::SetModalDriver(nullptr);
        qv::UnregisterTemplateModule(&kModule);
    }
};

TEST_F(BaseDialogTest, InitRunsDataExchangeThenStringsAndOkEndsWithOne) {
    CQVProbeDlg dialog;
    std::string okText;
    // The driver acts as the user while DoModal runs, so the locals it captures are still alive
    // when it writes to them.
    qv::SetModalDriver([&](qv::UserRobot& user) {
        okText = user.View().GetItemText(1);
        user.Click(kApply);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(okText, "OK");
    // The whole log is compared, so an extra, missing or reordered call fails the test, not just a
    // wrong start.
    const std::vector<std::string> expected = {"exchange", "strings", "apply"};
    EXPECT_EQ(dialog.log, expected);
}

TEST_F(BaseDialogTest, CancelEndsWithTwo) {
    CQVProbeDlg dialog;
    qv::SetModalDriver([](qv::UserRobot& user) { user.Click(qv::kIdCancel); });
    EXPECT_EQ(dialog.DoModal(), 2);
}

TEST_F(BaseDialogTest, HelpButtonAndContextHelpCallTheCallbackWithKindControlAndUserData) {
    CQVProbeDlg dialog;
    int userData = 0;
    dialog.SetHelpCallback(RecordHelp);
    dialog.SetHelpCallBackUserData(&userData);
    qv::SetModalDriver([](qv::UserRobot& user) {
        user.Click(qv::kIdHelp);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), 2);

    // Context help on a control (F1 or the title-bar button) arrives as a help message.
    qv::DialogMessage contextHelp;
    // Handed straight to the dialog's message entry point after DoModal has returned, so this path
    // is tested without a click and with the dialog closed.
    contextHelp.message = qv::Msg::Help;
    contextHelp.control = kApply;
    static_cast<qv::DialogController&>(dialog).OnMessage(contextHelp);

    // A hard stop, because the lines below index both entries.
    ASSERT_EQ(gHelpCalls.size(), 2u);
    EXPECT_EQ(gHelpCalls[0].kind, 10u);
    EXPECT_EQ(gHelpCalls[0].control, qv::kIdHelp);
    EXPECT_EQ(gHelpCalls[0].userData, &userData);
    EXPECT_EQ(gHelpCalls[1].kind, 10u);
    EXPECT_EQ(gHelpCalls[1].control, kApply);
    EXPECT_EQ(gHelpCalls[1].userData, &userData);
}

TEST_F(BaseDialogTest, HelpWithoutCallbackDoesNothing) {
    CQVProbeDlg dialog;
    qv::SetModalDriver([](qv::UserRobot& user) {
        user.Click(qv::kIdHelp);
        user.Click(qv::kIdOk);
    });
    // The result 1 shows that the dialog stayed open and usable after the help click.
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(gHelpCalls.empty());
}

// Packs a command as the message carries it: code in the upper 16 bits, id in the lower 16. Id 100
// with code 1 gives 65536 + 100 = 65636. The casts to 16 bits keep a negative id from spreading
// its sign bits over the code.
uintptr_t CommandWParam(int32_t id, int32_t code) { return (uintptr_t(uint16_t(code)) << 16) | uint16_t(id); }

// Automation and posted messages reach controls that a mouse cannot.
TEST_F(BaseDialogTest, CommandsAndScrollingFromHiddenOrDisabledControlsDoNothing) {
    struct Case {
        const char* name;
        int32_t control;
        bool show, enable;
        bool handled;
    };
    const Case cases[] = {
        {"shown and enabled button", kApply, true, true, true},
        {"hidden button", kApply, false, true, false},
        {"disabled button", kApply, true, false, false},
        {"shown and enabled bar", kBar, true, true, true},
        {"disabled bar", kBar, true, false, false},
        {"hidden bar", kBar, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so the log counts only that case's messages and no control
        // stays hidden or disabled from the one before.
        CQVProbeDlg dialog;
        qv::SetModalDriver([&](qv::UserRobot& user) {
            qv::DialogView& view = user.View();
            view.ShowItem(c.control, c.show);
            view.EnableItem(c.control, c.enable);
            if (c.control == kBar) {
                qv::DialogMessage scroll;  // as the bar's WM_HSCROLL arrives
                scroll.message = qv::Msg::HScroll;
                scroll.control = kBar;
                scroll.code = qv::Scroll::LineRight;
                static_cast<qv::DialogController&>(dialog).OnMessage(scroll);
            } else {
                view.PostMessage(qv::Msg::Command, CommandWParam(c.control, qv::Notify::ButtonClicked), 0);
            }
            // Lets the posted command be handled before Cancel closes the dialog. Without it, a
            // zero count might only mean that the command came too late.
            user.Wait(0);
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(dialog.DoModal(), 2);
        const std::string expected = c.control == kBar ? "scroll" : "apply";
        // Exactly one entry is expected when handled, so a command delivered twice fails as well.
        EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), expected), c.handled ? 1 : 0);
    }
}

// While a dialog it owns is open, a dialog takes no input: a command that
// reaches it then does nothing.
TEST_F(BaseDialogTest, CommandsReachingADialogBelowANestedOneDoNothing) {
    CQVProbeDlg dialog;
    qv::SetModalDriver([](qv::UserRobot& user) {
        user.Click(kNest);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.nestedResult, 2) << "the nested dialog ran and was closed";
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "apply"), 0);
}

// The opposite of the rule for buttons and scroll bars: a text set by code in a hidden edit box
// must still reach the change handler, once.
TEST_F(BaseDialogTest, EditNotificationsOfAHiddenBoxStillArrive) {
    CQVProbeDlg dialog;
    qv::SetModalDriver([](qv::UserRobot& user) {
        user.View().ShowItem(kEdit, false);
        user.View().SetItemText(kEdit, "12");
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "change"), 1);
}

// The box refuses its value whenever it loses the focus; leaving it for
// another control complains, closing the dialog or going to Cancel does not.
TEST_F(BaseDialogTest, AnEditBoxLeftForClosingDoesNotComplain) {
    struct Case {
        const char* name;
        std::function<void(qv::UserRobot&)> leave;
        int beeps;
        int32_t result;
    };
    // Each case gives a way to leave the box, the beeps it may cause and the dialog's result. The
    // first moves to Apply, which complains once, and then clicks OK, which must not add a second
    // beep.
    const Case cases[] = {
        {"focus to another control", [](qv::UserRobot& u) { u.FocusItem(kApply); u.Click(qv::kIdOk); }, 1, 1},
        {"Cancel clicked", [](qv::UserRobot& u) { u.Click(qv::kIdCancel); }, 0, 2},
        {"mouse pressed on Cancel, then clicked",
         [](qv::UserRobot& u) {
             u.FocusItem(qv::kIdCancel);
             EXPECT_EQ(u.View().GetFocusItem(), qv::kIdCancel) << "the focus stays on Cancel";
             u.Click(qv::kIdCancel);
         },
         0, 2},
        {"close box", [](qv::UserRobot& u) { u.ClickCloseBox(); }, 0, 2},
        {"Escape", [](qv::UserRobot& u) { u.PressEscape(); }, 0, 2},
        {"OK", [](qv::UserRobot& u) { u.Click(qv::kIdOk); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVProbeDlg dialog;
        // Starts at -1, so a driver that never ran is not mistaken for a case without beeps.
        int beeps = -1;
        qv::SetModalDriver([&](qv::UserRobot& user) {
            // The box needs the focus first, or there would be none to lose. The beep count is
            // taken after this, so only beeps caused by leaving are measured.
            user.FocusItem(kEdit);
            const int before = user.BeepCount();
            c.leave(user);
            beeps = user.BeepCount() - before;
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(beeps, c.beeps);
        // A lower bound: the handler must have run, however many times the focus moved on the way
        // out.
        EXPECT_GE(std::count(dialog.log.begin(), dialog.log.end(), "killfocus"), 1)
            << "the box's own handler still hears of it";
    }
}

TEST_F(BaseDialogTest, DuringAnAnimationTheWaitCursorStaysAndNoColourChooserOpens) {
    CQVProbeDlg dialog;
    int movesDuring = -1, movesAfter = -1;
    int choosersDuring = -1, choosersAfter = -1;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        // The chooser count is a running total that may include earlier tests, so only the
        // difference from this point is used.
        const int choosers = qv::headless::TotalColorChooserCount();
        // Both inputs are posted and so still wait in the queue when the click on Animate starts
        // the drawing.
        user.PostMouseMove(kApply);
        user.PostClick(kPicker);
        user.Click(kAnimate);  // both are handled while it drains the queue
        movesDuring = user.WaitCursorMoves();
        choosersDuring = qv::headless::TotalColorChooserCount() - choosers;
        user.PostMouseMove(kApply);
        user.PostClick(kPicker);
        user.Wait(0);
        movesAfter = user.WaitCursorMoves();
        choosersAfter = qv::headless::TotalColorChooserCount() - choosers;
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_TRUE(dialog.animatingWhenDrained);
    // All five steps are painted, so neither the mouse move nor the click on the picker stops an
    // animation.
    EXPECT_EQ(dialog.stepsPainted, dialog.animationSteps);
    EXPECT_EQ(movesDuring, 1) << "the mouse move kept the wait cursor";
    // The count adds up over the run. It was 1 during the animation and is still 1 after a second
    // move, so that move did not show the wait cursor.
    EXPECT_EQ(movesAfter, 1) << "afterwards the arrow is back";
    EXPECT_EQ(choosersDuring, 0);
    EXPECT_EQ(choosersAfter, 1) << "the same click opens it outside the animation";
    EXPECT_EQ(qv::headless::CurrentCursor(), qv::headless::kArrowCursor);
}

TEST_F(BaseDialogTest, AnAnimationStopsRightAfterAStopRequestOrEscapeOrTheEnd) {
    struct Case {
        const char* name;
        std::function<void(qv::UserRobot&)> queue;
        bool ended;
    };
    const Case cases[] = {
        {"stop request", [](qv::UserRobot& u) { u.PostClick(kApply); }, false},
        {"Escape", [](qv::UserRobot& u) { u.PostEscape(); }, false},
        {"dialog ended", [](qv::UserRobot& u) { u.PostClick(qv::kIdOk); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQVProbeDlg dialog;
        // Many more steps than needed, so that stopping at the first is clearly different from
        // running to the end.
        dialog.animationSteps = 50;
        qv::SetModalDriver([&](qv::UserRobot& user) {
            // Queued before Animate is clicked, so the first drain already meets it.
            c.queue(user);
            user.Click(kAnimate);
            // In the last case the posted OK has ended the dialog by the time the click returns,
            // and only the other two still need closing.
            if (!user.Ended()) user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(dialog.DoModal(), c.ended ? 1 : 2);
        EXPECT_EQ(dialog.stepsPainted, 1) << "stopped at the first step of " << dialog.animationSteps;
        // Only the Apply case ever raises the flag; for the other two this checks that it stayed
        // down.
        EXPECT_FALSE(dialog.abortRequest) << "the request is consumed";
    }
}

// A status callback finds its dialog only while the dialog animates, and
// only on the dialog's own thread.
TEST_F(BaseDialogTest, AnAnimatingDialogIsFoundOnlyOnItsThreadAndOnlyWhileItAnimates) {
    CQVProbeDlg dialog;
    // Starts as the dialog's own address, so the null expected below proves that the lookup ran
    // and found nothing.
    CQVBaseDialog* foundBefore = &dialog;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        foundBefore = CQVBaseDialog::AnimatingDialogOfThisThread(dialog.StatusUserData());
        user.Click(kAnimate);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(foundBefore, nullptr) << "open, but not animating";
    EXPECT_EQ(dialog.foundDuringAnimation, &dialog);
    EXPECT_EQ(dialog.foundOnAnotherThread, nullptr);
    EXPECT_EQ(CQVBaseDialog::AnimatingDialogOfThisThread(dialog.StatusUserData()), nullptr) << "closed";
}

// A handler that keeps posting does not hold the painter: each step hands
// at most a bounded number of messages.
TEST_F(BaseDialogTest, AHandlerThatKeepsPostingDoesNotHoldTheAnimation) {
    CQVProbeDlg dialog;
    dialog.animationSteps = 10;
    // With the message posted by the driver, up to 5001 echoes could be handled. At no more than
    // 100 a step, ten steps handle at most 1000, so the animation finishes while the handler is
    // still posting.
    dialog.echoesLeft = 5000;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.View().PostMessage(kEcho, 0, 0);
        user.Click(kAnimate);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(dialog.stepsPainted, 10);
    // Without this, the upper limit would also hold if no echo had been handled during the
    // animation at all.
    EXPECT_GT(dialog.mostEchoesInOneStep, 0);
    // Far fewer than the 5000 the handler would post in a single step.
    EXPECT_LE(dialog.mostEchoesInOneStep, 100);
}

TEST(StringServiceTest, KnownIdentifiersHaveTextsAndUnknownOnesAreEmpty) {
    EXPECT_EQ(CQVBaseDialog::GetDlgString(0), "OK");
    EXPECT_EQ(CQVBaseDialog::GetDlgString(1), "Cancel");
    EXPECT_EQ(CQVBaseDialog::GetDlgString(2), "&Help");
    // These identifiers only need to have some text; the wording is not fixed here.
    for (uint32_t caption : {3648u, 1585u, 3628u, 1441u, 1552u})
        EXPECT_FALSE(CQVBaseDialog::GetDlgString(caption).empty()) << caption;
    // An unknown identifier gives an empty string, so a caller has to test for that and not for an
    // error.
    EXPECT_EQ(CQVBaseDialog::GetDlgString(999999), "");
}

}  // namespace
