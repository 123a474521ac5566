// Q_PaintBitmap, Q_CreatePaintPalette and the paint settings.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "toolkit_test_support.h"

namespace {

using qv::Rgb;
using qv::toolkit_test::Allocate;
using qv::toolkit_test::Bitmap;
using qv::toolkit_test::RasterDC;
using qv::toolkit_test::StoreColor;

constexpr qv::ColorRef kWhite = Rgb(255, 255, 255);

// One distinct colour per letter, so that a picture can be written as text.
qv::ColorRef ColorOf(char letter) { return Rgb(uint8_t(40 * (letter - 'a' + 1)), uint8_t(letter), 7); }

// Writes rows of letters (top row first) into an allocated bitmap.
void StorePicture(const QVBITMAPHANDLE& bitmap, const std::vector<std::string>& rows) {
    // StoreColor counts y from the top and does the bottom-up flip itself, so rows[0] ends up as
    // the last row in the image memory.
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) StoreColor(bitmap, int32_t(x), int32_t(y), ColorOf(rows[y][x]));
}

// Reads the rectangle back as letters; '?' for a colour that is no letter's.
std::vector<std::string> PaintedPicture(RasterDC& dc, const qv::Rect& rect) {
    // The rectangle follows the GDI convention: right and bottom are excluded, so {0, 0, 6, 4}
    // yields four strings of six letters.
    std::vector<std::string> rows;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        std::string row;
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const qv::ColorRef color = dc->GetPixel(x, y);
            char letter = '?';
            // The search runs on after a match, which does no harm: the green component is the
            // letter's own code, so no two letters share a colour. The red component alone would
            // not do, since 40 * 7 wraps to 24 for 'g'.
            for (char c = 'a'; c <= 'z'; ++c)
                if (ColorOf(c) == color) letter = c;
            // White is the colour a RasterDC starts with, so '.' means untouched. No letter can be
            // mistaken for it, because ColorOf gives them all a blue of 7.
            if (color == kWhite) letter = '.';
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// Passes null for the source rectangle and both clips and asks for QV_SRCCOPY. The refusal test
// below shows that Q_PaintBitmap rejects other values for these, so tests of successful painting
// go through here.
int32_t Paint(QV_HDC dc, const QVBITMAPHANDLE* bitmap, const QV_RECT& destination) {
    return Q_PaintBitmap(dc, bitmap, nullptr, nullptr, &destination, nullptr, QV_SRCCOPY);
}

TEST(PaintBitmap, StretchesTheWholeImageIntoTheDestination) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 1), QV_SUCCESS);
    StorePicture(*bitmap, {"ab"});
    RasterDC dc(6, 4);

    // The destination is 4 by 2 for a 2 by 1 image, so a stored pixel becomes a block of 2 by 2.
    // The one-pixel border around it must stay white, which shows that right and bottom are
    // exclusive.
    ASSERT_EQ(Paint(dc.Handle(), bitmap.get(), {1, 1, 5, 3}), QV_SUCCESS);
    EXPECT_EQ(PaintedPicture(dc, {0, 0, 6, 4}), (std::vector<std::string>{"......",  //
                                                                         ".aabb.",  //
                                                                         ".aabb.",  //
                                                                         "......"}));
}

TEST(PaintBitmap, PaintsAnRgbImageInItsTrueColours) {
    Bitmap bitmap;
    // With red stored first, a painter that took the bytes for B, G, R would swap red and blue.
    // The letters would then read back as '?', because red is a multiple of 40 for 'a' and 'b'
    // while blue is 7.
    ASSERT_EQ(Allocate(bitmap.get(), 2, 1, 24, QV_COLORORDER_RGB), QV_SUCCESS);
    StorePicture(*bitmap, {"ab"});  // stored R, G, B
    RasterDC dc(2, 1);
    ASSERT_EQ(Paint(dc.Handle(), bitmap.get(), {0, 0, 2, 1}), QV_SUCCESS);
    EXPECT_EQ(PaintedPicture(dc, {0, 0, 2, 1}), std::vector<std::string>{"ab"});
}

// One orientation value and the picture it must produce. The strings also give the size of the
// shown image, so a case needs no separate width and height.
struct PerspectiveCase {
    int32_t viewPerspective;
    std::vector<std::string> displayed;  // how the stored picture "abc" / "def" is shown
};

// The parameter pairs an orientation with a pixel depth, so turning is tested for pixels of three
// and of four bytes.
class ViewPerspective : public ::testing::TestWithParam<std::tuple<PerspectiveCase, int32_t>> {};

