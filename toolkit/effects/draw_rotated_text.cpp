// Q_EfxDrawRotated3dText: the text painter's adapter onto a device context.
// The platform renders the upright lines in the caller's font (GDI on
// Win32, so every font the chooser offers works); the raster core turns
// them, draws the style, places the result by the alignment and composes it
// over the rectangle's pixels, which go back to the context in one blit.
#include <algorithm>
#include <cmath>
#include <new>

#include "core/text/text_raster.h"
#include "qv/platform/draw.h"
#include "qv/platform/font.h"
#include "qvefx14n.h"

namespace {

using namespace qv::effects;

constexpr int64_t kMaxTextExtent = 8192;
constexpr int64_t kMaxBlockExtent = INT32_MAX / 4;

bool ReadForeground(QV_HDC foreDC, std::vector<uint8_t>& pixels, ForegroundImage& fore) {
    if (!foreDC) return false;
    qv::AttachedDC source(reinterpret_cast<qv::NativeDC>(foreDC));
    int32_t width = 0, height = 0;
    if (!source || !source->SurfaceSize(width, height) || width <= 0 || height <= 0) return false;
    if (int64_t(width) * height > kMaxTextExtent * kMaxTextExtent) return false;
    if (!source->ReadImageTopDown(qv::Rect{0, 0, width, height}, pixels)) return false;
    fore = ForegroundImage{width, height, pixels.data()};
    return true;
}

}  // namespace

extern "C" int32_t QVDLG_API Q_EfxDrawRotated3dText(QV_HDC dc, const char* text, const QV_RECT* rect, int32_t angle,
                                                    uint32_t style, int32_t shadowX, int32_t shadowY,
                                                    QVDLG_COLORREF textColor, QVDLG_COLORREF shadowColor,
                                                    QVDLG_COLORREF borderColor, QVDLG_HFONT font, QV_HDC foreDC) {
    if (dc == nullptr || rect == nullptr) return QV_ERR_INVALID_ARG;
    const int64_t width64 = int64_t(rect->right) - int64_t(rect->left);
    const int64_t height64 = int64_t(rect->bottom) - int64_t(rect->top);
    if (width64 <= 0 || height64 <= 0 || width64 > kMaxTextExtent || height64 > kMaxTextExtent) return QV_ERR_BAD_SIZE;
    if (!IsTextStyleCode(style)) return QV_ERR_INVALID_ARG;
    if (text == nullptr || *text == '\0') return QV_SUCCESS;  // nothing to draw
    const int32_t width = int32_t(width64), height = int32_t(height64);

    try {
        qv::AttachedDC target(reinterpret_cast<qv::NativeDC>(dc));
        if (!target) return QV_ERR_INVALID_ARG;
        std::unique_ptr<qv::TextRenderer> renderer = qv::TextRenderer::Open(reinterpret_cast<qv::FontHandle>(font));
        if (!renderer) return QV_ERR_INVALID_ARG;

        // Lines wrap at the length the rectangle has room for along the
        // text's direction.
        const bool wrap = (style & kTextWrapFlag) != 0;
        const int32_t lineHeight = std::max(1, renderer->LineHeight());
        const std::vector<std::string> lines =
            LayoutTextLines(text, wrap, WrapLength(width, height, angle % 3600, lineHeight),
                            [&](const std::string& line) { return renderer->MeasureWidth(line); });
        std::vector<int32_t> lineWidths;
        int64_t blockWidth = 0;
        for (const std::string& line : lines) {
            lineWidths.push_back(renderer->MeasureWidth(line));
            blockWidth = std::max<int64_t>(blockWidth, lineWidths.back());
        }
        const int64_t blockHeight = int64_t(lineHeight) * int64_t(lines.size());
        const uint32_t horizontal = style & kTextAlignHorzMask;

        // The upright block: its lines aligned among themselves by the first
        // alignment; the platform renders any window of it.
        TextBlock block;
        block.width = int32_t(std::min<int64_t>(blockWidth, kMaxBlockExtent));
        block.height = int32_t(std::min<int64_t>(blockHeight, kMaxBlockExtent));
        block.overhang = (lineHeight + 3) / 4;  // an italic's slant, a glyph's overhang
        block.render = [&](const qv::Rect& window, std::vector<uint8_t>& coverage) {
            std::vector<qv::TextRun> runs;
            for (size_t i = 0; i < lines.size(); ++i) {
                const int64_t y = int64_t(i) * lineHeight - window.top;
                if (y + lineHeight <= 0 || y >= window.Height()) continue;
                int32_t x = 0;
                if (horizontal == 0x10) x = (block.width - lineWidths[i]) / 2;
                else if (horizontal == 0x20) x = block.width - lineWidths[i];
                runs.push_back({lines[i], x - window.left, int32_t(y)});
            }
            return renderer->Render(runs, window.Width(), window.Height(), coverage);
        };

        std::vector<uint8_t> shown;
        const qv::Rect destination{rect->left, rect->top, rect->right, rect->bottom};
        if (!target->ReadImageTopDown(destination, shown)) return QV_ERR_NO_MEMORY;
        PixelImage image{width, height};
        for (int32_t y = 0; y < height; ++y)
            std::copy_n(&shown[size_t(y) * size_t(width) * 4], size_t(width) * 4, image.Row(y));

        std::vector<uint8_t> forePixels;
        ForegroundImage fore;
        const bool hasFore = ReadForeground(foreDC, forePixels, fore);

        TextLook look;
        look.style = style & kTextStyleMask;
        look.alignment = style & (kTextAlignHorzMask | kTextAlignVertMask);
        look.angle = angle % 3600;
        look.shadowX = shadowX;
        look.shadowY = shadowY;
        look.textColor = textColor & 0xFFFFFF;
        look.shadowColor = shadowColor & 0xFFFFFF;
        look.borderColor = borderColor & 0xFFFFFF;
        if (!ComposeText(image, block, look, hasFore ? &fore : nullptr)) return QV_ERR_NO_MEMORY;
        target->StretchImage(destination, width, height, PixelImage::kBitsPerPixel, image.Stride(), image.Bits());
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
