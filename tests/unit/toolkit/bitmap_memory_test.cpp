// Q_AllocateBitmap, Q_FillBitmap, Q_CopyBitmap and Q_FreeBitmap.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "image_blocks.h"
#include "toolkit_test_support.h"

namespace {

using qv::Rgb;
using qv::toolkit_test::Allocate;
using qv::toolkit_test::Bitmap;
using qv::toolkit_test::PixelAt;
using qv::toolkit_test::SameRecord;
using qv::toolkit_test::StoredColor;

// Reads the size of the kernel's registry of image blocks, holding the kernel lock until the
// return. Tests take the count before and after a call and compare the two, so blocks registered
// earlier do not matter.
size_t RegisteredBlocks() {
    auto lock = qv::kernel::LockKernel();
    return qv::kernel::RegisteredImageBlocks();
}

// ---- Q_AllocateBitmap ------------------------------------------------------

struct LayoutCase {
    int32_t width, height, bitsPerPixel, colorOrder, viewPerspective;
    // Rows are padded to a multiple of four bytes: 50 pixels of 24 bits take 150 bytes and give
    // 152, a single one takes 3 and gives 4.
    uint32_t expectedBytesPerLine;
};

class AllocateLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AllocateLayout, DescribesABlackImageWithNeutralPaintSettings) {
    const LayoutCase c = GetParam();
    Bitmap bitmap;
    std::memset(bitmap.get(), 0xA5, sizeof *bitmap);  // whatever the caller's record held
    // The 0xA5 pattern would also set the allocated flag and so claim an image. Clearing the flags
    // makes this a record without one, while the other fields keep the pattern, so a field that
    // Q_AllocateBitmap did not write would show up below.
    bitmap->flags = 0;
    ASSERT_EQ(Allocate(bitmap.get(), c.width, c.height, c.bitsPerPixel, c.colorOrder, c.viewPerspective),
              QV_SUCCESS);

