// The transition dialog as a user meets it, on either backend: the two-column
// layout the flags ask for, the four numbers typed and scrolled, the fill
// style list and the Gradient button, both nested dialogs opened from it and
// the animated preview stopped by Cancel and OK.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effect/paint_effect_dlg.h"
#include "gradient/gradient_dlg.h"
#include "scenario_support.h"
#include "transition/transition_dlg.h"

namespace {

using Dlg = CQVTransitionDlg;

// The eight flags that each show one row, the same eight that kRows lists. The preview, the
// automatic preview and the Gradient button are no rows, so a test adds those flags itself.
constexpr uint32_t kAllRows = TRF_SHOWFORECOLOR | TRF_SHOWBACKCOLOR | TRF_SHOWDELAY | TRF_SHOWGRAIN |
                              TRF_SHOWEFFECT | TRF_SHOWPASSES | TRF_SHOWWAND | TRF_SHOWTRANSPARENT;
// Without TRF_SHOWPREVIEW no animation can come between typed or scrolled input and the checks.
constexpr uint32_t kAllButPreview = kAllRows | TRF_SHOWGRADIENT;

// Does nothing when called. What counts is that helpCallback is not null, which is what makes the
// Help button appear.
void QVDLG_API IgnoreHelp(uint32_t, int32_t, void*) {}

class TransitionScenario : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs a dialog on a
    // bitmap that could not be made.
    void SetUp() override { ASSERT_TRUE(image.Made()); }

    // Builds a record whose values all lie inside the dialog's ranges, so opening the dialog does
    // not alter them: the memcmp in the cancelled nested dialog test depends on that. Fields not
    // set here, helpCallback among them, stay zero. Fill style 3 is a pattern, so a test that
    // needs the Gradient button enabled must set a gradient style.
    TRANSITIONPARAMS Params(uint32_t flags) {
        TRANSITIONPARAMS p{};
        // Has to match the record exactly as far as the dialog is concerned: one byte less is
        // answered with DLG_STATUS_BAD_STRUCT_SIZE.
        p.structSize = sizeof p;
        p.bitmap = image.get();
        p.fillStyle = 3;
        p.backColor = 0x000080;
        p.foreColor = 0x00FFFF;
        p.gradientSteps = 32;
        p.effect = 2000;
        p.grain = 8;
        p.delay = 0;
        p.passes = 1;
        p.wandSize = 4;
        p.wandColor = 0xFF00FF;
        p.transparentColor = 0xFFFFFF;
        p.flags = flags;
        return p;
    }
    // The record only borrows this bitmap through get(). GoogleTest makes a new fixture for each
    // test, so the image outlives every run inside a test and is not shared between tests.
    qv::testing::TestBitmap image{qv::testing::BitmapSettings::Size(64, 48).Fill(0x3080C0)};
};

// ---- layout -------------------------------------------------------------------------

struct Row {
    uint32_t flag;
    // Must not be empty: the first control is the point from which the places of the row's other
    // controls are measured.
    std::vector<int32_t> controls;
};
// The index of a row is also its bit number in the combinations test, and the order fixes the
// order of the measured places. A ninth row would need the loop limits of 8 and 256 changed there
// as well.
const Row kRows[] = {
    {TRF_SHOWFORECOLOR, {Dlg::kForeColorLabel, Dlg::kForeColorPicker}},
    {TRF_SHOWBACKCOLOR, {Dlg::kBackColorLabel, Dlg::kBackColorPicker}},
    {TRF_SHOWDELAY, {Dlg::kDelayLabel, Dlg::kDelayEdit, Dlg::kDelayBar}},
    {TRF_SHOWGRAIN, {Dlg::kGrainLabel, Dlg::kGrainEdit, Dlg::kGrainBar}},
    {TRF_SHOWEFFECT, {Dlg::kEffectButton}},
    {TRF_SHOWTRANSPARENT, {Dlg::kTransparentCheck, Dlg::kTransparentColorPicker}},
    {TRF_SHOWPASSES, {Dlg::kPassesLabel, Dlg::kPassesEdit, Dlg::kPassesBar}},
    {TRF_SHOWWAND, {Dlg::kWandLabel, Dlg::kWandEdit, Dlg::kWandBar, Dlg::kWandColorPicker}},
};

