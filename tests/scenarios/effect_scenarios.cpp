// The paint effect dialog as a user meets it, on either backend: the four
// numbers typed and scrolled, the effect tree and the wand row, the layout
// the flags ask for, and the animated preview stopped by Escape, Cancel and
// OK.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effect/paint_effect_dlg.h"
#include "scenario_support.h"

namespace {

using Dlg = CQVPaintEffectDlg;

// The preview flag is left out, so a test that wants the animation has to add PEF_SHOWPREVIEW
// itself.
constexpr uint32_t kAllRows = PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWTRANSPARENT | PEF_SHOWWAND;

class EffectScenario : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no scenario opens a dialog on
    // a bitmap that was not made.
    void SetUp() override { ASSERT_TRUE(image.Made()); }

    // Builds a zeroed record with in-range values that borrows the fixture's bitmap. All
    // categories are added whatever the flags, because the dialog fails to open without one; a
    // test that wants fewer must overwrite p.flags afterwards.
    PAINTEFFECTPARAMS Params(uint32_t flags) {
        PAINTEFFECTPARAMS p{};
        p.structSize = sizeof p;
        p.bitmap = image.get();
        p.effect = 2000;
        p.grain = 8;
        p.delay = 0;
        p.passes = 1;
        p.wandSize = 4;
        p.wandColor = 0x00FFFF;
        p.transparentColor = 0xFFFFFF;
        p.flags = flags | PEF_ALLCATEGORIES;
        return p;
    }

    // The stops are measured against the whole animation: the painter asks the
    // status callback at every painting step, and the callback takes the queue
    // at least once each time, so the dialog's queue pumps count the steps.
    static constexpr uint32_t kPasses = 3;

    // Sets every number the pump counts depend on, so that a changed default in Params does not
    // shift them. A test that changes passes afterwards no longer plays the animation
    // FullAnimationPumps measured.
    PAINTEFFECTPARAMS AnimatedParams(uint32_t flags = PEF_SHOWPREVIEW | kAllRows) {
        PAINTEFFECTPARAMS p = Params(flags);
        p.effect = 2000;
        p.delay = 0;
        p.grain = 1;
        p.passes = kPasses;
        return p;
    }
    // Pumps during one click on Preview.
    static int PumpsOfPreview(qv::UserRobot& user) {
        // The animation plays inside the click, so the difference covers it whole. Messages posted
        // before the call are handled while it plays, which is how the tests below interrupt it.
        const int before = user.View().PumpCount();
        user.Click(Dlg::kPreviewButton);
        return user.View().PumpCount() - before;
    }
    // Pumps of a whole animation, played without interruption.
    int FullAnimationPumps() {
        // Measures in a dialog of its own, so the limit reflects the backend in use instead of a
        // fixed number. At least 9 pumps are required, which keeps the limit of a third at 3 or
        // more and leaves room for a stopped animation to count one or two.
        PAINTEFFECTPARAMS p = AnimatedParams();
        int pumps = 0;
        RunDialog(p, [&](qv::UserRobot& user) {
            pumps = PumpsOfPreview(user);
            user.Click(qv::kIdCancel);
        });
        EXPECT_GE(pumps, int(3 * kPasses)) << "the whole animation has several steps per pass";
        return pumps;
    }
    // Stopped within the first pass of the three.
    static void ExpectCutShort(int pumps, int full) {
        // At least one pump shows that the animation started at all. With a full count of 30, a
        // stop after 1 to 9 pumps passes and 10 fails.
        EXPECT_GE(pumps, 1);
        EXPECT_LT(pumps, full / int(kPasses)) << "of " << full << " for the whole animation";
    }
    qv::testing::TestBitmap image{qv::testing::BitmapSettings::Size(64, 48).Fill(0x3080C0)};
};

