// What the text preview hands the painter (a painter of the test's stands
// in for QVEFX14N's), the foreground image's device context and placeholder,
// and where the focus stays, on the headless backend.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../support/busy_dialog.h"
#include "../../support/dialog_runner.h"
#include "../../support/flag_sets.h"
#include "../../support/test_bitmap.h"
#include "frame/module.h"
#include "qv/headless/headless.h"
#include "qv/platform/font.h"
#include "qv/platform/robot.h"
#include "qvefx14n_module.h"
#include "text/text_dlg.h"

namespace {

using Dlg = CQVTextDlg;

// One call of the text painter. The text and rectangle are copied because they arrive as pointers.
// The contexts and the font are kept as bare handles, which a test may compare after the paint but
// not draw with, as the foreground context is released by then.
struct PainterCall {
    QV_HDC dc;
    std::string text;
    QV_RECT rect;
    int32_t angle;
    uint32_t style;
    int32_t shadowX, shadowY;
    uint32_t textColor, shadowColor, borderColor;
    QVDLG_HFONT font;
    QV_HDC fore;
    size_t liveContexts;  // raster contexts alive during the call
};
std::vector<PainterCall> gCalls;

// Reached through a cast to void*, so its parameters must match the dialog's call by hand, as
// nothing checks them at compile time.
int32_t QVDLG_API RecordingPainter(QV_HDC dc, const char* text, const QV_RECT* rect, int32_t angle, uint32_t style,
                                   int32_t shadowX, int32_t shadowY, QVDLG_COLORREF textColor,
                                   QVDLG_COLORREF shadowColor, QVDLG_COLORREF borderColor, QVDLG_HFONT font,
                                   QV_HDC fore) {
    // A null text is recorded as a marker, since building a std::string from a null pointer is
    // undefined. The context count has to be taken here, inside the call, because the foreground
    // image's context is gone once the paint is over.
    gCalls.push_back({dc, text ? text : "(null)", *rect, angle, style, shadowX, shadowY, textColor, shadowColor,
                      borderColor, font, fore, qv::headless::LiveRasterDCCount()});
    return QV_SUCCESS;
}

// Runs the text dialog with the recording painter and a complete record. The text buffer and the
// bitmap that params points to are members as well, so they live as long as the record does.
class TextPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Q_DlgInit();
        QvDialogLibraryAttach(nullptr);
        qv::headless::RegisterModule("QVEFX14N.DLL",
                                     {{"Q_EfxDrawRotated3dText", reinterpret_cast<void*>(&RecordingPainter)}});
        gCalls.clear();
        std::strcpy(text, "Preview");
        params.structSize = sizeof params;
        params.text = text;
        // The full 32 bytes of the array, terminator included. This works because text is an array
        // member; for a pointer, sizeof would give the pointer's size.
        params.textMax = sizeof text;
        params.foreBitmap = fore.get();
        // 45 degrees in tenths. Being non-zero, it also disables the word wrap box, which the
        // style check in the first test relies on.
        params.angle = 450;
        params.style = 3;
        params.alignment = 0x10 | 0x200;
        params.wordWrap = 1;
        params.textColor = 0x0000FF;
        params.borderColor = 0xFF0000;
        params.shadowColor = 0x00FF00;
        params.shadowX = -7;
        params.shadowY = 9;
        params.flags = qv::testing::kTextFull;
    }
    void TearDown() override {
        qv::SetModalDriver(nullptr);
        // After a run the record can hold a font, which is the caller's to delete. It stays null
        // when no run left one there.
        if (params.font) qv::DeleteFontObject(params.font);
        QvRegisterEffectsModule();
        QvDialogLibraryDetach();
        Q_DlgFree();
    }
    int32_t Run(qv::ModalDriver user) { return qv::testing::RunDialog(params, std::move(user)); }
    char text[32] = {};
    qv::testing::TestBitmap fore;
    TEXTPARAMS params{};
};

