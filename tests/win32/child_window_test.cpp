// Framework child windows (the image viewer's window) and device contexts
// of control windows on real dialog boxes: the identifier taken over from
// the template's placeholder, painting through the handler, lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qv/win32/dialog_window.h"
#include "qv/win32/draw_context.h"
#include "test_dialog.h"

namespace {

using namespace test_templates;

// Opens real dialogs with RunConfirmed and checks child windows and item device contexts both
// through the DialogView and through plain Win32 calls. A child window is created either in onInit
// or in the robot callback, and is then shown, moved and repainted by identifier. FillingHandler
// does the painting and logs each client rectangle, so a test can count paints and recognise them
// by colour. Handles and flags needed after the dialog has closed live in locals outside the
// callbacks, and each robot callback finishes by clicking kIdOk.
constexpr qv::ColorRef kPainted = qv::Rgb(0x20, 0x90, 0x40);

// Paints its whole client area in one colour and remembers every request.
struct FillingHandler : qv::ChildWindowHandler {
    std::vector<qv::Rect> paints;
    // Read again at each paint, so a test can change it between two repaints and tell the later
    // one by its pixels.
    qv::ColorRef color = kPainted;
    void OnPaint(qv::DrawContext& dc, const qv::Rect& clientRect) override {
        paints.push_back(clientRect);
        // The brush lives for this one paint only. FillRect takes it as an argument and it is not
        // selected here, so it can be deleted without restoring another brush first.
        const qv::GdiObject brush = dc.CreateSolidBrush(color);
        dc.FillRect(clientRect, brush);
        dc.DeleteObject(brush);
    }
};

qv::Rect ToRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The template's own control with the identifier, found among the dialog's
// children by class, whatever the view addresses now.
HWND TemplateControl(HWND dialog, int32_t id, const char* className) {
    // The identifier alone does not single out the placeholder, because a framework child window
    // carries the same one. The walk therefore goes over the direct children and compares the
    // class name too.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        // Window class names are case-insensitive in Win32, hence the comparison that ignores
        // case.
        if (GetDlgCtrlID(child) == id && _stricmp(name, className) == 0) return child;
    }
    return nullptr;
}

RECT WindowRectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// What a pixel of a window shows on the screen.
qv::ColorRef ScreenPixel(HWND window, int x, int y) {
    // GetDC covers the client area, so x and y count from its top left corner. Each GetDC needs
    // its ReleaseDC, which is why the colour is held in a local before returning.
    HDC dc = GetDC(window);
    const qv::ColorRef color = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return color;
}

TEST(FrameworkChildWindow, IsMadeHiddenAndTakesOverTheIdentifierFromThePlaceholder) {
    TestDialog dialog;
    FillingHandler handler;
    bool created = false, refusedWithoutHandler = false;
    qv::Rect placeholder;
    dialog.onInit = [&](qv::DialogView& view) {
        // Measured before the creation, while the identifier still belongs to the template's
        // control alone.
        placeholder = ToRect(ClientRectOfItem(qv::win32::DialogWindow(view), kSunkenArea));
        // The refused call comes first and uses the same identifier, so the success on the next
        // line also shows that a refusal leaves nothing behind that blocks it.
        refusedWithoutHandler = !view.CreateChildWindow(kSunkenArea, placeholder, true, nullptr);
        created = view.CreateChildWindow(kSunkenArea, placeholder, true, &handler);
        return true;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        HWND window = qv::win32::DialogWindow(view);
        HWND sunken = TemplateControl(window, kSunkenArea, "Static");
        ASSERT_NE(sunken, nullptr) << "the placeholder stays";
        const RECT placeholderBefore = WindowRectOf(sunken);

        EXPECT_TRUE(view.HasItem(kSunkenArea));
        EXPECT_FALSE(view.IsItemVisible(kSunkenArea));
        // Two children now share the identifier, and the view has to resolve it to the new one.
        EXPECT_NE(qv::win32::ItemWindow(view, kSunkenArea), sunken);
        EXPECT_EQ(view.GetItemWindowRect(kSunkenArea), ToRect(placeholderBefore)) << "the placeholder's rectangle";

        view.ShowItem(kSunkenArea, true);
        view.EnableItem(kSunkenArea, false);
        // These are edges, not a size: the right edge stays while the left moves by 4, so the
        // width shrinks by 4, and the height grows by 10 - 2 = 8.
        const qv::Rect moved{placeholder.left + 4, placeholder.top + 2, placeholder.right, placeholder.bottom + 10};
        view.MoveItem(kSunkenArea, moved, false);
        EXPECT_TRUE(view.IsItemVisible(kSunkenArea));
        EXPECT_FALSE(view.IsItemEnabled(kSunkenArea));
        // GetItemWindowRect answers in screen coordinates while MoveItem takes the dialog's client
        // coordinates, so the corner is converted before the two are compared.
        const qv::Point topLeft = view.ScreenToClient({view.GetItemWindowRect(kSunkenArea).left,
                                                       view.GetItemWindowRect(kSunkenArea).top});
        EXPECT_EQ(topLeft, (qv::Point{moved.left, moved.top}));
        EXPECT_EQ(view.GetItemWindowRect(kSunkenArea).Height(), moved.Height());

        // The placeholder itself is no longer addressed.
        EXPECT_FALSE(GetWindowLongA(sunken, GWL_STYLE) & WS_VISIBLE);
        // EnableItem with false went to the child window; had it reached the placeholder, this
        // would fail.
        EXPECT_TRUE(IsWindowEnabled(sunken));
        EXPECT_EQ(ToRect(WindowRectOf(sunken)), ToRect(placeholderBefore));
        user.Click(qv::kIdOk);
    });
    EXPECT_TRUE(created);
    EXPECT_TRUE(refusedWithoutHandler) << "a window that cannot paint itself";
}

