// The gradient dialog as a user meets it, on either backend: typing steps,
// choosing styles and colours, the layout the flags ask for, the preview,
// OK and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gradient/gradient_dlg.h"
#include "scenario_support.h"

namespace {

using Dlg = CQVGradientDlg;

// Includes the preview and its automatic repainting, so tests built on it can count a paint for
// each accepted change. The constant below has the rows without a preview, and tests that need one
// add GRF_SHOWPREVIEW themselves.
constexpr uint32_t kAllRowsAutoPreview = qv::testing::kGradientFull;
constexpr uint32_t kAllRows = qv::testing::kGradientAllRows;

// Value initialisation zeroes whatever is not set here, so helpCallback stays null unless a test
// assigns it. The style, colours and steps are acceptable to the dialog, so a test spoils only the
// member it is about. CategoryRootChangesNothing relies on the 1003 set here.
GRADIENTPARAMS MakeParams(uint32_t flags, uint32_t steps = 16) {
    GRADIENTPARAMS p{};
    p.structSize = sizeof p;
    p.gradientStyle = 1003;
    p.startColor = 0x0000FF;
    p.endColor = 0xFF0000;
    p.steps = steps;
    p.flags = flags;
    return p;
}

// Selects the whole steps text as tabbing into the edit would.
void FocusSteps(qv::UserRobot& user) { user.FocusItem(Dlg::kStepsEdit); }

// The dialog writes into the caller's record while it is still open, which is why the script can
// read p.steps between keystrokes.
TEST(GradientScenario, TypingStepsStoresEachAcceptedValueAndRefusesTooMany) {
    GRADIENTPARAMS p = MakeParams(kAllRowsAutoPreview);
    std::vector<uint32_t> stored;
    std::vector<int> paints;
    // No real count can be -1, so the final check also fails if the script never gets this far.
    int beepsAfter2560 = -1;
    std::string textAfterRefusal;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        FocusSteps(user);
        for (char c : std::string("256")) {
            // Taking the count before each key isolates the paints that this key alone causes.
            const int before = user.DrawItemCount(Dlg::kPreviewArea);
            user.TypeChars(std::string(1, c));
            // The first key replaces the selected 16 and the later ones append, so the stored
            // values run 2, 25, 256.
            stored.push_back(p.steps);
            paints.push_back(user.DrawItemCount(Dlg::kPreviewArea) - before);
        }
        const int beeps = user.BeepCount();
        user.TypeChars("0");
        beepsAfter2560 = user.BeepCount() - beeps;
        EXPECT_EQ(user.View().GetFocusItem(), Dlg::kStepsEdit);
        // The refused text is selected: the next key replaces all of it.
        user.TypeChars("9");
        // A single digit proves the selection: had the refused text only been left in place, the 9
        // would have been added to 2560.
        textAfterRefusal = user.View().GetItemText(Dlg::kStepsEdit);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(status, DLG_STATUS_OK);
    EXPECT_EQ(stored, (std::vector<uint32_t>{2, 25, 256}));
    EXPECT_EQ(paints, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(beepsAfter2560, 1);
    EXPECT_EQ(textAfterRefusal, "9");
    EXPECT_EQ(p.steps, 9u);
}

// A lone 1 is not an acceptable step count but may be the start of one such as 16, so the dialog
// holds its judgement back for a second instead of beeping at once.
TEST(GradientScenario, LoneOneIsJudgedAfterASecond) {
    GRADIENTPARAMS p = MakeParams(kAllRowsAutoPreview);
    int beepsAtOnce = -1, beepsLater = -1;
    uint32_t stepsAfterSixteen = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        FocusSteps(user);
        const int start = user.BeepCount();
        user.TypeChars("1");
        // Well short of the second, so a beep counted here would mean the 1 was judged too early.
        user.Wait(300);
        beepsAtOnce = user.BeepCount() - start;
        user.TypeChars("6");  // within the second: 16
        stepsAfterSixteen = p.steps;
        // Runs past the moment when the first 1 would have been judged. A timer left running by
        // mistake would beep in this wait.
        user.Wait(1500);
        EXPECT_EQ(user.BeepCount(), start) << "16 is fine, the pending judgement was dropped";

        // Selects the 16 again so that the next 1 replaces it and stands alone in the edit.
        FocusSteps(user);
        user.TypeChars("1");
        user.Wait(1500);
        // The earlier check found no beep since start, so this difference belongs to the second
        // lone 1 only.
        beepsLater = user.BeepCount() - start;
        EXPECT_EQ(user.View().GetFocusItem(), Dlg::kStepsEdit);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(beepsAtOnce, 0);
    EXPECT_EQ(stepsAfterSixteen, 16u);
    EXPECT_EQ(beepsLater, 1);
    // The refused 1 never reached the record, and Cancel did not bring back an older value.
    EXPECT_EQ(p.steps, 16u);
}

// Starts from 40 rather than the default 16, so the last check shows that the record's own value
// survived.
TEST(GradientScenario, EmptyStepsAreRefusedAtOnceAndAgainOnLeaving) {
    GRADIENTPARAMS p = MakeParams(kAllRowsAutoPreview, 40);
    RunDialog(p, [&](qv::UserRobot& user) {
        FocusSteps(user);
        const int start = user.BeepCount();
        // The whole text is selected, so one backspace empties the edit.
        user.PressBackspace();
        EXPECT_EQ(user.BeepCount() - start, 1);
        user.FocusItem(Dlg::kStyleTree);
        // The count is cumulative: one beep for the backspace and one for trying to leave. Focus
        // then returns to the edit.
        EXPECT_EQ(user.BeepCount() - start, 2);
        EXPECT_EQ(user.View().GetFocusItem(), Dlg::kStepsEdit);
        const int beforeOk = user.BeepCount();
        // Enter acts as OK here, and the empty edit keeps the dialog open with a beep of its own.
        user.PressEnter();
        EXPECT_FALSE(user.Ended());
        EXPECT_EQ(user.BeepCount() - beforeOk, 1);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(p.steps, 40u);
}

TEST(GradientScenario, OutOfRangeStepsAreRefusedAtOpeningAndOkWaitsForAValidValue) {
    for (bool stepsRowShown : {true, false}) {
        SCOPED_TRACE(stepsRowShown ? "steps row shown" : "steps row hidden");
        // 300 is above the accepted range. Clearing GRF_SHOWSTEPS leaves the bad value in the
        // record with no visible edit to correct it in.
        GRADIENTPARAMS p = MakeParams(stepsRowShown ? kAllRowsAutoPreview : (kAllRowsAutoPreview & ~GRF_SHOWSTEPS), 300);
        bool endedAfterFirstOk = true;
        int beepsAtOpening = -1;
        int32_t focusAtOpening = 0;
        const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
            // Read before any input, so the beep comes from opening the dialog alone.
            beepsAtOpening = user.BeepCount();
            focusAtOpening = user.View().GetFocusItem();
            user.Click(qv::kIdOk);
            endedAfterFirstOk = user.Ended();
            if (stepsRowShown) {
                FocusSteps(user);
                user.TypeChars("64");
                user.Click(qv::kIdOk);
            } else {
                // With the row hidden the user cannot type a valid value, so OK stays refused and
                // Cancel is the way out.
                user.Click(qv::kIdCancel);
            }
        });
        EXPECT_EQ(beepsAtOpening, 1);
        EXPECT_EQ(focusAtOpening, Dlg::kStyleTree);
        EXPECT_FALSE(endedAfterFirstOk);
        EXPECT_EQ(status, stepsRowShown ? DLG_STATUS_OK : DLG_STATUS_CANCEL);
        // The hidden case keeps 300: the value is neither clamped nor replaced by a default.
        EXPECT_EQ(p.steps, stepsRowShown ? 64u : 300u);
    }
}

TEST(GradientScenario, HiddenStartRowLetsTheEndAndStepsRowsMoveUp) {
    qv::Rect full[4], moved[4];
    // Index 0 is the row that gets hidden. Its place in the full layout is the target for the row
    // below it.
    const int32_t rowControls[4] = {Dlg::kStartColorLabel, Dlg::kEndColorLabel, Dlg::kEndColorPicker, Dlg::kStepsEdit};
    GRADIENTPARAMS all = MakeParams(kAllRowsAutoPreview);
    RunDialog(all, [&](qv::UserRobot& user) {
        for (int i = 0; i < 4; ++i) full[i] = user.View().GetItemWindowRect(rowControls[i]);
        user.Click(qv::kIdCancel);
    });
    GRADIENTPARAMS noStart = MakeParams(kAllRowsAutoPreview & ~GRF_SHOWSTARTCOLOR);
    bool startVisible = true;
    RunDialog(noStart, [&](qv::UserRobot& user) {
        for (int i = 0; i < 4; ++i) moved[i] = user.View().GetItemWindowRect(rowControls[i]);
        startVisible = user.View().IsItemVisible(Dlg::kStartColorPicker);
        user.Click(qv::kIdCancel);
    });
    EXPECT_FALSE(startVisible);
    // Negative, because rows move up. If the start label were at 40 and the end label at 60, dy
    // would be -20 and each later control should sit 20 higher.
    const int32_t dy = full[0].top - full[1].top;
    // With a zero shift the loop below would accept a layout in which nothing moved.
    ASSERT_LT(dy, 0);
    EXPECT_EQ(moved[1].top, full[0].top) << "end colour label takes the start colour label's place";
    // Starts at 1 because the hidden start label has no new place to check.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(moved[i].top, full[i].top + dy) << rowControls[i];
        EXPECT_EQ(moved[i].left, full[i].left) << rowControls[i];
        EXPECT_EQ(moved[i].Width(), full[i].Width()) << rowControls[i];
        EXPECT_EQ(moved[i].Height(), full[i].Height()) << rowControls[i];
    }
}

TEST(GradientScenario, WithoutPreviewTheDialogIsNarrowerAndHasNoPreviewButton) {
    qv::Rect fullWindow, previewArea;
    GRADIENTPARAMS withPreview = MakeParams(kAllRows | GRF_SHOWPREVIEW);
    bool previewButtonShown = false;
    RunDialog(withPreview, [&](qv::UserRobot& user) {
        fullWindow = user.View().GetWindowRect();
        previewArea = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        previewButtonShown = user.View().IsItemVisible(Dlg::kPreviewButton);
        user.Click(qv::kIdCancel);
    });
    EXPECT_TRUE(previewButtonShown);
    // GRF_AUTOPREVIEW without GRF_SHOWPREVIEW must make no difference: both passes expect the same
    // narrow window.
    for (uint32_t autoFlag : {0u, GRF_AUTOPREVIEW}) {
        GRADIENTPARAMS p = MakeParams(kAllRows | autoFlag);
        qv::Rect window;
        bool button = true, area = true;
        RunDialog(p, [&](qv::UserRobot& user) {
            window = user.View().GetWindowRect();
            button = user.View().IsItemVisible(Dlg::kPreviewButton);
            area = user.View().IsItemVisible(Dlg::kPreviewArea);
            user.Click(qv::kIdCancel);
        });
        // The window loses exactly the width of the preview area, while its left edge and height
        // stay as they were.
        EXPECT_EQ(window.Width(), fullWindow.Width() - previewArea.Width());
        EXPECT_EQ(window.Height(), fullWindow.Height());
        EXPECT_EQ(window.left, fullWindow.left);
        EXPECT_FALSE(button);
        EXPECT_FALSE(area);
    }
}

TEST(GradientScenario, AutomaticPreviewRepaintsOnEveryAcceptedChangeAndManualOnlyOnPreview) {
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        GRADIENTPARAMS p = MakeParams(kAllRows | GRF_SHOWPREVIEW | (automatic ? GRF_AUTOPREVIEW : 0));
        std::vector<int> repaints;
        int afterPreviewButton = -1;
        RunDialog(p, [&](qv::UserRobot& user) {
            // Each step takes a fresh count first, so every entry in repaints covers one change.
            auto count = [&] { return user.DrawItemCount(Dlg::kPreviewArea); };
            int before = count();
            user.SelectTreeItemByData(Dlg::kStyleTree, 2004);
            repaints.push_back(count() - before);
            before = count();
            user.PickColor(Dlg::kStartColorPicker, 0x00AA00);
            repaints.push_back(count() - before);
            before = count();
            user.PickColor(Dlg::kEndColorPicker, 0x0000AA);
            repaints.push_back(count() - before);
            before = count();
            FocusSteps(user);
            // Two keys make two accepted values, 3 and then 32, hence the doubled expectation for
            // this entry.
            user.TypeChars("32");
            repaints.push_back(count() - before);
            before = count();
            if (!automatic) {
                user.Click(Dlg::kPreviewButton);
                // The count was renewed after the typing, so only the button's paint is included.
                afterPreviewButton = count() - before;
            }
            user.Click(qv::kIdOk);
        });
        const int expected = automatic ? 1 : 0;
        EXPECT_EQ(repaints, (std::vector<int>{expected, expected, expected, 2 * expected}));
        if (!automatic) {
            EXPECT_EQ(afterPreviewButton, 1);
        }
        // The record receives the changes in both modes; the flag decides only when the preview is
        // painted.
        EXPECT_EQ(p.gradientStyle, 2004u);
        EXPECT_EQ(p.startColor, 0x00AA00u);
        EXPECT_EQ(p.endColor, 0x0000AAu);
        EXPECT_EQ(p.steps, 32u);
    }
}