TEST_F(TextPreviewTest, PainterGetsTheTwelveArgumentsInOrder) {
    qv::Rect item;
    Run([&](qv::UserRobot& user) {
        const qv::Rect window = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        item = {0, 0, window.Width(), window.Height()};
        // Leaves out the paints made on opening, so the forced repaint is the only recorded call.
        gCalls.clear();
        user.View().RepaintItem(Dlg::kPreviewArea);
        // OK and not Cancel, because the font the painter was given is compared below with the one
        // in params.
        user.Click(qv::kIdOk);
    });
    ASSERT_EQ(gCalls.size(), 1u);
    const PainterCall& c = gCalls[0];
    EXPECT_NE(c.dc, nullptr);
    EXPECT_EQ(c.text, "Preview");
    EXPECT_EQ(c.rect.left, 20);
    EXPECT_EQ(c.rect.top, 20);
    EXPECT_EQ(c.rect.right, item.right - 20);
    EXPECT_EQ(c.rect.bottom, item.bottom - 20);
    EXPECT_EQ(c.angle, 450);
    // Style 3, alignment 0x210 and the wrap bit 0x1000 together. A disabled box still counts with
    // its tick.
    EXPECT_EQ(c.style, 0x1213u) << "wrap still ticked while the non-zero angle disables the box";
    EXPECT_EQ(c.shadowX, -7);
    EXPECT_EQ(c.shadowY, 9);
    EXPECT_EQ(c.textColor, 0x0000FFu);
    EXPECT_EQ(c.shadowColor, 0x00FF00u);
    EXPECT_EQ(c.borderColor, 0xFF0000u);
    EXPECT_EQ(c.font, params.font);
    EXPECT_EQ(c.fore, nullptr) << "no foreground image while Use Foreground Image is clear";
}

TEST_F(TextPreviewTest, PlaceholderIsMadeOnceAndItsContextReleasedAfterEachPaint) {
    size_t contextsBefore = 0, contextsAfter = 0;
    const uint8_t* firstImage = nullptr;
    const uint8_t* secondImage = nullptr;
    Run([&](qv::UserRobot& user) {
        // Counted while the dialog is already open, so any context the dialog itself holds is in
        // the baseline and only those made for a paint show up as a difference.
        contextsBefore = qv::headless::LiveRasterDCCount();
        gCalls.clear();
        user.Click(Dlg::kUseForeImageCheck);  // automatic repaint
        // The address of the pixels is noted after each of the two paints. Equal addresses mean
        // that the second paint used the first one's image and did not allocate another.
        firstImage = fore->image.bits;
        user.View().RepaintItem(Dlg::kPreviewArea);
        secondImage = fore->image.bits;
        contextsAfter = qv::headless::LiveRasterDCCount();
        user.Click(qv::kIdCancel);
    });
    ASSERT_EQ(gCalls.size(), 2u);
    const QV_RECT inner = gCalls[0].rect;
    EXPECT_TRUE(fore->flags & QVBITMAP_FLAG_ALLOCATED) << "the placeholder stays after Cancel";
    // The placeholder has the size of the painter's rectangle, which is the preview without its
    // margins.
    EXPECT_EQ(int32_t(fore->width), inner.right - inner.left);
    EXPECT_EQ(int32_t(fore->height), inner.bottom - inner.top);
    EXPECT_EQ(fore->bitsPerPixel, 24);
    EXPECT_EQ(firstImage, secondImage) << "made once";
    EXPECT_EQ(fore->image.bits[0], 0);  // black
    for (const PainterCall& c : gCalls) {
        EXPECT_NE(c.fore, nullptr);
        // Exactly one more than the baseline in both calls. A context left over from the first
        // paint would make the second call see two more.
        EXPECT_EQ(c.liveContexts, contextsBefore + 1) << "one context of the foreground image during the call";
    }
    EXPECT_EQ(contextsAfter, contextsBefore) << "released after each paint";
}

