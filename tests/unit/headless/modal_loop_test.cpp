// The headless modal loop (order of a run, its endings, nesting) and the
// robot that acts as the user inside it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "dialog_fixture.h"

namespace headless_test {
namespace {

// A message of the test's own, posted to make the outer dialog's handler open a second dialog from
// inside the loop. User is 0x400, so the log shows this one as "message 0x405".
constexpr uint32_t kOpenNested = qv::Msg::User + 5;

TEST_F(DialogTest, ARunInitialisesRunsPostedMessagesShowsPaintsAndThenDrives) {
    // Each flag starts with the opposite of the value expected at the end, so a callback that is
    // not run fails the test instead of passing unnoticed.
    bool visibleInInit = true, visibleInPosted = true, visibleInDriver = false;
    controller.onInit = [&](qv::DialogView& view) {
        visibleInInit = qv::headless::IsDialogVisible();
        view.PostMessage(qv::Msg::User + 1, 0, 0);
        // Setting the text notifies the controller at once, while the message posted a line
        // earlier waits in the queue. That is why "change 102" comes before "message 0x401" in the
        // log.
        view.SetItemText(kNumberEdit, "5");
        return true;
    };
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message == qv::Msg::User + 1) visibleInPosted = qv::headless::IsDialogVisible();
        if (m.message == qv::Msg::ShowWindow) {
            EXPECT_EQ(m.wParam, 1u);
        }
    };
    const int32_t result = RunWith(controller, [&](qv::UserRobot& user) {
        visibleInDriver = qv::headless::IsDialogVisible();
        // The driver writes its own mark, so the comparison of the whole log also fixes when it
        // starts: after the first painting and before the click it makes.
        controller.log.push_back("driver");
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(result, 1);
    // A modal dialog box shows itself once its queue has run empty.
    // Ending takes the focus off the edit that had it.
    const Log expected = {"attach", "init",      "change 102",    "message 0x401", "show",
                          "draw 104", "driver", "clicked 1", "killfocus 101", "detach"};
    EXPECT_EQ(controller.log, expected);
    EXPECT_FALSE(visibleInInit);
    EXPECT_FALSE(visibleInPosted);
    EXPECT_TRUE(visibleInDriver);
    EXPECT_EQ(controller.view, nullptr);
    EXPECT_EQ(qv::headless::CurrentDialog(), nullptr);
}

// Each case gets a fresh controller and differs just in how the user leaves the dialog. The table
// ties together the value returned by the loop and the command that the controller sees on the way
// there.
TEST_F(DialogTest, EveryEndingGivesItsResult) {
    struct Case {
        const char* name;
        std::function<void(qv::UserRobot&)> driver;
        int32_t result;
        const char* command;  // null: none
    };
    const Case cases[] = {
        {"OK button", [](qv::UserRobot& u) { u.Click(qv::kIdOk); }, 1, "clicked 1"},
        {"Enter", [](qv::UserRobot& u) { u.PressEnter(); }, 1, "clicked 1"},
        {"Cancel button", [](qv::UserRobot& u) { u.Click(qv::kIdCancel); }, 2, "clicked 2"},
        {"Escape", [](qv::UserRobot& u) { u.PressEscape(); }, 2, "clicked 2"},
        {"close box", [](qv::UserRobot& u) { u.ClickCloseBox(); }, 2, "clicked 2"},
        {"no driver: the close box", nullptr, 2, "clicked 2"},
        {"driver leaves it open", [](qv::UserRobot&) {}, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingController dialog;
        EXPECT_EQ(RunWith(dialog, c.driver), c.result);
        // With a command the tail of the log is the draw, the click, the kill-focus of the edit
        // and the detach, four entries. A dialog left open has no click and so three, but it still
        // loses its focus and is detached.
        EXPECT_EQ(dialog.LogFrom("draw 104").size(), c.command ? 4u : 3u);
        if (c.command) {
            EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), c.command), 1);
        }
        EXPECT_EQ(dialog.log.back(), "detach");
        EXPECT_EQ(dialog.view, nullptr);
    }
}

