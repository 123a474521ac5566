// The shape dialog as a user meets it, on either backend: the working copy
// written only on OK, the lists and edits with their refusals, the rows the
// flags show and how they close up, the preview, the background image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/image_fixtures.h"
#include "../support/test_directory.h"
#include "scenario_support.h"
#include "shape/shape_dlg.h"

namespace {

using Dlg = CQVShapeDlg;

constexpr uint32_t kAllRows = qv::testing::kShapeRows;  // rows 1 to 12 and the shadow group
// With this set the preview repaints by itself and the Preview button is hidden. Tests that need
// the button start from kAllRows and add SHF_SHOWPREVIEW and the categories themselves.
constexpr uint32_t kAllRowsAutoPreview = qv::testing::kShapeFull;

// Builds a record that the dialog accepts without a correction. The value-initialised record
// leaves both bitmap pointers and the help callback null, so a test gets the image back styles or
// the Help button only after it sets those pointers itself.
SHAPEPARAMS MakeParams(uint32_t flags = kAllRowsAutoPreview) {
    SHAPEPARAMS p{};
    p.structSize = sizeof p;
    p.shape = 1000;
    // Colours carry red in the low byte: 0x0000FF is red, 0x00FF00 green and 0xFF0000 blue.
    p.backColor = 0x0000FF;
    p.backStyle = 1;
    p.foreColor = 0x00FF00;
    p.fillStyle = 0;
    p.borderColor = 0xFF0000;
    p.borderStyle = 1;
    p.borderWidth = 2;
    p.innerHiliteColor = 0xFFFFFF;
    p.innerShadowColor = 0x404040;
    p.innerStyle = 1;
    p.innerWidth = 3;
    p.outerHiliteColor = 0xEEEEEE;
    p.outerShadowColor = 0x202020;
    p.outerStyle = 2;
    p.outerWidth = 4;
    p.shadowX = 5;
    p.shadowY = -6;
    p.shadowColor = 0x808000;
    p.flags = flags;
    return p;
}

// Compares raw bytes, pointers and any padding included, so a field added to the record later is
// covered without a change here. What a pointer leads to is not compared; tests look at the bitmap
// separately.
bool SameRecord(const SHAPEPARAMS& a, const SHAPEPARAMS& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- the working copy ----------------------------------------------------------------

TEST(ShapeScenario, CancelLeavesEveryFieldAsItWasAfterAnyChange) {
    qv::testing::TestBitmap back;
    SHAPEPARAMS p = MakeParams();
    p.backBitmap = back.get();
    // Taken after backBitmap is set, so that the later comparison covers the pointer as well.
    const SHAPEPARAMS before = p;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        EXPECT_TRUE(user.SelectTreeItemByData(Dlg::kShapeTree, 6002));
        EXPECT_TRUE(user.ChooseListEntry(Dlg::kFillStyleList, 4));
        EXPECT_TRUE(user.ChooseListEntry(Dlg::kBackStyleList, 3));  // paints a placeholder image
        user.PickColor(Dlg::kShadowColorPicker, 0x112233);
        user.FocusItem(Dlg::kOuterWidthEdit);
        user.TypeChars("77");
        // Checked while the dialog is still open. A dialog that wrote straight into the caller's
        // record and restored it on Cancel would pass the check at the end but not this one.
        EXPECT_TRUE(SameRecord(p, before)) << "the dialog works on its own copy";
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(status, DLG_STATUS_CANCEL);
    EXPECT_TRUE(SameRecord(p, before));
    // The record holds just a pointer to the bitmap, so SameRecord cannot notice an image stored
    // there; the flag of the target itself has to be read.
    EXPECT_FALSE(back->flags & QVBITMAP_FLAG_ALLOCATED) << "Cancel hands no image over";
}

TEST(ShapeScenario, OkWritesTheChangedFieldsAndNothingElse) {
    SHAPEPARAMS p = MakeParams();
    int helpUserData = 0;
    p.helpUserData = &helpUserData;
    const SHAPEPARAMS before = p;
    const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
        // The index of the chosen entry is the value expected in the record: entry 6 comes back as
        // fillStyle 6, entry 0 as innerStyle 0. Apart from the back style, changed from 1 to 2,
        // the same holds for the border and outer lists.
        user.ChooseListEntry(Dlg::kFillStyleList, 6);
        user.ChooseListEntry(Dlg::kBorderStyleList, 4);
        user.ChooseListEntry(Dlg::kInnerStyleList, 0);
        user.ChooseListEntry(Dlg::kOuterStyleList, 1);
        user.ChooseListEntry(Dlg::kBackStyleList, 2);
        // Eight pickers get eight different colours, so two fields swapped on the way back to the
        // record would fail the comparisons below.
        for (auto [picker, color] : {std::pair{Dlg::kForeColorPicker, 0x010101u}, {Dlg::kBackColorPicker, 0x020202u},
                                     {Dlg::kBorderColorPicker, 0x030303u}, {Dlg::kInnerHilitePicker, 0x040404u},
                                     {Dlg::kInnerShadowPicker, 0x050505u}, {Dlg::kOuterHilitePicker, 0x060606u},
                                     {Dlg::kOuterShadowPicker, 0x070707u}, {Dlg::kShadowColorPicker, 0x080808u}})
            user.PickColor(picker, color);
        // The edit starts with the text 2 and the record must end with 5000, not 25000, so the
        // typing has to replace what the edit held when it got the focus. 5000 is the largest
        // number accepted, and 5, 50 and 500 pass on the way.
        user.FocusItem(Dlg::kBorderWidthEdit);
        user.TypeChars("5000");
        user.FocusItem(Dlg::kShadowYEdit);
        user.TypeChars("4999");
        // Last: this shape disables the inner bevel controls.
        user.SelectTreeItemByData(Dlg::kShapeTree, 9002);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(status, DLG_STATUS_OK);
    EXPECT_EQ(p.shape, 9002u);
    EXPECT_EQ(p.fillStyle, 6u);
    EXPECT_EQ(p.borderStyle, 4u);
    EXPECT_EQ(p.innerStyle, 0u);
    EXPECT_EQ(p.outerStyle, 1u);
    EXPECT_EQ(p.backStyle, 2u);
    EXPECT_EQ(p.foreColor, 0x010101u);
    EXPECT_EQ(p.backColor, 0x020202u);
    EXPECT_EQ(p.borderColor, 0x030303u);
    EXPECT_EQ(p.innerHiliteColor, 0x040404u);
    EXPECT_EQ(p.innerShadowColor, 0x050505u);
    EXPECT_EQ(p.outerHiliteColor, 0x060606u);
    EXPECT_EQ(p.outerShadowColor, 0x070707u);
    EXPECT_EQ(p.shadowColor, 0x080808u);
    EXPECT_EQ(p.borderWidth, 5000u);
    EXPECT_EQ(p.shadowY, 4999);
    // From here on come the fields the driver left alone. Two of them, innerWidth and shadowX,
    // have an edit in the dialog; the rest belong to the caller and must come back exactly as they
    // went in.
    EXPECT_EQ(p.innerWidth, before.innerWidth);
    EXPECT_EQ(p.shadowX, before.shadowX);
    EXPECT_EQ(p.structSize, before.structSize);
    EXPECT_EQ(p.flags, before.flags);
    EXPECT_EQ(p.bitmap, before.bitmap);
    EXPECT_EQ(p.backBitmap, before.backBitmap);
    EXPECT_EQ(p.helpCallback, before.helpCallback);
    EXPECT_EQ(p.helpUserData, &helpUserData);
}

TEST(ShapeScenario, ValuesWithoutAListEntryShowNoSelectionAndComeBackUnchanged) {
    // A value that no entry stands for is kept, not corrected: the list shows no selection, and OK
    // returns the number the caller gave. The next test has the contrasting case, a back style of
    // 7, which is replaced.
    SHAPEPARAMS p = MakeParams();
    p.innerStyle = 5;
    p.fillStyle = 9;
    p.backStyle = 3;  // an image back style, but there is no background target
    int innerSelection = 0, fillSelection = 0, backSelection = 0, backEntries = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        innerSelection = user.View().ListGetSelection(Dlg::kInnerStyleList);
        fillSelection = user.View().ListGetSelection(Dlg::kFillStyleList);
        backSelection = user.View().ListGetSelection(Dlg::kBackStyleList);
        backEntries = user.View().ListGetCount(Dlg::kBackStyleList);
        // A selection change with nothing selected, as automation can post it.
        for (int32_t list : {Dlg::kInnerStyleList, Dlg::kFillStyleList, Dlg::kBackStyleList})
            user.View().PostMessage(qv::Msg::Command, uintptr_t(list) | (uintptr_t(qv::Notify::ComboSelChange) << 16), 0);
        // The messages above are only posted. The wait lets the dialog handle them before OK ends
        // it; otherwise the test could pass without the selection change ever being processed.
        user.Wait(20);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(innerSelection, -1);
    EXPECT_EQ(fillSelection, -1);
    EXPECT_EQ(backSelection, -1);
    // Without a background target the entries are 0 to 2, so back style 3 falls just outside the
    // list although it is a valid style.
    EXPECT_EQ(backEntries, 3);
    EXPECT_EQ(p.innerStyle, 5u);
    EXPECT_EQ(p.fillStyle, 9u);
    EXPECT_EQ(p.backStyle, 3u);
}

TEST(ShapeScenario, OutOfRangeValuesAreReplacedAsTheDialogOpens) {
    SHAPEPARAMS p = MakeParams();
    p.backStyle = 7;
    // One past the limit. The values here lie on both sides of the range: 5001 and 0xFFFFFFFF are
    // too large for a width, -5001 is too small for an offset, and 5000 is the last offset that
    // stays.
    p.borderWidth = 5001;
    p.outerWidth = 0xFFFFFFFF;
    p.shadowX = -5001;
    p.shadowY = 5000;
    int beeps = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        // Read before the driver does anything, so the count holds what was sounded while the
        // dialog opened.
        beeps = user.BeepCount();
        EXPECT_EQ(user.View().ListGetSelection(Dlg::kBackStyleList), 0);
        EXPECT_EQ(user.View().GetItemText(Dlg::kBorderWidthEdit), "0");
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(p.backStyle, 0u);
    EXPECT_EQ(p.borderWidth, 0u);
    EXPECT_EQ(p.outerWidth, 0u);
    EXPECT_EQ(p.shadowX, 0);
    EXPECT_EQ(p.shadowY, 5000);
    // Three beeps match the three refused numbers: border width, outer width and horizontal
    // offset. That leaves none for the back style, which goes from 7 to 0 silently.
    EXPECT_EQ(beeps, 3);
}

TEST(ShapeScenario, AShapeTheTreeDoesNotOfferBecomesTheFirstOfferedOne) {
    // The tree offers just two categories here, and shape 4002 is in neither, so the dialog falls
    // back to 1000, the first shape on offer.
    const uint32_t flags = kAllRows | SHF_CATEGORY1 | SHF_CATEGORY5;
    SHAPEPARAMS p = MakeParams(flags);
    p.shape = 4002;
    EXPECT_EQ(RunDialog(p, [](qv::UserRobot& user) { user.Click(qv::kIdOk); }), DLG_STATUS_OK);
    EXPECT_EQ(p.shape, 1000u);

    // The same categories and the same shape, but with the tree hidden: now 4002 has to survive
    // OK, because the replacement applies to a tree that is shown.
    p = MakeParams(flags | SHF_HIDESHAPETREE);
    p.shape = 4002;
    bool treeShown = true;
    EXPECT_EQ(RunDialog(p,
                               [&](qv::UserRobot& user) {
                                   treeShown = user.View().IsItemVisible(Dlg::kShapeTree);
                                   user.Click(qv::kIdOk);
                               }),
              DLG_STATUS_OK);
    EXPECT_FALSE(treeShown);
    EXPECT_EQ(p.shape, 4002u);

    // Takes both categories out again, so nothing is on offer at all. With the tree hidden this
    // still opens, and even 77 comes back; with the tree shown, a lack of categories ends the
    // dialog, as the next test checks.
    p = MakeParams((flags & ~SHF_ALLCATEGORIES) | SHF_HIDESHAPETREE);
    p.shape = 77;
    EXPECT_EQ(RunDialog(p, [](qv::UserRobot& user) { user.Click(qv::kIdOk); }), DLG_STATUS_OK);
    EXPECT_EQ(p.shape, 77u) << "a hidden tree keeps whatever shape the caller gave";
}

TEST(ShapeScenario, TheTreeShownWithoutACategoryEndsTheDialogAndKeepsTheRecord) {
    SHAPEPARAMS p = MakeParams(kAllRows | SHF_SHOWPREVIEW);
    // A back style that would be replaced by 0 if the dialog opened. The record must still hold 9
    // afterwards, which shows that corrections made during a failed start do not reach the caller.
    p.backStyle = 9;
    const SHAPEPARAMS before = p;
    // Set by the driver alone, so it stays false when the dialog ends before a user could act.
    bool driven = false;
    EXPECT_EQ(RunDialog(p, [&](qv::UserRobot&) { driven = true; }), DLG_STATUS_DIALOG_FAILED);
    EXPECT_FALSE(driven) << "the dialog never showed";
    EXPECT_TRUE(SameRecord(p, before));
}

TEST(ShapeScenario, SelectingACategoryChangesNothingAndShapesSetTheInnerBevelControls) {
    // The inner bevel rows are hidden: their controls still follow the shape.
    SHAPEPARAMS p = MakeParams((kAllRowsAutoPreview & ~(SHF_SHOWINNERSTYLE | SHF_SHOWINNERCOLORS | SHF_SHOWINNERWIDTH)));
    p.shape = 2001;
    std::vector<bool> enabled;
    // Goes through the whole id range of the inner bevel controls and expects them to agree: all
    // enabled or all disabled. The result is true only if every one is enabled, so a mixed state
    // is reported as a failure and then counted as disabled.
    auto innerEnabled = [&](qv::UserRobot& user) {
        bool all = true, none = true;
        for (int32_t id = Dlg::kFirstInnerBevelControl; id <= Dlg::kLastInnerBevelControl; ++id) {
            all = all && user.View().IsItemEnabled(id);
            none = none && !user.View().IsItemEnabled(id);
        }
        EXPECT_TRUE(all || none);
        return all;
    };
    RunDialog(p, [&](qv::UserRobot& user) {
        enabled.push_back(innerEnabled(user));
        user.SelectTreeItemByData(Dlg::kShapeTree, 3000);
        enabled.push_back(innerEnabled(user));
        // Selecting a category root must leave both the shape and the controls alone. The state
        // before it is disabled, from shape 3000, and so the same state is recorded again.
        user.SelectTreeItemByData(Dlg::kShapeTree, -1);  // the first category's root
        enabled.push_back(innerEnabled(user));
        user.SelectTreeItemByData(Dlg::kShapeTree, 1001);
        enabled.push_back(innerEnabled(user));
        user.SelectTreeItemByData(Dlg::kShapeTree, 11014);
        enabled.push_back(innerEnabled(user));
        // A root is the last selection before OK, so the record must receive the shape chosen
        // before it, 11014, and not the root's -1.
        user.SelectTreeItemByData(Dlg::kShapeTree, -1);
        user.Click(qv::kIdOk);
    });
    // In order: the starting shape 2001 enables the controls, 3000 disables them, the root changes
    // nothing, 1001 enables them again and 11014 disables them.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(p.shape, 11014u) << "a category root leaves the shape";
}

// The arguments of one help call, kept so that the test can compare them after the dialog has
// closed.
struct HelpCall {
    uint32_t kind;
    int32_t control;
    void* userData;
};
// The callback is a plain function and cannot capture a local variable, so the calls are collected
// in a global. A test has to clear it before the run whose calls it counts.
std::vector<HelpCall> gHelpCalls;
void QVDLG_API RecordHelp(uint32_t kind, int32_t control, void* userData) { gHelpCalls.push_back({kind, control, userData}); }

TEST(ShapeScenario, TheHelpButtonIsShownOnlyWithACallbackAndCallsItWithTheDialogsKind) {
    SHAPEPARAMS p = MakeParams();
    bool shownWithout = true, shownWith = false;
    RunDialog(p, [&](qv::UserRobot& user) {
        shownWithout = user.View().IsItemVisible(qv::kIdHelp);
        user.Click(qv::kIdCancel);
    });
    int userData = 0;
    // The first run ended with Cancel, so the record is still as MakeParams built it and the
    // callback is the change that makes the button appear. The address of a local serves as user
    // data, which lets the test see that the pointer is passed through untouched.
    p.helpCallback = &RecordHelp;
    p.helpUserData = &userData;
    gHelpCalls.clear();
    RunDialog(p, [&](qv::UserRobot& user) {
        shownWith = user.View().IsItemVisible(qv::kIdHelp);
        user.Click(qv::kIdHelp);
        user.Click(qv::kIdCancel);
    });
    EXPECT_FALSE(shownWithout);
    EXPECT_TRUE(shownWith);
    // An assertion rather than an expectation, because the lines below read element 0 and would
    // run past the end of an empty vector.
    ASSERT_EQ(gHelpCalls.size(), 1u);
    EXPECT_EQ(gHelpCalls[0].kind, Dlg::kKind);
    EXPECT_EQ(gHelpCalls[0].control, qv::kIdHelp);
    EXPECT_EQ(gHelpCalls[0].userData, &userData);
}

// ---- the edits ---------------------------------------------------------------------------

TEST(ShapeScenario, RefusedNumbersBeepAndLeaveZeroSelected) {
    struct Case {
        int32_t edit;
        const char* typed;  // into the whole text selected
        bool erase;         // Backspace instead
        // Widths are unsigned and offsets signed, so the field to check needs two types of member
        // pointer. Each case sets one of them and leaves the other null, and the checks at the end
        // skip the null one.
        uint32_t SHAPEPARAMS::*widthField;
        int32_t SHAPEPARAMS::*offsetField;
    } cases[] = {
        {Dlg::kBorderWidthEdit, "", true, &SHAPEPARAMS::borderWidth, nullptr},
        {Dlg::kInnerWidthEdit, "5001", false, &SHAPEPARAMS::innerWidth, nullptr},
        {Dlg::kOuterWidthEdit, "-", false, &SHAPEPARAMS::outerWidth, nullptr},
        {Dlg::kOuterWidthEdit, "x", false, &SHAPEPARAMS::outerWidth, nullptr},
        {Dlg::kShadowXEdit, "-", false, nullptr, &SHAPEPARAMS::shadowX},
        {Dlg::kShadowYEdit, "-5001", false, nullptr, &SHAPEPARAMS::shadowY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.edit));
        SHAPEPARAMS p = MakeParams();
        // Starts at -1, so that a driver that never ran cannot be taken for a run with beeps.
        int beeps = -1;
        std::string text;
        {
            RunDialog(p, [&](qv::UserRobot& user) {
                user.FocusItem(c.edit);
                // Counted from after the focus change, so that beeps from opening the dialog or
                // entering the edit are left out.
                const int before = user.BeepCount();
                // With the whole text selected, Backspace empties the edit. Empty text is refused
                // like a bad number and turns into 0.
                if (c.erase) user.PressBackspace();
                else user.TypeChars(c.typed);
                beeps = user.BeepCount() - before;
                text = user.View().GetItemText(c.edit);
                EXPECT_EQ(user.View().GetFocusItem(), c.edit);
                // The "0" is selected: the next key replaces it.
                user.TypeChars("7");
                EXPECT_EQ(user.View().GetItemText(c.edit), "7");
                user.Click(qv::kIdOk);
            });
        }
        // At least one, since text is typed key by key and may be refused more than once. For
        // -5001 the lone minus sign can be refused first, and then 5001, which is over the limit.
        EXPECT_GE(beeps, 1);
        EXPECT_EQ(text, "0");
        if (c.widthField) {
            // The 7 typed over the selected 0 is what must arrive; an edit that kept the 0 would
            // have given 70 or 07 as its text and failed inside the driver.
            EXPECT_EQ(p.*c.widthField, 7u);
        }
        if (c.offsetField) {
            EXPECT_EQ(p.*c.offsetField, 7);
        }
    }
}

TEST(ShapeScenario, TheLimitsAreTakenAndANegativeOffsetCanBePasted) {
    SHAPEPARAMS p = MakeParams();
    int beeps = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        // A single base count serves all three entries below, so the expected 0 covers the typing
        // and the paste together.
        const int before = user.BeepCount();
        user.FocusItem(Dlg::kInnerWidthEdit);
        user.TypeChars("5000");
        user.FocusItem(Dlg::kShadowXEdit);
        user.TypeChars("5000");
        // The text arrives in one piece. Typed key by key, a negative offset would start with a
        // lone minus sign, which the edit refuses, so this is the way to reach -5000.
        user.View().SetItemText(Dlg::kShadowYEdit, "-5000");  // as pasted
        beeps = user.BeepCount() - before;
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(p.innerWidth, 5000u);
    EXPECT_EQ(p.shadowX, 5000);
    EXPECT_EQ(p.shadowY, -5000);
}

// ---- back styles and the background image button ----------------------------------------

TEST(ShapeScenario, WithoutABackgroundTargetThreeBackStylesAndNoImageButton) {
    SHAPEPARAMS p = MakeParams();
    // Makes sure that the flag for the image button is set. The hidden button at the end is then
    // due to the missing background target and not to the flags.
    ASSERT_TRUE(p.flags & SHF_SHOWBACKIMAGE);
    int entries = 0;
    bool buttonShown = true;
    std::vector<std::string> texts;
    RunDialog(p, [&](qv::UserRobot& user) {
        entries = user.View().ListGetCount(Dlg::kBackStyleList);
        for (int i = 0; i < entries; ++i) texts.push_back(user.View().ListGetEntryText(Dlg::kBackStyleList, i));
        buttonShown = user.View().IsItemVisible(Dlg::kBackImageButton);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(entries, 3);
    ASSERT_EQ(texts.size(), 3u);
    // Checks the first and the last entry against the string table, so the order of the entries is
    // tested along with their number.
    EXPECT_EQ(texts[0], CQVBaseDialog::GetDlgString(1530));
    EXPECT_EQ(texts[2], CQVBaseDialog::GetDlgString(1532));
    EXPECT_FALSE(buttonShown);
}

TEST(ShapeScenario, ImageBackStylesEnableTheImageButton) {
    qv::testing::TestBitmap back;
    SHAPEPARAMS p = MakeParams();
    p.backBitmap = back.get();
    std::vector<bool> enabled;
    bool shown = false;
    int entries = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        shown = user.View().IsItemVisible(Dlg::kBackImageButton);
        entries = user.View().ListGetCount(Dlg::kBackStyleList);
        // The state on opening comes first. The record's back style is 1, which is no image style,
        // so the button starts disabled.
        enabled.push_back(user.View().IsItemEnabled(Dlg::kBackImageButton));
        for (int style : {3, 0, 4, 2}) {
            user.ChooseListEntry(Dlg::kBackStyleList, style);
            enabled.push_back(user.View().IsItemEnabled(Dlg::kBackImageButton));
        }
        user.Click(qv::kIdCancel);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(entries, 5);
    // The opening state, followed by styles 3, 0, 4 and 2 in turn: 3 and 4 use an image and enable
    // the button, the others disable it again.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true, false}));

    // The button needs the back style row.
    p.flags &= ~SHF_SHOWBACKSTYLE;
    RunDialog(p, [&](qv::UserRobot& user) {
        shown = user.View().IsItemVisible(Dlg::kBackImageButton);
        user.Click(qv::kIdCancel);
    });
    EXPECT_FALSE(shown);
}

TEST(ShapeScenario, OkAfterAnImageBackStyleHandsTheBlackPlaceholderOver) {
    qv::testing::TestBitmap back;
    SHAPEPARAMS p = MakeParams();
    p.backBitmap = back.get();
    int32_t innerWidth = 0, innerHeight = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        const qv::Rect preview = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        // The placeholder is expected to fill the preview less the inset on both sides. With a
        // preview 200 wide and an inset of 10, it would be 180 wide.
        innerWidth = preview.Width() - 2 * Dlg::kShapeInset;
        innerHeight = preview.Height() - 2 * Dlg::kShapeInset;
        user.ChooseListEntry(Dlg::kBackStyleList, 4);  // repaints: the placeholder is made
        user.Click(qv::kIdOk);
    });
    // Stops the test if no image was handed over, since the size and depth below would then mean
    // nothing.
    ASSERT_TRUE(back->flags & QVBITMAP_FLAG_ALLOCATED);
    EXPECT_EQ(int32_t(back->width), innerWidth);
    EXPECT_EQ(int32_t(back->height), innerHeight);
    EXPECT_EQ(back->bitsPerPixel, 24);
    EXPECT_EQ(p.backStyle, 4u);
}

// ---- layout --------------------------------------------------------------------------

// The rows' controls, from top to bottom, each row with its first control.
const std::vector<std::vector<int32_t>> kRows = {
    {6504, 6505, 6503}, {6508, 6509}, {6510, 6511, 6512, 6513}, {6514, 6515}, {6518, 6519}, {6516, 6517},
    {6520, 6521},       {6522, 6523, 6526, 6527},                {6524, 6525}, {6528, 6529}, {6530, 6531, 6534, 6535},
    {6532, 6533},       {6536, 6537, 6538, 6539, 6540, 6541, 6542},
};
// Runs parallel to the first twelve rows of kRows: entry 0 is the flag of the first row, entry 11
// that of the twelfth. The order is that on the screen, where the border colour comes before the
// border width, so both tables have to change together. The thirteenth row, the shadow group, has
// no entry because either of two flags shows it.
constexpr uint32_t kRowFlags[] = {SHF_SHOWBACKSTYLE,  SHF_SHOWFILLSTYLE,   SHF_SHOWCOLORS,      SHF_SHOWBORDERSTYLE,
                                  SHF_SHOWBORDERCOLOR, SHF_SHOWBORDERWIDTH, SHF_SHOWINNERSTYLE,  SHF_SHOWINNERCOLORS,
                                  SHF_SHOWINNERWIDTH, SHF_SHOWOUTERSTYLE,  SHF_SHOWOUTERCOLORS, SHF_SHOWOUTERWIDTH};

// Flattens kRows into one list of rectangles, hidden controls included. Two runs therefore give
// lists of equal length in which an index means the same control.
std::vector<qv::Rect> ControlRects(qv::DialogView& view) {
    std::vector<qv::Rect> rects;
    for (const auto& row : kRows)
        for (int32_t id : row) rects.push_back(view.GetItemWindowRect(id));
    return rects;
}

TEST(ShapeScenario, HidingOnlyTheBorderStyleRowMovesEveryLaterRowUpByOneDistance) {
    std::vector<qv::Rect> all, without;
    SHAPEPARAMS p = MakeParams();
    RunDialog(p, [&](qv::UserRobot& user) {
        all = ControlRects(user.View());
        user.Click(qv::kIdCancel);
    });
    p.flags &= ~SHF_SHOWBORDERSTYLE;
    RunDialog(p, [&](qv::UserRobot& user) {
        without = ControlRects(user.View());
        EXPECT_FALSE(user.View().IsItemVisible(6514));
        EXPECT_FALSE(user.View().IsItemVisible(6515));
        user.Click(qv::kIdCancel);
    });
    ASSERT_EQ(all.size(), without.size());
    // Controls of rows 1 to 4 stay; all later ones move by the distance
    // between the border style label and the border colour label.
    const size_t firstMoved = 3 + 2 + 4 + 2;
    // Indices into the flat list: the first three rows take 3 + 2 + 4 places, 0 to 8, so index 9
    // is control 6514 and index 11 is 6518, the first control after the hidden row.
    const size_t borderStyleLabel = 3 + 2 + 4, borderColorLabel = firstMoved;
    // Negative, since the later row lies further down: with labels at 100 and 124, dy would be
    // -24, a move upwards.
    const int32_t dy = all[borderStyleLabel].top - all[borderColorLabel].top;
    ASSERT_LT(dy, 0);
    // Indices 9 and 10 are the hidden row itself, which is expected to keep its old place. The
    // rectangles are compared without correcting for the window's position, so both dialogs have
    // to open at the same spot.
    for (size_t i = 0; i < all.size(); ++i) {
        qv::Rect expected = all[i];
        if (i >= firstMoved) expected.Offset(0, dy);
        EXPECT_EQ(without[i], expected) << "control " << i;
    }
}

// Rows that are shown lie in their order and never overlap; a drop-down
// list counts with its closed height.
void ExpectRowsApart(qv::DialogView& view, uint32_t flags) {
    // The lowest possible value, so the first shown row passes wherever it starts.
    int32_t previousBottom = INT32_MIN;
    for (size_t row = 0; row < kRows.size(); ++row) {
        // The test for row < 12 must come first, as it keeps the index inside kRowFlags; row 12 is
        // the shadow group, shown by either of its two flags.
        const bool shown = row < 12 ? (flags & kRowFlags[row]) != 0 : (flags & (SHF_SHOWSHADOWCOLOR | SHF_SHOWSHADOWOFFSET)) != 0;
        if (!shown) continue;
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        for (int32_t id : kRows[row]) {
            const qv::Rect r = view.GetItemWindowRect(id);
            // These five ids are the drop-down lists. Their lower edge is taken as 18 below the
            // top, so a list starting at 40 counts down to 58 whatever its rectangle says.
            const bool isList = id == 6505 || id == 6509 || id == 6515 || id == 6521 || id == 6529;
            top = std::min(top, r.top);
            bottom = std::max(bottom, isList ? r.top + 18 : r.bottom);
        }
        // Rows may touch, because a top equal to the previous bottom passes. The assertion leaves
        // just this function, so the caller has to ask for the failure itself.
        ASSERT_GE(top, previousBottom) << "flags 0x" << std::hex << flags << ", row " << std::dec << row + 1;
        previousBottom = bottom;
    }
}

TEST(ShapeScenario, NoTwoShownRowsOverlapForAnyCombinationOfRowFlags) {
    std::vector<uint32_t> combinations;
#if defined(QV_WIN32_BACKEND)
    // Every Wine dialog costs time: each row hidden alone, every other row, none.
    combinations = {0, 0x0AAA, 0x0555, 0x0FFF};
    // Bits number the rows of kRowFlags and are not SHF values: bit 3 gives 0x0FF7, which hides
    // only the border style row. Together with the four masks above this makes 16 dialogs.
    for (uint32_t bit = 0; bit < 12; ++bit) combinations.push_back(0x0FFF & ~(1u << bit));
#else
    // Every combination of the twelve rows, 4096 dialogs in all.
    for (uint32_t mask = 0; mask < 0x1000; ++mask) combinations.push_back(mask);
#endif
    for (uint32_t mask : combinations) {
        // The tree is hidden because no category flag is set, and a tree shown without one would
        // end the dialog. The shadow group is shown in each run, so there is a last row to check
        // the others against.
        uint32_t flags = SHF_HIDESHAPETREE | SHF_SHOWSHADOWCOLOR | SHF_SHOWSHADOWOFFSET;
        for (uint32_t bit = 0; bit < 12; ++bit)
            if (mask & (1u << bit)) flags |= kRowFlags[bit];
        SHAPEPARAMS p = MakeParams(flags);
        bool driven = false;
        RunDialog(p, [&](qv::UserRobot& user) {
            driven = true;
            ExpectRowsApart(user.View(), flags);
            user.Click(qv::kIdCancel);
        });
        // The overlap checks are made inside the driver. If the dialog failed to open, none would
        // run and the combination would seem to pass.
        ASSERT_TRUE(driven);
        // A fatal failure in ExpectRowsApart returns from that function alone; without this line
        // the loop would carry on through the remaining combinations.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(ShapeScenario, WithoutThePreviewTheDialogIsNarrowerAndTheButtonsMoveLeft) {
    qv::Rect withWindow, withoutWindow;
    std::vector<qv::Rect> withButtons, withoutButtons;
    int32_t previewWidth = 0;
    bool previewButtonShown = true, previewShown = true;
    // The Help button is measured too. It is hidden here, since no callback is set, but its
    // rectangle must move along with the other two.
    auto buttons = [](qv::DialogView& view) {
        return std::vector<qv::Rect>{view.GetItemWindowRect(qv::kIdOk), view.GetItemWindowRect(qv::kIdCancel),
                                     view.GetItemWindowRect(qv::kIdHelp)};
    };
    // Preview without the automatic mode, so that the first run shows the Preview button and its
    // absence in the second run means something.
    SHAPEPARAMS p = MakeParams(kAllRows | SHF_SHOWPREVIEW | SHF_ALLCATEGORIES);
    RunDialog(p, [&](qv::UserRobot& user) {
        withWindow = user.View().GetWindowRect();
        withButtons = buttons(user.View());
        previewWidth = user.View().GetItemWindowRect(Dlg::kPreviewArea).Width();
        EXPECT_TRUE(user.View().IsItemVisible(Dlg::kPreviewButton));
        user.Click(qv::kIdCancel);
    });
    p.flags &= ~SHF_SHOWPREVIEW;
    RunDialog(p, [&](qv::UserRobot& user) {
        withoutWindow = user.View().GetWindowRect();
        withoutButtons = buttons(user.View());
        previewButtonShown = user.View().IsItemVisible(Dlg::kPreviewButton);
        previewShown = user.View().IsItemVisible(Dlg::kPreviewArea);
        user.Click(qv::kIdCancel);
    });
    ASSERT_GT(previewWidth, 0);
    // The window loses exactly the width of the preview area and keeps its height.
    EXPECT_EQ(withoutWindow.Width(), withWindow.Width() - previewWidth);
    EXPECT_EQ(withoutWindow.Height(), withWindow.Height());
    ASSERT_EQ(withoutButtons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        qv::Rect expected = withButtons[i];
        expected.Offset(-previewWidth, 0);
        // Window rectangles are on the screen; both dialogs open at the same place.
        expected.Offset(withoutWindow.left - withWindow.left, withoutWindow.top - withWindow.top);
        EXPECT_EQ(withoutButtons[i], expected) << "button " << i;
    }
    EXPECT_FALSE(previewButtonShown);
    EXPECT_FALSE(previewShown);
}

// ---- the preview -------------------------------------------------------------------------

TEST(ShapeScenario, AutomaticPreviewRepaintsEveryAcceptedChange) {
    SHAPEPARAMS p = MakeParams();
    std::vector<int> paints;
    bool previewButtonShown = true;
    RunDialog(p, [&](qv::UserRobot& user) {
        previewButtonShown = user.View().IsItemVisible(Dlg::kPreviewButton);
        // Reads a running total, so each step below takes the difference to the count just before
        // it.
        auto count = [&] { return user.DrawItemCount(Dlg::kPreviewArea); };
        int before = count();
        user.SelectTreeItemByData(Dlg::kShapeTree, 5004);
        paints.push_back(count() - before);
        before = count();
        user.ChooseListEntry(Dlg::kFillStyleList, 2);
        paints.push_back(count() - before);
        // Choosing the entry that is already selected is no change, hence the 0 in the middle of
        // the expected list.
        before = count();
        user.ChooseListEntry(Dlg::kFillStyleList, 2);  // the same entry again
        paints.push_back(count() - before);
        before = count();
        user.PickColor(Dlg::kBorderColorPicker, 0x123456);
        paints.push_back(count() - before);
        before = count();
        user.FocusItem(Dlg::kShadowXEdit);
        // A single key, because an accepted edit repaints at once and one paint is expected: the
        // offset goes from 5 to 9.
        user.TypeChars("9");
        paints.push_back(count() - before);
        user.Click(qv::kIdOk);
    });
    EXPECT_FALSE(previewButtonShown);
    EXPECT_EQ(paints, (std::vector<int>{1, 1, 0, 1, 1}));
}

TEST(ShapeScenario, ManualPreviewRepaintsOnlyWhenPreviewIsPressed) {
    SHAPEPARAMS p = MakeParams(kAllRows | SHF_SHOWPREVIEW | SHF_ALLCATEGORIES);
    int afterChanges = -1, afterPreview = -1;
    bool previewButtonShown = false;
    RunDialog(p, [&](qv::UserRobot& user) {
        previewButtonShown = user.View().IsItemVisible(Dlg::kPreviewButton);
        const int before = user.DrawItemCount(Dlg::kPreviewArea);
        user.SelectTreeItemByData(Dlg::kShapeTree, 5004);
        user.ChooseListEntry(Dlg::kBorderStyleList, 3);
        user.PickColor(Dlg::kForeColorPicker, 0x654321);
        afterChanges = user.DrawItemCount(Dlg::kPreviewArea) - before;
        user.Click(Dlg::kPreviewButton);
        // Measured from the same base as the count before the click. The expected 1 is thus the
        // total: nothing for the three changes, then one repaint that shows them together.
        afterPreview = user.DrawItemCount(Dlg::kPreviewArea) - before;
        user.Click(qv::kIdCancel);
    });
    EXPECT_TRUE(previewButtonShown);
    EXPECT_EQ(afterChanges, 0);
    EXPECT_EQ(afterPreview, 1);
}

TEST(ShapeScenario, StyleValuesWithoutAListEntryStillShowTheShapeInThePreview) {
    // The dialog keeps such values (the list shows no selection); the
    // painter draws them as none (borders, bevels) or solid (fill).
    const struct {
        const char* what;
        uint32_t SHAPEPARAMS::*field;
        uint32_t value;
    } cases[] = {
        {"inner style 5", &SHAPEPARAMS::innerStyle, 5},
        {"outer style 3", &SHAPEPARAMS::outerStyle, 3},
        {"border style 6", &SHAPEPARAMS::borderStyle, 6},
        {"fill style 9", &SHAPEPARAMS::fillStyle, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SHAPEPARAMS p = MakeParams();
        // Only the one field departs from the usual record in each case, so a missing shape can be
        // traced to that value.
        p.*c.field = c.value;
        qv::ColorRef centre = 0, corner = 0;
        RunDialog(p, [&](qv::UserRobot& user) {
            user.View().RepaintItem(Dlg::kPreviewArea);
            const qv::Rect window = user.View().GetItemWindowRect(Dlg::kPreviewArea);
            qv::DrawContext* dc = user.View().GetItemDC(Dlg::kPreviewArea);
            ASSERT_NE(dc, nullptr);
            // Coordinates count from the corner of the preview area, so just the size of its
            // screen rectangle is used. The middle lies inside the shape, and the point 2, 2 lies
            // outside it on the background.
            centre = dc->GetPixel(window.Width() / 2, window.Height() / 2);
            corner = dc->GetPixel(2, 2);
            // The context goes back before Cancel closes the dialog it belongs to.
            user.View().ReleaseItemDC(Dlg::kPreviewArea, dc);
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(corner, 0x808080u) << "the preview's grey";
        EXPECT_EQ(centre, p.foreColor) << "the shape, filled with the fore colour";
    }
}

// ---- background images from files ----------------------------------------------------

class ShapeImageScenario : public ::testing::Test {
protected:
    // Sets an image back style and a target from the start. Both are needed to use the image
    // button: without a target it is hidden, and with another style it is disabled.
    void SetUp() override {
        params_ = MakeParams();
        params_.backBitmap = back_.get();
        params_.backStyle = 3;
    }
    // Writes the bytes under the given name into the test's own directory and returns the path
    // that the robot then chooses in the file dialog.
    std::string Fixture(const std::string& name, const qv::fixtures::Bytes& bytes) { return files_.Write(name, bytes); }

    qv::fixtures::TestDirectory files_{"qv_shape_"};
    // The record points to this bitmap, so it must live as long as the dialog runs. Google Test
    // builds a new fixture object for each test, which means that no test finds an image left by
    // another.
    qv::testing::TestBitmap back_;
    SHAPEPARAMS params_{};
};

TEST_F(ShapeImageScenario, ASecondImageReplacesTheFirstACancelledChoiceKeepsItAndOkHandsACopyOver) {
    // The two images differ in both width and height, so the size found after OK tells which of
    // them was handed over.
    const std::string png = Fixture("first.png", qv::fixtures::MakePng(9, 4));
    const std::string bmp = Fixture("second.bmp", qv::fixtures::MakeBmp(5, 6));
    int boxes = -1, paints = -1;
    const int32_t status = RunDialog(params_, [&](qv::UserRobot& user) {
        const int before = user.DrawItemCount(Dlg::kPreviewArea);
        user.ChooseFile(Dlg::kBackImageButton, png);
        user.ChooseFile(Dlg::kBackImageButton, bmp);
        user.CancelFileChoice(Dlg::kBackImageButton);
        paints = user.DrawItemCount(Dlg::kPreviewArea) - before;
        boxes = user.MessageBoxCount();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(status, DLG_STATUS_OK);
    EXPECT_EQ(boxes, 0);
    EXPECT_GE(paints, 3) << "each load repaints the automatic preview, whatever happened";
    ASSERT_TRUE(back_->flags & QVBITMAP_FLAG_ALLOCATED);
    // The second image, 5 by 6: it replaced the 9 by 4 one, and the cancelled choice after it did
    // not drop it.
    EXPECT_EQ(back_->width, 5u);
    EXPECT_EQ(back_->height, 6u);
}

TEST_F(ShapeImageScenario, AnImageBeyondThePaintersLimitsShowsInThePreview) {
    // 8200 pixels wide: green on the left half, blue on the right. Stretched
    // over the see-through shape, not the back colour (red) nor grey.
    constexpr uint32_t kWidth = 8200, kHeight = 300, kGreen = 0x00FF00, kBlue = 0xFF0000;
    // Columns 0 to 4099 are green and 4100 to 8199 blue, which makes both a missing image and one
    // cut off at the right visible in the samples below.
    const std::string bmp = Fixture("wide.bmp", qv::fixtures::MakeBmpOf(kWidth, kHeight, [](uint32_t x, uint32_t) {
                                        return x < kWidth / 2 ? kGreen : kBlue;
                                    }));
    params_.backStyle = 4;
    params_.fillStyle = 1;
    // Borders, bevels and shadow are switched off, so that none of them can cover the two sampled
    // points.
    params_.borderStyle = params_.innerStyle = params_.outerStyle = 0;
    params_.shadowX = params_.shadowY = 0;
    qv::ColorRef left = 0, right = 0;
    RunDialog(params_, [&](qv::UserRobot& user) {
        user.ChooseFile(Dlg::kBackImageButton, bmp);
        EXPECT_EQ(user.MessageBoxCount(), 0);
        const qv::Rect window = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        qv::DrawContext* dc = user.View().GetItemDC(Dlg::kPreviewArea);
        ASSERT_NE(dc, nullptr);
        // A quarter and three quarters across fall near columns 2050 and 6150 of the stretched
        // image, well away from the colour change in the middle.
        left = dc->GetPixel(window.Width() / 4, window.Height() / 2);
        right = dc->GetPixel(window.Width() * 3 / 4, window.Height() / 2);
        user.View().ReleaseItemDC(Dlg::kPreviewArea, dc);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(left, kGreen);
    EXPECT_EQ(right, kBlue);
    ASSERT_TRUE(back_->flags & QVBITMAP_FLAG_ALLOCATED) << "handed over whole on OK";
    // The full 8200, so the copy handed over was not reduced to what the preview shows.
    EXPECT_EQ(back_->width, kWidth);
}

TEST_F(ShapeImageScenario, CancelAfterLoadingWritesNothing) {
    const std::string png = Fixture("image.png", qv::fixtures::MakePng(9, 4));
    const SHAPEPARAMS before = params_;
    EXPECT_EQ(RunDialog(params_,
                               [&](qv::UserRobot& user) {
                                   user.ChooseFile(Dlg::kBackImageButton, png);
                                   user.Click(qv::kIdCancel);
                               }),
              DLG_STATUS_CANCEL);
    // The loaded image lives in the dialog until OK, so neither the record nor the target bitmap
    // may show a trace of it.
    EXPECT_TRUE(SameRecord(params_, before));
    EXPECT_FALSE(back_->flags & QVBITMAP_FLAG_ALLOCATED);
}

TEST_F(ShapeImageScenario, ABrokenFileShowsTheErrorAndKeepsTheLoadedImage) {
    const std::string good = Fixture("good.bmp", qv::fixtures::MakeBmp(7, 3));
    // Plain text under a .png name: the file can be opened and read, so the failure has to come
    // from decoding its content.
    const std::string text = "not an image\n";
    const std::string broken = Fixture("broken.png", qv::fixtures::Bytes(text.begin(), text.end()));
    int boxes = -1;
    RunDialog(params_, [&](qv::UserRobot& user) {
        user.ChooseFile(Dlg::kBackImageButton, good);
        user.ChooseFile(Dlg::kBackImageButton, broken);
        boxes = user.MessageBoxCount();
        user.Click(qv::kIdOk);
    });
    // One box for two choices: the good file loads without a message and the broken one reports
    // its error once.
    EXPECT_EQ(boxes, 1);
    ASSERT_TRUE(back_->flags & QVBITMAP_FLAG_ALLOCATED);
    // Still 7 by 3, the good image. A failed load must leave the earlier one in place, and OK then
    // hands that one over.
    EXPECT_EQ(back_->width, 7u);
    EXPECT_EQ(back_->height, 3u);
}

}  // namespace
