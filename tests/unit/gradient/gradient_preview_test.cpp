// What the gradient preview paints, read back from the headless backend's
// owner-draw surface, and that nothing is painted once the dialog closes.
#include <gtest/gtest.h>

#include "../../support/flag_sets.h"
#include "../../support/test_bitmap.h"
#include "frame/module.h"
#include "gradient/gradient_dlg.h"
#include "qv/headless/headless.h"
#include "qv/platform/robot.h"
#include "qvefx14n_module.h"

namespace {

using Dlg = CQVGradientDlg;

// Runs the gradient dialog on the headless backend and checks the pixels and values it leaves
// behind. The fixture starts the libraries and fills params; a test then installs a driver, and
// the modal call, Q_DlgGetGradient or RunGradientDialog, runs that driver while the dialog is
// open. The driver has to be set before the call, and each one here ends the dialog by clicking OK
// or Cancel. Results are carried out in locals of the test and checked after the call returns.
class GradientPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Q_DlgInit();
        QvDialogLibraryAttach(nullptr);
        QvRegisterEffectsModule();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still call TearDown, so
        // the libraries are closed in either case.
        ASSERT_EQ(image.Allocate(qv::testing::BitmapSettings::Size(200, 100).Fill(kImageColor)), QV_SUCCESS);
        params.structSize = sizeof params;
        params.bitmap = image.get();
        // The first style of the first category; the probes below rely on its bands running from
        // left to right.
        params.gradientStyle = 1000;
        params.startColor = 0x0000FF;
        params.endColor = 0xFF0000;
        params.steps = 8;
        params.flags = qv::testing::kGradientFull;
    }
    void TearDown() override {
        // Drivers capture locals of a test by reference, so none may stay installed after the test
        // has returned.
        qv::SetModalDriver(nullptr);
        QvDialogLibraryDetach();
        Q_DlgFree();
    }
    // Differs from both gradient colours, the grey and the black border, so a probe shows which
    // layer it hit.
    static constexpr qv::ColorRef kImageColor = 0x00FF00;
    qv::testing::TestBitmap image;
    GRADIENTPARAMS params{};
};

TEST_F(GradientPreviewTest, GradientSitsTwentyPixelsInsideOverTheFramedImage) {
    qv::Rect area;
    std::vector<qv::ColorRef> probes;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.Click(Dlg::kPreviewArea);  // a disabled button: nothing happens
        user.View().RepaintItem(Dlg::kPreviewArea);
        qv::DrawContext* surface = qv::headless::ItemSurface(Dlg::kPreviewArea);
        // ASSERT_NE returns from the lambda alone; probes then stays empty, and the size check
        // after the modal call stops the test before it indexes them.
        ASSERT_NE(surface, nullptr);
        const qv::Rect window = user.View().GetItemWindowRect(Dlg::kPreviewArea);
        area = {0, 0, window.Width(), window.Height()};
        // Right and bottom are exclusive: the pixel at right - 1 belongs to the last band, the one
        // at right does not.
        const qv::Rect gradient{20, 20, area.right - 20, area.bottom - 20};
        probes = {
            surface->GetPixel(0, 0),                                  // frame border
            surface->GetPixel(2, area.bottom - 3),                    // grey outside the image
            surface->GetPixel(10, 10),                                // image, outside the gradient
            surface->GetPixel(gradient.left - 1, gradient.top - 1),   // still the image
            surface->GetPixel(gradient.left, gradient.top + 5),       // first band: start colour
            surface->GetPixel(gradient.right - 1, gradient.top + 5),  // last band: end colour
            surface->GetPixel(gradient.right, gradient.bottom),       // outside again
        };
        user.Click(qv::kIdCancel);
    });
    EXPECT_EQ(Q_DlgGetGradient(nullptr, &params), DLG_STATUS_CANCEL);
    ASSERT_EQ(probes.size(), 7u);
    EXPECT_EQ(probes[0], 0x000000u);
    EXPECT_EQ(probes[1], 0x808080u);
    EXPECT_EQ(probes[2], kImageColor);
    EXPECT_EQ(probes[3], kImageColor);
    EXPECT_EQ(probes[4], 0x0000FFu);
    EXPECT_EQ(probes[5], 0xFF0000u);
    EXPECT_EQ(probes[6], 0x808080u);
}

