// The text dialog as a user meets it, on either backend: the checks before
// it opens, the sample text's limit, the font and who owns it, the angle
// edit, the shadow edits, the style and alignment lists, the foreground
// image, and the layout the flags ask for.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qv/platform/font.h"
#include "scenario_support.h"
#include "../support/image_fixtures.h"
#include "text/text_catalogue.h"
#include "text/text_dlg.h"

#if defined(QV_WIN32_BACKEND)
#include <windows.h>

#include "../support/gdi_objects.h"
#else
#include "qv/headless/headless.h"
#endif

namespace {

using Dlg = CQVTextDlg;

// Most tests start from this set and clear single bits to hide one row, so a test that needs a row
// gone masks its flag out instead of listing the others.
constexpr uint32_t kAllRows = qv::testing::kTextFull;

// The record a caller would own. The char arrays lie side by side without padding, so a write just
// past either end of buffer lands in a canary. The dialog gets pointers into this struct, which
// must therefore outlive the run.
struct TextRecord {
    char canaryBefore[8];
    char buffer[64];
    char canaryAfter[8];
    QVBITMAPHANDLE fore;  // empty
};

// The result points into text, so text must stay where it is for as long as the parameters are
// used. Fields not set here are zero: there is no font, and alignment, word wrap and the
// foreground image tick are off.
TEXTPARAMS MakeParams(uint32_t flags, TextRecord& text, uint32_t textMax = 64) {
    // A non-zero fill makes even a stray zero byte visible. "Sample" takes 7 bytes with its
    // terminator, so bytes 7 to 63 of the buffer still hold 0x5A.
    std::memset(&text, 0x5A, sizeof text);
    // This must follow the fill, which would otherwise leave 0x5A bytes in the handle where an
    // empty one is expected.
    std::memset(&text.fore, 0, sizeof text.fore);
    std::strcpy(text.buffer, "Sample");
    TEXTPARAMS p{};
    p.structSize = sizeof p;
    p.text = text.buffer;
    p.textMax = textMax;
    p.foreBitmap = &text.fore;
    p.angle = 0;
    // Style 1 enables the border colour but no shadow control; tests that work in the shadow edits
    // set style 7 themselves.
    p.style = 1;
    p.textColor = 0x0000FF;
    p.borderColor = 0xFF0000;
    p.shadowColor = 0x00FF00;
    p.shadowX = 3;
    p.shadowY = 4;
    p.flags = flags;
    return p;
}

// A handle counts as a font if it can still be described, which is how the tests tell a deleted
// font from a live one.
bool IsFont(QVDLG_HFONT font) {
    qv::LogFont description{};
    return font && qv::GetFontDescription(font, description);
}

// With the Font button shown, the font the dialog made stays in the record after OK and after
// Cancel alike, so nearly every test ends by deleting p.font.
void DeleteFont(QVDLG_HFONT font) { qv::DeleteFontObject(font); }

// The caller owns the result. The face name is copied without a length check and must fit faceName
// with its terminator.
QVDLG_HFONT MakeFont(const char* face, int32_t height) {
    qv::LogFont description{};
    description.height = height;
    description.weight = 400;
    std::strcpy(description.faceName, face);
    return static_cast<QVDLG_HFONT>(qv::CreateFontObject(description));
}

// Types into an edit as the user does: focus (whole text selected), keys.
void TypeInto(qv::UserRobot& user, int32_t edit, const std::string& text) {
    user.FocusItem(edit);
    // Typing no characters would leave the selected text in place; Backspace erases the selection
    // and so really empties the edit.
    if (text.empty()) user.PressBackspace();
    else user.TypeChars(text);
}

// 4000 tenths are 400 degrees, more than the 3600 accepted at opening. The angle is zeroed in the
// record itself and Cancel does not bring the old value back, so both buttons must give 0.
TEST(TextScenario, OutOfRangeAngleIsZeroAfterOkAndCancel) {
    for (int32_t button : {qv::kIdOk, qv::kIdCancel}) {
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows, text);
        p.angle = 4000;
        std::string shown;
        const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
            shown = user.View().GetItemText(Dlg::kAngleEdit);
            user.Click(button);
        });
        EXPECT_EQ(status, button == qv::kIdOk ? DLG_STATUS_OK : DLG_STATUS_CANCEL);
        EXPECT_EQ(p.angle, 0);
        EXPECT_EQ(shown, "0.00");
        DeleteFont(p.font);
    }
}