    EXPECT_EQ(bitmap->flags & QVBITMAP_FLAG_ALLOCATED, QVBITMAP_FLAG_ALLOCATED);
    EXPECT_EQ(bitmap->width, uint32_t(c.width));
    EXPECT_EQ(bitmap->height, uint32_t(c.height));
    EXPECT_EQ(bitmap->bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(bitmap->bytesPerLine, c.expectedBytesPerLine);
    EXPECT_EQ(bitmap->viewPerspective, uint32_t(c.viewPerspective));
    EXPECT_EQ(bitmap->colorOrder, uint32_t(c.colorOrder));
    EXPECT_EQ(Q_GetPaintSetting1(bitmap.get()), 100);
    EXPECT_EQ(Q_GetPaintSetting2(bitmap.get()), 0);
    EXPECT_EQ(Q_GetPaintSetting3(bitmap.get()), 0);
    ASSERT_NE(bitmap->image.bits, nullptr);
    // The comparison covers whole rows, so the padding at their ends must be zero too. For 5 x 3
    // at 24 bits that is 16 * 3 = 48 bytes, of which 45 hold pixels.
    const std::vector<uint8_t> black(size_t(c.expectedBytesPerLine) * c.height, 0);
    EXPECT_EQ(std::memcmp(bitmap->image.bits, black.data(), black.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AllocateLayout,
                         ::testing::Values(LayoutCase{5, 3, 24, 1, 1, 16},   // 15 bytes padded to 16
                                           LayoutCase{4, 2, 24, 1, 1, 12},   // no padding needed
                                           LayoutCase{5, 3, 32, 0, 6, 20},
                                           LayoutCase{1, 1, 24, 1, 8, 4},
                                           LayoutCase{50, 50, 24, 1, 1, 152}),
                         [](const auto& info) {
                             // GoogleTest needs a unique name of letters, digits and underscores
                             // for each case; the first one becomes 5x3x24_Order1_View1.
                             const LayoutCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                    std::to_string(c.bitsPerPixel) + "_Order" + std::to_string(c.colorOrder) +
                                    "_View" + std::to_string(c.viewPerspective);
                         });

// A call that Q_AllocateBitmap must turn down, with the arguments in the order of the call. The
// rows below start from memory kind 1, 8 x 8 pixels of 24 bits, colour order 1, view perspective 1
// and neither palette nor user memory, and change what their name says, so a failing row points at
// the check concerned.
struct RefusedAllocation {
    const char* name;
    uint32_t structSize;
    int32_t memoryKind, width, height, bitsPerPixel, colorOrder;
    bool palette;
    int32_t viewPerspective;
    bool userMemory;
    uint32_t userMemorySize;
    int32_t expectedStatus;
};

std::string NameOf(const ::testing::TestParamInfo<RefusedAllocation>& info) { return info.param.name; }

class AllocateRefuses : public ::testing::TestWithParam<RefusedAllocation> {};

TEST_P(AllocateRefuses, AndLeavesTheRecordAndItsImageAsTheyWere) {
    const RefusedAllocation c = GetParam();
    Bitmap bitmap;
    // The record starts with a live image, so a refusal that came only after the old image was
    // freed or the fields were changed would be caught.
    ASSERT_EQ(Allocate(bitmap.get(), 3, 2), QV_SUCCESS);
    ASSERT_EQ(Q_FillBitmap(bitmap.get(), Rgb(1, 2, 3)), QV_SUCCESS);
    const QVBITMAPHANDLE before = *bitmap;
    const size_t blocksBefore = RegisteredBlocks();

    uint8_t someMemory[16] = {};
    const uint8_t somePalette[4] = {};
    EXPECT_EQ(Q_AllocateBitmap(bitmap.get(), c.structSize, c.memoryKind, c.width, c.height, c.bitsPerPixel,
                               c.colorOrder, c.palette ? somePalette : nullptr, c.viewPerspective,
                               c.userMemory ? someMemory : nullptr, c.userMemorySize),
              c.expectedStatus);

    EXPECT_TRUE(SameRecord(*bitmap, before));
    EXPECT_EQ(RegisteredBlocks(), blocksBefore);
    // The record and the count could be intact while the pixels were cleared, so the last pixel of
    // the 3 x 2 image is read as well.
    EXPECT_EQ(StoredColor(*bitmap, 2, 1), Rgb(1, 2, 3)) << "the old image must still be there";
}

// The size rows at the end are well formed but too large. 65536 * 4 * 65536 bytes is 2^34, whose
// low 32 bits are zero; 70000 * 3 * 70000 is 14,700,000,000; 30000 * 3 * 30000 is 2,700,000,000,
// which fits an unsigned 32-bit number but not a signed one. In WidestRow a single row already
// needs 6,442,450,941 bytes, so even the row length takes more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Arguments, AllocateRefuses,
    ::testing::Values(
        RefusedAllocation{"StructSizeOneLess", QV_BITMAPHANDLE_SIZE - 1, 1, 8, 8, 24, 1, false, 1, false, 0, QV_ERR_BAD_SIZE},
        RefusedAllocation{"StructSizeOneMore", QV_BITMAPHANDLE_SIZE + 1, 1, 8, 8, 24, 1, false, 1, false, 0, QV_ERR_BAD_SIZE},
        RefusedAllocation{"StructSizeZero", 0, 1, 8, 8, 24, 1, false, 1, false, 0, QV_ERR_BAD_SIZE},
        RefusedAllocation{"MemoryKindZero", QV_BITMAPHANDLE_SIZE, 0, 8, 8, 24, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"MemoryKindTwo", QV_BITMAPHANDLE_SIZE, 2, 8, 8, 24, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"WidthZero", QV_BITMAPHANDLE_SIZE, 1, 0, 8, 24, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"WidthNegative", QV_BITMAPHANDLE_SIZE, 1, -1, 8, 24, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"HeightZero", QV_BITMAPHANDLE_SIZE, 1, 8, 0, 24, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"HeightNegative", QV_BITMAPHANDLE_SIZE, 1, 8, -5, 24, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"EightBits", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 8, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"SixteenBits", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 16, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"NegativeBits", QV_BITMAPHANDLE_SIZE, 1, 8, 8, -24, 1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"ColorOrderTwo", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 24, 2, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"ColorOrderNegative", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 24, -1, false, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"Palette", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 24, 1, true, 1, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"ViewPerspectiveZero", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 24, 1, false, 0, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"ViewPerspectiveNine", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 24, 1, false, 9, false, 0, QV_ERR_INVALID_ARG},
        RefusedAllocation{"UserMemory", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 24, 1, false, 1, true, 16, QV_ERR_INVALID_ARG},
        RefusedAllocation{"UserMemorySizeOnly", QV_BITMAPHANDLE_SIZE, 1, 8, 8, 24, 1, false, 1, false, 16, QV_ERR_INVALID_ARG},
        // Sizes beyond 2^31 - 1 bytes, including ones whose 32-bit product wraps to something small.
        RefusedAllocation{"SizeWrapsTo32Bits", QV_BITMAPHANDLE_SIZE, 1, 65536, 65536, 32, 1, false, 1, false, 0,
                          QV_ERR_IMAGE_TOO_LARGE},
        RefusedAllocation{"SizeOver4GiB", QV_BITMAPHANDLE_SIZE, 1, 70000, 70000, 24, 1, false, 1, false, 0, QV_ERR_IMAGE_TOO_LARGE},
        RefusedAllocation{"SizeOver2GiB", QV_BITMAPHANDLE_SIZE, 1, 30000, 30000, 24, 1, false, 1, false, 0, QV_ERR_IMAGE_TOO_LARGE},
        RefusedAllocation{"WidestRow", QV_BITMAPHANDLE_SIZE, 1, INT_MAX, 1, 24, 1, false, 1, false, 0, QV_ERR_IMAGE_TOO_LARGE}),
    NameOf);

TEST(Allocate, RefusesANullRecord) {
    EXPECT_EQ(Allocate(nullptr, 8, 8), QV_ERR_INVALID_ARG);
}

TEST(Allocate, ReplacesAndFreesTheImageTheRecordHeld) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 4, 4), QV_SUCCESS);
    // Taken while the first image exists, so an unchanged count after the second call means that
    // one block came and one went.
    const size_t blocksWithOne = RegisteredBlocks();
    // Keeps the flag and the pointer of the first image after the record itself has moved on.
    // Nothing in this copy shows that the image is gone, so Q_FillBitmap has to learn it from the
    // kernel's own registry.
    QVBITMAPHANDLE staleCopy = *bitmap;

    ASSERT_EQ(Allocate(bitmap.get(), 6, 2, 32), QV_SUCCESS);
    EXPECT_EQ(RegisteredBlocks(), blocksWithOne) << "the first image was freed";
    EXPECT_EQ(bitmap->width, 6u);
    EXPECT_EQ(Q_FillBitmap(&staleCopy, 0), QV_ERR_NOT_ALLOCATED) << "the freed image is no longer accepted";
}