// The dialog writes the record while the user types, so reading p.delay after each key shows which
// texts were accepted: 1, 10 and 100 are, 1000 is over the limit of 999 and is refused.
TEST_F(EffectScenario, DelayTypedUpToAThousandKeepsTheLastAcceptedValue) {
    PAINTEFFECTPARAMS p = Params(kAllRows);
    std::vector<uint32_t> stored;
    int beepsAt1000 = -1;
    int32_t barAt999 = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kDelayEdit);
        user.PressBackspace();  // the whole text was selected: now empty, refused
        // Counting starts after the Backspace, so the beep for the emptied box is left out and the
        // single beep expected below belongs to 1000.
        const int start = user.BeepCount();
        for (char c : std::string("100")) {
            user.TypeChars(std::string(1, c));
            stored.push_back(p.delay);
        }
        user.TypeChars("0");
        beepsAt1000 = user.BeepCount() - start;
        EXPECT_EQ(user.View().GetFocusItem(), Dlg::kDelayEdit);
        user.TypeChars("999");  // replaces the selected 1000
        // Read before OK, while the dialog is open, to show that an accepted number also moves its
        // scroll bar.
        barAt999 = user.View().GetScrollPos(Dlg::kDelayBar);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(stored, (std::vector<uint32_t>{1, 10, 100}));
    EXPECT_EQ(beepsAt1000, 1);
    EXPECT_EQ(barAt999, 999);
    EXPECT_EQ(p.delay, 999u);
}

// An empty box is refused at the keystroke, with one beep and the focus kept, and without waiting
// for the box to lose the focus. The record keeps the 8 it was opened with.
TEST_F(EffectScenario, EmptiedGrainIsRefusedAtOnce) {
    PAINTEFFECTPARAMS p = Params(kAllRows);
    RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kGrainEdit);
        const int start = user.BeepCount();
        user.PressBackspace();
        EXPECT_EQ(user.BeepCount() - start, 1);
        EXPECT_EQ(user.View().GetFocusItem(), Dlg::kGrainEdit);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(p.grain, 8u);
}

TEST_F(EffectScenario, ScrollBarsStepClampAndReachTheirEnds) {
    PAINTEFFECTPARAMS p = Params(kAllRows);
    p.delay = 995;
    struct Step {
        int32_t bar, code;
        uint32_t PAINTEFFECTPARAMS::*field;
        uint32_t expected;
    };
    // The steps share one dialog, so each starts from what the earlier ones left. Grain goes from
    // 8 to 1, to 256, stays there, then drops a page of 10 to 246. Delay would go from 995 to 1005
    // and stops at 999. EndScroll changes nothing.
    const Step steps[] = {
        {Dlg::kGrainBar, qv::Scroll::Left, &PAINTEFFECTPARAMS::grain, 1},
        {Dlg::kGrainBar, qv::Scroll::Right, &PAINTEFFECTPARAMS::grain, 256},
        {Dlg::kGrainBar, qv::Scroll::LineRight, &PAINTEFFECTPARAMS::grain, 256},
        {Dlg::kGrainBar, qv::Scroll::PageLeft, &PAINTEFFECTPARAMS::grain, 246},
        {Dlg::kDelayBar, qv::Scroll::PageRight, &PAINTEFFECTPARAMS::delay, 999},
        {Dlg::kPassesBar, qv::Scroll::LineLeft, &PAINTEFFECTPARAMS::passes, 1},
        {Dlg::kPassesBar, qv::Scroll::LineRight, &PAINTEFFECTPARAMS::passes, 2},
        {Dlg::kPassesBar, qv::Scroll::ThumbTrack, &PAINTEFFECTPARAMS::passes, 2},
        {Dlg::kDelayBar, qv::Scroll::EndScroll, &PAINTEFFECTPARAMS::delay, 999},
    };
    std::vector<uint32_t> seen;
    std::vector<std::string> texts;
    RunDialog(p, [&](qv::UserRobot& user) {
        for (const Step& s : steps) {
            // Only the thumb codes carry a position; the other codes are sent with 0.
            user.Scroll(s.bar, s.code, s.code == qv::Scroll::ThumbTrack ? 40 : 0);
            seen.push_back(p.*s.field);
        }
        texts.push_back(user.View().GetItemText(Dlg::kPassesEdit));
        user.Click(qv::kIdOk);
    });
    std::vector<uint32_t> expected;
    for (const Step& s : steps) expected.push_back(s.expected);
    // Index 7 is the ThumbTrack row, whose 2 in the table is only a placeholder. A row inserted
    // before it moves the index.
    expected[7] = 40;  // the thumb position
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(texts, (std::vector<std::string>{"40"}));
}