TEST_F(DialogTest, EndingDuringInitialisationShowsNothingAndSkipsTheDriver) {
    bool driven = false;
    controller.onInit = [](qv::DialogView& view) {
        view.PostMessage(qv::Msg::User + 1, 0, 0);
        // The result is fixed before the queue has run. The message posted just before is dropped:
        // the log goes from "init" straight to "detach", with no "message 0x401", no "show" and no
        // painting.
        view.EndDialog(3);
        return true;
    };
    EXPECT_EQ(RunWith(controller, [&](qv::UserRobot&) { driven = true; }), 3);
    EXPECT_EQ(controller.log, (Log{"attach", "init", "detach"}));
    EXPECT_FALSE(driven);

    // The driver was meant for that dialog: the next one runs without it.
    LoggingController next;
    // Called directly, without handing over a driver as RunWith does. A driver left over from the
    // dialog above would set the flag here. The 2 comes from the close box, the ending of a dialog
    // without a driver.
    EXPECT_EQ(qv::RunModalDialog(kTemplate, nullptr, next), 2);
    EXPECT_FALSE(driven);
}

// With okAndCancelEnd off the controller logs the close click but does not end the dialog. The
// loop must then give up with -1 instead of waiting forever, whether the click came from a driver
// or from the loop itself.
TEST_F(DialogTest, ADialogThatWillNotCloseEndsWithMinusOne) {
    for (bool withDriver : {true, false}) {
        SCOPED_TRACE(withDriver ? "driver" : "no driver");
        LoggingController dialog;
        dialog.okAndCancelEnd = false;
        // Stays empty in the second round, which stands for having no driver. The loop then clicks
        // the close box itself, so both rounds expect one "clicked 2" and no second try.
        std::function<void(qv::UserRobot&)> driver;
        if (withDriver) driver = [](qv::UserRobot& user) { user.ClickCloseBox(); };
        EXPECT_EQ(RunWith(dialog, driver), -1);
        EXPECT_EQ(std::count(dialog.log.begin(), dialog.log.end(), "clicked 2"), 1);
        EXPECT_EQ(dialog.log.back(), "detach");
    }
}

TEST_F(DialogTest, ADriversExceptionReachesTheCallerWithTheDialogGone) {
    controller.onInit = [](qv::DialogView& view) {
        // The timer and the posted message are left pending on purpose, so that there is something
        // to clean up when the exception cuts the run short.
        view.SetTimer(5, 100);
        view.PostMessage(qv::Msg::User + 1, 0, 0);
        return true;
    };
    EXPECT_THROW(RunWith(controller, [](qv::UserRobot&) { throw std::runtime_error("driver failed"); }),
                 std::runtime_error);
    EXPECT_EQ(controller.log.back(), "detach");
    EXPECT_EQ(qv::headless::CurrentDialog(), nullptr);

    // Nothing of it lingers: the next dialog meets no timer of the old one.
    LoggingController next;
    RunWith(next, [](qv::UserRobot& user) {
        // Ten periods of the old 100 ms timer pass here. Had it survived its dialog, it would show
        // up as "timer 5" in one of the two logs checked below.
        user.Wait(1000);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(std::count(next.log.begin(), next.log.end(), "timer 5"), 0);
    EXPECT_EQ(std::count(controller.log.begin(), controller.log.end(), "timer 5"), 0);
}

TEST_F(DialogTest, AFailedCreationReturnsMinusOneWithoutTheController) {
    // The forced failure applies to one creation and is used up by the next call. The broken
    // template after it has to fail by itself, and the good run at the end shows that neither
    // failure leaves a trace.
    qv::headless::FailNextDialogCreation();
    EXPECT_EQ(qv::RunModalDialog(kTemplate, nullptr, controller), -1);
    EXPECT_TRUE(controller.log.empty());
    const qv::DialogTemplate broken = {901, "Broken", 10, 10, "MS Sans Serif", 8, 0, nullptr, 3};
    EXPECT_EQ(qv::RunModalDialog(broken, nullptr, controller), -1);
    EXPECT_TRUE(controller.log.empty());
    EXPECT_EQ(RunWith(controller, [](qv::UserRobot& user) { user.Click(qv::kIdOk); }), 1) << "only the next one";
}

TEST_F(DialogTest, EndDialogTakesTheFocusOffTheEditFirst) {
    // A kill-focus handler that refuses the text and takes the focus back,
    // as the steps edit does, while the dialog is ending.
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.code == qv::Notify::EditKillFocus) {
            controller.view->MessageBeep();
            controller.view->SetFocusItem(m.control);
        }
    };
    // Read inside the driver, where the robot exists, and checked after the run. The start value
    // of -1 cannot be mistaken for a count of beeps.
    int beeps = -1;
    EXPECT_EQ(RunWith(controller,
                      [&](qv::UserRobot& user) {
                          user.PressEscape();
                          beeps = user.BeepCount();
                      }),
              2);
    EXPECT_EQ(controller.LogFrom("clicked 2"), (Log{"clicked 2", "killfocus 101", "detach"}));
    // One beep means that the handler ran once. Its attempt to take the focus back had no effect
    // on the ending dialog, or a second kill-focus would have followed.
    EXPECT_EQ(beeps, 1);
}