TEST(FrameworkChildWindow, HasTheStaticEdgeWhenAskedFor) {
    for (bool staticEdge : {true, false}) {
        SCOPED_TRACE(staticEdge ? "static edge" : "no edge");
        TestDialog dialog;
        FillingHandler handler;
        dialog.onInit = [&](qv::DialogView& view) {
            EXPECT_TRUE(view.CreateChildWindow(kSunkenArea, {10, 10, 110, 60}, staticEdge, &handler));
            return true;
        };
        RunConfirmed(dialog, [&](qv::UserRobot& user) {
            qv::DialogView& view = user.View();
            HWND child = qv::win32::ItemWindow(view, kSunkenArea);
            EXPECT_EQ((GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_STATICEDGE) != 0, staticEdge);
            view.ShowItem(kSunkenArea, true);
            const qv::Rect window = view.GetItemWindowRect(kSunkenArea);
            // The requested rectangle is the outer one: 110 - 10 = 100 wide and 60 - 10 = 50 high,
            // with or without the edge.
            EXPECT_EQ(window.Width(), 100);
            EXPECT_EQ(window.Height(), 50);
            view.RepaintItem(kSunkenArea);
            ASSERT_FALSE(handler.paints.empty());
            // The static edge takes one pixel on each side out of the window's own area, which
            // leaves a client area of 98 x 48 instead of 100 x 50.
            const int edge = staticEdge ? 1 : 0;
            EXPECT_EQ(handler.paints.back(), (qv::Rect{0, 0, 100 - 2 * edge, 50 - 2 * edge})) << "the client area";
            user.Click(qv::kIdOk);
        });
    }
}

TEST(FrameworkChildWindow, PaintsThroughItsHandlerWhenShownOnly) {
    TestDialog dialog;
    FillingHandler handler;
    dialog.onInit = [&](qv::DialogView& view) {
        view.CreateChildWindow(kSunkenArea, {20, 20, 80, 60}, false, &handler);
        view.RepaintItem(kSunkenArea);  // neither the window nor the dialog is shown yet
        return true;
    };
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        EXPECT_TRUE(handler.paints.empty()) << "a hidden window is not painted";
        // By now the dialog is running and only the child is still hidden, so this separates the
        // child's own visibility from the dialog's.
        view.RepaintItem(kSunkenArea);
        EXPECT_TRUE(handler.paints.empty());

        view.ShowItem(kSunkenArea, true);
        user.Wait(0);  // the shown window's first paint comes through the queue
        ASSERT_EQ(handler.paints.size(), 1u);
        // The handler gets client coordinates of the child, starting at 0, 0, and not its place in
        // the dialog: {20, 20, 80, 60} becomes 60 x 40.
        EXPECT_EQ(handler.paints[0], (qv::Rect{0, 0, 60, 40}));

        // A new colour makes the pixels read below proof of the second paint, since the first one
        // left kPainted there.
        handler.color = qv::Rgb(0xC0, 0x30, 0x30);
        view.RepaintItem(kSunkenArea);
        EXPECT_EQ(handler.paints.size(), 2u) << "synchronously";
        qv::DrawContext* dc = view.GetItemDC(kSunkenArea);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetPixel(0, 0), handler.color);
        // The last pixel of the 60 x 40 client area; together with (0, 0) it shows that the fill
        // reached both corners.
        EXPECT_EQ(dc->GetPixel(59, 39), handler.color);
        view.ReleaseItemDC(kSunkenArea, dc);

        view.ShowItem(kSunkenArea, false);
        view.RepaintItem(kSunkenArea);
        EXPECT_EQ(handler.paints.size(), 2u);
        user.Click(qv::kIdOk);
    });
}