// Automation can send a thumb position that no bar of this range has.
TEST_F(EffectScenario, ThumbOutsideTheBarsRangeStoresTheNearestEnd) {
    PAINTEFFECTPARAMS p = Params(kAllRows);
    p.passes = 13;
    std::vector<uint32_t> seen;
    std::string text;
    RunDialog(p, [&](qv::UserRobot& user) {
        // Passes run from 1 to 64, so 338 must end as 64 and the 0 sent later as 1. The text is
        // read between the two scrolls to show that the box follows the corrected value, not the
        // one sent.
        user.Scroll(Dlg::kPassesBar, qv::Scroll::ThumbPosition, 338);
        seen.push_back(p.passes);
        text = user.View().GetItemText(Dlg::kPassesEdit);
        user.Scroll(Dlg::kPassesBar, qv::Scroll::ThumbTrack, 0);
        seen.push_back(p.passes);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(seen, (std::vector<uint32_t>{64, 1}));
    EXPECT_EQ(text, "64");
    EXPECT_EQ(p.passes, 1u);
}

TEST_F(EffectScenario, ScrollingIsIgnoredWhileTheBoxIsInvalid) {
    PAINTEFFECTPARAMS p = Params(kAllRows);
    p.delay = 50;
    std::string text;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kDelayEdit);
        user.TypeChars("5000");  // 5, 50, 500 accepted, 5000 refused
        // If the scroll were obeyed, the record would go from 500 to 501 or the box would be
        // rewritten. Both are checked below: the text must still be the refused 5000 and the
        // record the last accepted 500.
        user.Scroll(Dlg::kDelayBar, qv::Scroll::LineRight);
        text = user.View().GetItemText(Dlg::kDelayEdit);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(text, "5000");
    EXPECT_EQ(p.delay, 500u);
}

TEST_F(EffectScenario, TreeNodesAndTheWandRow) {
    PAINTEFFECTPARAMS p = Params(kAllRows);
    p.effect = 3002;
    // The flags start as the opposite of what is expected, so the test also fails if the dialog
    // never opens and the lambda never runs. Other scenarios here do the same with true, false or
    // -1.
    bool wandAfter2111 = false, wandAfter2112 = true;
    uint32_t afterCategory = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        EXPECT_FALSE(user.View().IsItemEnabled(Dlg::kWandEdit));
        // The node with data -1 stands for a category, not an effect: selecting it must leave the
        // effect at 3002. Then 2111 enables the wand row and its neighbour 2112 disables it again.
        user.SelectTreeItemByData(Dlg::kEffectTree, -1);
        afterCategory = p.effect;
        user.SelectTreeItemByData(Dlg::kEffectTree, 2111);
        wandAfter2111 = user.View().IsItemEnabled(Dlg::kWandEdit) && user.View().IsItemEnabled(Dlg::kWandBar) &&
                        user.View().IsItemEnabled(Dlg::kWandLabel) && user.View().IsItemEnabled(Dlg::kWandColorPicker);
        user.SelectTreeItemByData(Dlg::kEffectTree, 2112);
        wandAfter2112 = user.View().IsItemEnabled(Dlg::kWandEdit);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(afterCategory, 3002u);
    EXPECT_TRUE(wandAfter2111);
    EXPECT_FALSE(wandAfter2112);
    EXPECT_EQ(p.effect, 2112u);
}

TEST_F(EffectScenario, OfferedCategoriesAndNormalisationAtOpening) {
    PAINTEFFECTPARAMS p = Params(0);
    // Assigned outright, because Params has already added every category. With only category 3
    // offered, effect 2000 is not available and 3000 takes its place.
    p.flags = PEF_CATEGORY3 | PEF_SHOWDELAY;
    p.effect = 2000;
    p.delay = 1000;
    p.grain = 0;
    p.passes = 65;
    p.wandSize = 257;
    size_t items = 0;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        items = user.View().TreeGetCount(Dlg::kEffectTree);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
    EXPECT_EQ(items, 7u);
    EXPECT_EQ(p.effect, 3000u);
    // A number out of range is replaced by a default, not moved to the nearest end: a delay of
    // 1000 becomes 20, not 999, and 65 passes become 1, not 64. The new values stay in the record
    // although the dialog was cancelled.
    EXPECT_EQ(p.delay, 20u);
    EXPECT_EQ(p.grain, 1u);
    EXPECT_EQ(p.passes, 1u);
    EXPECT_EQ(p.wandSize, 0u);

    PAINTEFFECTPARAMS none = Params(0);
    none.flags = PEF_SHOWDELAY;
    bool shown = false;
    // With no category there is nothing to offer: the dialog reports failure and the user's part
    // never runs.
    EXPECT_EQ(RunDialog(none, [&](qv::UserRobot&) { shown = true; }), DLG_STATUS_DIALOG_FAILED);
    EXPECT_FALSE(shown);
}

TEST_F(EffectScenario, PreviewWithoutAnImageIsRefusedBeforeAnythingChanges) {
    PAINTEFFECTPARAMS p = Params(PEF_SHOWPREVIEW | kAllRows);
    p.bitmap = nullptr;
    // An out-of-range delay serves as the marker. Normalising would replace it, so finding 5000
    // afterwards proves that the missing image was noticed first.
    p.delay = 5000;
    EXPECT_EQ(RunDialog(p, [](qv::UserRobot&) {}), DLG_STATUS_NO_BITMAP);
    EXPECT_EQ(p.delay, 5000u) << "not normalised";
}

TEST_F(EffectScenario, WithoutRowsAndPreviewTheDialogIsAThirdOfTheTreeShorter) {
    qv::Rect fullWindow, fullTree;
    PAINTEFFECTPARAMS full = Params(PEF_SHOWPREVIEW | kAllRows);
    RunDialog(full, [&](qv::UserRobot& user) {
        fullWindow = user.View().GetWindowRect();
        fullTree = user.View().GetItemWindowRect(Dlg::kEffectTree);
        user.Click(qv::kIdCancel);
    });
    PAINTEFFECTPARAMS bare = Params(0);
    qv::Rect window, tree, ok, okFull;
    bool anyRowShown = true, previewShown = true;
    RunDialog(bare, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        window = view.GetWindowRect();
        tree = view.GetItemWindowRect(Dlg::kEffectTree);
        ok = view.GetItemWindowRect(qv::kIdOk);
        anyRowShown = view.IsItemVisible(Dlg::kDelayEdit) || view.IsItemVisible(Dlg::kTransparentCheck) ||
                      view.IsItemVisible(Dlg::kWandEdit);
        previewShown = view.IsItemVisible(Dlg::kPreviewButton) || view.IsItemVisible(Dlg::kPreviewArea);
        user.Click(qv::kIdCancel);
    });
    RunDialog(full, [&](qv::UserRobot& user) {
        okFull = user.View().GetItemWindowRect(qv::kIdOk);
        user.Click(qv::kIdCancel);
    });
    // Adding 1 before dividing by 3 rounds to the nearest whole number: a tree 200 high gives 67,
    // one 199 high gives 66. The window, the tree and the OK button must all shift by this same
    // amount.
    const int32_t d = (fullTree.Height() + 1) / 3;
    EXPECT_EQ(window.Height(), fullWindow.Height() - d);
    EXPECT_EQ(tree.Height(), fullTree.Height() - d);
    // The button is measured from the top of its own window, because two dialogs of different
    // height need not open at the same place on the screen.
    EXPECT_EQ(ok.top - window.top, okFull.top - fullWindow.top - d);
    EXPECT_FALSE(anyRowShown);
    EXPECT_FALSE(previewShown);
}

