// The dialog view of the Win32 backend over a real dialog box: the layout
// and styles the generated resources give, the notification order, tree
// views, owner drawing, timers and the other view operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qv/platform/system.h"
#include "qv/win32/dialog_window.h"
#include "qv/win32/draw_context.h"
#include "test_dialog.h"

namespace {

using namespace test_templates;

// The buffer starts zeroed, so a failed lookup, as for a null or destroyed window, gives an empty
// string; a class name longer than 63 characters is cut off.
std::string ClassNameOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// ---- layout and styles from the generated resources ------------------------------

TEST(DialogLayout, ControlsLieAtTheirTemplateRectanglesInDialogUnits) {
    // The expected rectangles are worked out from the kAllKinds table at run time, with the
    // dialog's own font units, so the test holds no pixel numbers that a different font or display
    // scale would change.
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        HWND window = qv::win32::DialogWindow(user.View());
        RECT client{};
        GetClientRect(window, &client);
        // The template's size is that of the client area in dialog units. With left and top at
        // zero, the mapped right and bottom are directly the width and height in pixels.
        RECT size{0, 0, kAllKinds.cx, kAllKinds.cy};
        MapDialogRect(window, &size);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);
        for (size_t i = 0; i < kAllKinds.controlCount; ++i) {
            const qv::ControlTemplate& c = kAllKinds.controls[i];
            SCOPED_TRACE(c.id);
            // Dialog creation maps a control's position and its size each
            // on its own (MulDiv by the base units), so its right edge is
            // map(x) + map(cx), which can differ by one from map(x + cx).
            RECT mapped{c.x, c.y, c.cx, c.cy};
            // MapDialogRect scales left and right by the horizontal base unit and top and bottom
            // by the vertical one, so width and height can travel in the right and bottom fields.
            // With a horizontal base unit of 6, x = 3 and cx = 3 each map to 4.5, rounded to 5,
            // which puts the right edge at 10, while mapping x + cx = 6 in one go would give 9.
            MapDialogRect(window, &mapped);
            const RECT expected{mapped.left, mapped.top, mapped.left + mapped.right, mapped.top + mapped.bottom};
            const RECT actual = ClientRectOfItem(window, c.id);
            EXPECT_EQ(actual.left, expected.left);
            EXPECT_EQ(actual.top, expected.top);
            EXPECT_EQ(actual.right, expected.right);
            // A drop-down list's template height is that of its open list; a
            // list box shows whole items only and shrinks to them.
            if (c.kind != qv::ControlKind::ComboBoxList && c.kind != qv::ControlKind::ListBox) {
                EXPECT_EQ(actual.bottom, expected.bottom);
            }
        }
        // Pressing OK closes the dialog with kIdOk as its result. The dialog is modal, so the
        // checks after the run are reached once the script has ended it.
        user.Click(qv::kIdOk);
    });
}