// ---- the robot -----------------------------------------------------------------

TEST_F(DialogTest, TypingReplacesTheSelectionOneChangeAtATime) {
    // Collects the text after each change notification, from typing and from SetItemText alike, so
    // the final comparison shows that characters arrive one by one and not as a finished string.
    std::vector<std::string> texts;
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.code != qv::Notify::EditChange) return;
        texts.push_back(controller.view->GetItemText(m.control));
        // A handler may select everything, as a refused entry does: the
        // next character replaces it.
        if (texts.back() == "25") controller.view->SelectAllText(m.control);
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        user.TypeChars("xy");  // the initial focus selected "abc"
        EXPECT_EQ(user.View().GetItemText(kTextEdit), "xy");
        EXPECT_EQ(qv::headless::EditSelection(kTextEdit).start, 2);

        user.FocusItem(kNumberEdit);
        // The handler selects everything once the text is "25", so the 6 replaces both digits and
        // "6" remains instead of "256".
        user.TypeChars("256");
        EXPECT_EQ(user.View().GetItemText(kNumberEdit), "6");

        user.View().SetItemText(kNumberEdit, "12");  // the caret goes to the start
        // With the caret at the start and nothing selected, the 9 goes in front of "12". Were the
        // text selected, as it is after a focus change, the result would be "9".
        user.TypeChars("9");
        EXPECT_EQ(user.View().GetItemText(kNumberEdit), "912");
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"x", "xy", "2", "25", "6", "12", "912"}));
}