TEST_F(EffectScenario, AutomaticPreviewWithOnlyDelaySitsTheRowAtTheBottom) {
    qv::Rect transparentRow, delayFull;
    PAINTEFFECTPARAMS full = Params(PEF_SHOWPREVIEW | kAllRows);
    RunDialog(full, [&](qv::UserRobot& user) {
        transparentRow = user.View().GetItemWindowRect(Dlg::kTransparentCheck);
        delayFull = user.View().GetItemWindowRect(Dlg::kDelayLabel);
        user.Click(qv::kIdCancel);
    });
    PAINTEFFECTPARAMS p = Params(PEF_SHOWPREVIEW | PEF_AUTOPREVIEW | PEF_SHOWDELAY);
    p.effect = 3000;
    qv::Rect delay, viewer;
    bool previewButton = true;
    RunDialog(p, [&](qv::UserRobot& user) {
        delay = user.View().GetItemWindowRect(Dlg::kDelayLabel);
        viewer = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        previewButton = user.View().IsItemVisible(Dlg::kPreviewButton);
        user.Click(qv::kIdCancel);
    });
    EXPECT_FALSE(previewButton);
    // With the other rows gone, the Delay row has to sit lower than in the full dialog. The viewer
    // must end above it with a gap of no more than 12, so it neither overlaps the row nor leaves
    // the freed space empty.
    EXPECT_GT(delay.top, delayFull.top);
    EXPECT_LT(viewer.bottom, delay.top);
    EXPECT_LE(delay.top - viewer.bottom, 12) << "the viewer reaches down to just above the Delay row";
}

