// The twelve text styles (codes as the style word's bits 0 to 3):
//
//   code  look                        colours and offsets used
//   0     plain letters               text
//   1     outlined, 1-pixel border    text, border
//   8     heavy outline, 3 pixels     text, border
//   2     embossed (raised)           text, border as the light, shadow as the shade
//   9     engraved (sunk)             text, shadow as the light, border as the shade
//   3     hollow outline              border only: the background shows inside
//   10    glowing outline             text, border as a soft halo
//   4     3D extruded down right      text, border, shadow as the sides (6 pixels deep)
//   11    3D extruded up left         text, border, shadow as the sides (6 pixels deep)
//   5     drop shadow                 text, shadow at (shadowX, shadowY)
//   6     soft shadow                 text, blurred shadow at (shadowX, shadowY)
//   7     outlined with drop shadow   text, border, shadow at (shadowX, shadowY)
//
// Layers are composed back to front (shadow or sides, halo or border,
// face), each blended over the pixels by its coverage. The face takes the
// foreground image's colours instead of the text colour when one is given.
#include "core/text_raster.h"

#include <algorithm>
#include <cmath>

namespace qv::effects {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kExtrusionDepth = 6;

using Coverage = std::vector<uint8_t>;

// The block turned about the image's centre, sampled bilinearly.
Coverage TurnBlock(const CoverageMask& block, int32_t width, int32_t height, int32_t angle) {
    Coverage turned(size_t(width) * size_t(height), 0);
    if (block.width <= 0 || block.height <= 0) return turned;
    const double radians = (angle % 3600) * kPi / 1800.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double cx = width / 2.0, cy = height / 2.0;
    auto sample = [&](int32_t x, int32_t y) -> int32_t {
        if (x < 0 || y < 0 || x >= block.width || y >= block.height) return 0;
        return block.coverage[size_t(y) * size_t(block.width) + size_t(x)];
    };
    for (int32_t y = 0; y < height; ++y) {
        const double dy = y + 0.5 - cy;
        for (int32_t x = 0; x < width; ++x) {
            const double dx = x + 0.5 - cx;
            // Screen rows grow downwards: counter-clockwise on screen is this inverse.
            const double ux = dx * c - dy * s + cx - block.origin.x - 0.5;
            const double uy = dx * s + dy * c + cy - block.origin.y - 0.5;
            if (ux < -1 || uy < -1 || ux >= block.width || uy >= block.height) continue;
            const int32_t x0 = int32_t(std::floor(ux)), y0 = int32_t(std::floor(uy));
            const double fx = ux - x0, fy = uy - y0;
            const double top = sample(x0, y0) * (1 - fx) + sample(x0 + 1, y0) * fx;
            const double bottom = sample(x0, y0 + 1) * (1 - fx) + sample(x0 + 1, y0 + 1) * fx;
            turned[size_t(y) * size_t(width) + size_t(x)] = uint8_t(std::lround(top * (1 - fy) + bottom * fy));
        }
    }
    return turned;
}

Coverage Shifted(const Coverage& source, int32_t width, int32_t height, int64_t dx, int64_t dy) {
    Coverage out(source.size(), 0);
    if (dx <= -width || dx >= width || dy <= -height || dy >= height) return out;
    for (int32_t y = 0; y < height; ++y) {
        const int64_t sy = y - dy;
        if (sy < 0 || sy >= height) continue;
        for (int32_t x = 0; x < width; ++x) {
            const int64_t sx = x - dx;
            if (sx >= 0 && sx < width) out[size_t(y) * size_t(width) + size_t(x)] = source[size_t(sy) * size_t(width) + size_t(sx)];
        }
    }
    return out;
}

// Square dilation of radius r, separably.
Coverage Dilated(const Coverage& source, int32_t width, int32_t height, int32_t r) {
    Coverage across(source.size(), 0), out(source.size(), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t m = 0;
            for (int32_t k = std::max(0, x - r); k <= std::min(width - 1, x + r); ++k)
                m = std::max(m, source[size_t(y) * size_t(width) + size_t(k)]);
            across[size_t(y) * size_t(width) + size_t(x)] = m;
        }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t m = 0;
            for (int32_t k = std::max(0, y - r); k <= std::min(height - 1, y + r); ++k)
                m = std::max(m, across[size_t(k) * size_t(width) + size_t(x)]);
            out[size_t(y) * size_t(width) + size_t(x)] = m;
        }
    return out;
}

// Box blur of radius r, separably.
Coverage Blurred(const Coverage& source, int32_t width, int32_t height, int32_t r) {
    Coverage across(source.size(), 0), out(source.size(), 0);
    const int32_t span = 2 * r + 1;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int32_t sum = 0;
            for (int32_t k = x - r; k <= x + r; ++k)
                if (k >= 0 && k < width) sum += source[size_t(y) * size_t(width) + size_t(k)];
            across[size_t(y) * size_t(width) + size_t(x)] = uint8_t(sum / span);
        }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int32_t sum = 0;
            for (int32_t k = y - r; k <= y + r; ++k)
                if (k >= 0 && k < height) sum += across[size_t(k) * size_t(width) + size_t(x)];
            out[size_t(y) * size_t(width) + size_t(x)] = uint8_t(sum / span);
        }
    return out;
}

Coverage Extrusion(const Coverage& face, int32_t width, int32_t height, int32_t direction) {
    Coverage sides(face.size(), 0);
    for (int32_t k = 1; k <= kExtrusionDepth; ++k) {
        const Coverage step = Shifted(face, width, height, direction * k, direction * k);
        for (size_t i = 0; i < sides.size(); ++i) sides[i] = std::max(sides[i], step[i]);
    }
    return sides;
}

