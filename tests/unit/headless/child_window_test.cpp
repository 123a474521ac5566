// Framework child windows of the headless backend (the image viewer's
// window): how they take over an identifier, when they paint, and the item
// DCs that draw on a control's pixels outside a paint.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "dialog_fixture.h"

namespace headless_test {
namespace {

using qv::Rect;

// Exercises windows that the dialog view creates in place of a control, and the drawing contexts
// it lends out for a control. RunWith opens the fixture's dialog and runs the lambda as its user;
// a test creates the child window with the RecordingWindow as handler, and the backend calls
// OnPaint when the window has to be drawn. Paints are judged by the recorded list and by the
// pixels of ItemSurface. Lent contexts are judged by counters that outlive a dialog, so the tests
// compare them with values taken beforehand.
constexpr qv::ColorRef kPaintColor = qv::Rgb(0, 128, 255);

// A child window that records its paints and marks the top-left pixel.
class RecordingWindow : public qv::ChildWindowHandler {
public:
    struct Paint {
        qv::DrawContext* dc;
        Rect clientRect;
    };
    std::vector<Paint> paints;
    void OnPaint(qv::DrawContext& dc, const Rect& clientRect) override {
        // The address of the context is kept for comparison with ItemSurface. A resize gives the
        // window another surface, so a recorded pointer is not meant for drawing later.
        paints.push_back({&dc, clientRect});
        dc.SetPixel(0, 0, kPaintColor);
    }
};

class ChildWindowTest : public DialogTest {
protected:
    // Lives in the fixture, so the handler outlasts the dialog that calls it.
    RecordingWindow window;
};

TEST_F(ChildWindowTest, AChildWindowTakesOverTheIdentifierOfTheControlItReplaces) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_TRUE(view.IsItemVisible(kPlaceholder));
        EXPECT_EQ(view.GetItemText(kPlaceholder), "Area");

        // Base units 6 x 13: the placeholder lies at (3, 192) in client pixels.
        const Rect area{3, 192, 93, 215};
        // The area is the static's own place: 60 x 14 dialog units give 60 * 6 / 4 = 90 and 14 *
        // 13 / 8 = 22.75, rounded to 23, pixels.
        ASSERT_TRUE(view.CreateChildWindow(kPlaceholder, area, false, &window));
        EXPECT_TRUE(view.HasItem(kPlaceholder));
        EXPECT_FALSE(view.IsItemVisible(kPlaceholder)) << "the new window starts hidden";
        EXPECT_EQ(view.GetItemText(kPlaceholder), "") << "the static is no longer addressed";
        const Rect screen = view.GetItemWindowRect(kPlaceholder);
        EXPECT_EQ(view.ScreenToClient({screen.left, screen.top}), (qv::Point{3, 192}));
        EXPECT_EQ(screen.Width(), 90);
        EXPECT_EQ(screen.Height(), 23);

        view.ShowItem(kPlaceholder, true);
        view.EnableItem(kPlaceholder, false);
        EXPECT_TRUE(view.IsItemVisible(kPlaceholder));
        EXPECT_FALSE(view.IsItemEnabled(kPlaceholder));
        // MoveItem takes edges, not a size: {10, 20, 50, 40} is 40 pixels wide and 20 high.
        view.MoveItem(kPlaceholder, {10, 20, 50, 40}, false);
        const Rect moved = view.GetItemWindowRect(kPlaceholder);
        EXPECT_EQ(view.ScreenToClient({moved.left, moved.top}), (qv::Point{10, 20}));
        EXPECT_EQ(moved.Width(), 40);

        // Its window is one of the dialog's children.
        view.EnableItem(kPlaceholder, true);
        // Disabled controls refuse the focus, so this has to follow the enabling.
        view.SetFocusItem(kPlaceholder);
        EXPECT_TRUE(view.IsChildWindow(view.GetFocusWindow()));
        user.Click(qv::kIdOk);
    });
}

TEST_F(ChildWindowTest, WindowsThatCannotPaintOrDoNotFitAreRefused) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // A refusal has to come before the identifier changes hands, or the dialog would be left
        // with neither the static nor a window under it.
        EXPECT_FALSE(view.CreateChildWindow(kPlaceholder, {0, 0, 10, 10}, false, nullptr));
        EXPECT_FALSE(view.CreateChildWindow(kPlaceholder, {0, 0, INT32_MAX, INT32_MAX}, false, &window));
        EXPECT_EQ(view.GetItemText(kPlaceholder), "Area") << "the static keeps its identifier";
        user.Click(qv::kIdOk);
    });
}

