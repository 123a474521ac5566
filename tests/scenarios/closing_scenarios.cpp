// Closing a dialog while an edit box holds a value it refuses: no dialog
// beeps or pulls the focus back into the box, however it is closed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "effect/paint_effect_dlg.h"
#include "gradient/gradient_dlg.h"
#include "scenario_support.h"
#include "shape/shape_dlg.h"
#include "text/text_dlg.h"

namespace {

// An edit box and a text it refuses ("" is typed as Backspace over the
// whole text, which the box selects when it takes the focus).
struct RefusedEntry {
    int32_t edit;
    const char* text;
};

struct Closing {
    const char* name;
    std::function<void(qv::UserRobot&, const RefusedEntry&)> close;
    int32_t status;
};

void MousePressOnCancel(qv::UserRobot& u) {
    u.FocusItem(qv::kIdCancel);
    EXPECT_EQ(u.View().GetFocusItem(), qv::kIdCancel) << "the focus stays on Cancel";
}

const Closing kClosings[] = {
    {"Cancel clicked", [](qv::UserRobot& u, const RefusedEntry&) { u.Click(qv::kIdCancel); }, DLG_STATUS_CANCEL},
    // The mouse pressed on Cancel takes the focus there before the click.
    {"mouse pressed on Cancel, then clicked",
     [](qv::UserRobot& u, const RefusedEntry&) {
         MousePressOnCancel(u);
         u.Click(qv::kIdCancel);
     },
     DLG_STATUS_CANCEL},
    // The box's text changed behind the user's back (an automation tool,
    // an input method) once the focus is on Cancel.
    {"box refused again with the mouse pressed on Cancel",
     [](qv::UserRobot& u, const RefusedEntry& entry) {
         MousePressOnCancel(u);
         u.View().SetItemText(entry.edit, entry.text);
         EXPECT_EQ(u.View().GetFocusItem(), qv::kIdCancel) << "the focus is not pulled back";
         u.Click(qv::kIdCancel);
     },
     DLG_STATUS_CANCEL},
    {"close box", [](qv::UserRobot& u, const RefusedEntry&) { u.ClickCloseBox(); }, DLG_STATUS_CANCEL},
    {"Escape", [](qv::UserRobot& u, const RefusedEntry&) { u.PressEscape(); }, DLG_STATUS_CANCEL},
};

// Puts the refused text into the box, then closes the dialog; the beeps of
// the closing.
int BeepsOfClosing(qv::UserRobot& user, const RefusedEntry& entry, const Closing& closing) {
    user.FocusItem(entry.edit);
    if (*entry.text) user.TypeChars(entry.text);
    else user.PressBackspace();
    EXPECT_EQ(user.View().GetFocusItem(), entry.edit);
    const int before = user.BeepCount();
    closing.close(user, entry);
    EXPECT_TRUE(user.Ended());
    return user.BeepCount() - before;
}

TEST(ClosingScenario, TheGradientDialogClosesWithoutComplaint) {
    for (const Closing& closing : kClosings) {
        SCOPED_TRACE(closing.name);
        GRADIENTPARAMS p{};
        p.structSize = sizeof p;
        p.gradientStyle = 1003;
        p.steps = 16;
        p.flags = qv::testing::kGradientAllRows;  // no preview
        int beeps = -1;
        const int32_t status = RunDialog(
            p, [&](qv::UserRobot& user) { beeps = BeepsOfClosing(user, {CQVGradientDlg::kStepsEdit, ""}, closing); });
        EXPECT_EQ(status, closing.status);
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(p.steps, 16u);
    }
}

TEST(ClosingScenario, ThePaintEffectDialogClosesWithoutComplaint) {
    qv::testing::TestBitmap image(qv::testing::BitmapSettings::Size(32, 24).Fill(0x204060));
    ASSERT_TRUE(image.Made());
    Closing closings[std::size(kClosings) + 1];
    std::copy(std::begin(kClosings), std::end(kClosings), closings);
    // OK takes the last accepted values, without judging the box again.
    closings[std::size(kClosings)] = {"OK", [](qv::UserRobot& u, const RefusedEntry&) { u.Click(qv::kIdOk); },
                                      DLG_STATUS_OK};
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        PAINTEFFECTPARAMS p{};
        p.structSize = sizeof p;
        p.bitmap = image.get();
        p.effect = 2000;
        p.grain = 8;
        p.delay = 40;
        p.passes = 1;
        p.flags = PEF_ALLCATEGORIES | PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWWAND |
                  PEF_SHOWTRANSPARENT;
        int beeps = -1;
        const int32_t status = RunDialog(
            p, [&](qv::UserRobot& user) { beeps = BeepsOfClosing(user, {CQVPaintEffectDlg::kDelayEdit, ""}, closing); });
        EXPECT_EQ(status, closing.status);
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(p.delay, 40u);
    }
}

TEST(ClosingScenario, TheShapeDialogClosesWithoutComplaint) {
    // Empty, the box is refused: "0" replaces it, selected.
    const RefusedEntry entries[] = {{CQVShapeDlg::kBorderWidthEdit, ""}, {CQVShapeDlg::kShadowXEdit, "-"}};
    for (const RefusedEntry& entry : entries) {
        for (const Closing& closing : kClosings) {
            SCOPED_TRACE(std::string(closing.name) + " after " + entry.text + " in " + std::to_string(entry.edit));
            SHAPEPARAMS p{};
            p.structSize = sizeof p;
            p.shape = 1000;
            p.borderWidth = 2;
            p.shadowX = 5;
            p.flags = qv::testing::kShapeRows | SHF_ALLCATEGORIES;  // no preview
            const SHAPEPARAMS before = p;
            int beeps = -1;
            const int32_t status =
                RunDialog(p, [&](qv::UserRobot& user) { beeps = BeepsOfClosing(user, entry, closing); });
            EXPECT_EQ(status, closing.status);
            EXPECT_EQ(beeps, 0);
            EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << "Cancel writes nothing";
        }
    }
}

TEST(ClosingScenario, TheTextDialogClosesWithoutComplaint) {
    // The dialog edits the record in place: the last value in range stays.
    const struct {
        RefusedEntry entry;
        int32_t TEXTPARAMS::*field;
        int32_t kept;
    } cases[] = {{{CQVTextDlg::kShadowXEdit, "5001"}, &TEXTPARAMS::shadowX, 500},
                 {{CQVTextDlg::kShadowYEdit, "-5001"}, &TEXTPARAMS::shadowY, -500}};
    for (const auto& c : cases) {
        const RefusedEntry& entry = c.entry;
        for (const Closing& closing : kClosings) {
            SCOPED_TRACE(std::string(closing.name) + " after " + entry.text + " in " + std::to_string(entry.edit));
            char buffer[16] = "Sample";
            TEXTPARAMS p{};
            p.structSize = sizeof p;
            p.text = buffer;
            p.textMax = sizeof buffer;
            p.style = 7;
            p.shadowX = 3;
            p.shadowY = 4;
            p.flags = qv::testing::kTextRows & ~TXF_SHOWFOREIMAGE;  // no foreground image, no preview
            int beeps = -1;
            const int32_t status =
                RunDialog(p, [&](qv::UserRobot& user) { beeps = BeepsOfClosing(user, entry, closing); });
            EXPECT_EQ(status, closing.status);
            EXPECT_EQ(beeps, 0);
            EXPECT_EQ(p.*c.field, c.kept);
            qv::DeleteFontObject(p.font);
        }
    }
}

}  // namespace