// Unlike the layout test, this one leaves the flags as the pattern set them, so the record claims
// an image at a meaningless address. Q_AllocateBitmap must neither read nor free anything there,
// and must still succeed.
TEST(Allocate, AcceptsAnUninitialisedRecordWithoutFollowingItsPointer) {
    Bitmap bitmap;
    std::memset(bitmap.get(), 0xA5, sizeof *bitmap);  // allocated flag set, garbage pointer
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2), QV_SUCCESS);
    EXPECT_EQ(Q_FillBitmap(bitmap.get(), Rgb(9, 9, 9)), QV_SUCCESS);
}

// ---- Q_FillBitmap ------------------------------------------------------------

struct FillCase {
    int32_t bitsPerPixel, colorOrder;
    // The bytes in memory order; their number is also the size of a pixel, 3 or 4.
    std::vector<uint8_t> expectedPixel;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, StoresTheColourInEveryPixelInTheBitmapsOrder) {
    const FillCase c = GetParam();
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 3, 2, c.bitsPerPixel, c.colorOrder), QV_SUCCESS);
    ASSERT_EQ(Q_FillBitmap(bitmap.get(), 0x112233u), QV_SUCCESS);  // red 0x33, green 0x22, blue 0x11

    const size_t pixelBytes = c.expectedPixel.size();
    // Both rows are checked because 3 pixels of 24 bits take 9 bytes and are padded to 12. A fill
    // that ignored the padding would write 18 bytes and miss the last pixel of the second stored
    // row, which lies at bytes 18 to 20.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(std::vector<uint8_t>(PixelAt(*bitmap, x, y), PixelAt(*bitmap, x, y) + pixelBytes),
                      c.expectedPixel)
                << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Orders, Fill,
                         ::testing::Values(FillCase{24, QV_COLORORDER_BGR, {0x11, 0x22, 0x33}},
                                           FillCase{24, QV_COLORORDER_RGB, {0x33, 0x22, 0x11}},
                                           FillCase{32, QV_COLORORDER_BGR, {0x11, 0x22, 0x33, 0x00}},
                                           FillCase{32, QV_COLORORDER_RGB, {0x33, 0x22, 0x11, 0x00}}),
                         [](const auto& info) {
                             return std::to_string(info.param.bitsPerPixel) + "Bits" +
                                    (info.param.colorOrder == QV_COLORORDER_BGR ? "Bgr" : "Rgb");
                         });