TEST_F(ChildWindowTest, ItPaintsThroughItsHandlerOnlyWhileItAndTheDialogAreShown) {
    int paintsSeenByRepaint = -1;
    controller.onInit = [&](qv::DialogView& view) {
        // The true asks for the static edge, which takes one pixel on each side of the 40 x 30 and
        // leaves a client area of 38 x 28. Tests that pass false can draw on the full 40 x 30.
        view.CreateChildWindow(kPlaceholder, {0, 0, 40, 30}, true, &window);
        // New windows start hidden; without this call the repaint below would prove nothing about
        // the visibility of the dialog itself.
        view.ShowItem(kPlaceholder, true);
        view.RepaintItem(kPlaceholder);  // the dialog is not shown yet
        // Taken before the dialog is shown, so that an early paint can be told from the one that
        // showing it causes.
        paintsSeenByRepaint = int(window.paints.size());
        return true;
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_EQ(paintsSeenByRepaint, 0);
        // Showing the dialog painted it once, on its surface, inside the
        // one-pixel static edge.
        ASSERT_EQ(window.paints.size(), 1u);
        qv::DrawContext* surface = qv::headless::ItemSurface(kPlaceholder);
        EXPECT_EQ(window.paints[0].dc, surface);
        EXPECT_EQ(window.paints[0].clientRect, (Rect{0, 0, 38, 28}));
        EXPECT_EQ(surface->GetPixel(0, 0), kPaintColor);
        EXPECT_EQ(surface->GetPixel(37, 27), 0xFFFFFFu);
        // The surface is as large as the client area: column 37 is its last, column 38 already
        // lies outside.
        EXPECT_EQ(surface->GetPixel(38, 27), qv::headless::kInvalidColor);
        EXPECT_EQ(user.DrawItemCount(kPlaceholder), 0) << "a child window gets no owner-draw requests";

        view.RepaintItem(kPlaceholder);
        EXPECT_EQ(window.paints.size(), 2u) << "synchronous";
        view.EnableItem(kPlaceholder, false);  // the window is not told
        user.Wait(0);
        EXPECT_EQ(window.paints.size(), 2u);

        view.ShowItem(kPlaceholder, false);
        view.RepaintItem(kPlaceholder);
        user.Wait(0);
        EXPECT_EQ(window.paints.size(), 2u) << "hidden windows do not paint";
        view.ShowItem(kPlaceholder, true);
        // The two paints so far are the one on showing the dialog and the one from RepaintItem.
        // Showing the window leaves a paint pending, and the Wait(0) below turns it into the
        // third.
        EXPECT_EQ(window.paints.size(), 2u) << "shown windows paint when the loop is idle";
        user.Wait(0);
        EXPECT_EQ(qv::headless::ChildWindowPaintCount(kPlaceholder), 3);

        // A resized window has a new surface of its new client size.
        view.MoveItem(kPlaceholder, {0, 0, 12, 10}, true);
        user.Wait(0);
        EXPECT_EQ(window.paints.back().clientRect, (Rect{0, 0, 10, 8}));
        EXPECT_EQ(window.paints.back().dc, qv::headless::ItemSurface(kPlaceholder));
        user.Click(qv::kIdOk);
    });
    // Three paints before the resize and one after it.
    EXPECT_EQ(window.paints.size(), 4u) << "no paint after the dialog ended";
}