// Two kinds of checks run for each control: the common style bits are compared with the template's
// flags, and the class, type bits and text with the row for the control's kind. A kind without a
// row gets the common checks alone, so a new kind needs a new row.
TEST(DialogLayout, ControlsHaveTheirKindsClassesStylesAndTexts) {
    struct KindExpectation {
        qv::ControlKind kind;
        const char* className;
        // The style bits to compare with the type field. A mask of 0 together with a type of 0
        // makes the comparison hold for whatever style the control has.
        LONG typeMask;
        LONG type;
        // Set for the kinds whose window text must equal the template's text; for the others the
        // text is not compared.
        bool hasText;
    };
    // Button types are numbers in a shared field, not separate flags: BS_AUTOCHECKBOX is 3 and
    // BS_GROUPBOX is 7, so testing single bits would confuse them and the whole field is masked.
    // SBS_HORZ is 0, so the scroll bar's row masks SBS_VERT to show that this bit is clear. The
    // combo box's mask of 3 covers its type values from CBS_SIMPLE (1) to CBS_DROPDOWNLIST (3).
    const KindExpectation kinds[] = {
        {qv::ControlKind::Static, "Static", 0, 0, true},  // alignment and edge below
        {qv::ControlKind::GroupBox, "Button", BS_TYPEMASK, BS_GROUPBOX, true},
        {qv::ControlKind::PushButton, "Button", BS_TYPEMASK, BS_PUSHBUTTON, true},
        {qv::ControlKind::DefPushButton, "Button", BS_TYPEMASK, BS_DEFPUSHBUTTON, true},
        {qv::ControlKind::OwnerDrawButton, "Button", BS_TYPEMASK, BS_OWNERDRAW, true},
        {qv::ControlKind::CheckBox, "Button", BS_TYPEMASK, BS_AUTOCHECKBOX, true},
        {qv::ControlKind::Edit, "Edit", 0, 0, true},
        {qv::ControlKind::TreeView, "SysTreeView32", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
         TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, false},
        {qv::ControlKind::ScrollBarHorz, "ScrollBar", SBS_VERT, SBS_HORZ, false},
        {qv::ControlKind::ComboBoxList, "ComboBox", 3, CBS_DROPDOWNLIST, false},
        {qv::ControlKind::ListBox, "ListBox", LBS_NOTIFY | LBS_SORT, LBS_NOTIFY | LBS_SORT, false},
        {qv::ControlKind::Custom, kPanelClass, 0, 0, false},
    };
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        HWND window = qv::win32::DialogWindow(user.View());
        for (size_t i = 0; i < kAllKinds.controlCount; ++i) {
            const qv::ControlTemplate& c = kAllKinds.controls[i];
            SCOPED_TRACE(c.id);
            HWND item = GetDlgItem(window, c.id);
            // Everything below reads through this handle, so a missing control ends the script
            // here.
            ASSERT_NE(item, nullptr);
            const LONG style = GetWindowLongA(item, GWL_STYLE);
            const LONG exStyle = GetWindowLongA(item, GWL_EXSTYLE);
            // The control's own WS_VISIBLE bit is read, not IsWindowVisible, whose answer also
            // depends on whether the parent windows are shown.
            EXPECT_EQ((style & WS_VISIBLE) != 0, (c.style & qv::kVisible) != 0);
            EXPECT_EQ((style & WS_DISABLED) != 0, (c.style & qv::kDisabled) != 0);
            EXPECT_EQ((style & WS_TABSTOP) != 0, (c.style & qv::kTabStop) != 0);
            EXPECT_EQ((style & WS_GROUP) != 0, (c.style & qv::kGroup) != 0);
            // The dialog manager gives bordered controls the 3-D client edge instead.
            EXPECT_FALSE(style & WS_BORDER);
            // Either of the two template flags must lead to the client edge, and a control with
            // neither must not have one.
            EXPECT_EQ((exStyle & WS_EX_CLIENTEDGE) != 0, (c.style & (qv::kBorder | qv::kClientEdge)) != 0);
            for (const KindExpectation& k : kinds) {
                if (k.kind != c.kind) continue;
                // Window class names do not depend on case, so a different spelling of the same
                // class passes; the name found is printed when the comparison fails.
                EXPECT_EQ(_stricmp(ClassNameOf(item).c_str(), k.className), 0) << ClassNameOf(item);
                // For a check box, for example, the style masked with BS_TYPEMASK must be exactly
                // 3, whatever the visibility and tab-stop bits hold.
                EXPECT_EQ(style & k.typeMask, k.type);
                if (k.hasText) {
                    EXPECT_EQ(user.View().GetItemText(c.id), c.text);
                }
            }
        }
        // The table's row for statics compares no style bits, since statics differ among
        // themselves; two of them are checked here one by one. The alignment is a number inside
        // SS_TYPEMASK, with SS_LEFT being 0, while SS_SUNKEN lies outside that mask and needs a
        // check of its own.
        const LONG labelStyle = GetWindowLongA(GetDlgItem(window, kLabel), GWL_STYLE);
        const LONG sunkenStyle = GetWindowLongA(GetDlgItem(window, kSunkenArea), GWL_STYLE);
        EXPECT_EQ(labelStyle & SS_TYPEMASK, SS_RIGHT);
        EXPECT_FALSE(labelStyle & SS_SUNKEN);
        EXPECT_EQ(sunkenStyle & SS_TYPEMASK, SS_LEFT);
        EXPECT_TRUE(sunkenStyle & SS_SUNKEN);
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(window, kTree), GWL_STYLE) & TVS_DISABLEDRAGDROP);
        // Both edits are of the same kind, so the table cannot tell them apart. Each has the style
        // that the other must lack, which shows that the number and scrolling styles are set per
        // control.
        const LONG numberStyle = GetWindowLongA(GetDlgItem(window, kNumberEdit), GWL_STYLE);
        const LONG textStyle = GetWindowLongA(GetDlgItem(window, kTextEdit), GWL_STYLE);
        EXPECT_TRUE(numberStyle & ES_NUMBER);
        EXPECT_FALSE(numberStyle & ES_AUTOHSCROLL);
        EXPECT_TRUE(textStyle & ES_AUTOHSCROLL);
        EXPECT_FALSE(textStyle & ES_NUMBER);
        user.Click(qv::kIdOk);
    });
}

// The frame around the client area: the headless backend gives a captioned
// dialog the same 3-pixel border with or without the modal frame.
TEST(DialogLayout, DialogHasTheTemplateCaptionAndFrame) {
    struct Case {
        int32_t id;
        const char* caption;
        bool contextHelp;
        bool modalFrame;
    };
    // The second dialog has both the modal frame and the help button, the first has neither, so
    // each flag is seen both set and clear.
    for (const Case& c : {Case{kAllKindsDialog, "All kinds", false, false},
                          Case{kContextHelpDialog, "Context help", true, true}}) {
        SCOPED_TRACE(c.caption);
        TestDialog dialog;
        RunConfirmed(
            dialog,
            [&](qv::UserRobot& user) {
                HWND window = qv::win32::DialogWindow(user.View());
                char caption[64] = {};
                GetWindowTextA(window, caption, sizeof caption);
                EXPECT_STREQ(caption, c.caption);
                const LONG style = GetWindowLongA(window, GWL_STYLE);
                // WS_CAPTION consists of more than one bit, so the masked style is compared with
                // the full combination; a test for non-zero would pass with a part of it.
                EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), LONG(WS_POPUP | WS_CAPTION | WS_SYSMENU));
                EXPECT_EQ((style & DS_MODALFRAME) != 0, c.modalFrame);
                EXPECT_EQ((GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) != 0, c.contextHelp);
                RECT frame{}, client{};
                GetWindowRect(window, &frame);
                GetClientRect(window, &client);
                // The client rectangle is relative to the window itself, the window rectangle to
                // the screen. Mapping its two corners, which a RECT holds as two consecutive
                // points, makes the two comparable.
                MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
                // Left, right and bottom consist of the border alone. The top edge also holds the
                // caption, so it is left out of the comparison.
                EXPECT_EQ(client.left - frame.left, 3);
                EXPECT_EQ(frame.right - client.right, 3);
                EXPECT_EQ(frame.bottom - client.bottom, 3);
                user.Click(qv::kIdOk);
            },
            c.id);
    }
}

