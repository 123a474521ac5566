// The view operations of the headless dialog backend: layout, control
// state, and the notifications they raise in Win32's synchronous order.
#include <gtest/gtest.h>

#include "dialog_fixture.h"

namespace headless_test {
namespace {

using qv::Point;
using qv::Rect;

// Drives the headless dialog through its view and checks geometry, control state, focus, timers,
// painting, notifications and nesting. A test may set the controller's onInit and onMessage hooks;
// RunWith then opens the dialog and runs the lambda as its user, and the messages this causes are
// logged by the controller as text. Some messages arrive inside the call that causes them, others
// wait until user.Wait lets the loop run, so the place of a Wait or ClearLog decides what a log
// comparison sees. Pixel values follow from the fixture's base units of 6 x 13 unless a test sets
// others.
TEST_F(DialogTest, ControlsAreLaidOutFromDialogUnitsInsideAFixedFrame) {
    qv::headless::SetDialogBaseUnits(6, 13);
    RunWith(controller, [](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // 230 x 135 dialog units with base units 6 x 13: a 345 x 219 client area.
        const Rect window = view.GetWindowRect();
        // The frame counts on both sides, the caption at the top alone: 345 + 6 = 351 wide and 219
        // + 6 + 19 = 244 high.
        EXPECT_EQ(window, (Rect{100, 100, 100 + 345 + 2 * 3, 100 + 219 + 2 * 3 + 19}));
        // This is (103, 122) on the screen, the origin to which the control positions below are
        // added.
        const Point clientOrigin{100 + qv::headless::kFrameThickness,
                                 100 + qv::headless::kFrameThickness + qv::headless::kCaptionHeight};
        EXPECT_EQ(view.ScreenToClient(clientOrigin), (Point{0, 0}));

        // (50, 4, 40, 12): position and size each rounded, halves away from zero.
        Rect edit = view.GetItemWindowRect(kTextEdit);
        // 50 * 6 / 4 = 75, and 4 * 13 / 8 = 6.5 becomes 7. The height is 12 * 13 / 8 = 19.5, so
        // 20; rounding the bottom edge instead, 16 * 13 / 8 = 26, would give 26 - 7 = 19.
        EXPECT_EQ(view.ScreenToClient({edit.left, edit.top}), (Point{75, 7}));
        EXPECT_EQ(edit.Width(), 60);
        EXPECT_EQ(edit.Height(), 20);
        // The tree's 2, 40, 100, 60 dialog units give left 3, top 65, width 150 and height 97.5,
        // rounded to 98, so its far edges are 153 and 163.
        EXPECT_EQ(view.GetItemWindowRect(kTree), (Rect{103 + 3, 122 + 65, 103 + 153, 122 + 163}));
        EXPECT_EQ(view.GetItemWindowRect(999), Rect{});

        // Moving a control by its window rectangle, as the row-closing helper does.
        edit.Offset(0, -29);
        // The edit goes from client row 7 to row -22, so negative client coordinates have to
        // survive the conversion in both directions.
        const Point topLeft = view.ScreenToClient({edit.left, edit.top});
        const Point bottomRight = view.ScreenToClient({edit.right, edit.bottom});
        view.MoveItem(kTextEdit, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, false);
        EXPECT_EQ(view.GetItemWindowRect(kTextEdit), edit);

        // Moving the dialog carries the controls with its client area.
        view.MoveWindow({200, 150, 480, 300}, false);
        EXPECT_EQ(view.GetWindowRect(), (Rect{200, 150, 480, 300}));
        // The client origin follows the window to (200 + 3, 150 + 3 + 19) = (203, 172), and the
        // tree keeps its offset of (3, 65) from it.
        EXPECT_EQ(view.GetItemWindowRect(kTree), (Rect{203 + 3, 172 + 65, 203 + 153, 172 + 163}));
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, TheFrameFollowsTheTemplatesStyle) {
    struct Case {
        const char* name;
        uint32_t style;
        int32_t frame, caption;
    };
    // Either the caption or the modal frame brings the 3 pixel frame, while the 19 pixels of
    // caption need the caption style. The bare pop-up has neither, so its window and client area
    // coincide.
    const Case cases[] = {
        {"caption", qv::kDialogCaption | qv::kDialogSysMenu, 3, 19},
        {"caption and modal frame", qv::kDialogCaption | qv::kDialogModalFrame, 3, 19},
        {"modal frame only", qv::kDialogModalFrame, 3, 0},
        {"bare pop-up", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qv::DialogTemplate bare = {902, "Frame", 100, 40, "MS Sans Serif", 8, c.style, nullptr, 0};
        Rect window;
        Point clientOfWindowCorner;
        // A fresh controller for each case, so no view pointer or log carries over from the dialog
        // before.
        LoggingController dialog;
        RunWith(
            dialog,
            [&](qv::UserRobot& user) {
                window = user.View().GetWindowRect();
                clientOfWindowCorner = user.View().ScreenToClient({window.left, window.top});
                // The bare template has no controls and thus no OK button to click, so the view
                // ends the dialog directly.
                user.View().EndDialog(1);
            },
            bare);
        // 100 * 6 / 4 = 150 and 40 * 13 / 8 = 65 make the client area, to which the case adds its
        // frame and caption.
        EXPECT_EQ(window.Width(), 150 + 2 * c.frame);
        EXPECT_EQ(window.Height(), 65 + 2 * c.frame + c.caption);
        // Seen from the client origin, the window's corner lies up and to the left, hence the
        // negative values: (-3, -22) with a caption.
        EXPECT_EQ(clientOfWindowCorner, (Point{-c.frame, -c.frame - c.caption}));
    }
}

TEST_F(DialogTest, BaseUnitsScaleTheLayout) {
    qv::headless::SetDialogBaseUnits(8, 16);
    // The pair is refused as a whole: had the 20 been taken, the edit below would be 12 * 20 / 8 =
    // 30 pixels high and not 24.
    qv::headless::SetDialogBaseUnits(0, 20);  // refused
    RunWith(controller, [](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        const Rect edit = view.GetItemWindowRect(kTextEdit);
        // With 8 x 16 a dialog unit is 2 pixels in both directions, so (50, 4) becomes (100, 8)
        // and nothing needs rounding.
        EXPECT_EQ(view.ScreenToClient({edit.left, edit.top}), (Point{100, 8}));
        EXPECT_EQ(edit.Width(), 80);
        EXPECT_EQ(edit.Height(), 24);
        EXPECT_EQ(view.GetWindowRect().Width(), 460 + 6);
        qv::DrawContext* surface = qv::headless::ItemSurface(kPreview);  // 60 x 40 units: 120 x 80 pixels
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetPixel(119, 79), 0xFFFFFFu);
        EXPECT_EQ(surface->GetPixel(120, 0), qv::headless::kInvalidColor);
        EXPECT_EQ(surface->GetPixel(0, 80), qv::headless::kInvalidColor);
        user.Click(qv::kIdOk);
    });
    qv::headless::SetDialogBaseUnits(qv::kTemplateFontBaseUnitX, qv::kTemplateFontBaseUnitY);
}

TEST_F(DialogTest, ControlsStartInTheirTemplateStateAndReportChanges) {
    RunWith(controller, [](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_TRUE(view.HasItem(kLabel));
        EXPECT_FALSE(view.HasItem(4242));
        EXPECT_EQ(view.GetItemText(kTextEdit), "abc");
        EXPECT_EQ(view.GetItemText(kLabel), "&Label:");
        // A missing control reads as empty text, as a control without text does; HasItem is the
        // call that tells them apart.
        EXPECT_EQ(view.GetItemText(4242), "");
        EXPECT_TRUE(view.IsItemVisible(kPreview));
        EXPECT_FALSE(view.IsItemEnabled(kPreview));
        // Visibility and enabling are separate: the picker is hidden yet enabled, the preview
        // visible yet disabled.
        EXPECT_FALSE(view.IsItemVisible(kPicker));
        EXPECT_TRUE(view.IsItemEnabled(kPicker));
        EXPECT_FALSE(view.IsItemVisible(qv::kIdHelp));

        view.ShowItem(qv::kIdHelp, true);
        view.EnableItem(kApply, false);
        EXPECT_TRUE(view.IsItemVisible(qv::kIdHelp));
        EXPECT_FALSE(view.IsItemEnabled(kApply));

        EXPECT_FALSE(view.GetCheck(kCheck));
        view.SetCheck(kCheck, true);
        EXPECT_TRUE(view.GetCheck(kCheck));
        view.SetCheck(kApply, true);  // not a check box
        // SetCheck has no effect on a push button, so the state still reads false.
        EXPECT_FALSE(view.GetCheck(kApply));

        EXPECT_EQ(qv::headless::DialogCaption(), "Headless test");
        view.SetCaption("Gradient Options");
        EXPECT_EQ(qv::headless::DialogCaption(), "Gradient Options");
        EXPECT_FALSE(qv::headless::HasContextHelpButton());
        view.AddContextHelpButton();
        EXPECT_TRUE(qv::headless::HasContextHelpButton());
        user.Click(qv::kIdOk);
    });
}

// The label comes first in the template but is no tab stop, so the focus goes to the edit after
// it. The edit holds "abc", which puts the end of the selection at 3.
TEST_F(DialogTest, InitialisationGivesTheFirstTabStopTheFocusWithItsTextSelected) {
    RunWith(controller, [&](qv::UserRobot& user) {
        // OnInitDialog returned true: the first visible enabled tab stop has
        // the focus, with its whole text selected.
        EXPECT_EQ(user.View().GetFocusItem(), kTextEdit);
        EXPECT_EQ(qv::headless::EditSelection(kTextEdit).end, 3);
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, DisabledControlsRefuseTheFocusAndHiddenOrDisabledOnesLoseIt) {
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Refused without a side effect: the focus stays on the edit, where initialisation put it.
        view.SetFocusItem(kDisabledButton);
        EXPECT_EQ(view.GetFocusItem(), kTextEdit);
        view.SetFocusItem(kPicker);  // hidden, as Win32 allows
        EXPECT_EQ(view.GetFocusItem(), kPicker);

        view.SetFocusItem(kTextEdit);
        // Cleared once the focus is back on the edit, so the log holds just what hiding the
        // control causes.
        controller.ClearLog();
        view.ShowItem(kTextEdit, false);  // the focus goes to the dialog window
        EXPECT_EQ(view.GetFocusItem(), 0);
        // No item has the focus, but a window still does. This tells hiding from disabling, after
        // which GetFocusWindow returns 0 as well.
        EXPECT_NE(view.GetFocusWindow(), 0u);
        EXPECT_EQ(controller.log, (Log{"killfocus 101"}));

        view.ShowItem(kTextEdit, true);
        view.SetFocusItem(kTextEdit);
        view.EnableItem(kTextEdit, false);  // nothing has the focus
        EXPECT_EQ(view.GetFocusItem(), 0);
        EXPECT_EQ(view.GetFocusWindow(), 0u);
        // The log was not cleared in between: the second entry comes from disabling, and giving
        // the focus back logged nothing.
        EXPECT_EQ(controller.log, (Log{"killfocus 101", "killfocus 101"}));
        user.Click(qv::kIdOk);
    });
}

// Follows two timers along the clock that Wait moves forward. A wait of 999 brings timer 8 at 300,
// 600 and 900, and one more unit brings timer 7 at 1000. Timer 8 is killed before its turn at
// 1200, which leaves timer 7 to fire at 2000 and 3000.
TEST_F(DialogTest, TimersFireOnTheVirtualClockUntilKilled) {
    std::vector<uint64_t> firedAt;
    controller.onMessage = [&](const qv::DialogMessage& m) {
        // Read inside the handler, the clock shows the time the timer was due, not the end of the
        // wait; one Wait(999) thus yields three different times.
        if (m.message == qv::Msg::Timer) firedAt.push_back(qv::headless::Now());
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        const uint64_t start = qv::headless::Now();
        view.KillTimer(7);  // not running: harmless
        view.SetTimer(7, 1000);
        view.SetTimer(8, 300);
        // Drops the entries from opening the dialog, so the comparisons below can list timer
        // messages alone.
        controller.ClearLog();

        user.Wait(999);
        EXPECT_EQ(controller.log, (Log{"timer 8", "timer 8", "timer 8"}));
        user.Wait(1);
        EXPECT_EQ(controller.log.back(), "timer 7");
        EXPECT_EQ(qv::headless::Now(), start + 1000);
        view.KillTimer(8);
        user.Wait(2000);  // a timer repeats every interval, as Win32
        EXPECT_EQ(controller.log, (Log{"timer 8", "timer 8", "timer 8", "timer 7", "timer 7", "timer 7"}));
        EXPECT_EQ(firedAt, (std::vector<uint64_t>{start + 300, start + 600, start + 900, start + 1000,
                                                  start + 2000, start + 3000}));

        // Setting a running timer again restarts it.
        controller.ClearLog();
        view.SetTimer(7, 1000);
        user.Wait(500);
        view.SetTimer(7, 1000);
        // Counted from the first setting, the timer would have fired at 1000; set again at 500, it
        // is due at 1500. This wait ends at 1499 and the next one reaches it.
        user.Wait(999);
        EXPECT_TRUE(controller.log.empty());
        user.Wait(1);
        EXPECT_EQ(controller.log, (Log{"timer 7"}));
        view.KillTimer(7);
        user.Wait(5000);
        EXPECT_EQ(controller.log.size(), 1u);
        user.Click(qv::kIdOk);
    });
}

// Killing a timer while its own message is being handled has to cancel the repeats, or a wait of
// 10000 would bring ten firings at an interval of 1000.
TEST_F(DialogTest, TimersStoppedFromTheirOwnHandlerFireOnce) {
    controller.onInit = [](qv::DialogView& view) {
        view.SetTimer(6810, 1000);
        return true;
    };
    controller.onMessage = [&](const qv::DialogMessage& m) {
        // For a timer message, control holds the identifier of the timer.
        if (m.message == qv::Msg::Timer) controller.view->KillTimer(m.control);
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        user.Wait(10000);
        EXPECT_EQ(std::count(controller.log.begin(), controller.log.end(), "timer 6810"), 1);
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, OwnerDrawRequestsComeOnlyForVisibleControlsOfAVisibleDialog) {
    std::vector<qv::DrawItemRequest> requests;
    controller.onInit = [](qv::DialogView& view) {
        view.RepaintItem(kPreview);  // the dialog is not visible yet: nothing
        return true;
    };
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message != qv::Msg::DrawItem) return;
        ASSERT_NE(m.drawItem, nullptr);
        // A copy, since the request is examined after the handler has returned.
        requests.push_back(*m.drawItem);
        m.drawItem->dc->SetPixel(1, 1, qv::Rgb(0, 0, 255));
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Showing the dialog painted its visible owner-drawn control once.
        EXPECT_EQ(user.DrawItemCount(kPreview), 1);
        EXPECT_EQ(user.DrawItemCount(kPicker), 0);
        ASSERT_EQ(requests.size(), 1u);
        qv::DrawContext* surface = qv::headless::ItemSurface(kPreview);
        EXPECT_EQ(requests[0].dc, surface);
        // 60 x 40 dialog units are 90 x 65 pixels, and the rectangle starts at the control's own
        // corner, not at its place in the dialog.
        EXPECT_EQ(requests[0].item, (Rect{0, 0, 90, 65}));
        // The template disables the preview, and a painter learns of it through this bit.
        EXPECT_EQ(requests[0].state & 0x0004u, 0x0004u) << "ODS_DISABLED";
        EXPECT_EQ(surface->GetPixel(1, 1), qv::Rgb(0, 0, 255));

        controller.ClearLog();
        view.RepaintItem(kPreview);
        EXPECT_EQ(controller.log, (Log{"draw 104"})) << "synchronous";
        view.RepaintItem(kPicker);  // hidden
        view.RepaintItem(kApply);   // not owner-drawn
        EXPECT_EQ(controller.log.size(), 1u);

        // Shown or invalidated controls paint when the loop is next idle.
        view.ShowItem(kPicker, true);
        qv::headless::InvalidateItem(kPreview);
        EXPECT_EQ(controller.log.size(), 1u);
        user.Wait(0);
        // The first entry is the synchronous repaint. The other two come from the idle loop, the
        // preview before the picker as in the template, although the picker was shown before the
        // preview was invalidated.
        EXPECT_EQ(controller.log, (Log{"draw 104", "draw 104", "draw 105"}));
        // Once on showing the dialog, once for RepaintItem and once for the invalidation.
        EXPECT_EQ(user.DrawItemCount(kPreview), 3);
        EXPECT_EQ(user.DrawItemCount(kPicker), 1);

        // A resized control gets a surface of its new size.
        view.MoveItem(kPicker, {0, 0, 20, 10}, true);
        user.Wait(0);
        EXPECT_EQ(requests.back().item, (Rect{0, 0, 20, 10}));
        // The handler marks (1, 1) alone, so the last pixel of the 20 x 10 surface is still white.
        EXPECT_EQ(qv::headless::ItemSurface(kPicker)->GetPixel(19, 9), 0xFFFFFFu);
        EXPECT_EQ(qv::headless::ItemSurface(kPicker)->GetPixel(20, 9), qv::headless::kInvalidColor);
        user.Click(qv::kIdOk);
    });
}

// A control that draws itself, as the framework's colour picker.
class SelfDrawingControl : public qv::ItemHandler {
public:
    // Identifiers of the controls it was asked to draw, in order of arrival; its length shows
    // whether a request got through.
    std::vector<int32_t> drawn;
    void OnDrawItem(const qv::DrawItemRequest& request) override {
        drawn.push_back(request.control);
        request.dc->SetPixel(0, 0, 0x00FF00);
    }
};

// A draw request goes to the controller first, and the handler sees it when the controller passes
// it on with ForwardDrawItem. Attaching in onInit is early enough for the paint that comes with
// showing the dialog.
TEST_F(DialogTest, ForwardedDrawRequestsReachTheAttachedHandler) {
    SelfDrawingControl picker;
    controller.onInit = [&](qv::DialogView& view) {
        view.AttachItemHandler(kPreview, &picker);
        view.AttachItemHandler(4242, &picker);  // no such control: nothing
        return true;
    };
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message == qv::Msg::DrawItem) controller.view->ForwardDrawItem(m.control, *m.drawItem);
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_EQ(picker.drawn, (std::vector<int32_t>{kPreview})) << "the first paint, forwarded";
        EXPECT_EQ(qv::headless::ItemSurface(kPreview)->GetPixel(0, 0), 0x00FF00u);
        qv::DrawItemRequest request{kApply, qv::headless::ItemSurface(kPreview), {0, 0, 1, 1}, 1, 0, nullptr};
        view.ForwardDrawItem(kApply, request);  // no handler there: ignored
        view.AttachItemHandler(kPreview, nullptr);
        // The controller still forwards this request, but with the handler detached it goes
        // nowhere and the count stays at one.
        view.RepaintItem(kPreview);
        EXPECT_EQ(picker.drawn.size(), 1u);
        user.Click(qv::kIdOk);
    });
}

