// Q_EfxDrawRotated3dText on a surface of each backend: natively on the
// headless raster (letters as cells), under Wine on a DIB section with real
// GDI fonts, the painter loaded from QVEFX14N.DLL by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/text_raster.h"
#include "qvefx14n.h"

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#else
#include "qv/headless/headless.h"
#include "qv/platform/font.h"
#endif

namespace {

// Colours hold red in the low byte, so text is pure red, shadow pure green and border pure blue.
// On a grey of equal channels, a blended edge pixel can still be attributed by the channel that
// dominates it.
constexpr uint32_t kBackground = 0x808080;
constexpr uint32_t kText = 0x0000FF;
constexpr uint32_t kShadow = 0x00FF00;
constexpr uint32_t kBorder = 0xFF0000;

// A surface of the backend, grey at first, and the painter.
class Surface {
public:
    // Both backends end with the same state: a context in handle_ and pixels that At and Set can
    // reach, all of them grey.
    Surface(int32_t width, int32_t height) : width_(width), height_(height) {
#if defined(QV_WIN32_BACKEND)
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the section top-down, so row y starts at y * width * 4. At and
        // Set rely on this, and on 32-bit pixels leaving no padding between rows.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = ::CreateCompatibleDC(nullptr);
        section_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        // The bitmap that was selected before is kept, because the destructor must select it back:
        // GDI doesn't delete a bitmap that is still selected into a context.
        previous_ = ::SelectObject(dc_, section_);
        handle_ = dc_;
#else
        dc_ = qv::headless::CreateRasterDC(width, height);
        handle_ = reinterpret_cast<QV_HDC>(dc_->Handle());
#endif
        Fill(kBackground);
    }
    ~Surface() {
#if defined(QV_WIN32_BACKEND)
        ::SelectObject(dc_, previous_);
        ::DeleteObject(section_);
        ::DeleteDC(dc_);
#else
        qv::headless::DestroyRasterDC(dc_);
#endif
    }
    QV_HDC Handle() const { return handle_; }
    // GDI may still hold drawing calls in its batch, so they are flushed before the section's
    // memory is read directly.
    uint32_t At(int32_t x, int32_t y) const {
#if defined(QV_WIN32_BACKEND)
        ::GdiFlush();
        // The row is widened to size_t before it is multiplied by the width.
        const uint8_t* p = static_cast<const uint8_t*>(bits_) + (size_t(y) * width_ + x) * 4;
        // The section stores blue, green, red, while colours here have red lowest, so the bytes
        // are swapped: 0, 0, 255 in memory reads as 0x0000FF.
        return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
#else
        return dc_->GetPixel(x, y);
#endif
    }
    void Fill(uint32_t color) {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) Set(x, y, color);
    }
    void Set(int32_t x, int32_t y, uint32_t color) {
#if defined(QV_WIN32_BACKEND)
        uint8_t* p = static_cast<uint8_t*>(bits_) + (size_t(y) * width_ + x) * 4;
        // The reverse of the byte order in At; the two must change together.
        p[0] = uint8_t(color >> 16), p[1] = uint8_t(color >> 8), p[2] = uint8_t(color), p[3] = 0;
#else
        dc_->SetPixel(x, y, color);
#endif
    }
    // The bounding box of the pixels that are no longer the background.
    struct Box {
        // The edges start inverted, so the first pixel found sets all four through min and max.
        // Right and bottom are inclusive, unlike those of QV_RECT.
        int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        int32_t count = 0;
        // One pixel gives right == left and so a width of 1. With no pixels the edges still hold
        // their extreme start values, and subtracting them would overflow; hence the test of
        // count.
        int32_t Width() const { return count ? right - left + 1 : 0; }
        int32_t Height() const { return count ? bottom - top + 1 : 0; }
    };
    Box Changed(uint32_t background = kBackground) const {
        return BoxOf([&](uint32_t color) { return color != background; });
    }
    // The bounding box of the pixels whose colour passes a test.
    template <typename Test>
    Box BoxOf(const Test& test) const {
        Box box;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (test(At(x, y))) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
        return box;
    }
    int32_t Count(uint32_t color) const {
        // Counts exact matches only, so letter edges blended with the background are left out.
        int32_t n = 0;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) n += At(x, y) == color;
        return n;
    }
    // Right and bottom are exclusive here, as in QV_RECT. The area isn't clipped, so it has to lie
    // within the surface.
    int32_t ChangedIn(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
        int32_t n = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) n += At(x, y) != kBackground;
        return n;
    }
    // Where the pixels whose colour passes a test lie on average (x, y),
    // and how many there are.
    struct Centroid {
        double x = 0, y = 0;
        int32_t count = 0;
    };
    template <typename Test>
    Centroid CentreOf(const Test& test) const {
        Centroid c;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (test(At(x, y))) c.x += x, c.y += y, ++c.count;
        // Sums become averages only when there are pixels; otherwise the centre stays at 0, 0 and
        // callers must look at count.
        if (c.count) c.x /= c.count, c.y /= c.count;
        return c;
    }