TEST_F(GradientPreviewTest, WithoutAnImageThePreviewIsGreyAroundTheGradient) {
    params.bitmap = nullptr;
    qv::ColorRef corner = 0, inside = 0;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.View().RepaintItem(Dlg::kPreviewArea);
        qv::DrawContext* surface = qv::headless::ItemSurface(Dlg::kPreviewArea);
        corner = surface->GetPixel(0, 0);
        // With the margin of 20, x = 20 is the first column of the gradient and y = 30 lies ten
        // rows below its top edge.
        inside = surface->GetPixel(20, 30);
        user.Click(qv::kIdCancel);
    });
    Q_DlgGetGradient(nullptr, &params);
    EXPECT_EQ(corner, 0x808080u);
    EXPECT_EQ(inside, 0x0000FFu);
}

TEST_F(GradientPreviewTest, OwnerDrawAfterCancelPaintsNothing) {
    // Built by the test itself, so the object still exists after the modal run and can be handed a
    // late message.
    CQVGradientDlg dialog(nullptr);
    qv::SetModalDriver([](qv::UserRobot& user) { user.Click(qv::kIdCancel); });
    ASSERT_EQ(dialog.RunGradientDialog(&params), DLG_STATUS_CANCEL);

    qv::DrawContext* dc = qv::headless::CreateRasterDC(40, 40);
    qv::DrawItemRequest request{Dlg::kPreviewArea, dc, {0, 0, 40, 40}, 0, 0, nullptr};
    qv::DialogMessage late;
    late.message = qv::Msg::DrawItem;
    late.control = Dlg::kPreviewArea;
    late.drawItem = &request;
    static_cast<qv::DialogController&>(dialog).OnMessage(late);
    EXPECT_EQ(dc->GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dc->GetPixel(20, 20), 0xFFFFFFu);
    qv::headless::DestroyRasterDC(dc);
}

TEST_F(GradientPreviewTest, RepaintsReleaseEveryGdiObject) {
    size_t before = 0, after = 0;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.View().RepaintItem(Dlg::kPreviewArea);
        // Counted after a first repaint, so objects the dialog keeps between paints belong to the
        // baseline; one object lost per paint would show as a difference of 100.
        before = qv::headless::LiveGdiObjectCount();
        for (int i = 0; i < 100; ++i) user.View().RepaintItem(Dlg::kPreviewArea);
        after = qv::headless::LiveGdiObjectCount();
        user.Click(qv::kIdOk);
    });
    EXPECT_EQ(Q_DlgGetGradient(nullptr, &params), DLG_STATUS_OK);
    EXPECT_EQ(after, before);
}

TEST_F(GradientPreviewTest, TypedTextIsSelectedAfterARefusal) {
    qv::headless::TextSelection selection;
    std::string text;
    qv::SetModalDriver([&](qv::UserRobot& user) {
        user.FocusItem(Dlg::kStepsEdit);
        user.TypeChars("2560");
        text = user.View().GetItemText(Dlg::kStepsEdit);
        selection = qv::headless::EditSelection(Dlg::kStepsEdit);
        user.Click(qv::kIdCancel);
    });
    Q_DlgGetGradient(nullptr, &params);
    EXPECT_EQ(text, "2560");
    EXPECT_EQ(selection.start, 0);
    EXPECT_EQ(selection.end, 4);
    // The caller's params change although the dialog is cancelled: steps ends at 256 instead of
    // the fixture's 8.
    EXPECT_EQ(params.steps, 256u);
}

}  // namespace