TEST(TextScenario, MissingTextOrForegroundImageFailsWithoutOpening) {
    struct Case {
        uint32_t flags;
        bool withText;
        int32_t status;
    };
    // With both missing, as in the third case, the text decides the status, so the text check has
    // to come before the one for the image.
    const Case cases[] = {{TXF_SHOWTEXT, false, DLG_STATUS_INVALID_PARAMETER},
                          {TXF_SHOWFOREIMAGE, true, DLG_STATUS_NO_BITMAP},
                          {TXF_SHOWTEXT | TXF_SHOWFOREIMAGE, false, DLG_STATUS_INVALID_PARAMETER}};
    for (const Case& c : cases) {
        TextRecord text;
        TEXTPARAMS p = MakeParams(c.flags, text);
        if (!c.withText) p.text = nullptr;
        // The image is missing in the first case too, where its row is not asked for and must not
        // influence the status.
        p.foreBitmap = nullptr;
        bool opened = false;
        EXPECT_EQ(RunDialog(p, [&](qv::UserRobot& user) {
                      opened = true;
                      // Should the dialog open against expectation, this closes it, so that the
                      // test fails at the check of opened instead of waiting for input.
                      user.Click(qv::kIdCancel);
                  }),
                  c.status);
        EXPECT_FALSE(opened);
        EXPECT_EQ(p.font, nullptr) << "nothing was made before the checks";
    }
}

// A buffer the dialog cannot write to is treated like a null one: an error if the text row is
// shown, otherwise the dialog opens with an empty text box.
TEST(TextScenario, TextBufferThatCannotBeWrittenCountsAsNone) {
    // Static storage matters here: a const array on the stack would still lie in writable memory.
    static const char kReadOnly[] = "read-only sample";
    struct Case {
        const char* name;
        bool readOnly;       // else: a textMax far beyond the buffer
        bool showText;
        int32_t status;
    };
    const Case cases[] = {{"read-only, text row", true, true, DLG_STATUS_INVALID_PARAMETER},
                          {"too short, text row", false, true, DLG_STATUS_INVALID_PARAMETER},
                          {"read-only, no text row", true, false, DLG_STATUS_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextRecord text;
        TEXTPARAMS p = MakeParams(c.showText ? kAllRows : (kAllRows & ~TXF_SHOWTEXT), text);
        if (c.readOnly) p.text = const_cast<char*>(kReadOnly);
        else p.textMax = 0x7FFFFFFF;
        // The mark differs from the expected empty string, so a box that was never read is not
        // mistaken for an empty one.
        std::string shown = "?";
        const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
            shown = user.View().GetItemText(Dlg::kTextEdit);
            user.Click(qv::kIdOk);
        });
        EXPECT_EQ(status, c.status);
        if (status == DLG_STATUS_OK) EXPECT_EQ(shown, "") << "nothing is read through it";
        EXPECT_STREQ(text.buffer, "Sample");
        DeleteFont(p.font);
    }
}

