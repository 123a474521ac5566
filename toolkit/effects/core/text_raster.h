// The text painter's raster core: lines laid out and wrapped, the upright
// text block turned, the twelve styles drawn around it, and the whole
// drawing placed by its alignment inside the rectangle. Glyphs come from the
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

// The length a line may take when wrapped: the longest line of one line
// height, turned by angle (tenths of a degree), that fits a rectangle of
// width by height. The width itself for upright text, the height for a
// quarter turn; never below 1.
int32_t WrapLength(int32_t width, int32_t height, int32_t angle, int32_t lineHeight);

// The upright text block: its layout box (the widest line by the lines'
// height), how far letters may reach out of it (italic and overhanging
// glyphs), and the coverage of any window of it, which the platform renders.
struct TextBlock {
    int32_t width = 0;
    int32_t height = 0;
    int32_t overhang = 0;
    // Coverage (0 to 255) of the window (block coordinates, inside the box
    // and its overhang), one byte per pixel, rows top-down, window-sized;
    // false when it cannot be rendered.
    std::function<bool(const Rect& window, std::vector<uint8_t>& coverage)> render;
};

struct TextLook {
    uint32_t style = 0;      // code 0 to 11
    uint32_t alignment = 0;  // kTextAlignHorzMask and kTextAlignVertMask bits
    int32_t angle = 0;       // tenths of a degree, counter-clockwise
    int32_t shadowX = 0;
    int32_t shadowY = 0;
    ColorRef textColor = 0;
    ColorRef shadowColor = 0;
    ColorRef borderColor = 0;
};

// A foreground image stretched over the upright block fills the letters
// and turns with them; rows top-down, 4 bytes B, G, R, 0 per pixel.
struct ForegroundImage {
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* pixels = nullptr;
};

// Turns the block and composes its style over image (the rectangle's
// pixels). The box of everything the style paints is placed by the
// alignment as the screen shows it: left puts its leftmost pixel on the
// image's left edge, top its topmost on the top edge, at every angle. When
// a drop shadow makes the drawing larger than the image, the letters alone
// are placed and the shadow falls outside; letters larger than the image
// both ways are aligned upright and turned about the image's centre, so that
// they cross it. Nothing outside the image is touched. False when the block
// could not be rendered.
bool ComposeText(PixelImage& image, const TextBlock& block, const TextLook& look,
                 const ForegroundImage* foreground);

}  // namespace qv::effects