TEST_F(ChildWindowTest, ItemDCsDrawOnTheControlsPixelsAndAreCountedUntilReleased) {
    const size_t contextsBefore = qv::headless::LiveRasterDCCount();
    const size_t unreleasedBefore = qv::headless::UnreleasedItemDCCount();
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        ASSERT_TRUE(view.CreateChildWindow(kPlaceholder, {0, 0, 40, 30}, false, &window));
        // Taken once the child window exists, so that its surface is part of the baseline and the
        // differences below come from item DCs alone.
        const size_t contextsOpen = qv::headless::LiveRasterDCCount();

        qv::DrawContext* first = view.GetItemDC(kPlaceholder);
        qv::DrawContext* second = view.GetItemDC(kPlaceholder);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_NE(first, qv::headless::ItemSurface(kPlaceholder));
        EXPECT_EQ(qv::headless::UnreleasedItemDCCount(), unreleasedBefore + 2);

        // A painter reaches the context through its handle; what it draws
        // lands on the window's pixels, also while the window is hidden.
        {
            // The inner scope ends this attachment before first is released further down.
            qv::AttachedDC attached(first->Handle());
            ASSERT_EQ(attached.get(), first);
            const qv::GdiObject brush = attached->CreateSolidBrush(kPaintColor);
            // Right and bottom are exclusive, so the brush covers pixels 5 and 6 in both
            // directions and (6, 6) is the last one filled.
            attached->FillRect({5, 5, 7, 7}, brush);
            attached->DeleteObject(brush);
        }
        EXPECT_EQ(qv::headless::ItemSurface(kPlaceholder)->GetPixel(6, 6), kPaintColor);
        EXPECT_EQ(second->GetPixel(6, 6), kPaintColor) << "both draw on the same pixels";

        // A lent context stays under the view's control: destroying it directly changes nothing,
        // and the count remains two above the baseline until ReleaseItemDC is called.
        qv::headless::DestroyRasterDC(first);  // not the caller's to destroy
        EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsOpen + 2);
        view.ReleaseItemDC(kPlaceholder, first);
        // This call and the next two releases name no context on loan: first has gone back
        // already, one pointer is to an int, and the last is the control's own surface. The counts
        // may therefore drop by one in total, for the first release.
        view.ReleaseItemDC(kPlaceholder, first);  // twice: nothing more
        int notAContext = 0;
        view.ReleaseItemDC(kPlaceholder, reinterpret_cast<qv::DrawContext*>(&notAContext));
        view.ReleaseItemDC(kPlaceholder, qv::headless::ItemSurface(kPlaceholder));
        EXPECT_EQ(qv::headless::UnreleasedItemDCCount(), unreleasedBefore + 1);
        EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsOpen + 1);
        view.ReleaseItemDC(kPlaceholder, second);
        EXPECT_EQ(qv::headless::UnreleasedItemDCCount(), unreleasedBefore);
        EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsOpen);

        // An unknown control lends nothing and adds nothing to the count.
        EXPECT_EQ(view.GetItemDC(4242), nullptr);
        EXPECT_EQ(qv::headless::UnreleasedItemDCCount(), unreleasedBefore);
        user.Click(qv::kIdOk);
    });
    // The window's surface went with the dialog, so the count is back to its value from before the
    // dialog opened.
    EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsBefore);
}

TEST_F(ChildWindowTest, AnyControlHasPixelsForItsItemDC) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // A static has no surface until its DC is asked for; GetItemDC then creates the pixels.
        EXPECT_EQ(qv::headless::ItemSurface(kLabel), nullptr);
        qv::DrawContext* dc = view.GetItemDC(kLabel);
        ASSERT_NE(dc, nullptr);
        dc->SetPixel(2, 3, kPaintColor);
        view.ReleaseItemDC(kLabel, dc);
        qv::DrawContext* surface = qv::headless::ItemSurface(kLabel);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetPixel(2, 3), kPaintColor) << "the pixels stay after the release";
        EXPECT_EQ(surface->GetPixel(59, 14), 0xFFFFFFu);  // 40 x 9 dialog units: 60 x 15 pixels
        EXPECT_EQ(surface->GetPixel(60, 14), qv::headless::kInvalidColor);
        user.Click(qv::kIdOk);
    });
}

// Resizing gives the window a new surface, while the context on loan keeps the old 40 x 30 pixels
// usable. A caller that draws across a resize therefore holds a valid context, but what it draws
// no longer reaches the window.
TEST_F(ChildWindowTest, AnItemDCOutlivesAResizeOfItsWindow) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        ASSERT_TRUE(view.CreateChildWindow(kPlaceholder, {0, 0, 40, 30}, false, &window));
        qv::DrawContext* dc = view.GetItemDC(kPlaceholder);
        ASSERT_NE(dc, nullptr);
        view.MoveItem(kPlaceholder, {0, 0, 8, 8}, false);
        // The context still draws on the old pixels, not on the new surface.
        const qv::GdiObject brush = dc->CreateSolidBrush(kPaintColor);
        dc->FillRect({0, 0, 40, 30}, brush);
        dc->DeleteObject(brush);
        EXPECT_EQ(dc->GetPixel(39, 29), kPaintColor);
        // White shows that the fill did not reach the new 8 x 8 surface.
        EXPECT_EQ(qv::headless::ItemSurface(kPlaceholder)->GetPixel(0, 0), 0xFFFFFFu);
        view.ReleaseItemDC(kPlaceholder, dc);
        user.Click(qv::kIdOk);
    });
}

// Ending the dialog frees a context still on loan but leaves it in the unreleased count, so a
// forgotten release stays visible afterwards. A test that runs later must therefore compare with a
// baseline and not with zero.
TEST_F(ChildWindowTest, ItemDCsLeftOutAreFreedWithTheDialogAndStayCounted) {
    const size_t contextsBefore = qv::headless::LiveRasterDCCount();
    const size_t unreleasedBefore = qv::headless::UnreleasedItemDCCount();
    RunWith(controller, [&](qv::UserRobot& user) {
        EXPECT_NE(user.View().GetItemDC(kPreview), nullptr);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsBefore);
    EXPECT_EQ(qv::headless::UnreleasedItemDCCount(), unreleasedBefore + 1);
}

}  // namespace
}  // namespace headless_test