TEST_P(ViewPerspective, ShowsTheImageAsTheTiffOrientationSays) {
    const PerspectiveCase c = std::get<0>(GetParam());
    const int32_t bitsPerPixel = std::get<1>(GetParam());
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 3, 2, bitsPerPixel, QV_COLORORDER_BGR, c.viewPerspective), QV_SUCCESS);
    StorePicture(*bitmap, {"abc", "def"});

    // Orientations 5 to 8 exchange the sides: the stored 3 by 2 picture is shown as 2 by 3. Taking
    // the size from the expected text keeps the destination at one device pixel per image pixel,
    // so no stretching blurs the comparison.
    const int32_t shownWidth = int32_t(c.displayed[0].size());
    const int32_t shownHeight = int32_t(c.displayed.size());
    // Four by four has room for both the 3 by 2 and the 2 by 3 result.
    RasterDC dc(4, 4);
    ASSERT_EQ(Paint(dc.Handle(), bitmap.get(), {0, 0, shownWidth, shownHeight}), QV_SUCCESS);
    EXPECT_EQ(PaintedPicture(dc, {0, 0, shownWidth, shownHeight}), c.displayed);
}

// Combine crosses the eight orientations with the two depths, which makes 16 tests.
INSTANTIATE_TEST_SUITE_P(
    Orientations, ViewPerspective,
    ::testing::Combine(::testing::Values(PerspectiveCase{1, {"abc", "def"}},       // as stored
                                         PerspectiveCase{2, {"cba", "fed"}},       // mirrored
                                         PerspectiveCase{3, {"fed", "cba"}},       // turned 180 degrees
                                         PerspectiveCase{4, {"def", "abc"}},       // flipped
                                         PerspectiveCase{5, {"ad", "be", "cf"}},   // transposed
                                         PerspectiveCase{6, {"da", "eb", "fc"}},   // turned clockwise
                                         PerspectiveCase{7, {"fc", "eb", "da"}},   // transposed the other way
                                         PerspectiveCase{8, {"cf", "be", "ad"}}),  // turned anticlockwise
                       ::testing::Values(24, 32)),
    [](const auto& info) {
        // Gives names such as Perspective6_24Bits. GoogleTest accepts letters, digits and
        // underscores here and needs the names to be unique, so the depth has to be part of them.
        return "Perspective" + std::to_string(std::get<0>(info.param).viewPerspective) + "_" +
               std::to_string(std::get<1>(info.param)) + "Bits";
    });

TEST(PaintBitmap, PaintsNothingForAnEmptyDestination) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 1), QV_SUCCESS);
    StorePicture(*bitmap, {"ab"});
    RasterDC dc(4, 4);
    // Left equals right here, so the width is zero; the next call has right and bottom before left
    // and top. Both count as success with nothing to do: an inverted rectangle neither mirrors the
    // image nor is an error.
    EXPECT_EQ(Paint(dc.Handle(), bitmap.get(), {2, 2, 2, 4}), QV_SUCCESS);
    EXPECT_EQ(Paint(dc.Handle(), bitmap.get(), {3, 3, 1, 1}), QV_SUCCESS);
    EXPECT_EQ(PaintedPicture(dc, {0, 0, 4, 4}), std::vector<std::string>(4, "...."));
}

TEST(PaintBitmap, RefusesUnsupportedCallsAndPaintsNothing) {
    // The record named empty is never allocated; it stands for a zeroed record and must give
    // QV_ERR_NOT_ALLOCATED rather than QV_ERR_INVALID_ARG.
    Bitmap bitmap, empty, badPerspective;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 1), QV_SUCCESS);
    StorePicture(*bitmap, {"ab"});
    ASSERT_EQ(Allocate(badPerspective.get(), 2, 1), QV_SUCCESS);
    // Changed after the allocation, so the image itself is sound and the paint call has to notice
    // the value. The orientations run from 1 to 8.
    badPerspective->viewPerspective = 9;
    RasterDC dc(4, 4);
    const QV_RECT all = {0, 0, 4, 4};
    const QV_RECT part = {0, 0, 1, 1};

    // A row departs from a valid call in one argument, so the expected code can be traced to that
    // argument. A new row should keep to this, or the order of the checks inside Q_PaintBitmap
    // would decide the result.
    const struct {
        const char* what;
        QV_HDC dc;
        const QVBITMAPHANDLE* bitmap;
        const QV_RECT *sourceRect, *sourceClip, *destination, *destinationClip;
        uint32_t rasterOperation;
        int32_t expected;
    } cases[] = {
        {"null context", nullptr, bitmap.get(), nullptr, nullptr, &all, nullptr, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"null bitmap", dc.Handle(), nullptr, nullptr, nullptr, &all, nullptr, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"null destination", dc.Handle(), bitmap.get(), nullptr, nullptr, nullptr, nullptr, QV_SRCCOPY,
         QV_ERR_INVALID_ARG},
        {"source rectangle", dc.Handle(), bitmap.get(), &part, nullptr, &all, nullptr, QV_SRCCOPY,
         QV_ERR_INVALID_ARG},
        {"source clip", dc.Handle(), bitmap.get(), nullptr, &part, &all, nullptr, QV_SRCCOPY, QV_ERR_INVALID_ARG},
        {"destination clip", dc.Handle(), bitmap.get(), nullptr, nullptr, &all, &part, QV_SRCCOPY,
         QV_ERR_INVALID_ARG},
        {"other raster operation", dc.Handle(), bitmap.get(), nullptr, nullptr, &all, nullptr, 0x00EE0086u,
         QV_ERR_INVALID_ARG},
        {"unallocated bitmap", dc.Handle(), empty.get(), nullptr, nullptr, &all, nullptr, QV_SRCCOPY,
         QV_ERR_NOT_ALLOCATED},
        {"unknown view perspective", dc.Handle(), badPerspective.get(), nullptr, nullptr, &all, nullptr,
         QV_SRCCOPY, QV_ERR_INVALID_ARG},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Q_PaintBitmap(c.dc, c.bitmap, c.sourceRect, c.sourceClip, c.destination, c.destinationClip,
                                c.rasterOperation),
                  c.expected)
            << c.what;
        // The cases share one context, so a pixel painted by a refused call would also show up in
        // the cases after it; the first message names the culprit.
        EXPECT_EQ(PaintedPicture(dc, {0, 0, 4, 4}), std::vector<std::string>(4, "....")) << c.what;
    }
}