// ---- notifications ---------------------------------------------------------------

TEST(DialogNotifications, TypedCharactersReplaceTheSelectionOneChangeEach) {
    // The edit starts with "12". That the text ends up as "345" and not as a mix of both shows
    // that focusing the edit selects its contents, so the first character replaces them.
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        user.FocusItem(kNumberEdit);
        // Counted after the focus change and before typing, so notifications from earlier steps
        // drop out of the differences below. Three characters must give 3, since replacing the
        // selection with the first one counts as one change, and the backspace makes it 4.
        const size_t before = dialog.Count(qv::Msg::Command, kNumberEdit, qv::Notify::EditChange);
        user.TypeChars("345");
        EXPECT_EQ(user.View().GetItemText(kNumberEdit), "345");
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kNumberEdit, qv::Notify::EditChange) - before, 3u);
        user.PressBackspace();
        EXPECT_EQ(user.View().GetItemText(kNumberEdit), "34");
        EXPECT_EQ(dialog.Count(qv::Msg::Command, kNumberEdit, qv::Notify::EditChange) - before, 4u);
        user.Click(qv::kIdOk);
    });
}

// The script never clicks OK: both the result of 1 and the single click notification of the OK
// button have to come from the Enter key.
TEST(DialogNotifications, EnterWithTheFocusInAnEditIsTheDefaultButton) {
    TestDialog dialog;
    const int32_t result = RunTestDialog(dialog, [](qv::UserRobot& user) {
        user.FocusItem(kTextEdit);
        user.TypeChars("x");
        user.PressEnter();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dialog.Count(qv::Msg::Command, qv::kIdOk, qv::Notify::ButtonClicked), 1u);
}

// Drop-down lists, tree views, scroll bars: see the view contract
// (tests/contract), which runs on both backends.

// ---- owner drawing and framework controls ---------------------------------------------

struct RecordingHandler : qv::ItemHandler {
    // Copies of the requests in the order they arrive; dcs has the matching entry at the same
    // index. A copied request still points at the drawing context of its sender, which need not
    // exist after the call.
    std::vector<qv::DrawItemRequest> requests;
    std::vector<HDC> dcs;
    // Reads the device context handle while the request is being delivered, so a test can compare
    // it later without following the stored context pointer.
    void OnDrawItem(const qv::DrawItemRequest& request) override {
        requests.push_back(request);
        dcs.push_back(static_cast<HDC>(request.dc->Handle()));
    }
};

// Checks the repaint in two ways: by the robot's delivery counts for both controls, and by the
// requests that the dialog's message hook collected, which must hold the one for the shown
// control.
TEST(DialogPainting, RepaintRaisesOneDrawItemForAShownControlAndNoneForAHiddenOne) {
    TestDialog dialog;
    std::vector<qv::DrawItemRequest> requests;
    // The hook just watches. It returns false for each message, so the dialog carries on as it
    // would without it.
    dialog.onMessage = [&](qv::DialogView&, const qv::DialogMessage& m, intptr_t&) {
        if (m.message == qv::Msg::DrawItem) requests.push_back(*m.drawItem);
        return false;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        // Opening the dialog has already painted the shown control. Dropping those requests and
        // taking the counts now leaves just the effect of the two calls below.
        requests.clear();
        const int shown = user.DrawItemCount(kPreview);
        const int hidden = user.DrawItemCount(kHiddenPreview);
        // The counts are read right after these calls with no wait between, so a repaint has to be
        // delivered at once and not left for a later turn of the message loop.
        user.View().RepaintItem(kPreview);
        user.View().RepaintItem(kHiddenPreview);
        EXPECT_EQ(user.DrawItemCount(kPreview) - shown, 1);
        EXPECT_EQ(user.DrawItemCount(kHiddenPreview) - hidden, 0);
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].control, kPreview);
    // The native pointer was copied from a message that is long over, so it is compared with null
    // and not followed.
    EXPECT_NE(requests[0].native, nullptr);
    // The rectangle is in the control's own coordinates: it starts at 0, 0 wherever the control
    // lies in the dialog.
    EXPECT_EQ(requests[0].item.left, 0);
    EXPECT_EQ(requests[0].item.top, 0);
    EXPECT_GT(requests[0].item.right, 0);
    EXPECT_TRUE(requests[0].action & ODA_DRAWENTIRE);
}