TEST_F(DialogTest, NumberEditsDropOtherCharacters) {
    RunWith(controller, [&](qv::UserRobot& user) {
        user.FocusItem(kNumberEdit);
        // Cleared after the focus change, whose "killfocus 101" would otherwise stand before the
        // two changes.
        controller.ClearLog();
        user.TypeChars("4a-2");
        EXPECT_EQ(user.View().GetItemText(kNumberEdit), "42");
        EXPECT_EQ(user.BeepCount(), 0) << "the edit's refusal is no beep of the dialog";
        // Of the four characters typed, the "a" and the "-" are dropped without a notification, so
        // the controller hears of a change twice, for the 4 and for the 2.
        EXPECT_EQ(controller.log, (Log{"change 102", "change 102"}));
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, BackspaceErasesTheSelectionOrTheCharacterBeforeTheCaret) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        controller.ClearLog();
        user.PressBackspace();  // "abc" is selected
        EXPECT_EQ(view.GetItemText(kTextEdit), "");
        user.PressBackspace();  // nothing before the caret: no change
        EXPECT_EQ(controller.log, (Log{"change 101"}));

        view.SetItemText(kTextEdit, "xyz");
        // SetItemText left the caret at the start with no selection, so there is nothing to erase.
        // Typing "q" then gives "qxyz" with the caret behind the q, and the next backspace takes
        // just that q away.
        user.PressBackspace();
        EXPECT_EQ(view.GetItemText(kTextEdit), "xyz");
        user.TypeChars("q");
        user.PressBackspace();
        EXPECT_EQ(view.GetItemText(kTextEdit), "xyz");
        // The four changes are the erased selection, the SetItemText, the typed q and its removal.
        // The two backspaces that found nothing to erase add no entry.
        EXPECT_EQ(controller.log, (Log{"change 101", "change 101", "change 101", "change 101"}));
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, ClickingLeavesTheFocusAndTogglesCheckBoxes) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        controller.ClearLog();
        user.Click(kCheck);
        EXPECT_TRUE(view.GetCheck(kCheck));
        user.Click(kCheck);
        EXPECT_FALSE(view.GetCheck(kCheck));
        user.Click(kApply);
        EXPECT_EQ(view.GetFocusItem(), kTextEdit);
        // No "killfocus 101" stands between the clicks: the robot presses a button without moving
        // the focus, and a test that needs the focus elsewhere has to call FocusItem.
        EXPECT_EQ(controller.log, (Log{"clicked 106", "clicked 106", "clicked 107"}));

        user.FocusItem(kApply);
        EXPECT_EQ(view.GetFocusItem(), kApply);
        EXPECT_EQ(controller.log.back(), "killfocus 101");
        user.FocusItem(kTextEdit);
        EXPECT_EQ(qv::headless::EditSelection(kTextEdit).end, 3) << "a focused edit has its text selected";
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, SelectTreeItemByDataPicksTheFirstMatchInDisplayOrder) {
    qv::TreeItem circle = 0;
    // Two items carry 2000. From top to bottom the tree shows Linear, Down, Radial, Circle, Circle
    // again, so the child of Radial comes first although the other match is at the root level.
    controller.onInit = [&](qv::DialogView& view) {
        const qv::TreeItem linear = view.TreeInsertItem(kTree, qv::kTreeRoot, "Linear", -1);
        const qv::TreeItem radial = view.TreeInsertItem(kTree, qv::kTreeRoot, "Radial", -1);
        view.TreeInsertItem(kTree, linear, "Down", 1000);
        circle = view.TreeInsertItem(kTree, radial, "Circle", 2000);
        view.TreeInsertItem(kTree, qv::kTreeRoot, "Circle again", 2000);
        return true;
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        controller.ClearLog();
        EXPECT_TRUE(user.SelectTreeItemByData(kTree, 2000));
        EXPECT_EQ(user.View().TreeGetSelection(kTree), circle);
        EXPECT_EQ(user.View().GetFocusItem(), kTextEdit) << "as TVM_SELECTITEM, the focus stays";
        EXPECT_FALSE(user.SelectTreeItemByData(kTree, 5555));
        // The label is not a tree, and asking it gives the same plain false as a value that no
        // item holds.
        EXPECT_FALSE(user.SelectTreeItemByData(kLabel, 2000));
        EXPECT_TRUE(user.SelectTreeItemByData(kTree, 2000));  // already selected: no notification
        EXPECT_EQ(controller.log, (Log{"selchanged 103"}));
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, ActionsOnAnEndedDialogDoNothing) {
    RunWith(controller, [&](qv::UserRobot& user) {
        // A timer that would fire during the later Wait(1000) if the clock still ran. The
        // unchanged time and the empty log show that the wait returns without advancing anything.
        user.View().SetTimer(7, 100);
        EXPECT_FALSE(user.Ended());
        user.Click(qv::kIdOk);
        EXPECT_TRUE(user.Ended());
        // The click has already logged its command and the kill-focus. Clearing them here leaves
        // "detach", written after the driver returns, as the single entry at the end.
        controller.ClearLog();
        const uint64_t now = qv::headless::Now();
        user.TypeChars("12");
        user.PressBackspace();
        user.Click(kApply);
        user.PressEscape();
        user.PressEnter();
        user.ClickCloseBox();
        user.PickColor(kPicker, 0);
        user.FocusItem(kNumberEdit);
        EXPECT_FALSE(user.SelectTreeItemByData(kTree, 0));
        user.Wait(1000);
        EXPECT_TRUE(controller.log.empty());
        EXPECT_EQ(qv::headless::Now(), now);
    });
    EXPECT_EQ(controller.log, (Log{"detach"}));
}

// ---- nesting -------------------------------------------------------------------

TEST_F(DialogTest, NestedDialogsRunInsideTheOuterLoopAndGiveTheFocusBack) {
    LoggingController nested;
    int32_t nestedResult = 0;
    qv::DrawContext* nestedSurface = nullptr;
    bool outerTookFocus = true;
    // Runs while the nested dialog is the current one, so ItemSurface(kPreview) finds the nested
    // preview although both dialogs use the same template and item ids.
    nested.onInit = [&](qv::DialogView& view) {
        nestedSurface = qv::headless::ItemSurface(kPreview);
        controller.view->SetFocusItem(kNumberEdit);  // the outer dialog is disabled
        outerTookFocus = controller.view->GetFocusItem() == kNumberEdit;
        view.SetFocusItem(kTree);
        // Returning false keeps the focus that was just put on the tree. The edit does not get it,
        // and therefore the nested log has no "killfocus 101" when the dialog closes.
        return false;
    };
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message == kOpenNested) nestedResult = qv::RunModalDialog(kTemplate, nullptr, nested);
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DrawContext* outerSurface = qv::headless::ItemSurface(kPreview);
        controller.ClearLog();
        user.View().PostMessage(kOpenNested, 0, 0);
        // A wait of 0 is enough to handle the posted message. The whole nested run takes place
        // inside this call, so its result and log are complete on the next line.
        user.Wait(0);
        // Without a driver of its own the nested dialog closed with its close box.
        EXPECT_EQ(nestedResult, 2);
        EXPECT_EQ(nested.log, (Log{"attach", "init", "show", "draw 104", "clicked 2", "detach"}));
        EXPECT_FALSE(outerTookFocus);
        EXPECT_NE(nestedSurface, outerSurface);
        // The outer edit lost the focus to the nested dialog and has it back.
        EXPECT_EQ(controller.log, (Log{"message 0x405", "killfocus 101"}));
        EXPECT_EQ(user.View().GetFocusItem(), kTextEdit);
        EXPECT_EQ(qv::headless::ItemSurface(kPreview), outerSurface);
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, ADriverInstalledInsideTheLoopDrivesTheNestedDialog) {
    LoggingController nested;
    int32_t nestedResult = 0;
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message == qv::Msg::Command && m.control == kApply)
            nestedResult = qv::RunModalDialog(kTemplate, nullptr, nested);
    };
    const int32_t result = RunWith(controller, [&](qv::UserRobot& user) {
        // Installed while the outer driver is already running, this driver goes to the next dialog
        // that starts, the nested one, and leaves the outer run as it is.
        qv::SetModalDriver([&](qv::UserRobot& inner) {
            inner.TypeChars("7");
            EXPECT_EQ(inner.View().GetItemText(kTextEdit), "7");
            inner.PressEnter();
        });
        // The click returns after the handler does, and the handler returns after the nested
        // dialog has ended, so nestedResult can be read right away.
        user.Click(kApply);
        EXPECT_EQ(nestedResult, 1);
        EXPECT_EQ(user.View().GetItemText(kTextEdit), "abc") << "the outer dialog's controls are its own";
        EXPECT_EQ(user.View().GetFocusItem(), kTextEdit) << "the outer edit has the focus back";
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(result, 2);
}

}  // namespace
}  // namespace headless_test
