// Q_EfxDrawRotated3dText on a surface of each backend: natively on the
// headless raster (letters as cells), under Wine on a DIB section with real
// GDI fonts, the painter loaded from QVEFX14N.DLL by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "qvefx14n.h"

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#else
#include "qv/headless/headless.h"
#include "qv/platform/font.h"
#endif

namespace {

constexpr uint32_t kBackground = 0x808080;
constexpr uint32_t kText = 0x0000FF;
constexpr uint32_t kShadow = 0x00FF00;
constexpr uint32_t kBorder = 0xFF0000;

// A surface of the backend, grey at first, and the painter.
class Surface {
public:
    Surface(int32_t width, int32_t height) : width_(width), height_(height) {
#if defined(QV_WIN32_BACKEND)
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc_ = ::CreateCompatibleDC(nullptr);
        section_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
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
    uint32_t At(int32_t x, int32_t y) const {
#if defined(QV_WIN32_BACKEND)
        ::GdiFlush();
        const uint8_t* p = static_cast<const uint8_t*>(bits_) + (size_t(y) * width_ + x) * 4;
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
        p[0] = uint8_t(color >> 16), p[1] = uint8_t(color >> 8), p[2] = uint8_t(color), p[3] = 0;
#else
        dc_->SetPixel(x, y, color);
#endif
    }
    // The bounding box of the pixels that are no longer the background.
    struct Box {
        int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        int32_t count = 0;
        int32_t Width() const { return count ? right - left + 1 : 0; }
        int32_t Height() const { return count ? bottom - top + 1 : 0; }
    };
    Box Changed(uint32_t background = kBackground) const {
        Box box;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (At(x, y) != background) {
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
        return box;
    }
    int32_t Count(uint32_t color) const {
        int32_t n = 0;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x) n += At(x, y) == color;
        return n;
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
    static HMODULE library = ::LoadLibraryA("QVEFX14N.DLL");
    return library ? reinterpret_cast<QV_EFX_DRAWROTATED3DTEXT>(::GetProcAddress(library, "Q_EfxDrawRotated3dText"))
                   : nullptr;
#else
    return &Q_EfxDrawRotated3dText;
#endif
}

// A bold 20-pixel font (Tahoma where it is installed).
QVDLG_HFONT MakeFont(int32_t height = -20) {
#if defined(QV_WIN32_BACKEND)
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return ::CreateFontIndirectA(&font);
#else
    qv::LogFont font{};
    font.height = height;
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

struct FontHolder {
    QVDLG_HFONT font = MakeFont();
    ~FontHolder() { DeleteFont(font); }
};

int32_t Draw(Surface& surface, const char* text, QV_RECT rect, int32_t angle, uint32_t style, QVDLG_HFONT font,
             int32_t shadowX = 4, int32_t shadowY = 4, QV_HDC fore = nullptr) {
    QV_EFX_DRAWROTATED3DTEXT paint = Painter();
    if (!paint) return -999;
    return paint(surface.Handle(), text, &rect, angle, style, shadowX, shadowY, kText, kShadow, kBorder, font, fore);
}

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
                const Surface::Box box = surface.Changed();
                ASSERT_GT(box.count, 0);
                EXPECT_GE(box.left, rect.left);
                EXPECT_GE(box.top, rect.top);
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
    for (int32_t angle : {900, -900, 2700}) {
        SCOPED_TRACE(angle);
        Surface flat(200, 200), turned(200, 200);
        ASSERT_EQ(Draw(flat, "Turning text", rect, 0, 0x110, font.font), QV_SUCCESS);
        ASSERT_EQ(Draw(turned, "Turning text", rect, angle, 0x110, font.font), QV_SUCCESS);
        const Surface::Box a = flat.Changed(), b = turned.Changed();
        EXPECT_GT(a.Width(), 2 * a.Height());
        EXPECT_GT(b.Height(), 2 * b.Width()) << "a quarter turn is taller than wide";
        EXPECT_NEAR(b.Height(), a.Width(), 3);
    }
    // Counter-clockwise: at 900 the start of the line is at the bottom.
    Surface start(200, 200);
    ASSERT_EQ(Draw(start, "W          ", rect, 900, 0x110, font.font), QV_SUCCESS);
    EXPECT_GT(start.Changed().top, 100);
}

TEST(RotatedTextPainter, WrapBitWrapsALongLineAtTheRectangleWidth) {
    FontHolder font;
    const QV_RECT rect{0, 0, 120, 200};
    const char* text = "many short words that cannot fit on one line";
    Surface plain(120, 200), wrapped(120, 200);
    ASSERT_EQ(Draw(plain, text, rect, 0, 0, font.font), QV_SUCCESS);
    ASSERT_EQ(Draw(wrapped, text, rect, 0, 0x1000, font.font), QV_SUCCESS);
    EXPECT_GT(wrapped.Changed().Height(), 3 * plain.Changed().Height());
    EXPECT_GT(wrapped.Changed().count, plain.Changed().count) << "the wrapped lines show what the long one cut off";
}

TEST(RotatedTextPainter, StylesUseTheirColours) {
    FontHolder font;
    const QV_RECT rect{0, 0, 200, 80};
    struct Case {
        uint32_t style;
        bool face, border, shadow;
    };
    const Case cases[] = {
        {0, true, false, false}, {1, true, true, false}, {3, false, true, false},
        {4, true, true, true},   {5, true, false, true}, {7, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Surface surface(200, 80);
        ASSERT_EQ(Draw(surface, "HHHH", rect, 0, c.style | 0x110, font.font, 5, 5), QV_SUCCESS);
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
    EXPECT_GT(surface.Count(0x00FFFF), 20);
    EXPECT_EQ(surface.Count(kText), 0);
}

TEST(RotatedTextPainter, EmptyTextAndNullFontPaintWithoutFailing) {
    const QV_RECT rect{10, 10, 110, 60};
    Surface a(120, 70);
    EXPECT_EQ(Draw(a, nullptr, rect, 450, 4, nullptr), QV_SUCCESS);
    EXPECT_EQ(Draw(a, "", rect, 450, 4, nullptr), QV_SUCCESS);
    EXPECT_EQ(a.Changed().count, 0);
    EXPECT_EQ(Draw(a, "Stock font", rect, 0, 0, nullptr), QV_SUCCESS);
    EXPECT_GT(a.Changed().count, 0);
}

TEST(RotatedTextPainter, RefusalsPaintNothing) {
    FontHolder font;
    Surface surface(50, 50);
    QV_EFX_DRAWROTATED3DTEXT paint = Painter();
    ASSERT_NE(paint, nullptr);
    const QV_RECT rect{0, 0, 50, 50}, empty{10, 10, 10, 40}, huge{0, 0, 9000, 10};
    EXPECT_EQ(paint(nullptr, "x", &rect, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_INVALID_ARG);
    EXPECT_EQ(paint(surface.Handle(), "x", nullptr, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_INVALID_ARG);
    EXPECT_EQ(paint(surface.Handle(), "x", &rect, 0, 12, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_INVALID_ARG);
    EXPECT_EQ(paint(surface.Handle(), "x", &empty, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_BAD_SIZE);
    EXPECT_EQ(paint(surface.Handle(), "x", &huge, 0, 0, 0, 0, 0, 0, 0, font.font, nullptr), QV_ERR_BAD_SIZE);
    EXPECT_EQ(surface.Changed().count, 0);
}

TEST(RotatedTextPainter, ExtremeOffsetsAndAnglesStayInside) {
    FontHolder font;
    const QV_RECT rect{5, 5, 95, 95};
    for (int32_t offset : {5000, -5000})
        for (int32_t angle : {INT32_MIN, -3599, 3599, INT32_MAX}) {
            Surface surface(100, 100);
            ASSERT_EQ(Draw(surface, "Edge", rect, angle, 7 | 0x110, font.font, offset, -offset), QV_SUCCESS);
            const Surface::Box box = surface.Changed();
            EXPECT_GT(box.count, 0);
            EXPECT_GE(box.left, 5);
            EXPECT_LT(box.right, 95);
        }
}

}  // namespace

#if !defined(QV_WIN32_BACKEND)
#include "core/text_raster.h"

namespace {

TEST(TextLayout, LinesBreakAtLineBreaksAndWrapBetweenWordsOrCharacters) {
    const auto tenPixelsEach = [](const std::string& text) { return int32_t(text.size()) * 10; };
    struct Case {
        const char* text;
        bool wrap;
        int32_t width;
        std::vector<std::string> lines;
    };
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