// The button's own flag is set in both passes; the foreground image row's flag alone decides
// whether the button and the check box appear.
TEST(TextScenario, ForegroundImageButtonOnlyWithTheForegroundImageRow) {
    for (uint32_t extra : {0u, unsigned(TXF_SHOWFOREIMAGE)}) {
        TextRecord text;
        TEXTPARAMS p = MakeParams((kAllRows & ~TXF_SHOWFOREIMAGE) | TXF_SHOWFOREIMAGEBUTTON | extra, text);
        // Both start as true, so the pass that expects hidden controls cannot succeed without
        // having looked at them.
        bool shown = true, check = true;
        RunDialog(p, [&](qv::UserRobot& user) {
            shown = user.View().IsItemVisible(Dlg::kForeImageButton);
            check = user.View().IsItemVisible(Dlg::kUseForeImageCheck);
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(shown, extra != 0);
        EXPECT_EQ(check, extra != 0);
        DeleteFont(p.font);
    }
}

// One byte of textMax is kept for the terminator. The box must apply that limit while typing, so
// that the user never sees characters that OK would drop.
TEST(TextScenario, SampleTextKeepsTextMaxLessOneCharacters) {
    struct Case {
        uint32_t textMax;
        const char* record;   // the record's text as the dialog opens
        const char* opened;   // what the box shows then
        const char* typed;    // and after 20 characters are typed over it
        const char* written;  // after Backspace and "xyz"; null: nothing written at all
    };
    // With textMax 8 the box holds 7 characters: "abcdefg" loses its g, x takes the free place, y
    // and z are refused, which gives "abcdefx". With 1 there is room for the terminator only, so
    // OK replaces "Sample" by an empty string. With 0 not even that is written and "Sample" stays.
    const Case cases[] = {{8, "Sample", "Sample", "abcdefg", "abcdefx"},
                          {4, "Sample", "Sam", "abc", "abx"},  // no terminator within textMax: cut to what is kept
                          {1, "Sample", "", "", ""},
                          {0, "Sample", "", "", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textMax);
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows, text, c.textMax);
        std::strcpy(text.buffer, c.record);
        // The snapshot has to be taken after the text is in place and before the dialog runs,
        // since the comparisons below treat it as the untouched state.
        TextRecord before = text;
        std::string opened, typed, afterBackspace;
        RunDialog(p, [&](qv::UserRobot& user) {
            opened = user.View().GetItemText(Dlg::kTextEdit);
            TypeInto(user, Dlg::kTextEdit, "abcdefghijklmnopqrst");
            typed = user.View().GetItemText(Dlg::kTextEdit);
            // A box at its limit takes a character again once one is erased.
            user.PressBackspace();
            user.TypeChars("xyz");
            afterBackspace = user.View().GetItemText(Dlg::kTextEdit);
            user.Click(qv::kIdOk);
        });
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(typed, c.typed) << "the box takes no more than OK keeps";
        EXPECT_EQ(afterBackspace, c.written ? c.written : "");
        if (c.written) {
            EXPECT_STREQ(text.buffer, c.written);
            // For textMax 8 this compares bytes 8 to 63, which must keep their fill.
            EXPECT_EQ(std::memcmp(text.buffer + c.textMax, before.buffer + c.textMax, sizeof text.buffer - c.textMax), 0)
                << "nothing past textMax";
        } else {
            // The whole record is compared here, the canaries and the image handle included.
            EXPECT_EQ(std::memcmp(&text, &before, sizeof text), 0) << "a buffer of size 0 gets nothing";
        }
        EXPECT_EQ(std::memcmp(text.canaryBefore, before.canaryBefore, 8), 0);
        EXPECT_EQ(std::memcmp(text.canaryAfter, before.canaryAfter, 8), 0);
        DeleteFont(p.font);
    }
}

// The style goes into the record as soon as it is chosen, while the text is copied there only on
// OK. Cancel therefore undoes the one and not the other.
TEST(TextScenario, CancelKeepsANewStyleButNotANewText) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    RunDialog(p, [&](qv::UserRobot& user) {
        TypeInto(user, Dlg::kTextEdit, "changed");
        user.ChooseListEntry(Dlg::kStyleList, 11);  // code 7
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(p.style, 7u);
    EXPECT_STREQ(text.buffer, "Sample");
    DeleteFont(p.font);
}

// The known codes are 0 to 11. For any other code the list shows position 0, but OK must not write
// that entry's code back: only a choice by the user replaces the 12.
TEST(TextScenario, UnknownStyleShowsTheFirstEntryDisablesItsControlsAndStays) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    p.style = 12;
    int32_t selected = -1;
    bool borderEnabled = true, shadowEnabled = true, offsetEnabled = true, borderAfterPick = false;
    RunDialog(p, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        selected = view.ListGetSelection(Dlg::kStyleList);
        borderEnabled = view.IsItemEnabled(Dlg::kBorderColorPicker);
        shadowEnabled = view.IsItemEnabled(Dlg::kShadowColorPicker);
        offsetEnabled = view.IsItemEnabled(Dlg::kShadowXEdit);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(borderEnabled);
    EXPECT_FALSE(shadowEnabled);
    EXPECT_FALSE(offsetEnabled);
    EXPECT_EQ(p.style, 12u);

    // The second run starts from the same record, still with style 12 and with the font the first
    // run left in it, so one deletion at the end is enough.
    RunDialog(p, [&](qv::UserRobot& user) {
        user.ChooseListEntry(Dlg::kStyleList, 2);  // code 8: a border
        borderAfterPick = user.View().IsItemEnabled(Dlg::kBorderColorPicker);
        user.Click(qv::kIdOk);
    });
    EXPECT_TRUE(borderAfterPick);
    EXPECT_EQ(p.style, 8u);
    DeleteFont(p.font);
}

// Opening puts the angle into its edit as text, and reading that text must give the same tenths.
// For 453, a conversion that cut off a product just below the integer would store 452. A full turn
// either way, 3600 or -3600, is accepted at opening and stays as it is.
TEST(TextScenario, AnglesComeBackUnchangedAfterOpeningAndCancel) {
    // Tenths whose reading as a binary product falls just below the integer.
    for (int32_t angle : {453, 901, 3, -127, -3599, 3599, 3600, -3600, 7}) {
        SCOPED_TRACE(angle);
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows, text);
        p.angle = angle;
        std::string shown;
        const int32_t status = RunDialog(p, [&](qv::UserRobot& user) {
            shown = user.View().GetItemText(Dlg::kAngleEdit);
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(status, DLG_STATUS_CANCEL);
        EXPECT_EQ(p.angle, angle) << shown;
        DeleteFont(p.font);
    }
}

// All 7201 values from -3600 to 3600 go through one open dialog. The expected value is the reduced
// angle, because a full turn typed into the edit is stored as 0.
TEST(TextScenario, EveryAngleTextReadsBackThroughTheEdit) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    std::vector<std::string> wrong;
    RunDialog(p, [&](qv::UserRobot& user) {
        for (int32_t angle = -3600; angle <= 3600; ++angle) {
            // The record is read on the next line, so the edit's change must already have been
            // handled when this call returns.
            user.View().SetItemText(Dlg::kAngleEdit, AngleText(angle));
            if (p.angle != ReduceAngle(angle)) wrong.push_back(AngleText(angle) + " -> " + std::to_string(p.angle));
        }
        user.Click(qv::kIdCancel);
    });
    // The streamed part of a gtest expectation is evaluated only on failure, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " angles changed, first " << wrong.front();
    DeleteFont(p.font);
}

// Which colour and shadow controls each style leaves usable, reached from a
// style that enables all of them and from one that enables none.
TEST(TextScenario, EachStyleEnablesItsBorderAndShadowControls) {
    struct Usable {
        uint32_t code;
        bool border, shadowColor, shadowOffset;
    };
    // In the order of the list's positions.
    const Usable kStyles[] = {{0, false, false, false}, {1, true, false, false},  {8, true, false, false},
                              {2, true, true, false},   {9, true, true, false},   {3, true, false, false},
                              {10, true, false, false}, {4, true, true, false},   {11, true, true, false},
                              {5, false, true, true},   {6, false, true, true},   {7, true, true, true}};
    constexpr int32_t kAllEnabled = 11, kNoneEnabled = 0;  // positions of codes 7 and 0
    // The controls are grouped by what switches them, since those of one group must be enabled or
    // disabled together.
    const std::vector<int32_t> border = {Dlg::kBorderColorLabel, Dlg::kBorderColorPicker};
    const std::vector<int32_t> shadowColor = {Dlg::kShadowGroup, Dlg::kShadowColorLabel, Dlg::kShadowColorPicker};
    const std::vector<int32_t> shadowOffset = {Dlg::kShadowXLabel, Dlg::kShadowYLabel, Dlg::kShadowXEdit,
                                               Dlg::kShadowYEdit};
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    RunDialog(p, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        auto expectEnabled = [&](const std::vector<int32_t>& ids, bool enabled, uint32_t code, int32_t from) {
            for (int32_t id : ids)
                EXPECT_EQ(view.IsItemEnabled(id), enabled) << "control " << id << ", style " << code << " after "
                                                           << (from == kAllEnabled ? "style 7" : "style 0");
        };
        for (int32_t position = 0; position < 12; ++position) {
            const Usable& style = kStyles[position];
            // Starting from one side only would let a control pass that is never switched at all.
            // For positions 11 and 0, one of the two passes picks the entry that is already
            // selected, which must succeed and change nothing.
            for (int32_t from : {kAllEnabled, kNoneEnabled}) {
                ASSERT_TRUE(user.ChooseListEntry(Dlg::kStyleList, from));
                ASSERT_TRUE(user.ChooseListEntry(Dlg::kStyleList, position));
                // Read while the dialog is still open: the choice itself stores the code, not OK.
                EXPECT_EQ(p.style, style.code);
                expectEnabled(border, style.border, style.code, from);
                // Styles 5, 6 and 7 use colour and offsets; 2, 9, 4 and 11 use the colour alone.
                // The frame and the colour picker must be enabled for both kinds.
                expectEnabled(shadowColor, style.shadowColor || style.shadowOffset, style.code, from);
                expectEnabled(shadowOffset, style.shadowOffset, style.code, from);
            }
        }
        user.Click(qv::kIdOk);
    });
    DeleteFont(p.font);
}

// Degrees typed are stored as tenths and whole turns are taken off, keeping the sign. Word wrap
// can be used only at angle 0.
TEST(TextScenario, TypedAnglesAreStoredInTenthsAndReduced) {
    struct Case {
        const char* typed;
        int32_t stored;
        bool wrapEnabled;
        const char* textAfterLeaving;
    };
    // "370" gives 3700, less a turn of 3600 leaves 100; "-400" gives -4000 and so -400. The edit
    // keeps what was typed unless the stored angle is 0: "360" and "abc" both turn into "0.00"
    // once the edit is left.
    const Case cases[] = {
        {"37", 370, false, "37"},    {"370", 100, false, "370"}, {"360", 0, true, "0.00"},
        {"abc", 0, true, "0.00"},    {"-400", -400, false, "-400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows, text);
        // No case expects 150, so an angle that was not read from the typed text shows up, also
        // where 0 is expected.
        p.angle = 150;
        p.wordWrap = 1;
        int32_t stored = INT32_MIN;
        // Starting from the opposite of the expected value makes the check fail if the box's state
        // was never read.
        bool wrapEnabled = !c.wrapEnabled;
        std::string after;
        RunDialog(p, [&](qv::UserRobot& user) {
            TypeInto(user, Dlg::kAngleEdit, c.typed);
            // Taken before the focus moves, since the record must follow each key, whereas the
            // text is tidied only on leaving the edit.
            stored = p.angle;
            user.FocusItem(Dlg::kTextEdit);
            wrapEnabled = user.View().IsItemEnabled(Dlg::kWordWrapCheck);
            after = user.View().GetItemText(Dlg::kAngleEdit);
            user.Click(qv::kIdOk);
        });
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(p.angle, c.stored);
        EXPECT_EQ(wrapEnabled, c.wrapEnabled);
        EXPECT_EQ(after, c.textAfterLeaving);
        EXPECT_EQ(p.wordWrap, 1) << "the tick stays while the box is disabled";
        DeleteFont(p.font);
    }
}

// These values exceed what an int32_t of tenths can hold, and C++ leaves such a conversion from
// floating point undefined. The test fixes only the range a reduced angle lies in, -3599 to 3599,
// not which value comes out.
TEST(TextScenario, AngleTooLargeForTenthsStaysBelowAFullTurn) {
    for (const char* typed : {"99999999999999999999", "-99999999999999999999", "1e300"}) {
        SCOPED_TRACE(typed);
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows, text);
        RunDialog(p, [&](qv::UserRobot& user) {
            TypeInto(user, Dlg::kAngleEdit, typed);
            user.FocusItem(Dlg::kTextEdit);
            user.Click(qv::kIdOk);
        });
        EXPECT_GE(p.angle, -3599);
        EXPECT_LE(p.angle, 3599);
        DeleteFont(p.font);
    }
}

TEST(TextScenario, LeavingAShadowEditReadsTheAngleAgain) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    // The shadow offset edits are disabled in the default style 1; style 7 enables them.
    p.style = 7;
    int paintsOnLeaving = -1;
    std::string angleText;
    RunDialog(p, [&](qv::UserRobot& user) {
        TypeInto(user, Dlg::kAngleEdit, "0");
        user.FocusItem(Dlg::kShadowXEdit);
        // Counted once the angle edit has been left, so that only the move from X to Y adds to the
        // difference.
        const int before = user.DrawItemCount(Dlg::kPreviewArea);
        user.FocusItem(Dlg::kShadowYEdit);
        paintsOnLeaving = user.DrawItemCount(Dlg::kPreviewArea) - before;
        angleText = user.View().GetItemText(Dlg::kAngleEdit);
        user.Click(qv::kIdOk);
    });
    EXPECT_GE(paintsOnLeaving, 1);
    EXPECT_EQ(angleText, "0.00");
    DeleteFont(p.font);
}