TEST_F(EffectScenario, CancelDuringAnAnimationOnlyStopsIt) {
    const int full = FullAnimationPumps();
    PAINTEFFECTPARAMS p = AnimatedParams();
    int pumps = -1;
    bool endedAfterFirstCancel = true;
    bool treeEnabledAfter = false;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        // Posted before Preview is clicked, so it already waits in the queue when the animation
        // starts. That first Cancel is spent on stopping the animation; the second, clicked when
        // the controls are enabled again, ends the dialog.
        user.PostClick(qv::kIdCancel);  // handled while the animation drains the queue
        pumps = PumpsOfPreview(user);
        endedAfterFirstCancel = user.Ended();
        treeEnabledAfter = user.View().IsItemEnabled(Dlg::kEffectTree);
        user.Click(qv::kIdCancel);
    });
    ExpectCutShort(pumps, full);
    EXPECT_FALSE(endedAfterFirstCancel);
    EXPECT_TRUE(treeEnabledAfter);
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
}

// A restart queued behind Cancel plays nothing: Cancel stops the animation
// and what was queued to follow it.
TEST_F(EffectScenario, CancelDuringAnAnimationDropsTheRestartQueuedBehindIt) {
    const int full = FullAnimationPumps();
    PAINTEFFECTPARAMS p = AnimatedParams();
    int pumps = -1;
    bool ended = true;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.PostClick(qv::kIdCancel);
        user.View().PostMessage(Dlg::UM_RESTARTPREVIEW, 0, 0);
        // The count starts before the click and runs on through the wait, so the pumps of a replay
        // would be added to those of the stopped animation and break the limit of a third.
        const int before = user.View().PumpCount();
        user.Click(Dlg::kPreviewButton);
        user.Wait(100);  // a restarted animation would pump here
        pumps = user.View().PumpCount() - before;
        ended = user.Ended();
        user.Click(qv::kIdCancel);
    });
    ExpectCutShort(pumps, full);
    EXPECT_FALSE(ended);
}