TEST(FrameworkChildWindow, GoesWithTheDialogAndASecondOneReplacesTheFirst) {
    TestDialog dialog;
    FillingHandler first, second;
    HWND firstWindow = nullptr, secondWindow = nullptr;
    bool firstGoneAtOnce = false;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        // Created while the dialog is already running, unlike the tests that do it in onInit.
        ASSERT_TRUE(view.CreateChildWindow(kSunkenArea, {0, 0, 30, 30}, false, &first));
        firstWindow = qv::win32::ItemWindow(view, kSunkenArea);
        view.ShowItem(kSunkenArea, true);
        view.RepaintItem(kSunkenArea);
        ASSERT_TRUE(view.CreateChildWindow(kSunkenArea, {40, 0, 70, 30}, false, &second));
        secondWindow = qv::win32::ItemWindow(view, kSunkenArea);
        // Has to be taken while the dialog is open, because afterwards both windows are gone and
        // the check would say nothing about the replacement.
        firstGoneAtOnce = !IsWindow(firstWindow);
        view.ShowItem(kSunkenArea, true);
        view.RepaintItem(kSunkenArea);
        // Only x is compared, so the 0 passed for y is arbitrary.
        EXPECT_EQ(view.ScreenToClient({view.GetItemWindowRect(kSunkenArea).left, 0}).x, 40);
        user.Click(qv::kIdOk);
    });
    ASSERT_NE(firstWindow, nullptr);
    EXPECT_NE(secondWindow, firstWindow);
    EXPECT_TRUE(firstGoneAtOnce);
    // One paint each: the synchronous repaint also uses up the paint that showing the window left
    // pending, and repainting the second window does not reach the first handler.
    EXPECT_EQ(first.paints.size(), 1u);
    EXPECT_EQ(second.paints.size(), 1u);
    ASSERT_NE(secondWindow, nullptr);
    EXPECT_FALSE(IsWindow(secondWindow)) << "destroyed with the dialog";
}

// ---- device contexts of control windows ----------------------------------------------

TEST(ItemDeviceContexts, DrawOnTheControlsWindowAndAreGivenBack) {
    TestDialog dialog;
    RunConfirmed(dialog, [&](qv::UserRobot& user) {
        qv::DialogView& view = user.View();
        HWND panel = GetDlgItem(qv::win32::DialogWindow(view), kPanel);
        // An identifier without a control yields null rather than a context for some other window.
        EXPECT_EQ(view.GetItemDC(4242), nullptr);

        qv::DrawContext* first = view.GetItemDC(kPanel);
        qv::DrawContext* second = view.GetItemDC(kPanel);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Two contexts for one control may be out at the same time, each its own object to be
        // given back separately.
        EXPECT_NE(first, second);
        EXPECT_EQ(WindowFromDC(static_cast<HDC>(first->Handle())), panel);
        first->SetPixel(3, 4, kPainted);
        // Read through a third, independent device context, so the pixel is known to be on the
        // window and not just in the first context.
        EXPECT_EQ(ScreenPixel(panel, 3, 4), kPainted);
        EXPECT_EQ(second->GetPixel(3, 4), kPainted);

        // Contexts this view did not hand out are left alone.
        HDC own = GetDC(panel);
        // A context on the same control, but obtained by the test itself; the view must tell it
        // from its own by more than the identifier.
        qv::win32::Win32DrawContext foreign(own);
        view.ReleaseItemDC(kPanel, &foreign);
        view.ReleaseItemDC(kPanel, nullptr);
        // GetPixel would not return the colour if either call above had released this device
        // context, so the read proves it is still usable.
        EXPECT_EQ(foreign.GetPixel(3, 4), kPainted);
        ReleaseDC(panel, own);

        view.ReleaseItemDC(kPanel, first);
        view.ReleaseItemDC(kPanel, second);
        view.ReleaseItemDC(kPanel, second);  // once only
        view.GetItemDC(kPanel);              // left out: given back when the dialog goes
        user.Click(qv::kIdOk);
    });
}

}  // namespace
