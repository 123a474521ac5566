// The shape preview against a recording stand-in for the effects library's
// shape painter: the 24 arguments, the background image handed for the
// image back styles (a loaded one or the black placeholder), the grey
// background, nothing painted once Cancel is pressed, and nothing left
// behind after many paints.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "../../support/dialog_runner.h"
#include "../../support/flag_sets.h"
#include "../../support/image_fixtures.h"
#include "../../support/test_bitmap.h"
#include "frame/module.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"
#include "shape/shape_dlg.h"

namespace {

using Dlg = CQVShapeDlg;

// One call of the painter, copied out in full. The rectangles arrive as pointers, so they are
// stored by value and a test can still read them after the dialog has closed. Without a background
// image both pixel fields stay 0, the same as a black pixel, so hasBackImage has to be checked
// before either of them means anything.
struct ShapeCall {
    uint32_t shape;
    QV_RECT rect;
    uint32_t backColor;
    bool hasBackImage;
    QV_RECT backRect;
    // Index i holds argument i + 7: values[0] is backStyle and values[16] is shadowColor.
    // Arguments 1 to 6 and 24 have fields of their own or, like the first, are dropped.
    uint32_t values[17];  // arguments 7 to 23
    uint32_t reserved;
    qv::ColorRef backImageCorner;  // pixel (0, 0) of the background image, when there is one
    qv::ColorRef backImageMarkSeen;  // pixel (1, 1) before the painter marks it
};
// A global because the painter is registered as a bare function pointer and has no parameter
// through which a test could pass its own list. Paints made while the dialog opens land here too,
// so a test that counts calls clears it first from inside its driver.
std::vector<ShapeCall> gCalls;

// Registered through a cast to void*, so the compiler does not compare this signature with the one
// the dialog calls through. The parameter order, types and calling convention must be kept in step
// by hand.
int32_t QVDLG_API RecordingDraw3dShape(QV_HDC, uint32_t shape, const QV_RECT* rect, QVDLG_COLORREF backColor,
                                       QV_HDC backImage, const QV_RECT* backRect, uint32_t backStyle,
                                       QVDLG_COLORREF foreColor, uint32_t fillStyle, QVDLG_COLORREF borderColor,
                                       uint32_t borderStyle, uint32_t borderWidth, QVDLG_COLORREF innerHilite,
                                       QVDLG_COLORREF innerShadow, uint32_t innerStyle, uint32_t innerWidth,
                                       QVDLG_COLORREF outerHilite, QVDLG_COLORREF outerShadow, uint32_t outerStyle,
                                       uint32_t outerWidth, int32_t shadowX, int32_t shadowY,
                                       QVDLG_COLORREF shadowColor, uint32_t reserved) {
    // Both rectangles are dereferenced whether or not there is a background image, so the caller
    // has to pass valid pointers every time. The signed shadow offsets are stored as their
    // unsigned bit patterns: -14 becomes 0xFFFFFFF2.
    ShapeCall call{shape, *rect, backColor, backImage != nullptr, *backRect,
                   {backStyle, foreColor, fillStyle, borderColor, borderStyle, borderWidth, innerHilite, innerShadow,
                    innerStyle, innerWidth, outerHilite, outerShadow, outerStyle, outerWidth, uint32_t(shadowX),
                    uint32_t(shadowY), shadowColor},
                   reserved, 0, 0};
    // The order matters: pixel (1, 1) is read before it is overwritten. A first paint with a fresh
    // black image records 0x000000, and a later paint with the same image records the 0xFFFFFF
    // left by the one before.
    if (backImage) {
        qv::AttachedDC image(backImage);
        call.backImageCorner = image->GetPixel(0, 0);
        call.backImageMarkSeen = image->GetPixel(1, 1);
        image->SetPixel(1, 1, 0xFFFFFF);  // a mark the next paint sees if the image is kept
    }
    gCalls.push_back(call);
    return 1;
}

namespace fs = std::filesystem;

// Sets up the dialog library with the recording painter in the effects module's place and fills
// params with a complete shape. Tests change single fields of params and then call Run, so every
// change has to come before that call.
class ShapePreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        Q_DlgInit();
        QvDialogLibraryAttach(nullptr);
        qv::headless::RegisterModule("QVEFX14N.DLL",
                                     {{"Q_EfxDraw3dShape", reinterpret_cast<void*>(&RecordingDraw3dShape)}});
        params.structSize = sizeof params;
        params.backBitmap = back.get();
        // The values from here to the shadow colour all differ from one another, so two arguments
        // handed over in the wrong order cannot pass unnoticed.
        params.shape = 5006;
        params.backColor = 0x010203;
        // Style 0 takes no background image. Tests that need one choose 3 or 4 in the list or set
        // the field before Run.
        params.backStyle = 0;
        params.foreColor = 0x040506;
        params.fillStyle = 6;
        params.borderColor = 0x070809;
        params.borderStyle = 5;
        params.borderWidth = 11;
        params.innerHiliteColor = 0x0A0B0C;
        params.innerShadowColor = 0x0D0E0F;
        params.innerStyle = 2;
        params.innerWidth = 12;
        params.outerHiliteColor = 0x101112;
        params.outerShadowColor = 0x131415;
        params.outerStyle = 1;
        params.outerWidth = 13;
        params.shadowX = -14;
        params.shadowY = 15;
        params.shadowColor = 0x161718;
        params.flags = qv::testing::kShapeFull;
    }
    void TearDown() override {
        // The driver is cleared first, so none set by a test stays in place for the next one. The
        // module, the library and its initialisation are then undone in the reverse order of
        // SetUp.
        qv::SetModalDriver(nullptr);
        qv::headless::UnregisterModule("QVEFX14N.DLL");
        QvDialogLibraryDetach();
        Q_DlgFree();
    }
    // The callback plays the user while the dialog is open and has to close it with OK or Cancel.
    // What it stores in a test's locals is checked after Run has returned.
    int32_t Run(qv::ModalDriver user) { return qv::testing::RunDialog(params, std::move(user)); }
    // Moves the item's window rectangle to the origin, which is the coordinate system the
    // painter's rectangle uses. An item spanning 100 to 400 across gives left 0 and right 300.
    qv::Rect PreviewRect(qv::UserRobot& user) {
        const qv::Rect window = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        return {0, 0, window.Width(), window.Height()};
    }
    qv::testing::TestBitmap back;
    SHAPEPARAMS params{};
};