// What a colour picker sends: the header and the colour after it.
struct ColorNotify {
    // Has to stay the first member: the receiver gets a pointer to the header and casts it back to
    // ColorNotify to reach the colour.
    qv::NotifyHeader header;
    qv::ColorRef color;
};

// A click on the picker runs through nested calls: the Command branch asks ChooseColor, a picked
// colour goes out with SendNotify, and onMessage is entered again for the Notify before SendNotify
// returns. The first click is answered with 0x123456 and the second is not answered, so two clicks
// give one notification.
TEST_F(DialogTest, PickedColoursComeBackThroughTheChooserAndANotification) {
    std::vector<qv::NotifyHeader> headers;
    std::vector<qv::ColorRef> colors;
    std::vector<bool> chosen;
    // A distinctive value for OnMessage to return, so that it can be recognised as the result of
    // SendNotify.
    controller.messageResult = 77;
    controller.onInit = [](qv::DialogView& view) {
        view.ShowItem(kPicker, true);
        return true;
    };
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message == qv::Msg::Command && m.control == kPicker) {
            ColorNotify notify{};
            // A starting colour unlike the one picked, so that the 0x123456 expected below must
            // have come from the chooser.
            notify.color = 0xABCDEF;
            const bool picked = controller.view->ChooseColor(notify.color);
            chosen.push_back(picked);
            notify.header.code = qv::Notify::ColorChanged;
            if (picked) {
                EXPECT_EQ(controller.view->SendNotify(kPicker, notify.header), 77);
            }
        }
        if (m.message == qv::Msg::Notify) {
            headers.push_back(*m.notify);
            // The cast holds because the sender above passes the header inside a ColorNotify. The
            // colour is copied because that object is a local of the sending call.
            colors.push_back(reinterpret_cast<const ColorNotify*>(m.notify)->color);
        }
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        user.PickColor(kPicker, 0x123456);
        user.Click(kPicker);  // nobody answers the chooser: as if cancelled
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(chosen, (std::vector<bool>{true, false}));
    ASSERT_EQ(headers.size(), 1u);
    // The sender set the code and left the rest zero; the identifier and the window were filled in
    // on the way.
    EXPECT_EQ(headers[0].idFrom, uintptr_t(kPicker));
    EXPECT_EQ(headers[0].code, qv::Notify::ColorChanged);
    EXPECT_NE(headers[0].windowFrom, nullptr);
    EXPECT_EQ(colors, (std::vector<qv::ColorRef>{0x123456}));
    const auto notified = std::find(controller.log.begin(), controller.log.end(), "notify 105");
    EXPECT_NE(notified, controller.log.end());
}