// Edits go straight into the caller's record and Cancel does not roll them back. The returned
// status is what tells a caller that the user cancelled.
TEST(GradientScenario, CancelKeepsTheChangesMade) {
    GRADIENTPARAMS p = MakeParams(kAllRowsAutoPreview);
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        user.SelectTreeItemByData(Dlg::kStyleTree, 5003);
        user.PickColor(Dlg::kEndColorPicker, 0x123456);
        FocusSteps(user);
        user.TypeChars("77");
        user.PressEscape();
    });
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
    EXPECT_EQ(p.gradientStyle, 5003u);
    EXPECT_EQ(p.endColor, 0x123456u);
    EXPECT_EQ(p.steps, 77u);
}

TEST(GradientScenario, CategoryRootChangesNothing) {
    GRADIENTPARAMS p = MakeParams(kAllRowsAutoPreview);
    int repaints = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        const int before = user.DrawItemCount(Dlg::kPreviewArea);
        // Category roots carry -1 instead of a style number. Checking that the selection succeeded
        // keeps the zero repaints from passing merely because no root was found.
        EXPECT_TRUE(user.SelectTreeItemByData(Dlg::kStyleTree, -1));
        repaints = user.DrawItemCount(Dlg::kPreviewArea) - before;
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(p.gradientStyle, 1003u);
    EXPECT_EQ(repaints, 0);
}