TEST_F(ShapePreviewTest, ThePainterGetsTheWorkingCopyInItsOrderInsideTheInnerRectangle) {
    qv::Rect area;
    Run([&](qv::UserRobot& user) {
        area = PreviewRect(user);
        // Drops the paints made while the dialog opened, so the one forced repaint below is the
        // only call left and the size check can be exact.
        gCalls.clear();
        user.View().RepaintItem(Dlg::kPreviewArea);
        user.Click(qv::kIdCancel);
    });
    ASSERT_EQ(gCalls.size(), 1u);
    const ShapeCall& c = gCalls[0];
    EXPECT_EQ(c.shape, 5006u);
    // The shape's rectangle is the item shrunk by 20 pixels on each side: an item 300 wide gives
    // left 20 and right 280.
    EXPECT_EQ(c.rect.left, 20);
    EXPECT_EQ(c.rect.top, 20);
    EXPECT_EQ(c.rect.right, area.right - 20);
    EXPECT_EQ(c.rect.bottom, area.bottom - 20);
    EXPECT_EQ(c.backColor, 0x010203u);
    // The order is that of ShapeCall::values. The negative shadow offset is cast in the same way
    // as in the recorder, so the two bit patterns compare equal.
    const uint32_t expected[17] = {0,  0x040506, 6,  0x070809, 5,  11, 0x0A0B0C, 0x0D0E0F, 2,
                                   12, 0x101112, 0x131415, 1,  13, uint32_t(-14), 15, 0x161718};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(c.values[i], expected[i]) << "argument " << i + 7;
    EXPECT_EQ(c.reserved, 0u);
    EXPECT_FALSE(c.hasBackImage);
}