// The offsets are read at every key: 5, 50 and 500 are stored in turn, then 5001 is refused with a
// beep, and the focus stays in the edit.
TEST(TextScenario, ShadowEditsTakeEmptyAsZeroAndRefuseOutOfRange) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    p.style = 7;
    int beeps = -1;
    int32_t focus = 0;
    int32_t afterEmpty = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        TypeInto(user, Dlg::kShadowXEdit, "");
        afterEmpty = p.shadowX;
        // Taken after the X edit was emptied, so that only beeps caused by the Y edit are counted.
        const int start = user.BeepCount();
        TypeInto(user, Dlg::kShadowYEdit, "5001");
        beeps = user.BeepCount() - start;
        focus = user.View().GetFocusItem();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(afterEmpty, 0);
    EXPECT_EQ(beeps, 1) << "5001 is refused once, at its last digit";
    EXPECT_EQ(focus, Dlg::kShadowYEdit);
    EXPECT_EQ(p.shadowY, 500) << "the last value in range stays";
    DeleteFont(p.font);
}

// Unlike an angle out of range, which becomes 0 at opening, a shadow offset out of range is only
// reported by a beep, and OK hands it back as it came.
TEST(TextScenario, ShadowOffsetOutOfRangeBeepsAtOpeningAndIsKept) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    p.shadowX = 6000;
    int beeps = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        // Read before any input, so the count covers the opening alone.
        beeps = user.BeepCount();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(p.shadowX, 6000);
    DeleteFont(p.font);
}

