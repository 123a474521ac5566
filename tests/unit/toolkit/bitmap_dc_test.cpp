// Q_CreateBitmapDC and Q_DeleteBitmapDC over the headless software raster.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "context_layouts.h"
#include "image_blocks.h"
#include "toolkit_test_support.h"

namespace {

using qv::Rgb;
using qv::toolkit_test::Allocate;
using qv::toolkit_test::Bitmap;
using qv::toolkit_test::PixelAt;
using qv::toolkit_test::StoredColor;

constexpr qv::ColorRef kWhite = Rgb(255, 255, 255);
constexpr qv::ColorRef kRed = Rgb(255, 0, 0);
constexpr qv::ColorRef kBlue = Rgb(0, 0, 255);

// The count is read while the lock is held. The lock is a local, so it is released when the
// function returns.
size_t RegisteredBlocks() {
    auto lock = qv::kernel::LockKernel();
    return qv::kernel::RegisteredImageBlocks();
}

// Returns void because ASSERT_TRUE needs that. A failure there leaves only this helper, and the
// calling test carries on. The brush is deleted after the fill, which the object count in the
// many-cycles test depends on.
void FillRectOn(QV_HDC dc, const qv::Rect& rect, qv::ColorRef color) {
    qv::AttachedDC context(dc);
    ASSERT_TRUE(context);
    const qv::GdiObject brush = context->CreateSolidBrush(color);
    context->FillRect(rect, brush);
    context->DeleteObject(brush);
}

using qv::toolkit_test::ContextLayout;

// Instantiated under the prefix Layouts, so its runs are listed as Layouts/BitmapDC, apart from
// the plain BitmapDC tests further down.
class BitmapDC : public ::testing::TestWithParam<ContextLayout> {};

// 7 pixels a row: 24-bit rows are padded (21 bytes stored in 24). A B, G, R
// image is drawn into at once, an R, G, B one through a copy written back
// when the context is deleted.
TEST_P(BitmapDC, DrawingLandsInTheBitmapsPixels) {
    const ContextLayout c = GetParam();
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 7, 4, c.bitsPerPixel, c.colorOrder, c.viewPerspective), QV_SUCCESS);
    // A known white start, so every pixel outside the drawn rectangle can be checked as well, not
    // just the red ones.
    ASSERT_EQ(Q_FillBitmap(bitmap.get(), kWhite), QV_SUCCESS);

    const QV_HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    {
        qv::AttachedDC context(dc);
        EXPECT_EQ(context->GetPixel(0, 0), kWhite) << "the context starts from the image";
    }
    // Right and bottom are exclusive: columns 2 to 4 and rows 1 and 2 turn red, 6 of the 28
    // pixels.
    FillRectOn(dc, {2, 1, 5, 3}, kRed);

    // Reads the bitmap's stored bytes and not the context, so it shows what has really arrived in
    // the image. With drawn false the whole image has to be white.
    const auto expectPixels = [&](bool drawn) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool inside = drawn && x >= 2 && x < 5 && y >= 1 && y < 3;
                EXPECT_EQ(StoredColor(*bitmap, x, y), inside ? kRed : kWhite) << x << "," << y;
            }
    };
    {
        SCOPED_TRACE("while the context is open");
        // For a B, G, R image the red is expected already. For the others the image must still be
        // white, as the drawing sits in the copy.
        expectPixels(c.colorOrder == QV_COLORORDER_BGR);
    }
    EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    SCOPED_TRACE("after Q_DeleteBitmapDC");
    expectPixels(true);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapDC, ::testing::ValuesIn(qv::toolkit_test::kContextLayouts),
                         qv::toolkit_test::ContextLayoutName());

TEST(BitmapDC, AnRgbImageKeepsItsByteOrder) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 1, 24, QV_COLORORDER_RGB), QV_SUCCESS);
    const QV_HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    FillRectOn(dc, {0, 0, 1, 1}, kBlue);
    ASSERT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    // Read only after the context is deleted, because that is when an R, G, B image gets its
    // pixels back.
    const uint8_t* pixel = PixelAt(*bitmap, 0, 0);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255) << "blue is the third byte of an R, G, B pixel";
}