// OK stops the animation and confirms only once it has returned: a click
// queued behind OK still reaches the dialog, re-enabled, before the
// confirmation that OK queued.
TEST_F(EffectScenario, OkDuringAnAnimationStopsItAndThenConfirms) {
    const int full = FullAnimationPumps();
    PAINTEFFECTPARAMS p = AnimatedParams();
    // Starting from 0, one handled click on the box leaves 1. A click lost while the controls were
    // disabled, or one that came after the confirmation, would leave 0.
    p.transparent = 0;
    int pumps = -1;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        user.PostClick(qv::kIdOk);
        user.PostClick(Dlg::kTransparentCheck);
        pumps = PumpsOfPreview(user);
        // Lets the confirmation that OK queued be handled. Nothing else in this scenario closes
        // the dialog.
        user.Wait(100);
    });
    ExpectCutShort(pumps, full);
    EXPECT_EQ(status, DLG_STATUS_OK);
    EXPECT_EQ(p.transparent, 1) << "the click behind OK was handled after the animation, before the confirmation";
}

TEST_F(EffectScenario, EscapeStopsTheAnimationAndTheDialogStaysOpen) {
    const int full = FullAnimationPumps();
    PAINTEFFECTPARAMS p = AnimatedParams();
    int pumps = -1;
    bool ended = true, delayEnabled = false;
    RunDialog(p, [&](qv::UserRobot& user) {
        // Escape is queued ahead of the click like Cancel above, and it too must only stop the
        // animation. The Delay box being enabled again shows that the dialog is usable afterwards.
        user.PostEscape();
        pumps = PumpsOfPreview(user);
        ended = user.Ended();
        delayEnabled = user.View().IsItemEnabled(Dlg::kDelayEdit);
        user.Click(qv::kIdCancel);
    });
    ExpectCutShort(pumps, full);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(delayEnabled);
}

// Automation and posted messages can send what a mouse cannot: the hidden
// Preview button (automatic preview) and the wand colour picker, disabled
// while the animation plays, are clicked in the middle of one. Neither
// starts anything, and the Cancel behind them stops the animation at once.
TEST_F(EffectScenario, CommandsOfHiddenOrDisabledControlsDuringAnAnimationDoNothing) {
    const int full = FullAnimationPumps();
    PAINTEFFECTPARAMS p = AnimatedParams(PEF_SHOWPREVIEW | PEF_AUTOPREVIEW | kAllRows);
    p.effect = 2000;
    // Nine times the passes of the measured animation, while the limit is still a third of the
    // measured one. An animation that ran on, or a second one started inside it, would therefore
    // go far beyond the limit.
    p.passes = 27;
    uint32_t wandColor = p.wandColor;
    int pumps = -1;
    bool endedAfterFirstCancel = true, previewHidden = false;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        previewHidden = !view.IsItemVisible(Dlg::kPreviewButton);
        // Posting the command straight to the dialog bypasses the button, so being hidden or
        // disabled does not hold it back. The dialog itself has to ignore it.
        view.PostMessage(qv::Msg::Command, uintptr_t(Dlg::kPreviewButton), 0);  // BN_CLICKED is 0
        view.PostMessage(qv::Msg::Command, uintptr_t(Dlg::kWandColorPicker), 0);
        user.PostClick(qv::kIdCancel);
        const int before = view.PumpCount();
        // The posted messages are handled during the preview this selection starts. The new effect
        // is stored all the same: stopping the preview does not undo the choice, as the check for
        // 6502 shows.
        user.SelectTreeItemByData(Dlg::kEffectTree, 6502);  // an accepted change plays the preview
        pumps = view.PumpCount() - before;
        endedAfterFirstCancel = user.Ended();
        user.Click(qv::kIdCancel);
    });
    EXPECT_TRUE(previewHidden);
    EXPECT_LT(pumps, full / int(kPasses)) << "no second animation was started inside the first";
    EXPECT_FALSE(endedAfterFirstCancel);
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
    EXPECT_EQ(p.effect, 6502u);
    EXPECT_EQ(p.wandColor, wandColor);
}

