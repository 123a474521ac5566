// The layout helpers on a small dialog of the headless backend.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <vector>

#include "common/layout.h"
#include "qv/platform/robot.h"

namespace {

// Runs the layout helpers on real modal dialogs and compares the controls' window rectangles
// before and after. A scripted driver does the work while the dialog is open, stores what it
// measured in local variables and clicks OK; the expectations follow once the dialog has closed.
// The first test moves one control and disables ranges of ids. The second lays out three option
// rows for every combination of their flags, with and without a group below them.
const qv::ControlTemplate kControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 10, 60, 50, 14, qv::kVisible | qv::kTabStop},
    {10, qv::ControlKind::Static, "a", 10, 10, 40, 9, qv::kVisible},
    {11, qv::ControlKind::Edit, "", 60, 10, 40, 13, qv::kVisible | qv::kTabStop},
    {12, qv::ControlKind::Edit, "", 60, 30, 40, 13, qv::kVisible | qv::kTabStop},
};
const qv::DialogTemplate kTemplate = {720, "Layout", 120, 80, "MS Sans Serif", 8, qv::kDialogCaption,
                                      kControls, std::size(kControls)};

// The least a modal dialog needs here: it keeps the view it is given and ends with 1 on OK, the
// value the tests expect from RunModalDialog.
class ProbeDialog : public qv::DialogController {
public:
    void AttachView(qv::DialogView* v) override { view = v; }
    bool OnInitDialog() override { return true; }
    intptr_t OnMessage(const qv::DialogMessage& m) override {
        if (m.message == qv::Msg::Command && m.control == qv::kIdOk) view->EndDialog(1);
        return 0;
    }
    qv::DialogView* view = nullptr;
};

TEST(LayoutTest, MoveItemByKeepsTheSizeAndEnableItemRangeRespectsItsBounds) {
    ProbeDialog dialog;
    qv::Rect before, after;
    // Each starts as the opposite of what is expected, so the checks fail if the driver does not
    // run.
    bool enabledAfterEmptyRange = false, enabledInRange = true, enabledOutside = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        before = view.GetItemWindowRect(12);
        qv::MoveItemBy(view, 12, 0, -29);
        after = view.GetItemWindowRect(12);

        qv::EnableItemRange(view, 12, 11, false);  // first above last: nothing
        enabledAfterEmptyRange = view.IsItemEnabled(11) && view.IsItemEnabled(12);
        qv::EnableItemRange(view, 10, 11, false);
        // Joined with "or", so that one control left enabled is enough to fail the check.
        enabledInRange = view.IsItemEnabled(10) || view.IsItemEnabled(11);
        enabledOutside = view.IsItemEnabled(12);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(qv::RunModalDialog(kTemplate, nullptr, dialog), 1);
    // The driver holds references to this test's local variables and must be gone before they are.
    qv::SetModalDriver(nullptr);
    EXPECT_EQ(after.top, before.top - 29);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.Height(), before.Height());
    EXPECT_TRUE(enabledAfterEmptyRange);
    EXPECT_FALSE(enabledInRange);
    EXPECT_TRUE(enabledOutside);
}

// Three option rows of uneven pitch (the third has a control shown apart),
// and a group below them; everything but OK starts hidden.
enum : int32_t { kRowA = 20, kRowAEdit, kRowB = 30, kRowBEdit, kRowBApart, kRowC = 40, kRowCEdit, kBelow = 50 };
// The row tops 10, 30 and 55 and the group at 75 give pitches of 20, 25 and 20, so code that
// assumed one fixed pitch would misplace something.
const qv::ControlTemplate kRowControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 100, 90, 50, 14, qv::kVisible | qv::kTabStop},
    {kRowA, qv::ControlKind::Static, "a", 10, 10, 40, 9, 0},
    {kRowAEdit, qv::ControlKind::Edit, "", 60, 9, 40, 12, qv::kTabStop},
    {kRowB, qv::ControlKind::Static, "b", 10, 30, 40, 9, 0},
    {kRowBEdit, qv::ControlKind::Edit, "", 60, 29, 40, 12, qv::kTabStop},
    {kRowBApart, qv::ControlKind::PushButton, "...", 104, 29, 12, 12, qv::kTabStop},
    {kRowC, qv::ControlKind::Static, "c", 10, 55, 40, 9, 0},
    {kRowCEdit, qv::ControlKind::Edit, "", 60, 54, 40, 12, qv::kTabStop},
    {kBelow, qv::ControlKind::GroupBox, "Below", 10, 75, 90, 20, 0},
};
const qv::DialogTemplate kRowTemplate = {721, "Rows", 160, 110, "MS Sans Serif", 8, qv::kDialogCaption,
                                         kRowControls, std::size(kRowControls)};