// Follows a draw request from the dialog to the handler attached to the control. The handler is
// declared before the dialog runs and so outlives it, as the view is given its address.
TEST(DialogPainting, ForwardedRequestsReachTheAttachedHandlerOnly) {
    TestDialog dialog;
    RecordingHandler handler;
    dialog.onInit = [&](qv::DialogView& view) {
        view.AttachItemHandler(kPreview, &handler);
        return true;
    };
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        // This call is what passes the request on; the handler gets its drawing from the dialog's
        // message code. Requests for other owner-drawn controls are not forwarded.
        if (m.message == qv::Msg::DrawItem && m.control == kPreview) view.ForwardDrawItem(kPreview, *m.drawItem);
        return false;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        handler.requests.clear();
        user.View().RepaintItem(kPreview);
        ASSERT_EQ(handler.requests.size(), 1u);
        EXPECT_EQ(handler.requests[0].control, kPreview);
        EXPECT_EQ(user.DrawItemCount(kPreview), 2) << "the dialog's own deliveries: the first paint and this one";

        // A request that did not come from Win32 travels as the same request.
        HWND preview = GetDlgItem(qv::win32::DialogWindow(user.View()), kPreview);
        HDC previewDC = GetDC(preview);
        // A context built over a device context that the test obtained itself. The request around
        // it has an unusual rectangle, the selected state and no native structure, so its values
        // cannot be mistaken for those of an ordinary repaint.
        qv::win32::Win32DrawContext ownContext(previewDC);
        const qv::DrawItemRequest own{kPreview, &ownContext, qv::Rect{1, 2, 30, 40}, ODA_DRAWENTIRE, ODS_SELECTED,
                                      nullptr};
        user.View().ForwardDrawItem(kPreview, own);
        // Released after the forwarding, because the handler uses the context during that call.
        // The comparison further down looks at the handle's value and does not draw with it.
        ReleaseDC(preview, previewDC);
        ASSERT_EQ(handler.requests.size(), 2u);
        EXPECT_EQ(handler.requests[1].item, own.item);
        EXPECT_EQ(handler.requests[1].state, uint32_t(ODS_SELECTED));
        EXPECT_EQ(handler.dcs[1], previewDC);

        // With the handler detached, the dialog still gets the repaint and still forwards it, but
        // the number of recorded requests must stay at 2.
        user.View().AttachItemHandler(kPreview, nullptr);
        user.View().RepaintItem(kPreview);
        EXPECT_EQ(handler.requests.size(), 2u);
        user.Click(qv::kIdOk);
    });
}

// A notification with a payload after the common header. The header has to stay the first member:
// the sender passes a reference to it and the receiver turns the header's address back into that
// of the whole structure.
struct ColorNotify {
    qv::NotifyHeader header;
    uint32_t color;
};

TEST(DialogPainting, NotificationsFromFrameworkControlsCarryTheirPayloadAndResult) {
    TestDialog dialog;
    HWND previewWindow = nullptr;
    uint32_t colorSeen = 0;
    void* fromSeen = nullptr;
    dialog.onMessage = [&](qv::DialogView&, const qv::DialogMessage& m, intptr_t& result) {
        // Control and code are checked before the cast below, since just this code promises that a
        // ColorNotify surrounds the header.
        if (m.message != qv::Msg::Notify || m.control != kPreview || m.code != qv::Notify::ColorChanged) return false;
        colorSeen = reinterpret_cast<const ColorNotify*>(m.notify)->color;
        fromSeen = m.notify->windowFrom;
        // Together with the return value of true, this becomes the answer that SendNotify hands
        // back to the sender.
        result = 77;
        return true;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        previewWindow = GetDlgItem(qv::win32::DialogWindow(user.View()), kPreview);
        ColorNotify notify{};
        // The sender fills in the code alone. The control's id and window are set by SendNotify,
        // in the caller's own structure, which is why idFrom can be checked on it afterwards.
        notify.header.code = qv::Notify::ColorChanged;
        notify.color = 0x123456;
        EXPECT_EQ(user.View().SendNotify(kPreview, notify.header), 77);
        EXPECT_EQ(notify.header.idFrom, uintptr_t(kPreview));
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(colorSeen, 0x123456u);
    EXPECT_EQ(fromSeen, previewWindow);
}

TEST(DialogPainting, ColourChooserIsAnsweredByTheRobot) {
    TestDialog dialog;
    std::vector<std::pair<bool, uint32_t>> choices;
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message != qv::Msg::Command || m.control != kPreview) return false;
        // A start colour that differs from the robot's pick, so an untouched value can be told
        // from a chosen one.
        qv::ColorRef color = 0x010101;
        const bool picked = view.ChooseColor(color);
        choices.emplace_back(picked, color);
        return true;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        // Supplies the answer and also triggers the control's command, which makes the first of
        // the two recorded choices.
        user.PickColor(kPreview, 0x00AA00);
        user.Click(kPreview);  // nobody answers: the chooser is not shown while a driver runs
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(choices.size(), 2u);
    // The first command takes the robot's colour, giving true and 0x00AA00. The second finds no
    // answer left, so the chooser reports false and leaves the start colour 0x010101 in place.
    EXPECT_EQ(choices[0], std::make_pair(true, 0x00AA00u));
    EXPECT_EQ(choices[1], std::make_pair(false, 0x010101u));
}