private:
    int32_t width_, height_;
    QV_HDC handle_ = nullptr;
#if defined(QV_WIN32_BACKEND)
    HDC dc_ = nullptr;
    HBITMAP section_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
#else
    qv::DrawContext* dc_ = nullptr;
#endif
};

QV_EFX_DRAWROTATED3DTEXT Painter() {
#if defined(QV_WIN32_BACKEND)
    // Loaded once, at the first call, and kept for the rest of the run, since the tests hold
    // pointers into it.
    static HMODULE library = ::LoadLibraryA("QVEFX14N.DLL");
    // The step through a plain function type keeps compilers from warning about the cast between
    // unlike signatures. The result is null when either the library or the name isn't found.
    return library ? reinterpret_cast<QV_EFX_DRAWROTATED3DTEXT>(reinterpret_cast<void (*)()>(::GetProcAddress(library, "Q_EfxDrawRotated3dText")))
                   : nullptr;
#else
    return &Q_EfxDrawRotated3dText;
#endif
}

// A bold 20-pixel font (Tahoma where it is installed).
QVDLG_HFONT MakeFont(int32_t height = -20) {
#if defined(QV_WIN32_BACKEND)
    // A negative height asks for the height of the characters, not of the whole cell. The caller
    // owns the font and gives it back through DeleteFont.
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return ::CreateFontIndirectA(&font);
#else
    qv::LogFont font{};
    font.height = height;
    // The same weight as FW_BOLD on the other backend.
    font.weight = 700;
    return reinterpret_cast<QVDLG_HFONT>(qv::CreateFontObject(font));
#endif
}

void DeleteFont(QVDLG_HFONT font) {
#if defined(QV_WIN32_BACKEND)
    ::DeleteObject(font);
#else
    qv::DeleteFontObject(reinterpret_cast<qv::FontHandle>(font));
#endif
}

// Frees the font when the test ends, including when an ASSERT returns early. A copy would delete
// the same font a second time, so holders are used in place.
struct FontHolder {
    QVDLG_HFONT font = MakeFont();
    ~FontHolder() { DeleteFont(font); }
};

// The rectangle is taken by value so that tests can pass a temporary and its address still be
// handed to the painter. Without a foreground context the letters get the plain text colour.
int32_t Draw(Surface& surface, const char* text, QV_RECT rect, int32_t angle, uint32_t style, QVDLG_HFONT font,
             int32_t shadowX = 4, int32_t shadowY = 4, QV_HDC fore = nullptr) {
    QV_EFX_DRAWROTATED3DTEXT paint = Painter();
    // A status of its own for a missing painter, so tests that compare with QV_SUCCESS fail
    // instead of calling through null.
    if (!paint) return -999;
    return paint(surface.Handle(), text, &rect, angle, style, shadowX, shadowY, kText, kShadow, kBorder, font, fore);
}

// These are the numbers 0 to 11; the first one past them, 12, is used below as a style to be
// refused.
constexpr uint32_t kStyles[] = {0, 1, 8, 2, 9, 3, 10, 4, 11, 5, 6, 7};