bool Overlap(const qv::Rect& a, const qv::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(TransitionScenario, OnlyGrainAndPassesMoveUpIntoTheFirstRowsAndTheDialogNarrows) {
    // Measured in a first run with every row and the preview shown, and copied out so that the
    // narrow dialogs opened later can be compared with them.
    qv::Rect foreLabel, effectButton, fullWindow, preview;
    TRANSITIONPARAMS full = Params(kAllRows | TRF_SHOWPREVIEW);
    RunDialog(full, [&](qv::UserRobot& user) {
        foreLabel = user.View().GetItemWindowRect(Dlg::kForeColorLabel);
        effectButton = user.View().GetItemWindowRect(Dlg::kEffectButton);
        fullWindow = user.View().GetWindowRect();
        preview = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        user.Click(qv::kIdCancel);
    });

    // The geometry must come out the same with and without a help callback; only the visibility of
    // the Help button may differ.
    for (bool withHelp : {false, true}) {
        TRANSITIONPARAMS p = Params(TRF_SHOWGRAIN | TRF_SHOWPASSES);
        if (withHelp) p.helpCallback = &IgnoreHelp;
        qv::Rect grainLabel, passesLabel, window;
        // Each flag starts at the opposite of what is expected, so a driver that did not run would
        // fail the checks instead of passing them.
        bool helpShown = !withHelp, previewShown = true, foreShown = true;
        RunDialog(p, [&](qv::UserRobot& user) {
            qv::DialogView& view = user.View();
            grainLabel = view.GetItemWindowRect(Dlg::kGrainLabel);
            passesLabel = view.GetItemWindowRect(Dlg::kPassesLabel);
            window = view.GetWindowRect();
            helpShown = view.IsItemVisible(qv::kIdHelp);
            previewShown = view.IsItemVisible(Dlg::kPreviewArea) || view.IsItemVisible(Dlg::kPreviewButton);
            foreShown = view.IsItemVisible(Dlg::kForeColorPicker);
            user.Click(qv::kIdCancel);
        });
        // Grain takes the height where the fore colour row stands in the full dialog, and Passes
        // the height of the Effect button, so each column closes up on its own.
        EXPECT_EQ(grainLabel.top, foreLabel.top);
        EXPECT_EQ(passesLabel.top, effectButton.top);
        // The dialog loses exactly the width of the preview area. Its height and left edge stay,
        // so the width goes from the right side.
        EXPECT_EQ(window.Width(), fullWindow.Width() - preview.Width());
        EXPECT_EQ(window.Height(), fullWindow.Height());
        EXPECT_EQ(window.left, fullWindow.left);
        EXPECT_EQ(helpShown, withHelp);
        EXPECT_FALSE(previewShown);
        EXPECT_FALSE(foreShown);
    }
}

// Rows close up as wholes: every control of a shown row, the last one of its
// column included, keeps its place within the row, and no two shown rows
// overlap.
TEST_F(TransitionScenario, NoTwoShownRowsOverlapForAnyCombinationOfRows) {
    // Each control's place relative to its row's first control, with every row shown.
    auto placesInRows = [](qv::DialogView& view) {
        // One flat entry per control in kRows order, 20 in all: rows of 2, 2, 3, 3, 1, 2, 3 and 4
        // controls. The Wand row, for example, starts at index 16.
        std::vector<qv::Point> places;
        for (const Row& row : kRows) {
            // Hidden rows are measured too, which keeps the indexes the same for every set of
            // flags. Their places mean nothing for the layout, so the comparison below passes over
            // them.
            const qv::Rect first = view.GetItemWindowRect(row.controls.front());
            for (int32_t id : row.controls) {
                const qv::Rect r = view.GetItemWindowRect(id);
                // Offsets within the row, not window positions, because a row may move up as a
                // whole while its controls must not shift against each other.
                places.push_back({r.left - first.left, r.top - first.top});
            }
        }
        return places;
    };
    std::vector<qv::Point> fullPlaces;
    TRANSITIONPARAMS full = Params(kAllRows | TRF_SHOWPREVIEW);
    RunDialog(full, [&](qv::UserRobot& user) {
        fullPlaces = placesInRows(user.View());
        user.Click(qv::kIdCancel);
    });
    // Bit r of the counter shows row kRows[r], so 256 values cover every subset of the eight rows.
    // Combination 5 has bits 0 and 2 set and shows the fore colour and delay rows; combination 0
    // shows no row at all.
    for (uint32_t combination = 0; combination < 256; ++combination) {
        uint32_t flags = TRF_SHOWPREVIEW;
        for (size_t r = 0; r < 8; ++r)
            if (combination & (1u << r)) flags |= kRows[r].flag;
        TRANSITIONPARAMS p = Params(flags);
        std::vector<std::pair<size_t, qv::Rect>> shown;
        std::vector<qv::Point> places;
        // Set by a mismatch in either direction: a control visible without its flag, or one
        // missing although its flag is set.
        bool hiddenShown = false;
        RunDialog(p, [&](qv::UserRobot& user) {
            places = placesInRows(user.View());
            for (size_t r = 0; r < 8; ++r)
                for (int32_t id : kRows[r].controls) {
                    const bool visible = user.View().IsItemVisible(id);
                    if (visible != ((flags & kRows[r].flag) != 0)) hiddenShown = true;
                    // The row index travels with the rectangle so that controls of one row are not
                    // tested against each other later.
                    if (visible) shown.push_back({r, user.View().GetItemWindowRect(id)});
                }
            user.Click(qv::kIdCancel);
        });
        // Asserted here and not in the driver, because a fatal assertion returns only from the
        // function it stands in: inside the lambda it would skip the Cancel click and let the test
        // go on.
        ASSERT_FALSE(hiddenShown) << "flags " << std::hex << flags;
        size_t place = 0;
        for (size_t r = 0; r < 8; ++r)
            for (int32_t id : kRows[r].controls) {
                if (flags & kRows[r].flag)
                    ASSERT_TRUE(places[place] == fullPlaces[place])
                        << "flags " << std::hex << flags << std::dec << ": control " << id << " left its row's place";
                // Advances for hidden controls as well, otherwise the index would fall out of step
                // with the 20 entries as soon as one row is hidden.
                ++place;
            }
        // Starting j after i takes each pair once; pairs from the same row are left out.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i].first != shown[j].first)
                    ASSERT_FALSE(Overlap(shown[i].second, shown[j].second))
                        << "flags " << std::hex << flags << ": rows " << shown[i].first << " and " << shown[j].first;
    }
}

// ---- numbers --------------------------------------------------------------------------

TEST_F(TransitionScenario, DelayPastedAsAThousandIsRefusedAndTypedDigitByDigitStopsAtAHundred) {
    TRANSITIONPARAMS p = Params(kAllButPreview);
    // A value that none of the typed texts produces, so finding it again after the paste shows
    // that the refused text was not stored in part.
    p.delay = 7;
    uint32_t afterPaste = 0;
    int pasteBeeps = 0, fourthDigitBeeps = 0;
    std::vector<uint32_t> stored;
    int32_t barAt999 = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kDelayEdit);
        // Beeps are counted from a starting value, so any that sounded earlier in the run do not
        // matter.
        int start = user.BeepCount();
        user.View().SetItemText(Dlg::kDelayEdit, "1000");  // the whole text at once, as a paste
        pasteBeeps = user.BeepCount() - start;
        // The dialog writes accepted numbers into the caller's record while it is still open,
        // which is why the driver can read the field between two inputs.
        afterPaste = p.delay;
        // Focusing the box selects its whole text, so one Backspace empties it and the next typed
        // digit starts a new number.
        user.FocusItem(Dlg::kDelayEdit);
        user.PressBackspace();
        // One key at a time, reading the record after each, shows that every intermediate number
        // is stored: 1, then 10, then 100.
        for (char c : std::string("100")) {
            user.TypeChars(std::string(1, c));
            stored.push_back(p.delay);
        }
        start = user.BeepCount();
        // Would make 1000, one past the upper limit of 999, so the key is refused with a beep.
        user.TypeChars("0");
        fourthDigitBeeps = user.BeepCount() - start;
        // Focusing again selects the 100 left in the box; without that the digits would be added
        // to it and refused.
        user.FocusItem(Dlg::kDelayEdit);
        user.TypeChars("999");
        barAt999 = user.View().GetScrollPos(Dlg::kDelayBar);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(pasteBeeps, 1);
    EXPECT_EQ(afterPaste, 7u);
    EXPECT_EQ(stored, (std::vector<uint32_t>{1, 10, 100}));
    EXPECT_EQ(fourthDigitBeeps, 1);
    EXPECT_EQ(barAt999, 999);
    EXPECT_EQ(p.delay, 999u);
}