// The owner of the colour chooser to confirm, and whether one was found.
HWND gChooserOwner = nullptr;
// A timer procedure receives no pointer of the caller's, so the test and the two callbacks below
// share these globals. The test sets both before it starts the timer.
bool gChooserConfirmed = false;

// Called for each top-level window of the thread. TRUE goes on to the next window and FALSE ends
// the search, so at most one window is confirmed per pass.
BOOL CALLBACK ConfirmIfChooser(HWND window, LPARAM) {
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != gChooserOwner) return TRUE;
    // Posted, not sent: the command waits in the queue until the timer procedure has returned and
    // the chooser's own message loop picks it up.
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    gChooserConfirmed = true;
    return FALSE;
}

// Presses OK in the colour chooser owned by gChooserOwner, once it is shown.
void CALLBACK ConfirmColourChooser(HWND, UINT, UINT_PTR timer, DWORD) {
    // The chooser may not be up at the first tick, so the timer keeps running and searches again
    // until a window was confirmed. A timer without a window is known by the id passed in here.
    EnumThreadWindows(GetCurrentThreadId(), ConfirmIfChooser, 0);
    if (gChooserConfirmed) KillTimer(nullptr, timer);
}

TEST(DialogPainting, WithoutADriverTheColourChooserIsTheCommonDialog) {
    TestDialog dialog;
    bool picked = false;
    qv::ColorRef color = qv::Rgb(0x33, 0x66, 0x99);
    dialog.onInit = [&](qv::DialogView& view) {
        gChooserOwner = qv::win32::DialogWindow(view);
        gChooserConfirmed = false;
        // Must be started before ChooseColor, which does not return until the chooser is closed.
        // The chooser's message loop also dispatches this timer, which is how the callback gets to
        // run meanwhile.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, ConfirmColourChooser);
        picked = view.ChooseColor(color);  // no driver runs yet: the real chooser opens
        // Covers the case that the chooser closed without the callback confirming it; if the
        // callback has already stopped the timer, this call merely fails.
        KillTimer(nullptr, timer);
        return true;
    };
    RunConfirmed(dialog, [](qv::UserRobot& user) { user.Click(qv::kIdOk); });
    EXPECT_TRUE(gChooserConfirmed);
    EXPECT_TRUE(picked);
    EXPECT_EQ(color, qv::Rgb(0x33, 0x66, 0x99)) << "OK keeps the colour it started with";
}

// ---- timers --------------------------------------------------------------------------

TEST(DialogTimers, TimersFireWhileTheRobotWaitsUntilKilled) {
    TestDialog dialog;
    int32_t oneShotFired = 0;
    dialog.onMessage = [&](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        // Timer 8 stops itself at its first message, so the final count must be 1 although the
        // script waits for many more of its 40 ms intervals. Timer 7 runs on until the script
        // kills it.
        if (m.message == qv::Msg::Timer && m.control == 8) {
            view.KillTimer(8);  // one-shot, as the dialogs use them
            ++oneShotFired;
        }
        return false;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        user.View().SetTimer(7, 40);
        user.View().SetTimer(8, 40);
        // Timer messages are delivered by the message loop, which has not run since the timers
        // were set.
        EXPECT_EQ(dialog.Count(qv::Msg::Timer), 0u) << "nothing before time passes";
        // Ten intervals of 40 ms fit into this wait, but just two messages are asked for, because
        // Windows merges pending timer messages and a busy machine delivers fewer.
        user.Wait(400);
        EXPECT_GE(dialog.Count(qv::Msg::Timer, 7), 2u);
        user.View().KillTimer(7);
        // Taken after the timer was killed; the count must then stand still over a wait of five
        // intervals.
        const size_t fired = dialog.Count(qv::Msg::Timer, 7);
        user.Wait(200);
        EXPECT_EQ(dialog.Count(qv::Msg::Timer, 7), fired);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(oneShotFired, 1);
}

// ---- the other view operations ----------------------------------------------------------

TEST(DialogViewOperations, WindowAndControlsMoveInScreenAndClientPixels) {
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        const qv::Rect window = view.GetWindowRect();
        // The rectangle is given by its edges in screen pixels, so lowering the right edge by 50
        // narrows the window and leaves its position and height alone.
        view.MoveWindow({window.left, window.top, window.right - 50, window.bottom}, false);
        const qv::Rect narrower = view.GetWindowRect();
        EXPECT_EQ(narrower.Width(), window.Width() - 50);
        EXPECT_EQ(narrower.left, window.left);
        EXPECT_EQ(narrower.Height(), window.Height());

        const qv::Rect before = view.GetItemWindowRect(kCheck);
        // GetItemWindowRect answers in screen pixels while MoveItem expects client pixels, so the
        // target corner is converted first. The check afterwards is in screen pixels again: 29
        // higher, with the same left edge and size.
        const qv::Point topLeft = view.ScreenToClient({before.left, before.top - 29});
        view.MoveItem(kCheck, {topLeft.x, topLeft.y, topLeft.x + before.Width(), topLeft.y + before.Height()}, false);
        const qv::Rect after = view.GetItemWindowRect(kCheck);
        EXPECT_EQ(after.top, before.top - 29);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.Width(), before.Width());
        EXPECT_EQ(after.Height(), before.Height());
        // An id that no control has gives an empty rectangle.
        EXPECT_EQ(view.GetItemWindowRect(4242), qv::Rect{});
        user.Click(qv::kIdOk);
    });
}