// Row n answers to bit n, which the test relies on when it shifts the flags by the row's index.
// The control after the braces moves with its row but is not shown with it.
const qv::OptionRow kRows[] = {
    {1u << 0, {kRowA, kRowAEdit}},
    {1u << 1, {kRowB, kRowBEdit}, kRowBApart},
    {1u << 2, {kRowC, kRowCEdit}},
};

struct LaidOut {
    std::map<int32_t, int32_t> topBefore, topAfter;
    std::map<int32_t, bool> visible;
};

// Opens a new dialog for each call, because a layout moves the controls and the next combination
// must start from the template's positions.
LaidOut LayOut(uint32_t flags, bool withBelow) {
    ProbeDialog dialog;
    LaidOut result;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Tops are read from the open dialog rather than the template, so before and after are in
        // the same units.
        for (const qv::ControlTemplate& control : kRowControls)
            result.topBefore[control.id] = view.GetItemWindowRect(control.id).top;
        if (withBelow) qv::LayOutOptionRows(view, flags, kRows, {kBelow});
        else qv::LayOutOptionRows(view, flags, kRows);
        for (const qv::ControlTemplate& control : kRowControls) {
            result.topAfter[control.id] = view.GetItemWindowRect(control.id).top;
            result.visible[control.id] = view.IsItemVisible(control.id);
        }
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(qv::RunModalDialog(kRowTemplate, nullptr, dialog), 1);
    qv::SetModalDriver(nullptr);
    return result;
}

// Each hidden row takes its own pitch (the distance from its top to the next
// row's, or to the group below the last row) off everything below it, so
// that the rows close up however many are hidden.
TEST(LayoutTest, OptionRowsShowTheirFlagsRowsAndCloseTheGapOfEveryHiddenRow) {
    for (bool withBelow : {true, false}) {
        for (uint32_t flags = 0; flags < 8; ++flags) {
            SCOPED_TRACE("flags " + std::to_string(flags) + (withBelow ? " with" : " without") + " a group below");
            const LaidOut laid = LayOut(flags, withBelow);
            const auto& before = laid.topBefore;
            // The rows' first controls, then the group below.
            const std::vector<int32_t> firsts = {kRowA, kRowB, kRowC, kBelow};
            // The sum of the pitches of the hidden rows so far. With flags 5 only the middle row
            // is hidden: the first two rows stay, and the third row and the group rise by the
            // distance between the second and third tops.
            int32_t rise = 0;
            for (size_t row = 0; row < 3; ++row) {
                const bool shown = (flags >> row) & 1;
                for (int32_t id : kRows[row].controls) {
                    EXPECT_EQ(laid.visible.at(id), shown) << id;
                    // Checked for hidden rows too: they also move up by the rows hidden above
                    // them, but not by their own pitch.
                    EXPECT_EQ(laid.topAfter.at(id), before.at(id) - rise) << id;
                }
                if (kRows[row].shownApart) {
                    EXPECT_FALSE(laid.visible.at(kRows[row].shownApart));
                    EXPECT_EQ(laid.topAfter.at(kRows[row].shownApart), before.at(kRows[row].shownApart) - rise);
                }
                // The last row has a pitch only when a group follows it; without one, hiding it
                // moves nothing.
                const bool hasNext = row + 1 < 3 || withBelow;
                if (!shown && hasNext) rise += before.at(firsts[row + 1]) - before.at(firsts[row]);
            }
            // The layout moves the group but leaves it hidden, and when the group isn't passed its
            // position must not change.
            EXPECT_FALSE(laid.visible.at(kBelow));
            EXPECT_EQ(laid.topAfter.at(kBelow), before.at(kBelow) - (withBelow ? rise : 0));
        }
    }
}

}  // namespace