TEST_F(TransitionScenario, EmptiedDelayStoresZeroAndBeepsOnlyOnLeaving) {
    TRANSITIONPARAMS p = Params(kAllButPreview);
    p.delay = 35;
    // Starts at -1, a count the driver cannot produce, so a run that skipped the measurements
    // shows up as a failure.
    int beepsWhileEmpty = -1, beepsOnLeaving = -1;
    uint32_t whileEmpty = 99;
    int32_t focusAfterLeaving = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kDelayEdit);
        const int start = user.BeepCount();
        user.PressBackspace();
        beepsWhileEmpty = user.BeepCount() - start;
        whileEmpty = p.delay;
        // The dialog does not let the focus go while the box is empty: it beeps once and puts the
        // focus back into the Delay box.
        user.FocusItem(Dlg::kGrainEdit);
        // Counted from the same start as the first measurement, so the expected 1 covers both the
        // emptying and the leaving.
        beepsOnLeaving = user.BeepCount() - start;
        focusAfterLeaving = user.View().GetFocusItem();
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(beepsWhileEmpty, 0);
    EXPECT_EQ(whileEmpty, 0u);
    EXPECT_EQ(beepsOnLeaving, 1);
    EXPECT_EQ(focusAfterLeaving, Dlg::kDelayEdit);
}

