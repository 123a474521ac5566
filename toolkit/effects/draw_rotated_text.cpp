// Q_EfxDrawRotated3dText: the text painter's adapter onto a device context.
// The platform renders the upright lines in the caller's font (GDI on
// Win32, so every font the chooser offers works); the raster core turns
// them, draws the style and composes them over the rectangle's pixels,
// which go back to the context in one blit.
#include <algorithm>
#include <cmath>
#include <new>

#include "core/text_raster.h"
#include "qv/platform/draw.h"
#include "qv/platform/font.h"
#include "qvefx14n.h"

namespace {

using namespace qv::effects;

constexpr int64_t kMaxTextExtent = 8192;

// Where the upright block lies in the rectangle, by the two alignments.
int32_t AlignedOffset(int32_t room, int32_t size, uint32_t code, uint32_t centre, uint32_t end) {
    if (code == centre) return (room - size) / 2;
    if (code == end) return room - size;
    return 0;
}

// The part of the block that can reach the rectangle once turned about its
// centre: the square around the rectangle's circumscribed circle.
qv::Rect ReachableWindow(const qv::Rect& block, int32_t width, int32_t height) {
    const int32_t radius = int32_t(std::ceil(std::hypot(width, height) / 2.0)) + 2;
    const qv::Rect reach{width / 2 - radius, height / 2 - radius, width / 2 + radius, height / 2 + radius};
    return qv::Rect{std::max(block.left, reach.left), std::max(block.top, reach.top),
                    std::min(block.right, reach.right), std::min(block.bottom, reach.bottom)};
}

bool ReadForeground(QV_HDC foreDC, std::vector<uint8_t>& pixels, ForegroundImage& fore) {
    if (!foreDC) return false;
    qv::AttachedDC source(reinterpret_cast<qv::NativeDC>(foreDC));
    int32_t width = 0, height = 0;
    if (!source || !source->SurfaceSize(width, height) || width <= 0 || height <= 0) return false;
    if (int64_t(width) * height > kMaxTextExtent * kMaxTextExtent) return false;
    if (!source->ReadImage(qv::Rect{0, 0, width, height}, pixels)) return false;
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

        const bool wrap = (style & kTextWrapFlag) != 0;
        const std::vector<std::string> lines = LayoutTextLines(
            text, wrap, width, [&](const std::string& line) { return renderer->MeasureWidth(line); });
        const int32_t lineHeight = std::max(1, renderer->LineHeight());
        std::vector<int32_t> lineWidths;
        int64_t blockWidth = 0;
        for (const std::string& line : lines) {
            lineWidths.push_back(renderer->MeasureWidth(line));
            blockWidth = std::max<int64_t>(blockWidth, lineWidths.back());
        }
        const int64_t blockHeight = int64_t(lineHeight) * int64_t(lines.size());
        const uint32_t horizontal = style & kTextAlignHorzMask, vertical = style & kTextAlignVertMask;
        const int32_t blockW = int32_t(std::min<int64_t>(blockWidth, INT32_MAX / 4));
        const int32_t blockH = int32_t(std::min<int64_t>(blockHeight, INT32_MAX / 4));
        const qv::Rect block{AlignedOffset(width, blockW, horizontal, 0x10, 0x20),
                             AlignedOffset(height, blockH, vertical, 0x100, 0x200), 0, 0};
        const qv::Rect placed{block.left, block.top, block.left + blockW, block.top + blockH};
        const qv::Rect window = ReachableWindow(placed, width, height);

        CoverageMask mask;
        mask.origin = {window.left, window.top};
        if (!window.IsEmpty()) {
            std::vector<qv::TextRun> runs;
            for (size_t i = 0; i < lines.size(); ++i) {
                const int64_t y = int64_t(placed.top) + int64_t(i) * lineHeight - window.top;
                if (y + lineHeight <= 0 || y >= window.Height()) continue;
                const int32_t x = placed.left + AlignedOffset(blockW, lineWidths[i], horizontal, 0x10, 0x20) - window.left;
                runs.push_back({lines[i], x, int32_t(y)});
            }
            mask.width = window.Width();
            mask.height = window.Height();
            if (!renderer->Render(runs, mask.width, mask.height, mask.coverage)) return QV_ERR_NO_MEMORY;
        }

        std::vector<uint8_t> shown;
        const qv::Rect destination{rect->left, rect->top, rect->right, rect->bottom};
        if (!target->ReadImage(destination, shown)) return QV_ERR_NO_MEMORY;
        PixelImage image{width, height};
        for (int32_t y = 0; y < height; ++y)
            std::copy_n(&shown[size_t(y) * size_t(width) * 4], size_t(width) * 4, image.Row(y));

        std::vector<uint8_t> forePixels;
        ForegroundImage fore;
        const bool hasFore = ReadForeground(foreDC, forePixels, fore);

        TextLook look;
        look.style = style & kTextStyleMask;
        look.angle = angle % 3600;
        look.shadowX = shadowX;
        look.shadowY = shadowY;
        look.textColor = textColor & 0xFFFFFF;
        look.shadowColor = shadowColor & 0xFFFFFF;
        look.borderColor = borderColor & 0xFFFFFF;
        ComposeText(image, mask, look, hasFore ? &fore : nullptr);
        target->StretchImage(destination, width, height, PixelImage::kBitsPerPixel, image.Stride(), image.Bits());
    } catch (const std::bad_alloc&) {
        return QV_ERR_NO_MEMORY;
    }
    return QV_SUCCESS;
}