TEST(RotatedTextPainter, EveryStyleAndAlignmentDrawsInsideTheRectangleOnly) {
    FontHolder font;
    const QV_RECT rect{30, 20, 170, 110};
    for (uint32_t style : kStyles)
        for (uint32_t align1 : {0u, 0x10u, 0x20u})
            for (uint32_t align2 : {0u, 0x100u, 0x200u}) {
                SCOPED_TRACE(testing::Message() << "style " << style << " alignment " << (align1 | align2));
                Surface surface(200, 130);
                // Large shadow offsets and a turn push the drawing past every edge.
                ASSERT_EQ(Draw(surface, "Big Text WW", rect, 300, style | align1 | align2, font.font, 9, 9), QV_SUCCESS);
                // The alignment bits tried here are 0x10 and 0x20 across, 0x100 and 0x200 down,
                // with 0 for left and top.
                const Surface::Box box = surface.Changed();
                // Without this the checks below would pass on an empty drawing: its left edge is
                // INT32_MAX and its right edge INT32_MIN.
                ASSERT_GT(box.count, 0);
                EXPECT_GE(box.left, rect.left);
                EXPECT_GE(box.top, rect.top);
                // The box's right edge is the last painted column and the rectangle's is the first
                // one outside, so the two may not be equal.
                EXPECT_LT(box.right, rect.right);
                EXPECT_LT(box.bottom, rect.bottom);
            }
}

TEST(RotatedTextPainter, AlignmentPlacesTheBlock) {
    FontHolder font;
    const QV_RECT rect{0, 0, 200, 120};
    auto boxOf = [&](uint32_t alignment) {
        Surface surface(200, 120);
        EXPECT_EQ(Draw(surface, "Ab", rect, 0, alignment, font.font), QV_SUCCESS);
        return surface.Changed();
    };
    // These are left and top, centre on both axes, and right and bottom. The limits below are
    // loose because the block includes the font's own space around the letters.
    const Surface::Box topLeft = boxOf(0), centre = boxOf(0x110), bottomRight = boxOf(0x220);
    EXPECT_LT(topLeft.left, 10);
    EXPECT_LT(topLeft.top, 15);
    EXPECT_NEAR((centre.left + centre.right) / 2, 100, 6);
    EXPECT_NEAR((centre.top + centre.bottom) / 2, 60, 8);
    EXPECT_GT(bottomRight.right, 190);
    EXPECT_GT(bottomRight.bottom, 100);
}

TEST(RotatedTextPainter, AngleTurnsTheText) {
    FontHolder font;
    const QV_RECT rect{0, 0, 200, 200};
    // Angles are tenths of a degree, so 900 is a quarter turn, and -900 and 2700 are the same
    // direction.
    for (int32_t angle : {900, -900, 2700}) {
        SCOPED_TRACE(angle);
        Surface flat(200, 200), turned(200, 200);
        ASSERT_EQ(Draw(flat, "Turning text", rect, 0, 0x110, font.font), QV_SUCCESS);
        ASSERT_EQ(Draw(turned, "Turning text", rect, angle, 0x110, font.font), QV_SUCCESS);
        const Surface::Box a = flat.Changed(), b = turned.Changed();
        // The flat line must be clearly wider than high, or the opposite finding for the turned
        // one would prove nothing.
        EXPECT_GT(a.Width(), 2 * a.Height());
        EXPECT_GT(b.Height(), 2 * b.Width()) << "a quarter turn is taller than wide";
        EXPECT_NEAR(b.Height(), a.Width(), 3);
    }
    // Counter-clockwise: at 900 the start of the line (one letter) is at the
    // bottom, its end (many letters) at the top.
    Surface start(200, 200);
    ASSERT_EQ(Draw(start, "W          WWWWWW", rect, 900, 0x110, font.font), QV_SUCCESS);
    // The upper half must hold more than twice as many pixels as the lower: six letters against
    // one. A clockwise turn would reverse this.
    EXPECT_GT(start.ChangedIn(0, 0, 200, 100), 2 * start.ChangedIn(0, 100, 200, 200));
}

// How close the painted pixels come to an edge the alignment names.
constexpr int32_t kTouch = 2;