TEST(Fill, RefusesRecordsWithoutAnImageOfTheKernel) {
    EXPECT_EQ(Q_FillBitmap(nullptr, 0), QV_ERR_INVALID_ARG);

    Bitmap empty;
    EXPECT_EQ(Q_FillBitmap(empty.get(), 0), QV_ERR_NOT_ALLOCATED);

    // A record that claims an image in memory the kernel never handed out.
    uint8_t foreign[64];
    // A pattern other than zero, as the fill colour is 0 and a fill that went through would
    // otherwise be harder to see.
    std::memset(foreign, 0x5A, sizeof foreign);
    QVBITMAPHANDLE forged;
    std::memset(&forged, 0, sizeof forged);
    // The forged record is consistent in itself: 4 pixels of 24 bits make a row of 12 bytes, and 4
    // rows take 48 of the 64 bytes. What the kernel cannot know is the pointer, so the refusal
    // must rest on that. A fill by these fields would stay inside the array, where the loop finds
    // it.
    forged.flags = QVBITMAP_FLAG_ALLOCATED;
    forged.width = 4;
    forged.height = 4;
    forged.bitsPerPixel = 24;
    forged.bytesPerLine = 12;
    forged.image.bits = foreign;
    EXPECT_EQ(Q_FillBitmap(&forged, 0), QV_ERR_NOT_ALLOCATED);
    for (uint8_t byte : foreign) ASSERT_EQ(byte, 0x5A);
}

// ---- Q_CopyBitmap --------------------------------------------------------------

TEST(Copy, GivesTheDestinationItsOwnImageAndTheSourceFields) {
    Bitmap source, destination;
    ASSERT_EQ(Allocate(source.get(), 3, 2, 24, QV_COLORORDER_BGR, 6), QV_SUCCESS);
    Q_FillBitmap(source.get(), Rgb(10, 20, 30));
    qv::toolkit_test::StoreColor(*source, 1, 0, Rgb(200, 0, 0));
    // Allocation sets this to 0, so a 7 in the destination must have come from the source.
    Q_SetPaintSetting2(source.get(), 7);

    ASSERT_EQ(Q_CopyBitmap(destination.get(), source.get(), QV_BITMAPHANDLE_SIZE), QV_SUCCESS);
    EXPECT_NE(destination->image.bits, source->image.bits);
    EXPECT_EQ(destination->width, 3u);
    EXPECT_EQ(destination->height, 2u);
    EXPECT_EQ(destination->viewPerspective, 6u);
    EXPECT_EQ(Q_GetPaintSetting2(destination.get()), 7);
    EXPECT_EQ(StoredColor(*destination, 1, 0), Rgb(200, 0, 0));

    // The two images are independent from now on.
    Q_FillBitmap(source.get(), Rgb(0, 0, 0));
    EXPECT_EQ(StoredColor(*destination, 1, 0), Rgb(200, 0, 0));
    // The source is freed first: if both records shared one block, the fill of the destination
    // would then be refused.
    ASSERT_EQ(Q_FreeBitmap(source.get()), QV_SUCCESS);
    EXPECT_EQ(Q_FillBitmap(destination.get(), Rgb(1, 1, 1)), QV_SUCCESS);
}

TEST(Copy, LeavesTheImageTheDestinationHeldToItsOwner) {
    Bitmap source, destination;
    ASSERT_EQ(Allocate(source.get(), 2, 2), QV_SUCCESS);
    ASSERT_EQ(Allocate(destination.get(), 5, 5), QV_SUCCESS);
    // Q_CopyBitmap overwrites the destination without freeing its image, so a caller must keep a
    // copy of the record, as here, to be able to free the 5 x 5 image later.
    QVBITMAPHANDLE ownerOfOldImage = *destination;

    ASSERT_EQ(Q_CopyBitmap(destination.get(), source.get(), QV_BITMAPHANDLE_SIZE), QV_SUCCESS);
    EXPECT_EQ(destination->width, 2u);
    EXPECT_EQ(Q_FillBitmap(&ownerOfOldImage, Rgb(3, 3, 3)), QV_SUCCESS) << "the old image must not be freed";
    EXPECT_EQ(Q_FreeBitmap(&ownerOfOldImage), QV_SUCCESS);
}

// Source and destination are the same record here. Allocating a new image for it would change the
// pointer and leave the old block without an owner; the record comparison and the block count
// would catch this.
TEST(Copy, OntoItselfChangesNothing) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2), QV_SUCCESS);
    const QVBITMAPHANDLE before = *bitmap;
    const size_t blocks = RegisteredBlocks();
    EXPECT_EQ(Q_CopyBitmap(bitmap.get(), bitmap.get(), QV_BITMAPHANDLE_SIZE), QV_SUCCESS);
    EXPECT_TRUE(SameRecord(*bitmap, before));
    EXPECT_EQ(RegisteredBlocks(), blocks);
}