TEST_F(TransitionScenario, GrainAndPassesRefuseZeroAndSixtyFiveAndTakeSixtyFour) {
    struct Case {
        int32_t edit;
        const char* typed;
        // A pointer to member lets one loop check whichever field belongs to the edit box of the
        // case.
        uint32_t TRANSITIONPARAMS::*field;
        uint32_t expected;
        int beeps;
    };
    // A refused key leaves the last accepted number in the record, so the refused zeros end at the
    // values from Params, 8 and 1. The accepted entries pass through valid numbers only: 256 is
    // stored as 2, 25 and 256 without a beep.
    const Case cases[] = {
        {Dlg::kGrainEdit, "0", &TRANSITIONPARAMS::grain, 8, 1},
        {Dlg::kPassesEdit, "0", &TRANSITIONPARAMS::passes, 1, 1},
        {Dlg::kPassesEdit, "65", &TRANSITIONPARAMS::passes, 6, 1},  // 6 taken, then 65 refused
        {Dlg::kPassesEdit, "64", &TRANSITIONPARAMS::passes, 64, 0},
        {Dlg::kGrainEdit, "256", &TRANSITIONPARAMS::grain, 256, 0},
    };
    for (const Case& c : cases) {
        // A new record for each case, since an accepted number stays in it even after Cancel.
        TRANSITIONPARAMS p = Params(kAllButPreview);
        int beeps = -1;
        RunDialog(p, [&](qv::UserRobot& user) {
            user.FocusItem(c.edit);
            const int start = user.BeepCount();
            user.TypeChars(c.typed);
            beeps = user.BeepCount() - start;
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(p.*c.field, c.expected) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
    }
}

TEST_F(TransitionScenario, ScrollsStepClampAndReachTheirEnds) {
    struct Case {
        int32_t bar;
        uint32_t TRANSITIONPARAMS::*field;
        uint32_t start;
        int32_t code;
        uint32_t expected;
    };
    // A page is 10 and the result is clamped: 250 + 10 gives 256, and 5 - 10 gives 1. Left and
    // Right jump to the ends, which start at 1 for grain and passes but at 0 for delay and wand
    // size. A line step at the upper end stays there, ThumbTrack takes the position passed in, and
    // EndScroll changes nothing.
    const Case cases[] = {
        {Dlg::kGrainBar, &TRANSITIONPARAMS::grain, 250, qv::Scroll::PageRight, 256},
        {Dlg::kGrainBar, &TRANSITIONPARAMS::grain, 5, qv::Scroll::PageLeft, 1},
        {Dlg::kGrainBar, &TRANSITIONPARAMS::grain, 50, qv::Scroll::Left, 1},
        {Dlg::kPassesBar, &TRANSITIONPARAMS::passes, 30, qv::Scroll::Left, 1},
        {Dlg::kDelayBar, &TRANSITIONPARAMS::delay, 30, qv::Scroll::Left, 0},
        {Dlg::kWandBar, &TRANSITIONPARAMS::wandSize, 30, qv::Scroll::Left, 0},
        {Dlg::kDelayBar, &TRANSITIONPARAMS::delay, 30, qv::Scroll::Right, 999},
        {Dlg::kPassesBar, &TRANSITIONPARAMS::passes, 64, qv::Scroll::LineRight, 64},
        {Dlg::kWandBar, &TRANSITIONPARAMS::wandSize, 30, qv::Scroll::ThumbTrack, 77},
        {Dlg::kDelayBar, &TRANSITIONPARAMS::delay, 30, qv::Scroll::EndScroll, 30},
    };
    for (const Case& c : cases) {
        TRANSITIONPARAMS p = Params(kAllButPreview);
        p.*c.field = c.start;
        std::string text;
        int32_t position = -1;
        RunDialog(p, [&](qv::UserRobot& user) {
            // Every case passes position 77, but only ThumbTrack may use it; the EndScroll case
            // would end at 77 instead of 30 if the position were taken there too.
            user.Scroll(c.bar, c.code, 77);
            // The last branch takes any bar not named before it as the Wand bar, so a case for
            // another bar needs its own branch here.
            text = user.View().GetItemText(c.bar == Dlg::kGrainBar    ? Dlg::kGrainEdit
                                           : c.bar == Dlg::kPassesBar ? Dlg::kPassesEdit
                                           : c.bar == Dlg::kDelayBar  ? Dlg::kDelayEdit
                                                                      : Dlg::kWandEdit);
            position = user.View().GetScrollPos(c.bar);
            user.Click(qv::kIdCancel);
        });
        // Record, edit text and bar position are three copies of one number, and a scroll step has
        // to leave them equal.
        EXPECT_EQ(p.*c.field, c.expected) << c.bar << " code " << c.code;
        EXPECT_EQ(text, std::to_string(c.expected)) << c.bar << " code " << c.code;
        EXPECT_EQ(position, int32_t(c.expected)) << c.bar << " code " << c.code;
    }
}

TEST_F(TransitionScenario, ScrollingIsIgnoredWhileTheBoxHoldsNoValidNumber) {
    TRANSITIONPARAMS p = Params(kAllButPreview);
    p.grain = 40;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kGrainEdit);
        user.TypeChars("0");  // refused: the record keeps 40
        // A step taken from the stored number would give 41. The scroll goes by what the box
        // holds, and that is not a valid number now.
        user.Scroll(Dlg::kGrainBar, qv::Scroll::LineRight);
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(p.grain, 40u);
}

// ---- fill styles ------------------------------------------------------------------------

TEST_F(TransitionScenario, TheGradientEntryEnablesTheGradientButtonAndBringsBackTheLastGradient) {
    TRANSITIONPARAMS p = Params(kAllButPreview);
    // A gradient style has no entry of its own; entry 7 stands for all of them and carries the
    // current one.
    p.fillStyle = 2005;
    bool enabledAtStart = false, enabledOnPattern = true, enabledOnGradient = false;
    uint32_t afterPattern = 0;
    int32_t selectedAtStart = -1;
    std::string gradientText;
    RunDialog(p, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        selectedAtStart = view.ListGetSelection(Dlg::kFillStyleList);
        enabledAtStart = view.IsItemEnabled(Dlg::kGradientButton);
        gradientText = view.ListGetEntryText(Dlg::kFillStyleList, 7);
        // Entry 3 is a pattern, which replaces the gradient in the record and disables the button.
        // The dialog still has to remember 2005 for the next choice of entry 7.
        EXPECT_TRUE(user.ChooseListEntry(Dlg::kFillStyleList, 3));
        afterPattern = p.fillStyle;
        enabledOnPattern = view.IsItemEnabled(Dlg::kGradientButton);
        EXPECT_TRUE(user.ChooseListEntry(Dlg::kFillStyleList, 7));
        enabledOnGradient = view.IsItemEnabled(Dlg::kGradientButton);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(selectedAtStart, 7);
    EXPECT_EQ(gradientText, "Gradient");
    EXPECT_TRUE(enabledAtStart);
    EXPECT_EQ(afterPattern, 3u);
    EXPECT_FALSE(enabledOnPattern);
    EXPECT_TRUE(enabledOnGradient);
    EXPECT_EQ(p.fillStyle, 2005u);
}

TEST_F(TransitionScenario, AStyleWithoutAnEntryShowsTheFirstAndIsKept) {
    TRANSITIONPARAMS p = Params(kAllButPreview);
    // No entry stands for 500. The list falls back to entry 0 for display only, and OK must not
    // write that selection into the record.
    p.fillStyle = 500;
    int32_t selected = -1;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        selected = user.View().ListGetSelection(Dlg::kFillStyleList);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(status, DLG_STATUS_OK);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(p.fillStyle, 500u);
}

// ---- nested dialogs ------------------------------------------------------------------------

TEST_F(TransitionScenario, TheNestedPaintEffectDialogsNewEffectDisablesTheWandRow) {
    TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW | TRF_AUTOPREVIEW);
    bool wandBefore = false, wandAfter = true;
    int32_t focusAfter = 0;
    uint32_t nestedFlags = 0;
    // Used as a yes or no, not as a dialog status: 1 when the effect tree has more than 2000
    // items. nestedFlags likewise only says whether the Wand box is visible.
    int32_t nestedStatus = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        wandBefore = user.View().IsItemEnabled(Dlg::kWandEdit);
        // Has to be set before the click that opens the nested dialog, because that click returns
        // only once the nested dialog has closed.
        qv::SetModalDriver([&](qv::UserRobot& nested) {
            nestedStatus = nested.View().TreeGetCount(CQVPaintEffectDlg::kEffectTree) > 2000 ? 1 : 0;
            nestedFlags = nested.View().IsItemVisible(CQVPaintEffectDlg::kWandEdit) ? 1 : 0;
            // Effect 2061 does not use the wand while the starting effect 2000 does, so the Wand
            // box must change from enabled to disabled.
            EXPECT_TRUE(nested.SelectTreeItemByData(CQVPaintEffectDlg::kEffectTree, 2061));
            nested.Click(qv::kIdOk);
        });
        user.Click(Dlg::kEffectButton);
        wandAfter = user.View().IsItemEnabled(Dlg::kWandEdit);
        focusAfter = user.View().GetFocusItem();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(nestedStatus, 1) << "every category is offered";
    EXPECT_EQ(nestedFlags, 1u) << "the Wand row shows as in the transition dialog";
    EXPECT_TRUE(wandBefore);
    EXPECT_FALSE(wandAfter);
    EXPECT_EQ(focusAfter, Dlg::kEffectButton);
    EXPECT_EQ(p.effect, 2061u);
}

TEST_F(TransitionScenario, AGrainChosenInTheNestedDialogShowsInTheEditAndTheBar) {
    TRANSITIONPARAMS p = Params(kAllButPreview);
    std::string grainText;
    int32_t grainBar = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        qv::SetModalDriver([&](qv::UserRobot& nested) {
            nested.FocusItem(CQVPaintEffectDlg::kGrainEdit);
            // Replaces the 8 handed over from the outer dialog. The effect is left alone, so its
            // field must still be 2000 at the end.
            nested.TypeChars("30");
            nested.Click(qv::kIdOk);
        });
        user.Click(Dlg::kEffectButton);
        grainText = user.View().GetItemText(Dlg::kGrainEdit);
        grainBar = user.View().GetScrollPos(Dlg::kGrainBar);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(grainText, "30");
    EXPECT_EQ(grainBar, 30);
    EXPECT_EQ(p.grain, 30u);
    EXPECT_EQ(p.effect, 2000u);
}

TEST_F(TransitionScenario, ACancelledNestedDialogChangesNoField) {
    for (bool gradient : {true, false}) {
        TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW);
        // A gradient style is needed here because the Gradient button is disabled for a pattern
        // and its dialog could not be opened.
        p.fillStyle = 1003;
        const TRANSITIONPARAMS before = p;
        RunDialog(p, [&](qv::UserRobot& user) {
            qv::SetModalDriver([&](qv::UserRobot& nested) {
                if (gradient) {
                    nested.SelectTreeItemByData(CQVGradientDlg::kStyleTree, 2001);
                    nested.FocusItem(CQVGradientDlg::kStepsEdit);
                    nested.TypeChars("77");
                } else {
                    nested.SelectTreeItemByData(CQVPaintEffectDlg::kEffectTree, 3001);
                    nested.FocusItem(CQVPaintEffectDlg::kGrainEdit);
                    nested.TypeChars("30");
                }
                nested.Click(qv::kIdCancel);
            });
            user.Click(gradient ? Dlg::kGradientButton : Dlg::kEffectButton);
            // The outer dialog is confirmed, so an unchanged record can only be the work of the
            // nested Cancel.
            user.Click(qv::kIdOk);
        });
        // Comparing the whole record also catches a change to a field that this test does not
        // name.
        EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << (gradient ? "gradient" : "paint effect");
    }
}