// Each list stands for its own group of bits. The start value selects position 2 for 0x20 and
// position 1 for 0x100; the new choices give 0x10 and 0x200, together 0x210. The alignment is
// rebuilt from the two lists, so 0x4000, which belongs to neither, is lost.
TEST(TextScenario, BothAlignmentListsOrTogether) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    p.alignment = 0x20 | 0x100 | 0x4000;  // a bit outside both groups
    int32_t first = -1, second = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        first = user.View().ListGetSelection(Dlg::kAlignment1List);
        second = user.View().ListGetSelection(Dlg::kAlignment2List);
        user.ChooseListEntry(Dlg::kAlignment1List, 1);
        user.ChooseListEntry(Dlg::kAlignment2List, 2);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(p.alignment, 0x210u);
    DeleteFont(p.font);
}

// A list without a selection reports -1, which is no position that could be turned into a code.
// The notice must be ignored entirely: no new value, no change to the enabled controls, no
// repaint.
TEST(TextScenario, ASelectionNoticeWithNothingSelectedKeepsStyleAndAlignment) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    p.style = 7;
    p.alignment = 0x20 | 0x200;
    bool shadowEnabled = false;
    int paints = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        const int start = user.DrawItemCount(Dlg::kPreviewArea);
        // A selection change with nothing selected, as automation can post it.
        for (int32_t list : {Dlg::kStyleList, Dlg::kAlignment1List, Dlg::kAlignment2List}) {
            view.ListSelectEntry(list, -1);
            // As in a Windows command message, the control's id is in the low word and the notice
            // code in the high word.
            view.PostMessage(qv::Msg::Command, uintptr_t(list) | (uintptr_t(qv::Notify::ComboSelChange) << 16), 0);
        }
        // The notices are posted, not sent, so the dialog needs time to take them from its queue
        // before the paints are counted.
        user.Wait(20);
        paints = user.DrawItemCount(Dlg::kPreviewArea) - start;
        shadowEnabled = view.IsItemEnabled(Dlg::kShadowXEdit);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(p.style, 7u);
    EXPECT_EQ(p.alignment, 0x220u);
    EXPECT_TRUE(shadowEnabled) << "the shadow controls of style 7 stay enabled";
    EXPECT_EQ(paints, 0);
    DeleteFont(p.font);
}

