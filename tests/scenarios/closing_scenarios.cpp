// Closing a dialog while an edit box holds a value it refuses: neither
// dialog beeps or pulls the focus back into the box, however it is closed.
#include <gtest/gtest.h>

#include <functional>

#include "effect/paint_effect_dlg.h"
#include "gradient/gradient_dlg.h"
#include "scenario_support.h"

namespace {

struct Closing {
    const char* name;
    std::function<void(qv::UserRobot&)> close;
    int32_t status;
};

const Closing kClosings[] = {
    {"Cancel clicked", [](qv::UserRobot& u) { u.Click(qv::kIdCancel); }, DLG_STATUS_CANCEL},
    // The mouse pressed on Cancel takes the focus there before the click.
    {"mouse pressed on Cancel, then clicked",
     [](qv::UserRobot& u) {
         u.FocusItem(qv::kIdCancel);
         EXPECT_EQ(u.View().GetFocusItem(), qv::kIdCancel) << "the focus stays on Cancel";
         u.Click(qv::kIdCancel);
     },
     DLG_STATUS_CANCEL},
    {"close box", [](qv::UserRobot& u) { u.ClickCloseBox(); }, DLG_STATUS_CANCEL},
    {"Escape", [](qv::UserRobot& u) { u.PressEscape(); }, DLG_STATUS_CANCEL},
};

// Empties the box (its whole text is selected when it takes the focus),
// which is refused at once, then closes the dialog; the beeps of the closing.
int BeepsOfClosing(qv::UserRobot& user, int32_t edit, const Closing& closing) {
    user.FocusItem(edit);
    user.PressBackspace();
    EXPECT_EQ(user.View().GetFocusItem(), edit);
    const int before = user.BeepCount();
    closing.close(user);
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
        p.flags = 0x00000FB8;  // every row, no preview
        int beeps = -1;
        const int32_t status = RunGradientScenario(
            p, [&](qv::UserRobot& user) { beeps = BeepsOfClosing(user, CQVGradientDlg::kStepsEdit, closing); });
        EXPECT_EQ(status, closing.status);
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(p.steps, 16u);
    }
}

TEST(ClosingScenario, ThePaintEffectDialogClosesWithoutComplaint) {
    QVBITMAPHANDLE image{};
    MakeImage(image, 32, 24, 0x204060);
    Closing closings[std::size(kClosings) + 1];
    std::copy(std::begin(kClosings), std::end(kClosings), closings);
    // OK takes the last accepted values, without judging the box again.
    closings[std::size(kClosings)] = {"OK", [](qv::UserRobot& u) { u.Click(qv::kIdOk); }, DLG_STATUS_OK};
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        PAINTEFFECTPARAMS p{};
        p.structSize = sizeof p;
        p.bitmap = &image;
        p.effect = 2000;
        p.grain = 8;
        p.delay = 40;
        p.passes = 1;
        p.flags = PEF_ALLCATEGORIES | PEF_SHOWDELAY | PEF_SHOWGRAIN | PEF_SHOWPASSES | PEF_SHOWWAND |
                  PEF_SHOWTRANSPARENT;
        int beeps = -1;
        const int32_t status = RunEffectScenario(
            p, [&](qv::UserRobot& user) { beeps = BeepsOfClosing(user, CQVPaintEffectDlg::kDelayEdit, closing); });
        EXPECT_EQ(status, closing.status);
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(p.delay, 40u);
    }
    Q_FreeBitmap(&image);
}

}  // namespace