TEST_F(TransitionScenario, TheNestedGradientDialogsChoicesReachTheFillFields) {
    TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW);
    p.fillStyle = 1003;
    int32_t selected = -1;
    intptr_t entryValue = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        qv::SetModalDriver([&](qv::UserRobot& nested) {
            EXPECT_TRUE(nested.SelectTreeItemByData(CQVGradientDlg::kStyleTree, 2001));
            nested.FocusItem(CQVGradientDlg::kStepsEdit);
            nested.TypeChars("77");
            nested.Click(qv::kIdOk);
        });
        user.Click(Dlg::kGradientButton);
        selected = user.View().ListGetSelection(Dlg::kFillStyleList);
        // The Gradient entry must carry the new style too, since its value is what comes back when
        // the entry is chosen again after a pattern.
        entryValue = user.View().ListGetEntryData(Dlg::kFillStyleList, 7);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(p.fillStyle, 2001u);
    EXPECT_EQ(p.gradientSteps, 77u);
    EXPECT_EQ(selected, 7);
    EXPECT_EQ(entryValue, 2001);
}

// ---- the animation and the two ends ------------------------------------------------------------

TEST_F(TransitionScenario, CancelDuringAnAnimationStopsItAndASecondCancelCloses) {
    TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW);
    p.delay = 20;
    // The finest grain and three passes give the animation many steps, so the posted click meets
    // it while it is still playing.
    p.grain = 1;
    p.passes = 3;
    bool endedAfterFirst = true, listEnabledAfter = false;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kWandEdit);
        user.TypeChars("9");  // kept after Cancel
        user.PostClick(qv::kIdCancel);  // handled while the animation drains the queue
        // Returns only when the animation is over, so the lines below see the dialog after the
        // first Cancel was used up.
        user.Click(Dlg::kPreviewButton);
        endedAfterFirst = user.Ended();
        // Checks that a stopped animation leaves the controls usable again, not only one that
        // played to its end.
        listEnabledAfter = user.View().IsItemEnabled(Dlg::kFillStyleList);
        user.Click(qv::kIdCancel);
    });
    EXPECT_FALSE(endedAfterFirst);
    EXPECT_TRUE(listEnabledAfter);
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
    // Numbers go into the record as they are typed and Cancel does not take them back, so the 9
    // survives both Cancels.
    EXPECT_EQ(p.wandSize, 9u);
}

