// Fonts over GDI: font objects are HFONTs, and text is rendered by GDI into
// an off-screen 32-bit image, from which the coverage is taken. The font is
// used upright: a copy of it without escapement and orientation is made for
// the time of a renderer.
#include <algorithm>
#include <cstring>

#include "qv/platform/font.h"
#include "qv/win32/windows_api.h"

namespace qv {
namespace {

// CreateFontObject and GetFontDescription copy between the two structures with memcpy, so a
// difference in size has to stop the build. Only the size is checked here, not the order of the
// members.
static_assert(sizeof(LOGFONTA) == sizeof(LogFont), "LogFont is LOGFONTA");

class GdiTextRenderer final : public TextRenderer {
public:
    // Takes ownership of dc and ownFont. A null ownFont means that a stock font is selected, which
    // the destructor leaves alone. previousFont is only kept to be selected back.
    GdiTextRenderer(HDC dc, HFONT ownFont, HGDIOBJ previousFont)
        : dc_(dc), ownFont_(ownFont), previousFont_(previousFont) {}

    ~GdiTextRenderer() override {
        ::SelectObject(dc_, previousFont_);
        if (ownFont_) ::DeleteObject(ownFont_);
        ::DeleteDC(dc_);
    }

    int32_t LineHeight() override {
        TEXTMETRICA metrics{};
        return ::GetTextMetricsA(dc_, &metrics) ? int32_t(metrics.tmHeight) : 0;
    }

    // Gives 0 for empty text and also when GDI cannot measure it; the caller cannot tell the two
    // apart.
    int32_t MeasureWidth(const std::string& text) override {
        SIZE size{};
        if (text.empty() || !::GetTextExtentPoint32A(dc_, text.data(), int(text.size()), &size)) return 0;
        return int32_t(size.cx);
    }

    bool Render(const std::vector<TextRun>& runs, int32_t width, int32_t height,
                std::vector<uint8_t>& mask) override {
        // The product is taken in 64 bits, so it cannot overflow. The limit is 67,108,864 pixels:
        // 8192 x 8192 just passes, 8193 x 8192 is refused. On each false return mask is left as it
        // was.
        if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 26)) return false;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP section = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section) return false;
        const size_t pixelCount = size_t(width) * size_t(height);
        // Black ground for white text: what GDI then draws is the coverage itself. Rows of 32-bit
        // pixels need no padding, so four bytes per pixel cover the whole image.
        std::memset(bits, 0, pixelCount * 4);
        HGDIOBJ previous = ::SelectObject(dc_, section);
        ::SetBkMode(dc_, TRANSPARENT);
        ::SetTextColor(dc_, RGB(255, 255, 255));
        ::SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        for (const TextRun& run : runs)
            if (!run.text.empty()) ::TextOutA(dc_, run.x, run.y, run.text.data(), int(run.text.size()));
        ::GdiFlush();
        // One byte per pixel, top row first, with no gap between rows. A smoothed edge pixel with
        // the channels 0, 128 and 255 gives 255. GDI may batch its drawing, so the bits are read
        // only after the flush.
        mask.resize(pixelCount);
        const auto* pixel = static_cast<const uint8_t*>(bits);
        for (size_t i = 0; i < pixelCount; ++i, pixel += 4)
            mask[i] = std::max({pixel[0], pixel[1], pixel[2]});  // sub-pixel smoothing colours the edges
        ::SelectObject(dc_, previous);
        ::DeleteObject(section);
        return true;
    }

private:
    HDC dc_;
    HFONT ownFont_;
    HGDIOBJ previousFont_;
};

}  // namespace

FontHandle CreateFontObject(const LogFont& description) {
    LOGFONTA font;
    std::memcpy(&font, &description, sizeof font);
    return ::CreateFontIndirectA(&font);
}

bool GetFontDescription(FontHandle font, LogFont& description) {
    // A handle of another kind, such as a brush, is refused here, and description stays unchanged.
    if (!font || ::GetObjectType(static_cast<HGDIOBJ>(font)) != OBJ_FONT) return false;
    LOGFONTA read{};
    if (::GetObjectA(static_cast<HGDIOBJ>(font), sizeof read, &read) != int(sizeof read)) return false;
    std::memcpy(&description, &read, sizeof description);
    return true;
}

bool DeleteFontObject(FontHandle font) {
    if (!font || ::GetObjectType(static_cast<HGDIOBJ>(font)) != OBJ_FONT) return false;
    return ::DeleteObject(static_cast<HGDIOBJ>(font)) != 0;
}

// The caller's font is only read and stays the caller's. A null font selects the stock GUI font,
// while a handle that is no font gives a null renderer.
std::unique_ptr<TextRenderer> TextRenderer::Open(FontHandle font) {
    HFONT upright = nullptr;
    if (font) {
        LogFont description{};
        if (!GetFontDescription(font, description)) return nullptr;
        description.escapement = 0;
        description.orientation = 0;
        upright = static_cast<HFONT>(CreateFontObject(description));
        if (!upright) return nullptr;
    }
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc) {
        if (upright) ::DeleteObject(upright);
        return nullptr;
    }
    // The stock font is not handed on as the renderer's own: upright is null then, so nothing is
    // deleted for it.
    HGDIOBJ previous = ::SelectObject(dc, upright ? static_cast<HGDIOBJ>(upright) : ::GetStockObject(DEFAULT_GUI_FONT));
    return std::make_unique<GdiTextRenderer>(dc, upright, previous);
}

}  // namespace qv