// Expects the painted box to lie inside rect and against the edges (or on
// the centre) that the alignment names, as the screen shows them.
void ExpectPlaced(const Surface::Box& box, const QV_RECT& rect, uint32_t alignment, int32_t touch = kTouch) {
    ASSERT_GT(box.count, 0);
    EXPECT_GE(box.left, rect.left);
    EXPECT_GE(box.top, rect.top);
    EXPECT_LT(box.right, rect.right);
    EXPECT_LT(box.bottom, rect.bottom);
    switch (alignment & 0x30) {
    // Compares doubled centres, so no half pixel is lost to rounding; the + 1 makes the inclusive
    // edge exclusive. With rect 20 to 220, a box from 60 to 181 gives 242 against 240, which is
    // one pixel off centre. The tolerance is doubled to match.
    case 0x10: EXPECT_LE(std::abs((box.left + box.right + 1) - (rect.left + rect.right)), 2 * touch) << "centre"; break;
    // The last column inside is rect.right - 1: with 220, a box ending at 217 leaves a gap of 2,
    // which just passes. The checks above already rule out a negative gap.
    case 0x20: EXPECT_LE(rect.right - 1 - box.right, touch) << "right"; break;
    default: EXPECT_LE(box.left - rect.left, touch) << "left"; break;
    }
    switch (alignment & 0x300) {
    case 0x100: EXPECT_LE(std::abs((box.top + box.bottom + 1) - (rect.top + rect.bottom)), 2 * touch) << "middle"; break;
    case 0x200: EXPECT_LE(rect.bottom - 1 - box.bottom, touch) << "bottom"; break;
    default: EXPECT_LE(box.top - rect.top, touch) << "top"; break;
    }
}

constexpr uint32_t kAlignments[] = {0, 0x10, 0x20, 0x100, 0x110, 0x120, 0x200, 0x210, 0x220};

TEST(RotatedTextPainter, AlignmentPlacesTheTurnedDrawingAgainstItsEdgesAtEveryAngle) {
    FontHolder font;
    const QV_RECT rect{20, 15, 220, 175};
    // Plain, a drop shadow up and to the right, extrusions both ways, a heavy outline.
    for (uint32_t style : {0u, 5u, 4u, 11u, 8u})
        for (int32_t angle : {0, 450, 900, 1350, 1800, 2700, -300, 453, -1237, 3599})
            for (uint32_t alignment : kAlignments) {
                SCOPED_TRACE(testing::Message() << "style " << style << " angle " << angle << " alignment 0x"
                                                << std::hex << alignment);
                Surface surface(240, 190);
                ASSERT_EQ(Draw(surface, "Ab 12", rect, angle, style | alignment, font.font, 6, -5), QV_SUCCESS);
                // The box takes in every changed pixel, so it is the whole drawing with its
                // shadow, extrusion or outline that must meet the edges, not just the letters.
                ExpectPlaced(surface.Changed(), rect, alignment);
            }
}

TEST(RotatedTextPainter, AShadowLargerThanTheRectangleLeavesTheLettersAligned) {
    FontHolder font;
    const QV_RECT rect{20, 15, 220, 175};
    struct Offset {
        int32_t x, y;
    };
    // The rectangle is 200 by 160, so each offset exceeds it in at least one direction and no room
    // is left for the letters and their shadow together.
    for (const Offset offset : {Offset{300, 0}, Offset{-300, 0}, Offset{0, 300}, Offset{0, -300}, Offset{-250, 250}})
        for (int32_t angle : {0, 450, 1800})
            for (uint32_t alignment : kAlignments) {
                SCOPED_TRACE(testing::Message() << "shadow " << offset.x << ", " << offset.y << " angle " << angle
                                                << " alignment 0x" << std::hex << alignment);
                Surface surface(240, 190);
                ASSERT_EQ(Draw(surface, "Ab 12", rect, angle, 5 | alignment, font.font, offset.x, offset.y),
                          QV_SUCCESS);
                // Letters' pixels, their edges blended with the grey, are
                // more red than green; the shadow's more green than red.
                auto redOverGreen = [](uint32_t color) { return int32_t(color & 0xFF) - int32_t((color >> 8) & 0xFF); };
                // Plain grey gives 0 and pure text 255. In a straight blend the difference is 255
                // times the letter's share, so the limit of 40 drops pixels covered by less than
                // about a sixth. Only the letters are placed here, unlike in the test above, where
                // the shadow counts too.
                ExpectPlaced(surface.BoxOf([&](uint32_t color) { return redOverGreen(color) > 40; }), rect, alignment);
                EXPECT_EQ(surface.BoxOf([&](uint32_t color) { return redOverGreen(color) < -40; }).count, 0)
                    << "the shadow falls outside";
            }
}