TEST_F(TransitionScenario, EscapeStopsTheAnimationAndNeverReachesTheDialog) {
    TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW);
    // A gradient style, so that the Gradient button is enabled beforehand and must be enabled
    // again after the stop.
    p.fillStyle = 1000;
    p.delay = 20;
    p.grain = 1;
    p.passes = 3;
    bool ended = true, gradientEnabled = false;
    int32_t focus = 0;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        // Sets the place to which the focus must return when the animation ends.
        user.FocusItem(Dlg::kGrainEdit);
        user.PostEscape();
        user.Click(Dlg::kPreviewButton);
        ended = user.Ended();
        gradientEnabled = user.View().IsItemEnabled(Dlg::kGradientButton);
        focus = user.View().GetFocusItem();
        // The status must come from this click. Had Escape reached the dialog, the run would have
        // ended with DLG_STATUS_CANCEL.
        user.Click(qv::kIdOk);
    });
    EXPECT_FALSE(ended);
    EXPECT_TRUE(gradientEnabled);
    EXPECT_EQ(focus, Dlg::kGrainEdit);
    EXPECT_EQ(status, DLG_STATUS_OK);
}

// The painter asks the status callback at every painting step, and the
// callback takes the queue at least once each time: the dialog's queue
// pumps count the steps of an animation.
TEST_F(TransitionScenario, OkDuringAnAnimationStopsItAndConfirms) {
    constexpr uint32_t kPasses = 3;
    TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW);
    p.grain = 1;
    p.passes = kPasses;
    // Pumps of an undisturbed animation, measured in a run of its own as the yardstick for the
    // stopped one.
    int full = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        const int before = user.View().PumpCount();
        user.Click(Dlg::kPreviewButton);
        full = user.View().PumpCount() - before;
        user.Click(qv::kIdCancel);
    });
    // At least 9 pumps make the limit used below at least 3, which leaves room for a stopped
    // animation that pumps once or twice.
    ASSERT_GE(full, int(3 * kPasses)) << "the whole animation has several steps per pass";

    int pumps = 0;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        const int before = user.View().PumpCount();
        user.PostClick(qv::kIdOk);  // handled while the animation drains the queue
        user.Click(Dlg::kPreviewButton);
        pumps = user.View().PumpCount() - before;
        // No second OK is clicked, so the confirmed status can only come from the posted click:
        // unlike Cancel, one OK both stops the animation and closes the dialog.
        user.Wait(100);
    });
    EXPECT_EQ(status, DLG_STATUS_OK);
    EXPECT_GE(pumps, 1);
    // A third of the full count stands for one pass: if the whole animation took 30 pumps, the
    // stopped one must take fewer than 10.
    EXPECT_LT(pumps, full / int(kPasses)) << "stopped within its first pass, of " << full << " pumps in all";
}