TEST_F(ShapePreviewTest, OnlyTheImageBackStylesGetABackgroundImageAndThePlaceholderIsMadeOnce) {
    const fs::path file = fs::temp_directory_path() / "qv_shape_preview.bmp";
    ASSERT_TRUE(qv::fixtures::WriteFile(file.string(), qv::fixtures::MakeBmp(6, 5)));
    qv::Rect area;
    std::vector<ShapeCall> placeholder, plain, loaded;
    Run([&](qv::UserRobot& user) {
        area = PreviewRect(user);
        gCalls.clear();
        // Choosing a list entry repaints by itself. With the forced repaint and the change to
        // style 4 that makes the three placeholder calls expected below.
        user.ChooseListEntry(Dlg::kBackStyleList, 3);
        user.View().RepaintItem(Dlg::kPreviewArea);
        user.ChooseListEntry(Dlg::kBackStyleList, 4);
        placeholder = gCalls;
        gCalls.clear();
        // These choices fill plain in a fixed order: entries 0 to 2 for styles 0, 1 and 2, entry 3
        // for style 3 with the placeholder, entry 4 for the file load, and entries 5 and 6 for
        // styles 1 and 2 again.
        for (int style : {0, 1, 2}) user.ChooseListEntry(Dlg::kBackStyleList, style);
        user.ChooseListEntry(Dlg::kBackStyleList, 3);
        user.ChooseFile(Dlg::kBackImageButton, file.string());
        for (int style : {1, 2}) user.ChooseListEntry(Dlg::kBackStyleList, style);
        plain = gCalls;
        gCalls.clear();
        user.ChooseListEntry(Dlg::kBackStyleList, 4);
        loaded = gCalls;
        user.Click(qv::kIdCancel);
    });
    // Removed before the size checks, because a failing ASSERT leaves the test at once and would
    // leave the file in the temporary directory.
    fs::remove(file);
    // Twice the 20 pixel margin. The placeholder is expected to have exactly the size of the
    // shape's rectangle.
    const int32_t innerWidth = area.Width() - 40, innerHeight = area.Height() - 40;
    ASSERT_EQ(placeholder.size(), 3u);
    for (size_t i = 0; i < placeholder.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(placeholder[i].hasBackImage);
        EXPECT_EQ(placeholder[i].backRect.right, innerWidth);
        EXPECT_EQ(placeholder[i].backRect.bottom, innerHeight);
        // Only pixel (0, 0) can show the placeholder's own colour on every paint, since the
        // recorder whitens (1, 1) the first time.
        EXPECT_EQ(placeholder[i].backImageCorner, 0x000000u) << "black";
        // The mark of the paint before is still there: the same image.
        EXPECT_EQ(placeholder[i].backImageMarkSeen, i == 0 ? 0x000000u : 0xFFFFFFu);
    }
    // Styles 0 to 2 get none, also once a file is loaded; style 3 gets the
    // placeholder, then, at the load's own repaint, the file's image.
    ASSERT_EQ(plain.size(), 7u);
    // The same style gives two widths in a row: the placeholder's, then the 6 pixels of the loaded
    // file, whose load replaced it.
    EXPECT_EQ(plain[3].backRect.right, innerWidth);
    EXPECT_EQ(plain[4].backRect.right, 6);
    for (size_t i : {0u, 1u, 2u, 5u, 6u}) {
        EXPECT_FALSE(plain[i].hasBackImage) << i;
        // Without an image the rectangle is still passed, but with no width and a bottom of 0.
        EXPECT_EQ(plain[i].backRect.right - plain[i].backRect.left, 0) << i;
        EXPECT_EQ(plain[i].backRect.bottom, 0) << i;
    }
    EXPECT_EQ(qv::headless::LastOpenFileDialog().title, CQVBaseDialog::GetDlgString(Dlg::kBackImageTitle));
    // Style 4 is chosen after two styles without an image, and its single paint has the file's 6
    // by 5 image again, so the loaded image outlives those choices.
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_TRUE(loaded[0].hasBackImage);
    EXPECT_EQ(loaded[0].backRect.right, 6);
    EXPECT_EQ(loaded[0].backRect.bottom, 5);
    EXPECT_EQ(loaded[0].backImageCorner, qv::fixtures::PatternColor(0, 0));
}

TEST_F(ShapePreviewTest, WithoutTheCallersImageThePreviewIsGreyAroundTheShape) {
    std::vector<qv::ColorRef> probes;
    qv::testing::TestBitmap image(qv::testing::BitmapSettings::Size(50, 50).Fill(0x00FF00));
    ASSERT_TRUE(image.Made());
    // The first run has no caller's image and the second a green one of 50 by 50. Each run adds
    // the corner and then the centre, so probes holds four colours in that order. The recording
    // painter draws nothing into the preview, so the pixels read are the background alone.
    for (QVBITMAPHANDLE* bitmap : {static_cast<QVBITMAPHANDLE*>(nullptr), image.get()}) {
        params.bitmap = bitmap;
        Run([&](qv::UserRobot& user) {
            user.View().RepaintItem(Dlg::kPreviewArea);
            qv::DrawContext* surface = qv::headless::ItemSurface(Dlg::kPreviewArea);
            const qv::Rect area = PreviewRect(user);
            probes.push_back(surface->GetPixel(0, 0));
            probes.push_back(surface->GetPixel(area.right / 2, area.bottom / 2));
            user.Click(qv::kIdCancel);
        });
    }
    // The grey belongs only to the run without an image. With one, the centre shows its green and
    // the corner, which the image does not reach, is black.
    EXPECT_EQ(probes, (std::vector<qv::ColorRef>{0x808080, 0x808080, 0x000000, 0x00FF00}));
}

