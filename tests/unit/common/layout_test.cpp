// The layout helpers on a small dialog of the headless backend.
#include <gtest/gtest.h>

#include <iterator>

#include "common/layout.h"
#include "qv/platform/robot.h"

namespace {

const qv::ControlTemplate kControls[] = {
    {1, qv::ControlKind::DefPushButton, "OK", 10, 60, 50, 14, qv::kVisible | qv::kTabStop},
    {10, qv::ControlKind::Static, "a", 10, 10, 40, 9, qv::kVisible},
    {11, qv::ControlKind::Edit, "", 60, 10, 40, 13, qv::kVisible | qv::kTabStop},
    {12, qv::ControlKind::Edit, "", 60, 30, 40, 13, qv::kVisible | qv::kTabStop},
};
const qv::DialogTemplate kTemplate = {720, "Layout", 120, 80, "MS Sans Serif", 8, qv::kDialogCaption,
                                      kControls, std::size(kControls)};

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
    bool enabledAfterEmptyRange = false, enabledInRange = true, enabledOutside = false;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        before = view.GetItemWindowRect(12);
        qv::MoveItemBy(view, 12, 0, -29);
        after = view.GetItemWindowRect(12);

        qv::EnableItemRange(view, 12, 11, false);  // first above last: nothing
        enabledAfterEmptyRange = view.IsItemEnabled(11) && view.IsItemEnabled(12);
        qv::EnableItemRange(view, 10, 11, false);
        enabledInRange = view.IsItemEnabled(10) || view.IsItemEnabled(11);
        enabledOutside = view.IsItemEnabled(12);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(qv::RunModalDialog(kTemplate, nullptr, dialog), 1);
    qv::SetModalDriver(nullptr);
    EXPECT_EQ(after.top, before.top - 29);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.Height(), before.Height());
    EXPECT_TRUE(enabledAfterEmptyRange);
    EXPECT_FALSE(enabledInRange);
    EXPECT_TRUE(enabledOutside);
}

}  // namespace