TEST_F(TransitionScenario, EachAcceptedScrollStepPlaysOneAnimationOnlyWithAutomaticPreview) {
    for (bool automatic : {true, false}) {
        TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW | (automatic ? TRF_AUTOPREVIEW : 0));
        // The steps go from 250 to 251, then to 256 because 261 is clamped, stay at 256, and go
        // back a page to 246. Three of the four change the number, hence three animations.
        p.grain = 250;
        int draws = -1;
        RunDialog(p, [&](qv::UserRobot& user) {
            // One animation counts as one draw of the preview area, and draws made while the
            // dialog opened are left out by starting from here.
            const int start = user.DrawItemCount(Dlg::kPreviewArea);
            user.Scroll(Dlg::kGrainBar, qv::Scroll::LineRight);
            user.Scroll(Dlg::kGrainBar, qv::Scroll::PageRight);
            user.Scroll(Dlg::kGrainBar, qv::Scroll::LineRight);  // at 256 already: refused
            user.Scroll(Dlg::kGrainBar, qv::Scroll::PageLeft);
            draws = user.DrawItemCount(Dlg::kPreviewArea) - start;
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(draws, automatic ? 3 : 0) << (automatic ? "automatic" : "on request");
        EXPECT_EQ(p.grain, 246u);
    }
}

// With the automatic preview a typed number plays the animation once the
// typing pauses, not at every key: the animation takes the focus to OK, and
// keys typed while it plays would go there. A scroll plays it at once.
TEST_F(TransitionScenario, ATypedNumberPlaysTheAutomaticPreviewOnceTypingPauses) {
    TRANSITIONPARAMS p = Params(kAllButPreview | TRF_SHOWPREVIEW | TRF_AUTOPREVIEW);
    std::vector<int> plays;
    int32_t focusWhileTyping = 0, focusAfterPause = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        const int start = user.DrawItemCount(Dlg::kPreviewArea);
        // Records the total since the start, not the plays since the last call, so the expected 0,
        // 1, 1, 2 reads as a running count.
        auto played = [&] { plays.push_back(user.DrawItemCount(Dlg::kPreviewArea) - start); };
        user.FocusItem(Dlg::kGrainEdit);
        user.TypeChars("123");
        played();
        focusWhileTyping = user.View().GetFocusItem();
        user.Wait(1000);
        played();
        focusAfterPause = user.View().GetFocusItem();
        // A second pause without typing shows that the delayed preview is used up after it has
        // played and does not repeat.
        user.Wait(1000);
        played();  // once
        user.Scroll(Dlg::kGrainBar, qv::Scroll::LineRight);
        played();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(plays, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(focusWhileTyping, Dlg::kGrainEdit);
    // The animation moves the focus away while it plays, so finding it in the Grain box shows that
    // it was given back.
    EXPECT_EQ(focusAfterPause, Dlg::kGrainEdit);
    EXPECT_EQ(p.grain, 124u);
}

TEST_F(TransitionScenario, StatusesOfTheRun) {
    TRANSITIONPARAMS p = Params(kAllRows | TRF_SHOWPREVIEW);
    // A bitmap is required only when the preview is shown: the same null pointer is accepted below
    // once the flags are reduced to kAllRows.
    p.bitmap = nullptr;
    p.delay = 5000;
    EXPECT_EQ(RunDialog(p, [](qv::UserRobot& user) { user.Click(qv::kIdOk); }), DLG_STATUS_NO_BITMAP);
    EXPECT_EQ(p.delay, 5000u) << "not normalised when the run is refused";

    p.flags = kAllRows;
    EXPECT_EQ(RunDialog(p, [](qv::UserRobot& user) { user.ClickCloseBox(); }), DLG_STATUS_CANCEL);
    // A delay above 999 is replaced by 20, not clamped to 999, and this happens even though the
    // dialog is closed without a confirmed choice.
    EXPECT_EQ(p.delay, 20u) << "normalised, and kept after Cancel";

    // One byte short is enough for the run to be refused.
    p.structSize = sizeof p - 1;
    EXPECT_EQ(RunDialog(p, [](qv::UserRobot& user) { user.Click(qv::kIdOk); }),
              DLG_STATUS_BAD_STRUCT_SIZE);
}

}  // namespace