TEST(RotatedTextPainter, TextLongerThanTheRectangleStillCrossesIt) {
    FontHolder font;
    const QV_RECT rect{20, 15, 220, 175};
    std::string longText, veryLongText;
    // Gives 12 * 10 + 3 = 123 characters; the very long text repeats this with a space 20 times,
    // for 20 * 124 + 3 = 2483.
    for (int i = 0; i < 12; ++i) longText += "Long text ";
    longText += "end";
    for (int i = 0; i < 20; ++i) veryLongText += longText + " ";
    veryLongText += "end";
    Surface word(240, 190);
    ASSERT_EQ(Draw(word, "Long", rect, 0, 0x110, font.font), QV_SUCCESS);
    // One short word that fits serves as the measure. The long lines must show more than twice its
    // pixels, so a painter that placed them mostly outside the rectangle would fail.
    const int32_t wordPixels = word.Changed().count;
    for (const std::string* text : {&longText, &veryLongText})
        for (int32_t angle : {0, 450, 900, -300, 1800})
            for (uint32_t alignment : kAlignments) {
                SCOPED_TRACE(testing::Message() << text->size() << " characters, angle " << angle
                                                << " alignment 0x" << std::hex << alignment);
                Surface surface(240, 190);
                ASSERT_EQ(Draw(surface, text->c_str(), rect, angle, 4 | alignment, font.font), QV_SUCCESS);
                const Surface::Box box = surface.Changed();
                EXPECT_GT(box.count, 2 * wordPixels) << "a good part of the text shows";
                EXPECT_GE(box.left, rect.left);
                EXPECT_GE(box.top, rect.top);
                EXPECT_LT(box.right, rect.right);
                EXPECT_LT(box.bottom, rect.bottom);
                // Upright, the line starts at the left edge or ends at the right one.
                if (angle == 0 && (alignment & 0x30) == 0) {
                    // One pixel more than usual is allowed. Only upright text is checked this way,
                    // because a turned line can leave the rectangle through other edges.
                    EXPECT_LE(box.left - rect.left, kTouch + 1);
                }
                if (angle == 0 && (alignment & 0x30) == 0x20) {
                    EXPECT_LE(rect.right - 1 - box.right, kTouch + 1);
                }
            }
}

TEST(RotatedTextPainter, WrapBitWrapsALongLineAtTheRectangleWidth) {
    FontHolder font;
    const QV_RECT rect{0, 0, 120, 200};
    const char* text = "many short words that cannot fit on one line";
    Surface plain(120, 200), wrapped(120, 200);
    ASSERT_EQ(Draw(plain, text, rect, 0, 0, font.font), QV_SUCCESS);
    // The wrap bit 0x1000 is the only difference between the two drawings, so the extra height
    // must come from it.
    ASSERT_EQ(Draw(wrapped, text, rect, 0, 0x1000, font.font), QV_SUCCESS);
    EXPECT_GT(wrapped.Changed().Height(), 3 * plain.Changed().Height());
    EXPECT_GT(wrapped.Changed().count, plain.Changed().count) << "the wrapped lines show what the long one cut off";
}