uint8_t Mix(uint8_t under, uint8_t over, uint32_t alpha) {
    return uint8_t((under * (255 - alpha) + over * alpha + 127) / 255);
}

void Blend(PixelImage& image, const Coverage& coverage, ColorRef color) {
    for (int32_t y = 0; y < image.Height(); ++y) {
        uint8_t* row = image.Row(y);
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint32_t alpha = coverage[size_t(y) * size_t(image.Width()) + size_t(x)];
            if (alpha == 0) continue;
            uint8_t* p = row + size_t(x) * 4;
            p[0] = Mix(p[0], BlueOf(color), alpha);
            p[1] = Mix(p[1], GreenOf(color), alpha);
            p[2] = Mix(p[2], RedOf(color), alpha);
        }
    }
}

void BlendForeground(PixelImage& image, const Coverage& coverage, const ForegroundImage& fore) {
    const int32_t w = image.Width(), h = image.Height();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image.Row(y);
        const int32_t fy = int32_t(int64_t(y) * fore.height / h);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t alpha = coverage[size_t(y) * size_t(w) + size_t(x)];
            if (alpha == 0) continue;
            const int32_t fx = int32_t(int64_t(x) * fore.width / w);
            const uint8_t* f = fore.pixels + (size_t(fy) * size_t(fore.width) + size_t(fx)) * 4;
            uint8_t* p = row + size_t(x) * 4;
            for (int i = 0; i < 3; ++i) p[i] = Mix(p[i], f[i], alpha);
        }
    }
}

// Coverage that lies in outer and not in inner.
Coverage Ring(const Coverage& outer, const Coverage& inner) {
    Coverage ring(outer.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = uint8_t(std::max(0, int(outer[i]) - int(inner[i])));
    return ring;
}

}  // namespace

bool IsTextStyleCode(uint32_t styleWord) { return (styleWord & kTextStyleMask) < kTextStyleCount; }

std::vector<std::string> LayoutTextLines(const std::string& text, bool wrap, int32_t maxWidth,
                                         const std::function<int32_t(const std::string&)>& measure) {
    std::vector<std::string> paragraphs(1);
    for (char ch : text) {
        if (ch == '\n') {
            if (!paragraphs.back().empty() && paragraphs.back().back() == '\r') paragraphs.back().pop_back();
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += ch;
        }
    }
    if (!wrap) return paragraphs;

    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            // The next word with the spaces before it.
            size_t end = i;
            while (end < paragraph.size() && paragraph[end] == ' ') ++end;
            while (end < paragraph.size() && paragraph[end] != ' ') ++end;
            const std::string piece = paragraph.substr(i, end - i);
            if (piece.empty()) break;
            if (measure(line + piece) <= maxWidth || line.empty()) {
                line += piece;
            } else {
                lines.push_back(line);
                line = piece.substr(piece.find_first_not_of(' ') == std::string::npos ? piece.size()
                                                                                       : piece.find_first_not_of(' '));
            }
            // A word wider than the line alone is broken between characters.
            // Only the start of the rest is measured, so that a long word
            // costs in proportion to its length.
            while (line.size() > 1) {
                size_t fit = 1;
                while (fit < line.size() && measure(line.substr(0, fit + 1)) <= maxWidth) ++fit;
                if (fit >= line.size()) break;
                lines.push_back(line.substr(0, fit));
                line.erase(0, fit);
            }
            i = end;
        }
        lines.push_back(line);
    }
    return lines;
}

void ComposeText(PixelImage& image, const CoverageMask& block, const TextLook& look,
                 const ForegroundImage* foreground) {
    const int32_t w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) return;
    const Coverage face = TurnBlock(block, w, h, look.angle);
    const bool useFore = foreground && foreground->pixels && foreground->width > 0 && foreground->height > 0;
    auto drawFace = [&](const Coverage& coverage) {
        if (useFore) BlendForeground(image, coverage, *foreground);
        else Blend(image, coverage, look.textColor);
    };

    switch (look.style) {
    case 0: drawFace(face); break;
    case 1:
    case 8:
        Blend(image, Dilated(face, w, h, look.style == 1 ? 1 : 3), look.borderColor);
        drawFace(face);
        break;
    case 2:
    case 9: {
        const ColorRef light = look.style == 2 ? look.borderColor : look.shadowColor;
        const ColorRef shade = look.style == 2 ? look.shadowColor : look.borderColor;
        Blend(image, Shifted(face, w, h, -1, -1), light);
        Blend(image, Shifted(face, w, h, 1, 1), shade);
        drawFace(face);
        break;
    }
    case 3: Blend(image, Ring(Dilated(face, w, h, 1), face), look.borderColor); break;
    case 10:
        Blend(image, Blurred(Dilated(face, w, h, 2), w, h, 2), look.borderColor);
        drawFace(face);
        break;
    case 4:
    case 11: {
        const int32_t direction = look.style == 4 ? 1 : -1;
        Blend(image, Extrusion(face, w, h, direction), look.shadowColor);
        Blend(image, Ring(Dilated(face, w, h, 1), face), look.borderColor);
        drawFace(face);
        break;
    }
    case 5:
    case 6:
    case 7: {
        Coverage shadow = Shifted(face, w, h, look.shadowX, look.shadowY);
        if (look.style == 6) shadow = Blurred(shadow, w, h, 2);
        Blend(image, shadow, look.shadowColor);
        if (look.style == 7) Blend(image, Dilated(face, w, h, 1), look.borderColor);
        drawFace(face);
        break;
    }
    default: break;
    }
}

}  // namespace qv::effects