TEST_F(TextPreviewTest, PaintingLeavesTheFocusAndCaretInTheSampleText) {
    int32_t focus = 0;
    qv::headless::TextSelection selection;
    size_t paints = 0;
    Run([&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kTextEdit);
        // Cleared after the focus has moved, so only the paints caused by typing are counted: one
        // for each of the three characters.
        gCalls.clear();
        user.TypeChars("xyz");
        paints = gCalls.size();
        focus = user.View().GetFocusItem();
        selection = qv::headless::EditSelection(Dlg::kTextEdit);
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(paints, 3u);
    EXPECT_EQ(focus, Dlg::kTextEdit);
    // An empty selection behind the third character. If a paint took the focus or selected the
    // text again, the next character would replace the earlier ones and the text would not end up
    // as xyz.
    EXPECT_EQ(selection.start, 3);
    EXPECT_EQ(selection.end, 3);
    EXPECT_STREQ(text, "xyz");
}

TEST_F(TextPreviewTest, OwnerDrawRequestsAfterCancelPaintNothing) {
    // The test's own surface, so it can be read after Cancel whatever becomes of the dialog's
    // items. It is destroyed only after Run, because the driver draws on it to the end.
    qv::DrawContext* dc = qv::headless::CreateRasterDC(60, 30);
    auto request = [&](int32_t control) {
        qv::DrawItemRequest item{control, dc, qv::Rect{0, 0, 60, 30}, 1, 0, nullptr};
        qv::headless::SendDialogMessage(qv::Msg::DrawItem, uintptr_t(control), reinterpret_cast<intptr_t>(&item));
    };
    size_t paintsBefore = 0;
    qv::ColorRef pickerBefore = 0, pickerAfter = 0;
    Run([&](qv::UserRobot& user) {
        gCalls.clear();
        request(Dlg::kPreviewArea);  // a request such as the platform sends
        request(Dlg::kTextColorPicker);
        paintsBefore = gCalls.size();
        pickerBefore = dc->GetPixel(30, 15);
        // Overwrites the swatch the picker has just painted. Without this a second paint in the
        // same colour could not be told from no paint.
        dc->SetPixel(30, 15, 0x123456);
        user.Click(qv::kIdCancel);
        request(Dlg::kPreviewArea);
        request(Dlg::kTextColorPicker);
        pickerAfter = dc->GetPixel(30, 15);
    });
    qv::headless::DestroyRasterDC(dc);
    // Shows that the hand-made request does reach the painter while the dialog is open, so the
    // silence after Cancel means something.
    EXPECT_EQ(paintsBefore, 1u);
    EXPECT_EQ(pickerBefore, 0x0000FFu) << "the picker paints its swatch while open";
    EXPECT_EQ(gCalls.size(), 1u) << "no preview paint after Cancel";
    EXPECT_EQ(pickerAfter, 0x123456u) << "no picker paint after Cancel";
}

TEST_F(TextPreviewTest, NoFontChooserOpensInsideAnAnimationOrAsTheDialogCloses) {
    for (const qv::fixtures::BusyState& state : qv::fixtures::kBusyStates) {
        SCOPED_TRACE(state.what);
        // Each state gets a dialog of its own. The test does not use Run here, because
        // SendClicksWhileBusy needs the dialog object itself.
        CQVTextDlg dialog(nullptr);
        // The request counter keeps running across dialogs, so only the difference from this value
        // says whether a chooser opened.
        const int before = qv::headless::LastFontChooserRequest().count;
        qv::SetModalDriver([&](qv::UserRobot& user) {
            qv::fixtures::SendClicksWhileBusy(dialog, state, {Dlg::kFontButton});
            user.Click(qv::kIdCancel);
        });
        EXPECT_EQ(dialog.RunTextDialog(&params), DLG_STATUS_CANCEL);
        EXPECT_EQ(qv::headless::LastFontChooserRequest().count - before, 0);
    }
    // The counter-check: a click on the same button in an idle dialog opens the chooser once.
    // Without it, the zeros above would also pass if the button did nothing at all.
    CQVTextDlg dialog(nullptr);
    const int before = qv::headless::LastFontChooserRequest().count;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.Click(Dlg::kFontButton);
        user.Click(qv::kIdCancel);
    });
    dialog.RunTextDialog(&params);
    EXPECT_EQ(qv::headless::LastFontChooserRequest().count - before, 1) << "the same click opens it otherwise";
}

}  // namespace