TEST(RotatedTextPainter, WrapAtAQuarterTurnWrapsAtTheRectangleHeight) {
    FontHolder font;
    const char* text = "many short words that cannot fit on one line";
    // The upright surface is 900 wide so that the sentence fits on one line; its height and pixel
    // count are the measures for the wrapped drawing.
    Surface upright(900, 60), turned(200, 120);
    ASSERT_EQ(Draw(upright, text, QV_RECT{0, 0, 900, 60}, 0, 0x110, font.font), QV_SUCCESS);
    const QV_RECT rect{0, 0, 200, 120};
    ASSERT_EQ(Draw(turned, text, rect, 900, 0x1000 | 0x110, font.font), QV_SUCCESS);
    const Surface::Box line = upright.Changed(), wrapped = turned.Changed();
    ASSERT_GT(line.count, 0);
    ExpectPlaced(wrapped, rect, 0x110);
    // At a quarter turn the lines run along the height and stack across the width, so the height
    // limits their length: at least two thirds of 120, or more than 80 pixels, must be used.
    EXPECT_GT(wrapped.Height(), 120 * 2 / 3) << "the lines take the height";
    EXPECT_GT(wrapped.Width(), 3 * line.Height()) << "in several lines";
    // Every letter shows: the turned lines paint what the single line does.
    EXPECT_NEAR(wrapped.count, line.count, line.count / 30);
}

TEST(RotatedTextPainter, ForegroundImageTurnsWithTheLetters) {
    FontHolder font;
    constexpr uint32_t kYellow = 0x00FFFF, kCyan = 0xFFFF00;
    Surface fore(16, 16);
    // The two halves differ in red and blue and share full green, so red minus blue tells which
    // half a letter pixel came from.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) fore.Set(x, y, x < 8 ? kYellow : kCyan);
    const QV_RECT rect{0, 0, 220, 220};
    for (int32_t angle : {0, 450, 900, 1800, 2700, -300}) {
        SCOPED_TRACE(angle);
        Surface surface(220, 220);
        ASSERT_EQ(Draw(surface, "HHHHHHHH", rect, angle, 0x110, font.font, 0, 0, fore.Handle()), QV_SUCCESS);
        // Edges blend with the grey: a pixel more red than blue shows the
        // image's left half, more blue than red its right half.
        auto redness = [](uint32_t color) { return int32_t(color & 0xFF) - int32_t(color >> 16); };
        // Yellow gives 255, cyan -255 and the grey 0. The limits of 16 on both sides leave out
        // edge pixels too faint to attribute.
        const Surface::Centroid first = surface.CentreOf([&](uint32_t color) { return redness(color) > 16; });
        const Surface::Centroid second = surface.CentreOf([&](uint32_t color) { return redness(color) < -16; });
        ASSERT_GT(first.count, 20);
        ASSERT_GT(second.count, 20);
        // The image takes the place of the text colour, so no pixel of plain kText may remain.
        EXPECT_EQ(surface.Count(kText), 0);
        // From the image's left half to its right half is the text's
        // direction on screen.
        const double radians = angle * 3.14159265358979 / 1800.0;
        const double dx = second.x - first.x, dy = second.y - first.y;
        // With y growing downwards, text turned counter-clockwise by the angle runs along (cos,
        // -sin). At 900, a second half lying 60 pixels above the first has dx 0 and dy -60, which
        // gives 60 along and 0 across. An image that stayed upright would show its shift across
        // the text instead.
        const double along = dx * std::cos(radians) - dy * std::sin(radians);
        const double across = dx * std::sin(radians) + dy * std::cos(radians);
        EXPECT_GT(along, 30);
        EXPECT_LT(std::abs(across), 3);
    }
}

#if defined(QV_WIN32_BACKEND)
// Italic and overhanging glyphs reach out of the line's measured width: the
// painter shows them whole, as GDI's own TextOut does.
TEST(RotatedTextPainter, ItalicLettersShowWholeAsGdiDrawsThem) {
    LOGFONTA description{};
    description.lfHeight = -28;
    description.lfWeight = FW_BOLD;
    description.lfItalic = TRUE;
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(description.lfFaceName, "Tahoma");
    HFONT italic = ::CreateFontIndirectA(&description);
    ASSERT_NE(italic, nullptr);
    for (const char* text : {"fjf", "Wfy", "jig"}) {
        SCOPED_TRACE(text);
        Surface reference(300, 80), painted(300, 80);
        // The reference is drawn by GDI itself. The italic font is selected only for that call and
        // put back, so that it can be deleted at the end.
        HDC dc = static_cast<HDC>(reference.Handle());
        HGDIOBJ previous = ::SelectObject(dc, italic);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(255, 0, 0));
        ::TextOutA(dc, 100, 20, text, lstrlenA(text));
        ::SelectObject(dc, previous);
        ASSERT_EQ(Draw(painted, text, QV_RECT{0, 0, 300, 80}, 0, 0x110, italic), QV_SUCCESS);
        const Surface::Box gdi = reference.Changed(), ours = painted.Changed();
        ASSERT_GT(gdi.count, 0);
        // Only the sizes are compared: the reference stands at a fixed point while the painter
        // centres its text. A cut overhang would make the painted box narrower.
        EXPECT_NEAR(ours.Width(), gdi.Width(), 1);
        EXPECT_NEAR(ours.Height(), gdi.Height(), 1);
    }
    ::DeleteObject(italic);
}
#endif