TEST_F(ShapePreviewTest, NothingIsPaintedOnceCancelIsPressed) {
    size_t callsAfterCancel = 0, callsBefore = 0;
    Run([&](qv::UserRobot& user) {
        // The count is taken before Cancel and must be above 0. Otherwise the equality at the end
        // would also hold for a dialog that never painted.
        callsBefore = gCalls.size();
        user.Click(qv::kIdCancel);
        // A late owner-draw request, as the platform may still send one.
        qv::DrawContext* surface = qv::headless::ItemSurface(Dlg::kPreviewArea);
        for (int32_t id : {Dlg::kPreviewArea, Dlg::kForeColorPicker, Dlg::kShadowColorPicker}) {
            qv::DrawItemRequest request{id, surface, {0, 0, 40, 40}, 1, 0, nullptr};
            // A marker colour inside the requested 40 by 40 rectangle. A handler that still
            // painted its background or swatch would overwrite it, even if it never reached the
            // shape painter.
            surface->SetPixel(5, 5, 0x123456);
            qv::headless::SendDialogMessage(qv::Msg::DrawItem, uintptr_t(id), reinterpret_cast<intptr_t>(&request));
            EXPECT_EQ(surface->GetPixel(5, 5), 0x123456u) << id;
        }
        callsAfterCancel = gCalls.size();
    });
    EXPECT_GT(callsBefore, 0u);
    EXPECT_EQ(callsAfterCancel, callsBefore);
}

TEST_F(ShapePreviewTest, AHundredPaintsLeaveNoContextOrObjectBehind) {
    size_t contextsBefore = 0, contextsAfter = 0, objectsBefore = 0, objectsAfter = 0;
    params.backStyle = 3;  // each paint makes and releases the background image's context
    Run([&](qv::UserRobot& user) {
        // This paint comes before the counts are taken, so the placeholder that is made once and
        // kept is part of the baseline and does not look like a leak.
        user.View().RepaintItem(Dlg::kPreviewArea);
        contextsBefore = qv::headless::LiveRasterDCCount();
        objectsBefore = qv::headless::LiveGdiObjectCount();
        for (int i = 0; i < 100; ++i) user.View().RepaintItem(Dlg::kPreviewArea);
        contextsAfter = qv::headless::LiveRasterDCCount();
        objectsAfter = qv::headless::LiveGdiObjectCount();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(contextsAfter, contextsBefore);
    EXPECT_EQ(objectsAfter, objectsBefore);
    // One paint before the loop and 100 in it. More are allowed, because gCalls is not cleared
    // here and paints made on opening count as well.
    EXPECT_GE(gCalls.size(), 101u);
    EXPECT_TRUE(back->flags & QVBITMAP_FLAG_ALLOCATED) << "the placeholder went to the caller on OK";
}

TEST_F(ShapePreviewTest, WithoutThePainterTheDialogDoesNotOpenAndTheLibraryIsUnloaded) {
    // The module can be loaded but exports only another name, so looking up the shape painter has
    // to fail. The function behind that name is never meant to run.
    qv::headless::RegisterModule("QVEFX14N.DLL", {{"Q_EfxPaintBitmap", reinterpret_cast<void*>(&RecordingDraw3dShape)}});
    // A copy for the byte comparison below: a refused call must leave the caller's record as it
    // was.
    const SHAPEPARAMS before = params;
    bool opened = false;
    EXPECT_EQ(Run([&](qv::UserRobot&) { opened = true; }), DLG_STATUS_EFFECTS_UNAVAILABLE);
    EXPECT_FALSE(opened);
    // The module was found and loaded before the missing export showed, so a count of 0 means the
    // failure path released it again.
    EXPECT_EQ(qv::headless::LoadCount("QVEFX14N.DLL"), 0);
    EXPECT_EQ(std::memcmp(&params, &before, sizeof params), 0);
    EXPECT_EQ(Q_DlgGetShape(nullptr, nullptr), DLG_STATUS_INVALID_PARAMETER);
}

TEST_F(ShapePreviewTest, TheContextHelpFlagGivesTheTitleBarButton) {
    std::vector<bool> shown;
    for (uint32_t flag : {0u, uint32_t(SHF_CONTEXTHELP)}) {
        // The flag is cleared before it is set, so the first round runs without it whatever
        // kShapeFull contains, and the second differs from the first in this flag alone.
        params.flags = (params.flags & ~SHF_CONTEXTHELP) | flag;
        Run([&](qv::UserRobot& user) {
            shown.push_back(qv::headless::HasContextHelpButton());
            user.Click(qv::kIdCancel);
        });
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