// Resizing and centring in one step ends where resizing, then centring does.
TEST(DialogViewOperations, ResizingAndCentringTheDialogAtOnceEndsWhereBothStepsDo) {
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        const qv::Rect opened = view.GetWindowRect();
        // The two sides shrink by different amounts: a window opened at 300 by 200 would become
        // 260 by 130.
        const int32_t width = opened.Width() - 40, height = opened.Height() - 70;
        view.MoveWindow({opened.left, opened.top, opened.left + width, opened.top + height}, false);
        view.CenterWindow();
        const qv::Rect twoSteps = view.GetWindowRect();
        // Puts the window at another place and back to its opening size, so that the one-step call
        // has to do both jobs and cannot pass on what the two steps left behind.
        view.MoveWindow({0, 0, opened.Width(), opened.Height()}, false);
        view.ResizeAndCenterWindow(width, height);
        EXPECT_EQ(view.GetWindowRect(), twoSteps);
        EXPECT_EQ(twoSteps.Width(), width);
        EXPECT_EQ(twoSteps.Height(), height);
        user.Click(qv::kIdOk);
    });
}

TEST(DialogViewOperations, ShowEnableCheckAndTextWorkBeforeTheDialogIsShown) {
    TestDialog dialog;
    // Runs during initialisation, while the dialog window is still hidden. The changes made here
    // are checked again by the script, once the dialog is on screen.
    dialog.onInit = [&](qv::DialogView& view) {
        EXPECT_FALSE(view.IsItemVisible(kHiddenButton));
        EXPECT_TRUE(view.IsItemVisible(kCheck)) << "visible as a control although the dialog is not shown yet";
        view.ShowItem(kHiddenButton, true);
        view.ShowItem(kCheck, false);
        EXPECT_TRUE(view.IsItemVisible(kHiddenButton));
        EXPECT_FALSE(view.IsItemVisible(kCheck));
        view.EnableItem(kDisabledButton, true);
        view.EnableItem(kTextEdit, false);
        view.SetCheck(kCheck, true);
        view.SetCaption("New caption");
        view.SetItemText(kLabel, "Label");
        view.AddContextHelpButton();
        return true;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        HWND window = qv::win32::DialogWindow(view);
        // IsWindowVisible needs the parents to be shown as well, so this can hold now but could
        // not during initialisation.
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kHiddenButton)));
        EXPECT_TRUE(view.IsItemEnabled(kDisabledButton));
        EXPECT_FALSE(view.IsItemEnabled(kTextEdit));
        EXPECT_TRUE(view.GetCheck(kCheck));
        EXPECT_EQ(view.GetItemText(kLabel), "Label");
        // For an id without a control, the view answers with empty text and, further down, with
        // false, instead of failing.
        EXPECT_EQ(view.GetItemText(4242), "");
        char caption[32] = {};
        GetWindowTextA(window, caption, sizeof caption);
        EXPECT_STREQ(caption, "New caption");
        // The template of this dialog has no help button, so the style must come from the
        // AddContextHelpButton call.
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        EXPECT_FALSE(view.HasItem(4242));
        EXPECT_FALSE(view.IsItemVisible(4242));
        user.Click(qv::kIdOk);
    });
}

// The view takes input only while its window is enabled, as it is not while
// a dialog it owns is open.
TEST(DialogViewOperations, TakesInputOnlyWhileItsWindowIsEnabled) {
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        HWND window = qv::win32::DialogWindow(view);
        EXPECT_TRUE(view.TakesInput());
        EnableWindow(window, FALSE);
        EXPECT_FALSE(view.TakesInput());
        // A disabled window gets no mouse or keyboard input, so it is enabled again before the
        // script presses OK.
        EnableWindow(window, TRUE);
        user.Click(qv::kIdOk);
    });
}

// Checks three ways in: a message posted through the view, and help and scroll messages sent to
// the window as Windows itself would send them. The log must show the latter two under the id of
// the control concerned.
TEST(DialogViewOperations, PostedHelpAndScrollMessagesArriveTranslated) {
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        HWND window = qv::win32::DialogWindow(view);
        view.PostMessage(qv::Msg::User + 11, 5, 6);
        EXPECT_EQ(dialog.Count(qv::Msg::User + 11), 0u) << "posted, not sent";
        // A wait of no length still lets the messages already queued through, which is enough for
        // the posted one to arrive.
        user.Wait(0);
        ASSERT_EQ(dialog.Count(qv::Msg::User + 11), 1u);

        HELPINFO help{};
        help.cbSize = sizeof help;
        help.iContextType = HELPINFO_WINDOW;
        help.iCtrlId = kCheck;
        help.hItemHandle = GetDlgItem(window, kCheck);
        SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        // The low word carries the scroll code and lParam the scroll bar's handle. A null handle
        // would mean the window's own scroll bar instead of a control.
        SendMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, kScrollBar)));
        user.Click(qv::kIdOk);
    });
    // The two parameters must arrive with the values they were posted with. Other messages in the
    // log are passed over.
    for (const LoggedMessage& m : dialog.log) {
        if (m.message == qv::Msg::User + 11) {
            EXPECT_EQ(m.wParam, 5u);
            EXPECT_EQ(m.lParam, 6);
        }
    }
    EXPECT_EQ(dialog.Count(qv::Msg::Help, kCheck), 1u);
    EXPECT_EQ(dialog.Count(qv::Msg::HScroll, kScrollBar, SB_LINERIGHT), 1u);
}

}  // namespace