TEST(RotatedTextPainter, StylesUseTheirColours) {
    FontHolder font;
    const QV_RECT rect{0, 0, 200, 80};
    struct Case {
        uint32_t style;
        bool face, border, shadow;
    };
    // Each row names the colours a style must show and, by its false entries, those it must not.
    // Style 3, for one, draws the border without filling the face.
    const Case cases[] = {
        {0, true, false, false}, {1, true, true, false}, {3, false, true, false},
        {4, true, true, true},   {5, true, false, true}, {7, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Surface surface(200, 80);
        ASSERT_EQ(Draw(surface, "HHHH", rect, 0, c.style | 0x110, font.font, 5, 5), QV_SUCCESS);
        // Compared as yes or no, so a colour that appears where the table says false fails too.
        // The count takes exact matches, so at least one unblended pixel is needed.
        EXPECT_EQ(surface.Count(kText) > 0, c.face);
        EXPECT_EQ(surface.Count(kBorder) > 0, c.border);
        EXPECT_EQ(surface.Count(kShadow) > 0, c.shadow);
    }
}

TEST(RotatedTextPainter, ForegroundImageFillsTheLetters) {
    FontHolder font;
    const QV_RECT rect{0, 0, 160, 60};
    Surface fore(16, 16);
    fore.Fill(0x00FFFF);
    Surface surface(160, 60);
    ASSERT_EQ(Draw(surface, "HHHH", rect, 0, 0x110, font.font, 0, 0, fore.Handle()), QV_SUCCESS);
    // Exact matches are counted, so these are letter interiors that took the image's colour
    // without blending.
    EXPECT_GT(surface.Count(0x00FFFF), 20);
    EXPECT_EQ(surface.Count(kText), 0);
}

TEST(RotatedTextPainter, EmptyTextAndNullFontPaintWithoutFailing) {
    const QV_RECT rect{10, 10, 110, 60};
    Surface a(120, 70);
    EXPECT_EQ(Draw(a, nullptr, rect, 450, 4, nullptr), QV_SUCCESS);
    EXPECT_EQ(Draw(a, "", rect, 450, 4, nullptr), QV_SUCCESS);
    // One check covers both calls: null and empty text succeed and leave the surface as it was.
    // The surface can therefore be used again for the next call.
    EXPECT_EQ(a.Changed().count, 0);
    // Without a font the painter must still find one to draw with.
    EXPECT_EQ(Draw(a, "Stock font", rect, 0, 0, nullptr), QV_SUCCESS);
    EXPECT_GT(a.Changed().count, 0);
}

TEST(RotatedTextPainter, RefusalsPaintNothing) {
    FontHolder font;
    Surface surface(50, 50);
    QV_EFX_DRAWROTATED3DTEXT paint = Painter();
    ASSERT_NE(paint, nullptr);
    // The empty rectangle has no width, and the huge one is 9000 wide on a surface of 50; both are
    // refused for their size rather than clipped.
    const QV_RECT rect{0, 0, 50, 50}, empty{10, 10, 10, 40}, huge{0, 0, 9000, 10};
    // The painter is called directly because Draw can't pass a null context or a null rectangle.
    EXPECT_EQ(paint(nullptr, "x", &rect, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_INVALID_ARG);
    EXPECT_EQ(paint(surface.Handle(), "x", nullptr, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_INVALID_ARG);
    EXPECT_EQ(paint(surface.Handle(), "x", &rect, 0, 12, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_INVALID_ARG);
    EXPECT_EQ(paint(surface.Handle(), "x", &empty, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_BAD_SIZE);
    EXPECT_EQ(paint(surface.Handle(), "x", &huge, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_BAD_SIZE);
    // Checked once at the end, since none of the refused calls may leave a pixel.
    EXPECT_EQ(surface.Changed().count, 0);
}

TEST(RotatedTextPainter, ExtremeOffsetsAndAnglesStayInside) {
    FontHolder font;
    const QV_RECT rect{5, 5, 95, 95};
    for (int32_t offset : {5000, -5000})
        for (int32_t angle : {INT32_MIN, -3599, 3599, INT32_MAX}) {
            Surface surface(100, 100);
            // Style 7 draws face, border and shadow together, and the two offsets have opposite
            // signs, so the shadow is thrown far out along both diagonals.
            ASSERT_EQ(Draw(surface, "Edge", rect, angle, 7 | 0x110, font.font, offset, -offset), QV_SUCCESS);
            const Surface::Box box = surface.Changed();
            EXPECT_GT(box.count, 0);
            EXPECT_GE(box.left, 5);
            EXPECT_LT(box.right, 95);
        }
}

TEST(TextLayout, WrapLengthIsTheLongestTurnedLineThatFits) {
    struct Case {
        int32_t width, height, angle, lineHeight, length;
    };
    // A line of the given height, turned, has to fit both ways, and the smaller length wins. For
    // 300 x 100 at 300 the width would allow (300 - 20 sin 30) / cos 30 = 334 but the height only
    // 165. Fractions are dropped, 131.4 becoming 131, and signs don't matter: -1500 has the same
    // absolute sine and cosine as 300.
    const Case cases[] = {
        {200, 120, 0, 20, 200},   {200, 120, 900, 20, 120},  {200, 120, -900, 20, 120},
        {200, 120, 1800, 20, 200}, {200, 120, 2700, 20, 120}, {200, 120, 3600, 20, 200},
        {100, 100, 450, 10, 131},  // (100 - 10 sin 45) / cos 45
        {300, 100, 300, 20, 165},  // the height decides: (100 - 20 cos 30) / sin 30
        {300, 100, -1500, 20, 165},
        {10, 10, 0, 50, 10},       // upright, only the width counts
        {10, 10, 450, 50, 1},      // no room at all: one character a line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::effects::WrapLength(c.width, c.height, c.angle, c.lineHeight), c.length)
            << c.width << " x " << c.height << " at " << c.angle;
    }
}

}  // namespace

#if !defined(QV_WIN32_BACKEND)
namespace {

TEST(TextLayout, LinesBreakAtLineBreaksAndWrapBetweenWordsOrCharacters) {
    // A fixed width per character makes the breaks countable by hand, independent of fonts.
    const auto tenPixelsEach = [](const std::string& text) { return int32_t(text.size()) * 10; };
    struct Case {
        const char* text;
        bool wrap;
        int32_t width;
        std::vector<std::string> lines;
    };
    // A width of 75 holds seven characters: "aaaa bbbb" needs 90 and breaks at the space, which is
    // dropped, while "bbbb cc" needs 70 and stays. A word too long for a line is cut by
    // characters, four of them at 40, where an exact fit still counts. Without wrapping the width
    // is ignored, and empty text gives one empty line, not none.
    const Case cases[] = {
        {"one\r\ntwo\nthree", false, 10, {"one", "two", "three"}},
        {"aaaa bbbb cc", true, 75, {"aaaa", "bbbb cc"}},
        {"abcdefghij", true, 35, {"abc", "def", "ghi", "j"}},
        {"ab abcdefg", true, 40, {"ab", "abcd", "efg"}},
        {"", true, 40, {""}},
        {"x", true, 1, {"x"}},  // a line never goes empty for lack of room
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::effects::LayoutTextLines(c.text, c.wrap, c.width, tenPixelsEach), c.lines) << c.text;
    }
}

}  // namespace
#endif