TEST_F(DialogTest, PostedMessagesWaitForTheLoopAndAreUnpackedAsWin32) {
    std::vector<qv::DialogMessage> posted;
    controller.onMessage = [&](const qv::DialogMessage& m) {
        if (m.message >= qv::Msg::User || m.message == qv::Msg::Command) posted.push_back(m);
        // Posted while the queue is being worked off, this message goes behind the Command already
        // waiting, yet the same Wait(0) still delivers it.
        if (m.message == qv::Msg::User + 11) controller.view->PostMessage(qv::Msg::User + 12, 0, 0);
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        controller.ClearLog();
        view.PostMessage(qv::Msg::User + 11, 5, -6);
        // Packed as in Win32, with the notification code in the high word and the control in the
        // low word; it arrives unpacked as code and control.
        view.PostMessage(qv::Msg::Command, (uintptr_t(qv::Notify::EditChange) << 16) | kNumberEdit, 0);
        EXPECT_TRUE(controller.log.empty()) << "posting delivers nothing at once";
        user.Wait(0);
        EXPECT_EQ(controller.log, (Log{"message 0x40b", "change 102", "message 0x40c"}));
        // The list has been collecting since the dialog opened, so a size of three also means that
        // opening it raised no Command.
        ASSERT_EQ(posted.size(), 3u);
        EXPECT_EQ(posted[0].wParam, 5u);
        EXPECT_EQ(posted[0].lParam, -6);
        EXPECT_EQ(posted[1].control, kNumberEdit);
        EXPECT_EQ(posted[1].code, qv::Notify::EditChange);

        // Win32 unpacks a sent context-help request the same way.
        qv::headless::SendDialogMessage(qv::Msg::Help, kTree, 0);
        // No Wait is needed, because a sent message is delivered before the call returns.
        EXPECT_EQ(controller.log.back(), "message 0x53");
        user.Click(qv::kIdOk);
    });
}