// ---- scroll bars, centring, child windows, message boxes ------------------------------------

namespace {

// The primary monitor's area without the taskbar, in screen pixels; it stays all zeros if the
// query fails.
RECT WorkArea() {
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

struct Centre {
    LONG x, y;
};
// Whole-pixel division: the rectangle 300, 200, 900, 700 has its centre at 600, 450.
Centre CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Creates a top-level window that can own a dialog. The caller has to destroy it.
HWND MakeOwnerWindow(int x, int y, int width, int height, bool visible) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = OwnerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QvTestOwner";
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
    return CreateWindowA("QvTestOwner", "Owner", WS_POPUP | WS_CAPTION | (visible ? WS_VISIBLE : 0), x, y, width,
                         height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

TEST(DialogViewOperations, CenterWindowCentresOverTheShownOwnerElseOverTheWorkAreaAndStaysInside) {
    const RECT area = WorkArea();
    struct Case {
        const char* name;
        bool owner;
        RECT ownerRect;  // screen
        bool ownerVisible;
        const char* expectation;  // "owner", "area" or "clamped"
    };
    // The last owner is 60 by 40 pixels in the corner of the work area, so its centre lies 30 and
    // 20 pixels inside. A dialog larger than the owner, centred there, would reach past the left
    // and top edges and has to be moved back to the corner.
    const Case cases[] = {
        {"no owner", false, {}, false, "area"},
        {"owner in the middle", true, {300, 200, 900, 700}, true, "owner"},
        {"hidden owner", true, {300, 200, 900, 700}, false, "area"},
        {"owner at the top left corner", true, {area.left, area.top, area.left + 60, area.top + 40}, true, "clamped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND owner = c.owner ? MakeOwnerWindow(c.ownerRect.left, c.ownerRect.top, c.ownerRect.right - c.ownerRect.left,
                                               c.ownerRect.bottom - c.ownerRect.top, c.ownerVisible)
                             : nullptr;
        TestDialog dialog;
        RECT centred{};
        dialog.onInit = [&](qv::DialogView& view) {
            view.CenterWindow();
            // The position is taken right after centring, before the dialog is shown, so nothing
            // later in the run can affect it.
            GetWindowRect(qv::win32::DialogWindow(view), &centred);
            return true;
        };
        EXPECT_EQ(RunTestDialog(dialog, [](qv::UserRobot& user) { user.Click(qv::kIdOk); }, kAllKindsDialog, owner),
                  qv::kIdOk);
        const LONG width = centred.right - centred.left, height = centred.bottom - centred.top;
        const std::string expectation = c.expectation;
        if (expectation == "clamped") {
            EXPECT_EQ(centred.left, area.left);
            EXPECT_EQ(centred.top, area.top);
        } else {
            const Centre over = CentreOf(expectation == "owner" ? c.ownerRect : area);
            // Half the size is rounded down before it is subtracted: over a centre at 600, a
            // dialog 301 pixels wide has to start at 600 - 150 = 450.
            EXPECT_EQ(centred.left, over.x - width / 2);
            EXPECT_EQ(centred.top, over.y - height / 2);
        }
        // Destroyed after the dialog's run has ended, since destroying an owner also destroys the
        // windows it owns.
        if (owner) DestroyWindow(owner);
    }
}

TEST(DialogViewOperations, ChildWindowsAreThoseInsideTheDialogAtAnyDepth) {
    HWND outside = MakeOwnerWindow(10, 10, 50, 50, false);
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        HWND window = qv::win32::DialogWindow(view);
        HWND panel = GetDlgItem(window, kPanel);
        // Created inside the custom panel, so the dialog is its grandparent and a check of the
        // direct parent alone would miss it.
        HWND inPanel = CreateWindowA("Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, panel, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        auto token = [](HWND h) { return reinterpret_cast<qv::WindowToken>(h); };
        EXPECT_TRUE(view.IsChildWindow(token(GetDlgItem(window, kTextEdit))));
        EXPECT_TRUE(view.IsChildWindow(token(inPanel))) << "a grandchild";
        EXPECT_FALSE(view.IsChildWindow(token(window))) << "the dialog itself";
        EXPECT_FALSE(view.IsChildWindow(token(outside)));
        EXPECT_FALSE(view.IsChildWindow(0));
        DestroyWindow(inPanel);
        // The token now names a window that no longer exists, which must count as not being a
        // child.
        EXPECT_FALSE(view.IsChildWindow(token(inPanel))) << "gone";
        user.Click(qv::kIdOk);
    });
    DestroyWindow(outside);
}

TEST(DialogViewOperations, MessageBoxesAreAnsweredAndCountedWhileADriverRuns) {
    TestDialog dialog;
    // Starting at -1 tells a script that never got to these lines from one that counted no boxes.
    int countAtStart = -1, countAfterClick = -1;
    dialog.onInit = [](qv::DialogView& view) {
        view.MessageBox("During initialisation", "Init");  // the driver is installed: answered, not shown
        return true;
    };
    dialog.onMessage = [](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message != qv::Msg::Command || m.control != kNestButton) return false;
        view.MessageBox("Enter a number from 0 to 999.", "");
        view.MessageBox("Again", "");
        return true;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        countAtStart = user.MessageBoxCount();
        user.Click(kNestButton);
        countAfterClick = user.MessageBoxCount();
        user.Click(qv::kIdOk);
    });
    // The box raised during initialisation is counted before the script starts, giving 1. The nest
    // button raises two more, and both have been answered by the time Click returns, giving 3.
    EXPECT_EQ(countAtStart, 1);
    EXPECT_EQ(countAfterClick, 3);
}