// Who deletes the font depends on whether the record came with one and whether the Font button is
// shown. Each block below is one such combination.
TEST(TextScenario, FontOwnership) {
    // A caller's font with the Font button hidden: kept, unchanged.
    {
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows & ~TXF_SHOWFONT, text);
        QVDLG_HFONT mine = MakeFont("Arial", -15);
        p.font = mine;
        RunDialog(p, [](qv::UserRobot& user) { user.Click(qv::kIdOk); });
        EXPECT_EQ(p.font, mine);
        EXPECT_TRUE(IsFont(mine));
        DeleteFont(mine);
    }
    // No font, the Font button hidden: the dialog's own font is gone again.
    {
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows & ~TXF_SHOWFONT, text);
        QVDLG_HFONT during = nullptr;
        RunDialog(p, [&](qv::UserRobot& user) {
            // The handle has to be copied during the run, because the record's font is null again
            // once the dialog has closed.
            during = p.font;
            user.Click(qv::kIdCancel);
        });
        EXPECT_NE(during, nullptr);
        EXPECT_EQ(p.font, nullptr);
        EXPECT_FALSE(IsFont(during));
    }
    // No font, the Font button shown: the caller gets the dialog's Tahoma.
    {
        TextRecord text;
        TEXTPARAMS p = MakeParams(kAllRows, text);
        // The angle is also expected as the orientation of the font handed back, so that the
        // caller can draw with it directly.
        p.angle = 450;
        RunDialog(p, [](qv::UserRobot& user) { user.Click(qv::kIdOk); });
        qv::LogFont description{};
        ASSERT_TRUE(p.font && qv::GetFontDescription(p.font, description));
        EXPECT_STREQ(description.faceName, "Tahoma");
        EXPECT_EQ(description.height, -12);
        EXPECT_EQ(description.orientation, 450);
        DeleteFont(p.font);
    }
}