TEST(GradientScenario, TreeOffersTheFlaggedCategoriesAndReplacesAStyleTheyLack) {
    struct Case {
        uint32_t categories;
        uint32_t style;
        size_t items;
        uint32_t expectedStyle;
    };
    // Style 1005 is not offered by category 3, so the dialog falls back to 3000. The other two
    // styles are in the tree and stay selected.
    const Case cases[] = {
        {GRF_CATEGORY3, 1005, 3, 3000},
        {GRF_CATEGORY2, 2007, 9, 2007},
        {GRF_ALLCATEGORIES, 4001, 41, 4001},
    };
    for (const Case& c : cases) {
        GRADIENTPARAMS p = MakeParams(GRF_SHOWSTEPS | c.categories);
        p.gradientStyle = c.style;
        size_t items = 0;
        intptr_t selected = 0;
        const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
            qv::DialogView& view = user.View();
            items = view.TreeGetCount(Dlg::kStyleTree);
            // Reads the style number attached to the selected item, so the check does not depend
            // on item texts or positions.
            selected = view.TreeGetItemData(Dlg::kStyleTree, view.TreeGetSelection(Dlg::kStyleTree));
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(status, DLG_STATUS_CANCEL);
        EXPECT_EQ(items, c.items) << c.categories;
        EXPECT_EQ(selected, intptr_t(c.expectedStyle)) << c.categories;
        EXPECT_EQ(p.gradientStyle, c.expectedStyle) << "kept in the record although cancelled";
    }
}