TEST(BitmapDC, IsRefusedForRecordsWithoutAnImage) {
    EXPECT_EQ(Q_CreateBitmapDC(nullptr), nullptr);
    Bitmap empty;
    EXPECT_EQ(Q_CreateBitmapDC(empty.get()), nullptr);

    Bitmap freed;
    ASSERT_EQ(Allocate(freed.get(), 2, 2), QV_SUCCESS);
    // Copied before the free, so it still describes an allocated image. The record alone cannot
    // give it away, and the refusal has to come from what the kernel knows about the image.
    QVBITMAPHANDLE staleCopy = *freed;
    Q_FreeBitmap(freed.get());
    EXPECT_EQ(Q_CreateBitmapDC(&staleCopy), nullptr) << "the image is gone";
}

TEST(BitmapDC, DeleteRefusesContextsTheKernelDidNotMake) {
    EXPECT_EQ(Q_DeleteBitmapDC(nullptr), QV_ERR_INVALID_ARG);

    qv::toolkit_test::RasterDC foreign(4, 4);
    // A real context, but made elsewhere. It must be refused without being destroyed, which the
    // pixel read after it confirms.
    EXPECT_EQ(Q_DeleteBitmapDC(foreign.Handle()), QV_ERR_INVALID_ARG);
    EXPECT_EQ(foreign->GetPixel(0, 0), kWhite) << "the foreign context is still usable";

    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2), QV_SUCCESS);
    const QV_HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    // The handle was valid a moment ago. The first deletion has to make the kernel forget it, so
    // that the second is refused like any foreign one.
    EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_ERR_INVALID_ARG) << "deleted twice";
}

TEST(BitmapDC, ABitmapFreedWhileItsContextIsOpenKeepsItsMemoryUntilTheContextGoes) {
    // Other blocks may already be registered, so the checks compare with this count and not with
    // 0.
    const size_t blocksBefore = RegisteredBlocks();
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 16, 16), QV_SUCCESS);
    const QV_HDC dc = Q_CreateBitmapDC(bitmap.get());
    ASSERT_NE(dc, nullptr);

    ASSERT_EQ(Q_FreeBitmap(bitmap.get()), QV_SUCCESS);
    // The record is cleared at once although the pixels live on, so for the caller the bitmap is
    // already gone.
    EXPECT_EQ(bitmap->flags & QVBITMAP_FLAG_ALLOCATED, 0);
    EXPECT_EQ(RegisteredBlocks(), blocksBefore + 1) << "the memory waits for the context";

    FillRectOn(dc, {0, 0, 16, 16}, kRed);  // must not touch released memory
    EXPECT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    // Deleting the context gives back the last hold on the block, and the count returns to where
    // it began.
    EXPECT_EQ(RegisteredBlocks(), blocksBefore);
}

TEST(BitmapDC, ManyCyclesReleaseEveryContextObjectAndImage) {
    const size_t contextsBefore = qv::headless::LiveRasterDCCount();
    const size_t objectsBefore = qv::headless::LiveGdiObjectCount();
    const size_t blocksBefore = RegisteredBlocks();
    for (int cycle = 0; cycle < 1000; ++cycle) {
        // Declared inside the loop, so each cycle ends with the bitmap going out of scope. Its
        // memory has to be gone by then for the block count to match at the end.
        Bitmap bitmap;
        // Even cycles draw straight into the image and odd ones go through the copy, so both ways
        // of releasing a context are run 500 times.
        ASSERT_EQ(Allocate(bitmap.get(), 50, 50, 24, cycle % 2 ? QV_COLORORDER_RGB : QV_COLORORDER_BGR),
                  QV_SUCCESS);
        const QV_HDC dc = Q_CreateBitmapDC(bitmap.get());
        ASSERT_NE(dc, nullptr);
        FillRectOn(dc, {0, 0, 25, 25}, kRed);
        ASSERT_EQ(Q_DeleteBitmapDC(dc), QV_SUCCESS);
    }
    EXPECT_EQ(qv::headless::LiveRasterDCCount(), contextsBefore);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), objectsBefore);
    EXPECT_EQ(RegisteredBlocks(), blocksBefore);
}

}  // namespace
