// The modal loop of the Win32 backend: results, creation failures, the
// controller's view lifetime, the driver, parents and nesting.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "qv/win32/dialog_window.h"
#include "test_dialog.h"

namespace {

using namespace test_templates;

TEST(ModalDialog, ResultIsTheEndDialogValue) {
    struct Case {
        const char* name;
        std::function<void(qv::UserRobot&)> user;
        int32_t expected;
    };
    // OK and Enter both press the default button and give 1; Cancel, the close box and Escape
    // share the Cancel path and give 2. The last case calls EndDialog directly with 42, which must
    // come back unchanged.
    const Case cases[] = {
        {"OK button", [](qv::UserRobot& u) { u.Click(qv::kIdOk); }, 1},
        {"Cancel button", [](qv::UserRobot& u) { u.Click(qv::kIdCancel); }, 2},
        {"close box", [](qv::UserRobot& u) { u.ClickCloseBox(); }, 2},
        {"Enter key", [](qv::UserRobot& u) { u.PressEnter(); }, 1},
        {"Escape key", [](qv::UserRobot& u) { u.PressEscape(); }, 2},
        {"controller's own value", [](qv::UserRobot& u) { u.View().EndDialog(42); }, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        bool endedSeen = false;
        const int32_t result = RunTestDialog(dialog, [&](qv::UserRobot& user) {
            EXPECT_FALSE(user.Ended());
            c.user(user);
            endedSeen = user.Ended();
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_TRUE(endedSeen);
    }
}

TEST(ModalDialog, CloseBoxAndEscapeArriveAsTheCancelCommand) {
    for (bool closeBox : {true, false}) {
        TestDialog dialog;
        EXPECT_EQ(RunTestDialog(dialog, [&](qv::UserRobot& user) { closeBox ? user.ClickCloseBox() : user.PressEscape(); }),
                  qv::kIdCancel);
        // Exactly one command, with the same id and notification as a click on Cancel, so a
        // controller needs no separate handling for either route.
        EXPECT_EQ(dialog.Count(qv::Msg::Command, qv::kIdCancel, qv::Notify::ButtonClicked), 1u) << closeBox;
    }
}

TEST(ModalDialog, EndingDuringInitialisationGivesThatResultWithoutShowing) {
    TestDialog dialog;
    bool driverCalled = false;
    // The dialog ends before its driver could run, so the result must be kept until RunModalDialog
    // returns. The view was attached by then, so one detach is still due.
    dialog.onInit = [](qv::DialogView& view) {
        view.EndDialog(3);
        return true;
    };
    EXPECT_EQ(RunTestDialog(dialog, [&](qv::UserRobot&) { driverCalled = true; }), 3);
    EXPECT_FALSE(driverCalled);
    EXPECT_EQ(dialog.Count(qv::Msg::ShowWindow), 0u);
    EXPECT_EQ(dialog.detachCalls, 1);
}

TEST(ModalDialog, WindowThatCannotBeMadeGivesMinusOneAndNoView) {
    // These cases hand their template to RunModalDialog directly, since one that is in no
    // registered module cannot be looked up by id; the registration RunTestDialog would do is
    // therefore done here.
    test_templates::RegisterTestTemplates();
    const qv::DialogTemplate notRegistered = {7500, "Nowhere", 50, 20, "MS Sans Serif", 8, 0, nullptr, 0};
    struct Case {
        const char* name;
        const qv::DialogTemplate* dialogTemplate;
    };
    const Case cases[] = {
        {"control class missing", &kBroken},
        {"no resource in the module", &kUnlisted},
        {"template of no registered module", &notRegistered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        bool driverCalled = false;
        qv::SetModalDriver([&](qv::UserRobot&) { driverCalled = true; });
        EXPECT_EQ(qv::RunModalDialog(*c.dialogTemplate, nullptr, dialog), -1);
        EXPECT_EQ(dialog.attachCalls, 0);
        EXPECT_FALSE(driverCalled);
    }
    // Cleared so that no driver capturing this test's locals is left for the next dialog.
    qv::SetModalDriver(nullptr);
}

TEST(ModalDialog, ViewIsAttachedBeforeInitialisationAndDetachedWhileTheWindowStillExists) {
    TestDialog dialog;
    bool attachedAtInit = false;
    bool hadItemsAtInit = false;
    dialog.onInit = [&](qv::DialogView& view) {
        // Being passed the same view that was attached shows that AttachView came first; finding
        // the tree shows that the controls exist by then, and 4242 that HasItem can also say no.
        attachedAtInit = dialog.attachCalls == 1 && dialog.view == &view;
        hadItemsAtInit = view.HasItem(kTree) && !view.HasItem(4242);
        return true;
    };
    RunConfirmed(dialog, [](qv::UserRobot& user) { user.Click(qv::kIdOk); });
    EXPECT_TRUE(attachedAtInit);
    EXPECT_TRUE(hadItemsAtInit);
    EXPECT_EQ(dialog.attachCalls, 1);
    EXPECT_EQ(dialog.detachCalls, 1);
    // Recorded by TestDialog::AttachView at the moment the view is taken away, since the window is
    // gone by the time this line runs.
    EXPECT_TRUE(dialog.windowAliveAtDetach);
    EXPECT_EQ(dialog.view, nullptr);
}

TEST(ModalDialog, DriverMeetsTheDialogShownPaintedAndFocused) {
    TestDialog dialog;
    bool visible = false;
    int paints = 0;
    int32_t focus = 0;
    size_t showMessages = 0;
    dialog.onInit = [](qv::DialogView& view) {
        // The number edit is not the first tab stop, which is OK, so finding the focus here proves
        // that the choice made during initialisation was kept.
        view.SetFocusItem(kNumberEdit);
        return false;  // the focus is set
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        visible = IsWindowVisible(qv::win32::DialogWindow(user.View())) != FALSE;
        paints = user.DrawItemCount(kPreview);
        focus = user.View().GetFocusItem();
        showMessages = dialog.Count(qv::Msg::ShowWindow);
        user.Click(qv::kIdOk);
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(paints, 1) << "the visible owner-drawn button was painted once when the dialog appeared";
    EXPECT_EQ(focus, kNumberEdit);
    EXPECT_EQ(showMessages, 1u);
}

// An animation that starts when the dialog is shown drains the queue in its
// handler; the driver must not run inside it, but after it, from the loop.
TEST(ModalDialog, DriverWaitsForTheModalLoopWhileAHandlerPumpsTheQueue) {
    constexpr uint32_t kAnimate = qv::Msg::User + 11;
    TestDialog dialog;
    bool animating = false, animated = false, driverRanInsideTheAnimation = true;
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        // Posted instead of run at once, so the animation starts from the queue after the show
        // message has been handled. Returning false below leaves this and other messages to their
        // normal handling.
        if (m.message == qv::Msg::ShowWindow && m.wParam) view.PostMessage(kAnimate, 0, 0);
        if (m.message != kAnimate) return false;
        animating = true;
        // Each step empties the queue and then sleeps 10 ms, giving a driver that was started from
        // a queued message three chances to run too early.
        for (int step = 0; step < 3; ++step) {
            while (view.PumpOneMessage() == qv::PumpResult::Dispatched) {
            }
            Sleep(10);
        }
        // Set back after the last drain, so the flag the driver copies is true if it runs nested
        // in this handler.
        animating = false;
        animated = true;
        return true;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        driverRanInsideTheAnimation = animating;
        user.Click(qv::kIdOk);
    });
    EXPECT_TRUE(animated);
    EXPECT_FALSE(driverRanInsideTheAnimation);
}

TEST(ModalDialog, FocusGoesToTheFirstTabStopWhenInitialisationAsksForIt) {
    TestDialog dialog;
    int32_t focus = 0;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        focus = user.View().GetFocusItem();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(focus, qv::kIdOk);
}

TEST(ModalDialog, DriverThatLeavesTheDialogOpenEndsItWithMinusOne) {
    TestDialog dialog;
    // A failed creation gives -1 as well; the single detach below shows that this dialog did open.
    EXPECT_EQ(RunTestDialog(dialog, [](qv::UserRobot&) {}), -1);
    EXPECT_EQ(dialog.detachCalls, 1);
}

TEST(ModalDialog, DriverExceptionReachesTheCallerAfterTheDialogIsGone) {
    TestDialog dialog;
    // The exception starts while the dialog is running and has to come out of RunModalDialog. The
    // controller must have lost its view before the caller sees it, or it would keep a pointer to
    // the view of a dialog that is gone.
    EXPECT_THROW(RunTestDialog(dialog, [](qv::UserRobot&) { throw std::runtime_error("driver failed"); }),
                 std::runtime_error);
    EXPECT_EQ(dialog.detachCalls, 1);
    EXPECT_EQ(dialog.view, nullptr);
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeParentWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QvTestParent";
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    return CreateWindowA("QvTestParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

TEST(ModalDialog, ParentIsTheOwnerAndIsDisabledWhileTheDialogRuns) {
    HWND parent = MakeParentWindow();
    ASSERT_NE(parent, nullptr);
    TestDialog dialog;
    HWND owner = nullptr;
    bool parentEnabled = true;
    EXPECT_EQ(RunTestDialog(
                  dialog,
                  [&](qv::UserRobot& user) {
                      owner = GetWindow(qv::win32::DialogWindow(user.View()), GW_OWNER);
                      // Both facts are sampled while the dialog runs, since the owner must be
                      // enabled again once RunModalDialog has returned.
                      parentEnabled = IsWindowEnabled(parent) != FALSE;
                      user.Click(qv::kIdOk);
                  },
                  kAllKindsDialog, parent),
              1);
    EXPECT_EQ(owner, parent);
    EXPECT_FALSE(parentEnabled);
    EXPECT_TRUE(IsWindowEnabled(parent));
    DestroyWindow(parent);
}

TEST(ModalDialog, NestedDialogGetsOnlyTheDriverInstalledForIt) {
    TestDialog outer, driven, undriven;
    int outerDriverRuns = 0;
    int32_t drivenResult = 0, undrivenResult = 0;
    bool outerOpenAfterNesting = false;
    // The undriven nested dialog closes itself once it is shown.
    undriven.onMessage = [](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message == qv::Msg::ShowWindow && m.wParam) view.EndDialog(6);
        return false;
    };
    outer.onMessage = [&](qv::DialogView&, const qv::DialogMessage& m, intptr_t&) {
        // Other messages, the closing Cancel among them, are passed on by returning false and get
        // the default handling.
        if (m.message != qv::Msg::Command || m.control != kNestButton) return false;
        // Two modal runs in one handler: the first uses the driver that the outer driver
        // installed, the second finds none and ends itself with 6.
        drivenResult = qv::RunModalDialog(kContextHelp, nullptr, driven);
        undrivenResult = qv::RunModalDialog(kContextHelp, nullptr, undriven);
        return true;
    };
    const int32_t outerResult = RunTestDialog(outer, [&](qv::UserRobot& user) {
        ++outerDriverRuns;
        // Installed while the outer dialog's driver is running. The outer dialog must not take it,
        // and it must serve one dialog: Enter presses OK in the first nested dialog and gives 1.
        qv::SetModalDriver([](qv::UserRobot& nested) { nested.PressEnter(); });
        user.Click(kNestButton);
        outerOpenAfterNesting = !user.Ended();
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(outerResult, 2);
    EXPECT_EQ(outerDriverRuns, 1);
    EXPECT_EQ(drivenResult, 1);
    EXPECT_EQ(undrivenResult, 6);
    EXPECT_TRUE(outerOpenAfterNesting);
}

}  // namespace