// The wait cursor shows for the whole animation, also after the mouse has
// moved; once it is over the mouse brings the arrow back.
TEST_F(EffectScenario, TheWaitCursorSurvivesMouseMovesDuringAnAnimation) {
    PAINTEFFECTPARAMS p = AnimatedParams();
    int during = -1, after = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.PostMouseMove(Dlg::kPreviewArea);
        user.PostMouseMove(Dlg::kEffectTree);
        user.Click(Dlg::kPreviewButton);
        // Both moves were posted before the click and so are handled during the animation, each
        // under the wait cursor, which makes 2. The move posted afterwards must leave the count at
        // 2, since the arrow is back by then.
        during = user.WaitCursorMoves();
        user.PostMouseMove(Dlg::kEffectTree);
        user.Wait(0);
        after = user.WaitCursorMoves();
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(during, 2);
    EXPECT_EQ(after, 2);
}

TEST_F(EffectScenario, FocusReturnsToTheEditAfterAnAutomaticPreview) {
    PAINTEFFECTPARAMS p = Params(PEF_SHOWPREVIEW | PEF_AUTOPREVIEW | kAllRows);
    int32_t focus = 0;
    bool pickerEnabled = true;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kGrainEdit);
        // Focusing the box selects its text, so the 9 replaces the 8 instead of making 89.
        user.TypeChars("9");
        user.Wait(1000);  // the typing pauses: the preview plays
        focus = user.View().GetFocusItem();
        pickerEnabled = user.View().IsItemEnabled(Dlg::kTransparentColorPicker);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(focus, Dlg::kGrainEdit);
    // The controls disabled for the animation must not all be switched on at its end: the picker
    // depends on the Transparent box, which Params leaves unticked.
    EXPECT_FALSE(pickerEnabled) << "Transparent is not ticked";
    EXPECT_EQ(p.grain, 9u);
}

// With the automatic preview a typed number plays the animation once the
// typing pauses, not at every key: the animation takes the focus to OK, and
// keys typed while it plays would go there. A scroll plays it at once.
TEST_F(EffectScenario, ATypedNumberPlaysTheAutomaticPreviewOnceTypingPauses) {
    PAINTEFFECTPARAMS p = AnimatedParams(PEF_SHOWPREVIEW | PEF_AUTOPREVIEW | kAllRows);
    int whileTyping = -1, afterPause = -1, afterLongerPause = -1, afterScroll = -1;
    int32_t focusWhileTyping = 0, focusAfterPause = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        // Lets the opening animation finish before start is read. Otherwise its pumps would count
        // as caused by the typing.
        user.Wait(50);  // the animation as the dialog shows
        qv::DialogView& view = user.View();
        const int start = view.PumpCount();
        user.FocusItem(Dlg::kGrainEdit);
        // Each of 1, 12 and 123 is an accepted change, yet together they may cause only one
        // animation, after the last key.
        user.TypeChars("123");
        whileTyping = view.PumpCount() - start;
        focusWhileTyping = view.GetFocusItem();
        user.Wait(1000);
        afterPause = view.PumpCount() - start;
        focusAfterPause = view.GetFocusItem();
        user.Wait(1000);
        afterLongerPause = view.PumpCount() - start;
        user.Scroll(Dlg::kGrainBar, qv::Scroll::LineRight);
        afterScroll = view.PumpCount() - start;
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(whileTyping, 0);
    EXPECT_EQ(focusWhileTyping, Dlg::kGrainEdit);
    EXPECT_GE(afterPause, int(kPasses)) << "one animation, with a step or more per pass";
    EXPECT_EQ(focusAfterPause, Dlg::kGrainEdit);
    EXPECT_EQ(afterLongerPause, afterPause) << "it plays once";
    // The counts are all measured from start, so the scroll has to add at least one more pump per
    // pass to what the typing had caused. It also moves the grain from 123 to 124.
    EXPECT_GE(afterScroll, afterPause + int(kPasses));
    EXPECT_EQ(p.grain, 124u);
}

