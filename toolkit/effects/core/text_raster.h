// The text painter's raster core: lines laid out and wrapped, a coverage
// mask of the text block turned about the rectangle's centre, and the
// twelve styles composed over the rectangle's pixels. Glyphs come from the
// platform (qv::TextRenderer), so the core works for any font.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/pixel_image.h"
#include "qv/platform/geometry.h"

namespace qv::effects {

constexpr uint32_t kTextStyleMask = 0x000F;
constexpr uint32_t kTextAlignHorzMask = 0x0030;  // 0 left, 0x10 centre, 0x20 right
constexpr uint32_t kTextAlignVertMask = 0x0300;  // 0 top, 0x100 middle, 0x200 bottom
constexpr uint32_t kTextWrapFlag = 0x1000;
constexpr uint32_t kTextStyleCount = 12;

bool IsTextStyleCode(uint32_t styleWord);

// The text split into lines: at "\n" (a "\r" before it is dropped) and, with
// wrap, between words so that each line fits maxWidth; a word wider than
// maxWidth alone is broken between characters.
std::vector<std::string> LayoutTextLines(const std::string& text, bool wrap, int32_t maxWidth,
                                         const std::function<int32_t(const std::string&)>& measure);

// Coverage of the upright text block, one byte per pixel, rows top-down. It
// may be a window of the block: origin is where the window's top-left lies
// in the rectangle's coordinates before turning.
struct CoverageMask {
    int32_t width = 0;
    int32_t height = 0;
    Point origin;
    std::vector<uint8_t> coverage;
};

struct TextLook {
    uint32_t style = 0;  // code 0 to 11
    int32_t angle = 0;   // tenths of a degree, counter-clockwise
    int32_t shadowX = 0;
    int32_t shadowY = 0;
    ColorRef textColor = 0;
    ColorRef shadowColor = 0;
    ColorRef borderColor = 0;
};

// A foreground image stretched over the rectangle fills the letters; rows
// top-down, 4 bytes B, G, R, 0 per pixel.
struct ForegroundImage {
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* pixels = nullptr;
};

// Composes the text over image (the rectangle's pixels). Nothing outside
// the image is touched.
void ComposeText(PixelImage& image, const CoverageMask& block, const TextLook& look,
                 const ForegroundImage* foreground);

}  // namespace qv::effects