TEST(Copy, RefusedCopiesLeaveTheDestinationAsItWas) {
    Bitmap source, destination, empty;
    ASSERT_EQ(Allocate(source.get(), 2, 2), QV_SUCCESS);
    ASSERT_EQ(Allocate(destination.get(), 3, 3), QV_SUCCESS);
    const QVBITMAPHANDLE before = *destination;
    const size_t blocks = RegisteredBlocks();

    // The case for the other word size passes 168 where pointers have 4 bytes and 164 otherwise,
    // so a record laid out for the other kind of process is refused by its size.
    const struct {
        const char* what;
        QVBITMAPHANDLE* destination;
        const QVBITMAPHANDLE* source;
        uint32_t structSize;
        int32_t expected;
    } cases[] = {
        {"null destination", nullptr, source.get(), QV_BITMAPHANDLE_SIZE, QV_ERR_INVALID_ARG},
        {"null source", destination.get(), nullptr, QV_BITMAPHANDLE_SIZE, QV_ERR_INVALID_ARG},
        {"size one less", destination.get(), source.get(), QV_BITMAPHANDLE_SIZE - 1, QV_ERR_BAD_SIZE},
        {"size one more", destination.get(), source.get(), QV_BITMAPHANDLE_SIZE + 1, QV_ERR_BAD_SIZE},
        {"the record's size in a process of the other word size", destination.get(), source.get(),
         sizeof(void*) == 4 ? 168u : 164u, QV_ERR_BAD_SIZE},
        {"unallocated source", destination.get(), empty.get(), QV_BITMAPHANDLE_SIZE, QV_ERR_NOT_ALLOCATED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Q_CopyBitmap(c.destination, c.source, c.structSize), c.expected) << c.what;
        EXPECT_TRUE(SameRecord(*destination, before)) << c.what;
        EXPECT_EQ(RegisteredBlocks(), blocks) << c.what;
    }
}

// ---- Q_FreeBitmap ---------------------------------------------------------------

TEST(Free, ReleasesTheImageAndClearsTheAllocatedFlag) {
    const size_t blocksBefore = RegisteredBlocks();
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 4, 4), QV_SUCCESS);
    EXPECT_EQ(RegisteredBlocks(), blocksBefore + 1);

    EXPECT_EQ(Q_FreeBitmap(bitmap.get()), QV_SUCCESS);
    EXPECT_EQ(bitmap->flags & QVBITMAP_FLAG_ALLOCATED, 0);
    EXPECT_EQ(bitmap->image.bits, nullptr);
    EXPECT_EQ(RegisteredBlocks(), blocksBefore);
}

TEST(Free, IsHarmlessOnRecordsWithoutAnImage) {
    EXPECT_EQ(Q_FreeBitmap(nullptr), QV_ERR_INVALID_ARG);

    Bitmap never;
    // A value put in by hand, so that a free that cleared the whole record would be noticed.
    Q_SetPaintSetting1(never.get(), 55);
    const QVBITMAPHANDLE before = *never;
    EXPECT_EQ(Q_FreeBitmap(never.get()), QV_SUCCESS);
    EXPECT_TRUE(SameRecord(*never, before));

    Bitmap twice;
    ASSERT_EQ(Allocate(twice.get(), 2, 2), QV_SUCCESS);
    EXPECT_EQ(Q_FreeBitmap(twice.get()), QV_SUCCESS);
    EXPECT_EQ(Q_FreeBitmap(twice.get()), QV_SUCCESS);
}

// The copy still has its allocated flag, unlike a record that is freed twice. The kernel no longer
// knows the block, so the call reports an error, yet it clears the flag and the pointer of the
// copy all the same. The block count shows that nothing else was released.
TEST(Free, AStaleCopyOfAFreedRecordIsClearedNotFreedAgain) {
    const size_t blocksBefore = RegisteredBlocks();
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 4, 4), QV_SUCCESS);
    QVBITMAPHANDLE staleCopy = *bitmap;
    ASSERT_EQ(Q_FreeBitmap(bitmap.get()), QV_SUCCESS);

    EXPECT_EQ(Q_FreeBitmap(&staleCopy), QV_ERR_NOT_ALLOCATED);
    EXPECT_EQ(staleCopy.flags & QVBITMAP_FLAG_ALLOCATED, 0);
    EXPECT_EQ(staleCopy.image.bits, nullptr);
    EXPECT_EQ(RegisteredBlocks(), blocksBefore);
}

}  // namespace