// A cancelled font choice must leave font and colour alone; an accepted one replaces both. The old
// font is deleted by the dialog even though the caller made it, so the test must not delete mine
// again.
TEST(TextScenario, PickingAFontReplacesTheOldOneAndSetsTheColour) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    p.angle = 300;
    QVDLG_HFONT mine = MakeFont("Arial", -15);
    p.font = mine;
    // Orientation stays 0 here, so the 300 found in the final font can only come from the record's
    // angle.
    qv::LogFont picked{};
    picked.height = -24;
    picked.weight = 700;
    std::strcpy(picked.faceName, "Courier New");
    QVDLG_HFONT afterCancel = nullptr;
    uint32_t colorAfterCancel = 0;
    RunDialog(p, [&](qv::UserRobot& user) {
        user.ChooseFontWith(Dlg::kFontButton, false, picked, 0x123456);
        afterCancel = p.font;
        colorAfterCancel = p.textColor;
        user.ChooseFontWith(Dlg::kFontButton, true, picked, 0x00AA55);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(afterCancel, mine);
    EXPECT_EQ(colorAfterCancel, 0x0000FFu);
    EXPECT_FALSE(IsFont(mine)) << "the font the record held is deleted when another is picked";
    qv::LogFont description{};
    ASSERT_TRUE(qv::GetFontDescription(p.font, description));
    EXPECT_STREQ(description.faceName, "Courier New");
    EXPECT_EQ(description.height, -24);
    EXPECT_EQ(description.orientation, 300);
    EXPECT_EQ(p.textColor, 0x00AA55u);
#if !defined(QV_WIN32_BACKEND)
    // This is the second of the two requests. That it still starts with Arial and the old colour
    // shows that the cancelled one left nothing behind.
    const qv::headless::FontChooserRecord request = qv::headless::LastFontChooserRequest();
    EXPECT_EQ(request.structSize, sizeof(void*) == 4 ? 60u : 104u) << "CHOOSEFONT's size in this process";
    EXPECT_EQ(request.flags, 0x00040141u);
    EXPECT_EQ(request.color, 0x0000FFu);
    EXPECT_STREQ(request.start.faceName, "Arial");
#endif
    DeleteFont(p.font);
}

TEST(TextScenario, ForegroundPlaceholderAndLoadedImageStayAfterCancel) {
    // A full path: the open-file dialog starts in a folder of its own.
    const std::string path = std::filesystem::absolute("text_scenario_fore.bmp").string();
    ASSERT_TRUE(qv::fixtures::WriteFile(path, qv::fixtures::MakeBmp(9, 7)));
    TextRecord text;
    // A reference, so that the callback sees the handle change while the dialog runs.
    QVBITMAPHANDLE& fore = text.fore;
    TEXTPARAMS p = MakeParams(kAllRows | TXF_SHOWFOREIMAGEBUTTON, text);
    int32_t placeholderWidth = 0;
    qv::Rect preview;
    RunDialog(p, [&](qv::UserRobot& user) {
        preview = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        user.Click(Dlg::kUseForeImageCheck);  // the automatic repaint makes the placeholder
        // Must be read before the file is chosen, since the loaded image then takes the
        // placeholder's place in the same handle.
        placeholderWidth = int32_t(fore.width);
        user.ChooseFile(Dlg::kForeImageButton, path);
        user.Click(qv::kIdCancel);
    });
    // The placeholder is 40 pixels narrower than the preview: a preview 240 wide would give 200.
    EXPECT_EQ(placeholderWidth, preview.Width() - 40);
    EXPECT_EQ(p.useForeImage, 1);
    EXPECT_TRUE(fore.flags & 1) << "the loaded image stays in the caller's handle";
    EXPECT_EQ(fore.width, 9u);
    EXPECT_EQ(fore.height, 7u);
    // Cancel does not take the image back, so it belongs to the caller, who has to free it.
    Q_FreeBitmap(&fore);
    std::remove(path.c_str());
    DeleteFont(p.font);
}

TEST(TextScenario, NothingIsPaintedAfterCancel) {
    TextRecord text;
    TEXTPARAMS p = MakeParams(kAllRows, text);
    int paintsBefore = -1, paintsAfter = -1;
    RunDialog(p, [&](qv::UserRobot& user) {
        paintsBefore = user.DrawItemCount(Dlg::kPreviewArea);
        user.Click(qv::kIdCancel);
        paintsAfter = user.DrawItemCount(Dlg::kPreviewArea);
    });
    // Without at least one paint before Cancel, the equality below would also hold for a preview
    // that never painted.
    EXPECT_GE(paintsBefore, 1);
    EXPECT_EQ(paintsAfter, paintsBefore);
    DeleteFont(p.font);
}

TEST(TextScenario, WithoutThePreviewTheDialogIsNarrowerAndItsButtonsStay) {
    qv::Rect wide, narrow, previewArea;
    qv::Rect buttonsWide[3], buttonsNarrow[3];
    const int32_t buttons[3] = {qv::kIdOk, qv::kIdCancel, qv::kIdHelp};
    // The pass with the preview must come first: the other one uses wide as the origin for its
    // button rectangles too.
    for (bool withPreview : {true, false}) {
        TextRecord text;
        TEXTPARAMS p = MakeParams(withPreview ? kAllRows : (kAllRows & ~(TXF_SHOWPREVIEW | TXF_AUTOPREVIEW)), text);
        RunDialog(p, [&](qv::UserRobot& user) {
            qv::DialogView& view = user.View();
            (withPreview ? wide : narrow) = view.GetWindowRect();
            if (withPreview) previewArea = view.GetItemWindowRect(Dlg::kPreviewArea);
            for (int i = 0; i < 3; ++i) {
                const qv::Rect r = view.GetItemWindowRect(buttons[i]);
                (withPreview ? buttonsWide : buttonsNarrow)[i] = qv::Rect{r.left - wide.left, r.top - wide.top,
                                                                         r.right - wide.left, r.bottom - wide.top};
            }
            user.Click(qv::kIdOk);
        });
        DeleteFont(p.font);
    }
    // The window loses exactly the preview's width: 500 with a preview of 200 would become 300.
    EXPECT_EQ(narrow.Width(), wide.Width() - previewArea.Width());
    EXPECT_EQ(narrow.Height(), wide.Height());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttonsNarrow[i], buttonsWide[i]) << buttons[i];
}