TEST_F(DialogTest, MessageBoxesAreAnsweredAtOnceAndCounted) {
    // This total runs on across dialogs, so the test needs a baseline; the robot's count starts
    // afresh and reads 1 after the box from onInit.
    const int totalBefore = qv::headless::TotalMessageBoxCount();
    controller.onInit = [](qv::DialogView& view) {
        view.MessageBox("At the start", "Init");
        return true;
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_EQ(user.MessageBoxCount(), 1);
        controller.ClearLog();
        view.MessageBox("Enter a number from 0 to 999.", "Delay");
        EXPECT_EQ(user.MessageBoxCount(), 2);
        EXPECT_TRUE(controller.log.empty()) << "no message reaches the dialog, not even a kill-focus";
        EXPECT_EQ(view.GetFocusItem(), kTextEdit);
        EXPECT_EQ(qv::headless::LastMessageBox().text, "Enter a number from 0 to 999.");
        EXPECT_EQ(qv::headless::LastMessageBox().caption, "Delay");
        user.Click(qv::kIdOk);
    });
    LoggingController undriven;  // no driver: answered all the same
    undriven.onInit = controller.onInit;
    // Without a driver the dialog ends by itself with 2, the value of IDCANCEL in Win32. Its
    // onInit, copied from the first dialog, shows the third box of the total.
    EXPECT_EQ(qv::RunModalDialog(kTemplate, nullptr, undriven), 2);
    EXPECT_EQ(qv::headless::TotalMessageBoxCount(), totalBefore + 3);
}