TEST(PaintBitmap, RefusesARecordWhoseGeometryWasChanged) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2), QV_SUCCESS);
    // The record is plain memory that a caller can alter. Painting must compare it with what was
    // allocated, or it would read far past the two rows.
    bitmap->height = 2000;  // the image memory holds two rows
    RasterDC dc(4, 4);
    EXPECT_EQ(Paint(dc.Handle(), bitmap.get(), {0, 0, 4, 4}), QV_ERR_NOT_ALLOCATED);
    EXPECT_EQ(PaintedPicture(dc, {0, 0, 4, 4}), std::vector<std::string>(4, "...."));
    EXPECT_EQ(Q_FreeBitmap(bitmap.get()), QV_SUCCESS) << "the kernel still frees its own memory";
}

TEST(PaintPalette, IsMadeOnlyForPaletteDevices) {
    Bitmap bitmap;
    ASSERT_EQ(Allocate(bitmap.get(), 2, 2), QV_SUCCESS);
    RasterDC trueColour(4, 4);
    // Guards the next check: a null palette proves something only if this context really does
    // without one.
    ASSERT_FALSE(trueColour->NeedsPalette());
    EXPECT_EQ(Q_CreatePaintPalette(trueColour.Handle(), bitmap.get()), nullptr);
    EXPECT_EQ(Q_CreatePaintPalette(nullptr, bitmap.get()), nullptr);

    RasterDC paletted(4, 4);
    qv::headless::SetNeedsPalette(paletted.get(), true);
    // Counted after both contexts exist, so that the palette is the single object that can change
    // the number.
    const size_t objectsBefore = qv::headless::LiveGdiObjectCount();
    const QV_HPALETTE palette = Q_CreatePaintPalette(paletted.Handle(), bitmap.get());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), objectsBefore + 1) << "a real object, which the caller deletes";
    paletted->DeleteObject(reinterpret_cast<qv::GdiObject>(palette));
    EXPECT_EQ(qv::headless::LiveGdiObjectCount(), objectsBefore);

    EXPECT_EQ(Q_CreatePaintPalette(paletted.Handle(), nullptr), nullptr) << "no bitmap to paint";
}

// ---- Paint settings ------------------------------------------------------------

using GetSetting = int32_t(QVDLG_API*)(const QVBITMAPHANDLE*);
using SetSetting = int32_t(QVDLG_API*)(QVBITMAPHANDLE*, int32_t);

struct Setting {
    GetSetting get;
    SetSetting set;
};
// The tests use the index into this table, and a failure message prints it plus one, so the
// entries must stay in numerical order.
const Setting kSettings[] = {{Q_GetPaintSetting1, Q_SetPaintSetting1},
                             {Q_GetPaintSetting2, Q_SetPaintSetting2},
                             {Q_GetPaintSetting3, Q_SetPaintSetting3}};

TEST(PaintSettings, EachIsStoredInTheRecordOnItsOwn) {
    Bitmap bitmap;  // settings work whether or not an image is allocated
    const int32_t values[] = {-7, 250, 0x7FFFFFFF};
    // All three are set before the first is read. A setter that wrote into a neighbour's field
    // would then be found, since the three values differ; they also cover a negative number and
    // the largest int32_t.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kSettings[i].set(bitmap.get(), values[i]), QV_SUCCESS);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kSettings[i].get(bitmap.get()), values[i]) << "setting " << i + 1;

    // They travel with the record.
    QVBITMAPHANDLE moved = *bitmap;
    // The plain struct copy has another address, so the values must come from the record's own
    // fields and not from a table keyed by its address.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kSettings[i].get(&moved), values[i]);
}

TEST(PaintSettings, ANullBitmapReadsZeroAndCannotBeSet) {
    for (const Setting& setting : kSettings) {
        // Zero is also a legal setting, so a caller cannot tell a null bitmap from a stored zero
        // by the getter; the setter is the one that reports the error.
        EXPECT_EQ(setting.get(nullptr), 0);
        EXPECT_EQ(setting.set(nullptr, 5), QV_ERR_INVALID_ARG);
    }
}

}  // namespace