// Without a category there is no style to offer. The dialog fails before the script runs, and the
// style and steps in the record stay as the caller set them.
TEST(GradientScenario, NoCategoryFailsTheDialogWithoutShowingIt) {
    GRADIENTPARAMS p = MakeParams(GRF_SHOWSTEPS | GRF_SHOWPREVIEW);
    const GRADIENTPARAMS before = p;
    bool shown = false;
    EXPECT_EQ(RunDialog(p, [&](qv::UserRobot&) { shown = true; }), DLG_STATUS_DIALOG_FAILED);
    EXPECT_FALSE(shown);
    EXPECT_EQ(p.gradientStyle, before.gradientStyle);
    EXPECT_EQ(p.steps, before.steps);
}

// Only the presence of a callback matters to the test below, so the body is empty.
void QVDLG_API NoHelp(uint32_t, int32_t, void*) {}

TEST(GradientScenario, HelpButtonOnlyWithAHelpCallback) {
    for (bool withHelp : {false, true}) {
        GRADIENTPARAMS p = MakeParams(kAllRowsAutoPreview);
        p.helpCallback = withHelp ? NoHelp : nullptr;
        // Starts as the opposite of the expected value, so the check fails if the script never
        // runs.
        bool helpShown = !withHelp;
        RunDialog(p, [&](qv::UserRobot& user) {
            helpShown = user.View().IsItemVisible(qv::kIdHelp);
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(helpShown, withHelp);
    }
}

TEST(GradientScenario, TextsComeFromTheStringService) {
    GRADIENTPARAMS p = MakeParams(kAllRowsAutoPreview);
    std::string label, cancel;
    RunDialog(p, [&](qv::UserRobot& user) {
        label = user.View().GetItemText(Dlg::kEndColorLabel);
        cancel = user.View().GetItemText(qv::kIdCancel);
        user.Click(qv::kIdCancel);
    });
    // Compared with the string service itself, so the test holds whatever the wording of string
    // 3653 is.
    EXPECT_EQ(label, CQVBaseDialog::GetDlgString(3653));
    EXPECT_EQ(cancel, "Cancel");
}

}  // namespace