TEST_F(DialogTest, CenterWindowCentresOverTheScreenAndKeepsTheDialogOnIt) {
    // The test dialog's window is 351 x 244 pixels (base units 6 x 13).
    struct Case {
        const char* name;
        Rect before;
        int32_t newHeight;  // 0: CenterWindow, else ResizeAndCenterWindow to this height
        Rect expected;
    };
    // The expected places follow from a 1280 x 1024 screen: (1280 - 351) / 2 = 464.5 becomes 465,
    // and (1024 - 244) / 2 = 390. With a height of 144 the top is (1024 - 144) / 2 = 440. A height
    // of 1100 would put the top at -38, which is raised to 0.
    const Case cases[] = {
        {"as opened", {100, 100, 451, 344}, 0, {465, 390, 816, 634}},
        {"larger than the screen: its top-left corner stays on it", {0, 0, 2000, 1100}, 0, {0, 0, 2000, 1100}},
        {"made 100 pixels lower and centred", {100, 100, 451, 344}, 144, {465, 440, 816, 584}},
        {"made larger than the screen", {100, 100, 451, 344}, 1100, {465, 0, 816, 1100}},
    };
    RunWith(controller, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Sets the starting rectangle anew, as the case before has moved and perhaps resized
            // the window; CenterWindow keeps the size given here.
            view.MoveWindow(c.before, false);
            if (c.newHeight == 0)
                view.CenterWindow();
            else
                view.ResizeAndCenterWindow(c.before.Width(), c.newHeight);
            EXPECT_EQ(view.GetWindowRect(), c.expected);
        }
        user.Click(qv::kIdOk);
    });
}