// What the message box owned by gBoxOwner showed, once it was found.
HWND gBoxOwner = nullptr;
// A copy of what the box held, because the box is gone by the time the test looks. The test resets
// it first, so nothing from an earlier run can satisfy the checks.
struct SeenBox {
    bool found = false;
    std::string caption, text;
    bool exclamationIcon = false;
    bool onlyOk = false;
} gSeenBox;

BOOL CALLBACK ConfirmIfMessageBox(HWND window, LPARAM) {
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != gBoxOwner) return TRUE;
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    // Copied out before the same buffer is used again for the box's text.
    gSeenBox.caption = text;
    GetDlgItemTextA(window, 0xFFFF, text, sizeof text);  // the message box's text control
    gSeenBox.text = text;
    HWND icon = GetDlgItem(window, 0x0440);              // and its icon
    // System icons loaded this way are shared, so equal handles mean the same icon. A box without
    // an icon control gives false.
    gSeenBox.exclamationIcon =
        icon && reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)) == LoadIconA(nullptr, IDI_EXCLAMATION);
    gSeenBox.onlyOk = GetDlgItem(window, IDOK) && !GetDlgItem(window, IDCANCEL) && !GetDlgItem(window, IDYES);
    gSeenBox.found = true;
    // Comes after everything has been read, and is posted so that the box closes in its own
    // message loop, after this callback has returned.
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// Repeats the search at each tick until the box has been found, then stops its own timer.
void CALLBACK ConfirmMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), ConfirmIfMessageBox, 0);
    if (gSeenBox.found) KillTimer(nullptr, timer);
}

TEST(DialogViewOperations, WithoutADriverTheMessageBoxIsShownOwnedByTheDialog) {
    gSeenBox = SeenBox{};
    // A constexpr, so the lambdas below can use it without capturing it.
    constexpr uint32_t kRaiseBox = qv::Msg::User + 5;
    TestDialog dialog;
    // No driver: the dialog raises a real message box from its modal loop
    // and closes itself once the box has been answered.
    dialog.onInit = [](qv::DialogView& view) {
        view.PostMessage(kRaiseBox, 0, 0);
        return true;
    };
    dialog.onMessage = [](qv::DialogView& view, const qv::DialogMessage& m, intptr_t&) {
        if (m.message != kRaiseBox) return false;
        gBoxOwner = qv::win32::DialogWindow(view);
        // Started before the box opens, because MessageBox blocks until it is answered; the box's
        // message loop runs the callback.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, ConfirmMessageBox);
        view.MessageBox("Enter a number from 1 to 64.", "Range");
        KillTimer(nullptr, timer);
        // Ends the run with a result other than kIdOk, so the 7 checked below shows that the
        // dialog was closed from here, after the box had returned.
        view.EndDialog(7);
        return true;
    };
    EXPECT_EQ(RunTestDialog(dialog, nullptr), 7);
    EXPECT_TRUE(gSeenBox.found);
    EXPECT_EQ(gSeenBox.caption, "Range");
    EXPECT_EQ(gSeenBox.text, "Enter a number from 1 to 64.");
    EXPECT_TRUE(gSeenBox.exclamationIcon);
    EXPECT_TRUE(gSeenBox.onlyOk);
}

TEST(DialogPainting, TheDialogsFaceHasTheSystemButtonFaceColour) {
    TestDialog dialog;
    qv::ColorRef face = 0;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        HWND window = qv::win32::DialogWindow(user.View());
        // Erases and paints the window and its controls before returning, so the pixel read below
        // is already on the screen.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client{};
        GetClientRect(window, &client);
        HDC dc = GetDC(window);
        // The right and bottom edges are exclusive, so the last pixel is at minus 1 and this one
        // lies one further in from the corner.
        face = GetPixel(dc, client.right - 2, client.bottom - 2);  // no control there
        ReleaseDC(window, dc);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(face, qv::SystemButtonFaceColor());
}

}  // namespace