TEST_F(EffectScenario, TransparentBoxWritesOneOrZeroAndCancelKeepsChanges) {
    PAINTEFFECTPARAMS p = Params(kAllRows);
    // Any value other than 0 opens the box ticked. The 7 becomes 1 only when the dialog next
    // writes the record, here when the passes are typed, so that check has to sit inside the run.
    p.transparent = 7;
    bool checkedAtOpening = false, pickerEnabled = false;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        checkedAtOpening = user.View().GetCheck(Dlg::kTransparentCheck);
        pickerEnabled = user.View().IsItemEnabled(Dlg::kTransparentColorPicker);
        user.FocusItem(Dlg::kPassesEdit);
        user.TypeChars("3");
        EXPECT_EQ(p.transparent, 1) << "written back as 1";
        user.Click(Dlg::kTransparentCheck);
        EXPECT_EQ(p.transparent, 0);
        EXPECT_FALSE(user.View().IsItemEnabled(Dlg::kTransparentColorPicker));
        user.PickColor(Dlg::kWandColorPicker, 0x112233);
        user.Click(qv::kIdCancel);
    });
    EXPECT_TRUE(checkedAtOpening);
    EXPECT_TRUE(pickerEnabled);
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
    // Cancel changes the status returned, not the record: the passes and the colour changed before
    // it are still there.
    EXPECT_EQ(p.passes, 3u);
    EXPECT_EQ(p.wandColor, 0x112233u);
}

// Only its address matters, together with that of callerData: the test recognises both after the
// dialog. QVDLG_API keeps the signature in line with the callback type.
int32_t QVDLG_API CallerCallback(int32_t, void*) { return 1; }

TEST_F(EffectScenario, CallerStatusCallbackAndPaintSettingsAreBackAfterEveryEnding) {
    int callerData = 0;
    // Three different values, so that settings restored in the wrong order would show as well as
    // settings not restored.
    Q_SetPaintSetting1(image.get(), 55);
    Q_SetPaintSetting2(image.get(), 66);
    Q_SetPaintSetting3(image.get(), 77);
    struct Ending {
        const char* name;
        uint32_t categories;
        std::function<void(qv::UserRobot&)> act;
        int32_t status;
    };
    const Ending endings[] = {
        {"OK after an animation", PEF_ALLCATEGORIES,
         [](qv::UserRobot& u) {
             u.Click(Dlg::kPreviewButton);
             u.Click(qv::kIdOk);
         },
         DLG_STATUS_OK},
        {"Cancel", PEF_ALLCATEGORIES, [](qv::UserRobot& u) { u.Click(qv::kIdCancel); }, DLG_STATUS_CANCEL},
        {"failed initialisation", 0, [](qv::UserRobot&) {}, DLG_STATUS_DIALOG_FAILED},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        // Installed afresh for each ending, because reading the callback back below also removes
        // it.
        Q_SetStatusCallback(CallerCallback, &callerData, nullptr, nullptr);
        PAINTEFFECTPARAMS p = Params(PEF_SHOWPREVIEW | kAllRows);
        p.flags = (p.flags & ~PEF_ALLCATEGORIES) | e.categories;
        int32_t during[3] = {0, 0, 0};
        const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
            during[0] = Q_GetPaintSetting1(image.get());
            during[1] = Q_GetPaintSetting2(image.get());
            during[2] = Q_GetPaintSetting3(image.get());
            e.act(user);
        });
        EXPECT_EQ(status, e.status);
        QV_STATUSCALLBACK callback = nullptr;
        void* userData = nullptr;
        // Passing null for the new callback while asking for the old one reads it and removes it
        // in a single call. After the last ending nothing is left pointing at callerData, which
        // goes away with the test.
        Q_SetStatusCallback(nullptr, nullptr, &callback, &userData);
        EXPECT_EQ(callback, &CallerCallback);
        EXPECT_EQ(userData, &callerData);
        EXPECT_EQ(Q_GetPaintSetting1(image.get()), 55);
        EXPECT_EQ(Q_GetPaintSetting2(image.get()), 66);
        EXPECT_EQ(Q_GetPaintSetting3(image.get()), 77);
        // When initialisation fails, the lambda never runs and during keeps its zeros, so the
        // values seen inside the dialog are checked only for the endings that opened it.
        if (e.status != DLG_STATUS_DIALOG_FAILED) {
            EXPECT_EQ(during[0], 100);
            EXPECT_EQ(during[1], 0);
            EXPECT_EQ(during[2], 0);
        }
    }
}

}  // namespace