// A non-null parent selects centring over the dialog below, whatever it points to. Both dialogs
// are 351 x 244, so the nested one would land exactly on (1000, 850). Its right edge at 1351 and
// bottom at 1094 pass the screen's 1280 and 1024, and moving it back by 71 and 70 gives (929,
// 780).
TEST_F(DialogTest, ANestedDialogWithAParentIsCentredOverTheDialogBelow) {
    int parentWindow = 0;  // stands for a window handle; never dereferenced
    struct Case {
        const char* name;
        qv::ParentWindow parent;
        Rect expected;
    };
    const Case cases[] = {
        // Over the outer dialog at (1000, 850), then pushed back onto the screen.
        {"with a parent", &parentWindow, {929, 780, 1280, 1024}},
        {"without one: the screen", nullptr, {465, 390, 816, 634}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingController outer, nested;
        Rect centred;
        // The nested dialog gets no driver of its own, so it is centred and measured in onInit.
        nested.onInit = [&](qv::DialogView& view) {
            view.CenterWindow();
            centred = view.GetWindowRect();
            return true;
        };
        outer.onMessage = [&](const qv::DialogMessage& m) {
            // This runs inside the handling of the click, so Click(kApply) returns once the nested
            // dialog has ended, and the OK click after it reaches the outer one.
            if (m.message == qv::Msg::Command && m.control == kApply) qv::RunModalDialog(kTemplate, c.parent, nested);
        };
        RunWith(outer, [&](qv::UserRobot& user) {
            user.View().MoveWindow({1000, 850, 1351, 1094}, false);
            user.Click(kApply);
            user.Click(qv::kIdOk);
        });
        EXPECT_EQ(centred, c.expected);
    }
}

}  // namespace
}  // namespace headless_test