TEST(TextScenario, HiddenRowsCloseUp) {
    TextRecord text;
    // Only the angle row and the shadow offsets: they move up to the top.
    TEXTPARAMS p = MakeParams(TXF_SHOWANGLE | TXF_SHOWSHADOWOFFSET | TXF_SHOWPREVIEW, text);
    qv::Rect angle, textEdit, shadowX, shadowColor;
    RunDialog(p, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        angle = view.GetItemWindowRect(Dlg::kAngleLabel);
        // The text row is hidden here, but its label still has a rectangle, which tells where the
        // first row would be.
        textEdit = view.GetItemWindowRect(Dlg::kTextLabel);
        shadowX = view.GetItemWindowRect(Dlg::kShadowXLabel);
        shadowColor = view.GetItemWindowRect(Dlg::kShadowColorLabel);
        EXPECT_FALSE(view.IsItemVisible(Dlg::kTextEdit));
        // The frame has to show as soon as either shadow row does, here for the offsets alone.
        EXPECT_TRUE(view.IsItemVisible(Dlg::kShadowGroup));
        EXPECT_FALSE(view.IsItemVisible(Dlg::kShadowColorPicker));
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(angle.top, textEdit.top) << "the angle row takes the first row's place";
    // A few pixels of difference are allowed: with the hidden colour label at 100, the X label may
    // be at 103 but not at 104.
    EXPECT_LT(shadowX.top, shadowColor.top + 4) << "X and Y take the shadow colour's place";
    DeleteFont(p.font);
}

// GDI objects of the process (fonts included).
size_t GdiObjectCount() {
#if defined(QV_WIN32_BACKEND)
    return qv::testing::LiveGdiObjectCount();
#else
    // The headless backend counts fonts apart from its other objects; without the sum, a leaked
    // font would go unnoticed.
    return qv::headless::LiveGdiObjectCount() + qv::headless::LiveFontCount();
#endif
}

// A leak of a single object per run adds up to a hundred here. Every case must therefore free
// exactly what the dialog leaves to the caller, no more and no less.
TEST(TextScenario, HundredRunsOfEachOwnershipCaseLeaveTheGdiObjectCount) {
    struct Case {
        const char* name;
        bool fontButton;
        bool callerFont;
        bool pickFont;
    };
    const Case cases[] = {{"caller's font kept", false, true, false},
                          {"default font deleted by the run", false, false, false},
                          {"default font handed to the caller", true, false, false},
                          {"picked font replaces the caller's", true, true, true}};
    qv::LogFont picked{};
    picked.height = -18;
    std::strcpy(picked.faceName, "Arial");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One run first, so that what a first run sets up once is not counted.
        for (int warmUp = 0; warmUp < 2; ++warmUp) {
            const size_t before = GdiObjectCount();
            for (int run = 0; run < (warmUp ? 100 : 1); ++run) {
                TextRecord text;
                TEXTPARAMS p = MakeParams(c.fontButton ? kAllRows : (kAllRows & ~TXF_SHOWFONT), text);
                p.useForeImage = 1;  // the preview makes and releases a device context of the placeholder
                QVDLG_HFONT mine = c.callerFont ? MakeFont("Arial", -14) : nullptr;
                p.font = mine;
                RunDialog(p, [&](qv::UserRobot& user) {
                    if (c.pickFont) user.ChooseFontWith(Dlg::kFontButton, true, picked, 0x00FF00);
                    user.Click(qv::kIdOk);
                });
                if (p.font) DeleteFont(p.font);
                // If the caller's font was kept, p.font is the same handle and is already deleted;
                // if another was picked, the dialog deleted mine. Both checks together prevent a
                // second deletion.
                if (mine && mine != p.font && IsFont(mine)) DeleteFont(mine);
                // The placeholder made for the preview stays in the record's handle and would
                // otherwise add to the count with every run.
                Q_FreeBitmap(&text.fore);
            }
            if (warmUp) EXPECT_EQ(GdiObjectCount(), before);
        }
    }
}

}  // namespace
