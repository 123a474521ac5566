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
// The upright block is turned first, into a frame whose rows are the
// screen's; the styles are drawn there (so extrusion and light keep their
// screen directions at every angle), and the box of all that is painted is
// then placed by the alignment inside the rectangle. Layers are composed
// back to front (shadow or sides, halo or border, face), each blended over
// the pixels by its coverage. The face takes the foreground image's colours
// instead of the text colour when one is given, the image stretched over
// the upright block and turned with it.
#include "core/text_raster.h"

#include <algorithm>
#include <cmath>

namespace qv::effects {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kExtrusionDepth = 6;

using Coverage = std::vector<uint8_t>;

// A rectangle in 64-bit coordinates, right- and bottom-exclusive: shadow
// offsets and placements can take a drawing far outside 32 bits.
struct Box {
    int64_t left = 0, top = 0, right = 0, bottom = 0;

    int64_t Width() const { return right - left; }
    int64_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    Box Shifted(int64_t dx, int64_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Box Inflated(int64_t m) const { return {left - m, top - m, right + m, bottom + m}; }
    Box Inflated(int64_t l, int64_t t, int64_t r, int64_t b) const { return {left - l, top - t, right + r, bottom + b}; }
    Box Intersection(const Box& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    // Empty boxes add nothing.
    Box Union(const Box& o) const {
        if (o.IsEmpty()) return *this;
        if (IsEmpty()) return o;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
};

// The turn: the block's pixel (u, v) lands on (u c + v s, -u s + v c) of the
// turned frame, counter-clockwise on a screen whose rows grow downwards.
// Quarter turns are exact, so that they move whole pixels.
struct Turn {
    double c = 1, s = 0;

    explicit Turn(int32_t angle) {
        const int32_t tenths = ((angle % 3600) + 3600) % 3600;
        if (tenths % 900 == 0) {
            static constexpr double kQuarter[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            c = kQuarter[tenths / 900][0];
            s = kQuarter[tenths / 900][1];
        } else {
            const double radians = tenths * kPi / 1800.0;
            c = std::cos(radians);
            s = std::sin(radians);
        }
    }
    void Forward(double u, double v, double& x, double& y) const { x = u * c + v * s, y = -u * s + v * c; }
    void Back(double x, double y, double& u, double& v) const { u = x * c - y * s, v = x * s + y * c; }
};

// The whole pixels that the rectangle of points from (left, top) to (right,
// bottom) can reach once mapped.
template <typename Map>
Box MappedBounds(double left, double top, double right, double bottom, const Map& map) {
    const double corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const auto& corner : corners) {
        double x = 0, y = 0;
        map(corner[0], corner[1], x, y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return {int64_t(std::floor(minX)), int64_t(std::floor(minY)), int64_t(std::ceil(maxX)) + 1,
            int64_t(std::ceil(maxY)) + 1};
}

// The pixels of the block that letters can cover: the layout box and the
// overhang around it.
Box InkArea(const TextBlock& block) {
    return Box{0, 0, block.width, block.height}.Inflated(std::max(0, block.overhang));
}

// The turned pixels that the block can reach (a sample within one pixel of
// its ink area has some coverage).
Box TurnedExtent(const TextBlock& block, const Turn& turn) {
    const Box area = InkArea(block);
    return MappedBounds(double(area.left - 1), double(area.top - 1), double(area.right), double(area.bottom),
                        [&](double u, double v, double& x, double& y) { turn.Forward(u, v, x, y); });
}

// The turned pixels of the block's own pixels: its layout box on screen.
Box TurnedLayoutBox(const TextBlock& block, const Turn& turn) {
    return MappedBounds(0, 0, block.width - 1, block.height - 1,
                        [&](double u, double v, double& x, double& y) { turn.Forward(u, v, x, y); });
}

// The coverage of the turned block over window (turned frame), sampled
// bilinearly from the part of the upright block that reaches it.
bool TurnedFace(const TextBlock& block, const Turn& turn, const Box& window, Coverage& turned) {
    const int32_t width = int32_t(window.Width()), height = int32_t(window.Height());
    turned.assign(size_t(width) * size_t(height), 0);
    const Box source =
        MappedBounds(double(window.left), double(window.top), double(window.right - 1), double(window.bottom - 1),
                     [&](double x, double y, double& u, double& v) { turn.Back(x, y, u, v); })
            .Intersection(InkArea(block));
    if (source.IsEmpty()) return true;
    const int32_t sourceWidth = int32_t(source.Width()), sourceHeight = int32_t(source.Height());
    Coverage upright;
    const Rect sourceRect{int32_t(source.left), int32_t(source.top), int32_t(source.right), int32_t(source.bottom)};
    if (!block.render || !block.render(sourceRect, upright) ||
        upright.size() != size_t(sourceWidth) * size_t(sourceHeight))
        return false;
    auto sample = [&](int32_t x, int32_t y) -> int32_t {
        if (x < 0 || y < 0 || x >= sourceWidth || y >= sourceHeight) return 0;
        return upright[size_t(y) * size_t(sourceWidth) + size_t(x)];
    };
    for (int32_t y = 0; y < height; ++y) {
        const double py = double(window.top + y);
        // Only the pixels whose sample falls near the block: along a row both
        // sample coordinates are linear in x.
        double from = 0, to = width;
        auto keepWhere = [&](double start, double step, double low, double high) {
            if (std::fabs(step) < 1e-12) {
                if (!(start > low && start < high)) to = from;
                return;
            }
            double a = (low - start) / step, b = (high - start) / step;
            if (a > b) std::swap(a, b);
            from = std::max(from, a), to = std::min(to, b);
        };
        keepWhere(window.left * turn.c - py * turn.s - double(source.left), turn.c, -1, sourceWidth);
        keepWhere(window.left * turn.s + py * turn.c - double(source.top), turn.s, -1, sourceHeight);
        if (to <= from) continue;
        const int32_t first = int32_t(std::max(0.0, std::floor(from) - 1));
        const int32_t last = int32_t(std::min(double(width), std::ceil(to) + 1));
        for (int32_t x = first; x < last; ++x) {
            double ux = 0, uy = 0;
            turn.Back(double(window.left + x), py, ux, uy);
            ux -= double(source.left), uy -= double(source.top);
            if (ux <= -1 || uy <= -1 || ux >= sourceWidth || uy >= sourceHeight) continue;
            const int32_t x0 = int32_t(std::floor(ux)), y0 = int32_t(std::floor(uy));
            const double fx = ux - x0, fy = uy - y0;
            const double top = sample(x0, y0) * (1 - fx) + sample(x0 + 1, y0) * fx;
            const double bottom = sample(x0, y0 + 1) * (1 - fx) + sample(x0 + 1, y0 + 1) * fx;
            turned[size_t(y) * size_t(width) + size_t(x)] = uint8_t(std::lround(top * (1 - fy) + bottom * fy));
        }
    }
    return true;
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

// The letters pushed back step by step along the diagonal, all steps kept.
Coverage Extrusion(const Coverage& face, int32_t width, int32_t height, int32_t direction) {
    Coverage sides(face.size(), 0);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = &sides[size_t(y) * size_t(width)];
        for (int32_t k = 1; k <= kExtrusionDepth; ++k) {
            const int32_t sy = y - direction * k, shift = direction * k;
            if (sy < 0 || sy >= height) continue;
            const uint8_t* in = &face[size_t(sy) * size_t(width)];
            for (int32_t x = std::max(0, shift); x < std::min(width, width + shift); ++x)
                out[x] = std::max(out[x], in[x - shift]);
        }
    }
    return sides;
}

uint8_t Mix(uint8_t under, uint8_t over, uint32_t alpha) {
    return uint8_t((under * (255 - alpha) + over * alpha + 127) / 255);
}

// Coverage that lies in outer and not in inner.
Coverage Ring(const Coverage& outer, const Coverage& inner) {
    Coverage ring(outer.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = uint8_t(std::max(0, int(outer[i]) - int(inner[i])));
    return ring;
}

// How far a style paints beyond the letters on each side of the screen,
// drop shadows aside.
struct Margins {
    int32_t left, top, right, bottom;
    int32_t Largest() const { return std::max({left, top, right, bottom}); }
};

Margins StyleMargins(uint32_t style) {
    switch (style) {
    case 8: return {3, 3, 3, 3};
    case 10: return {4, 4, 4, 4};
    case 4: return {1, 1, kExtrusionDepth, kExtrusionDepth};
    case 11: return {kExtrusionDepth, kExtrusionDepth, 1, 1};
    case 0:
    case 5:
    case 6: return {0, 0, 0, 0};
    default: return {1, 1, 1, 1};
    }
}

bool HasDropShadow(uint32_t style) { return style == 5 || style == 6 || style == 7; }

// One layer of a style over a window of the turned frame. A drop shadow's
// layer lies at the shadow offset from its window.
struct Layer {
    Coverage coverage;
    ColorRef color = 0;
    bool face = false;
    bool shadow = false;
};

// The style's layers, back to front, from the turned letters over a window
// of width by height.
std::vector<Layer> StyleLayers(const Coverage& face, int32_t w, int32_t h, const TextLook& look) {
    std::vector<Layer> layers;
    auto add = [&](Coverage coverage, ColorRef color) { layers.push_back({std::move(coverage), color}); };
    auto addFace = [&] { layers.push_back({face, look.textColor, true, false}); };
    switch (look.style) {
    case 0: addFace(); break;
    case 1:
    case 8:
        add(Dilated(face, w, h, look.style == 1 ? 1 : 3), look.borderColor);
        addFace();
        break;
    case 2:
    case 9: {
        const ColorRef light = look.style == 2 ? look.borderColor : look.shadowColor;
        const ColorRef shade = look.style == 2 ? look.shadowColor : look.borderColor;
        add(Shifted(face, w, h, -1, -1), light);
        add(Shifted(face, w, h, 1, 1), shade);
        addFace();
        break;
    }
    case 3: add(Ring(Dilated(face, w, h, 1), face), look.borderColor); break;
    case 10:
        add(Blurred(Dilated(face, w, h, 2), w, h, 2), look.borderColor);
        addFace();
        break;
    case 4:
    case 11: {
        const int32_t direction = look.style == 4 ? 1 : -1;
        add(Extrusion(face, w, h, direction), look.shadowColor);
        add(Ring(Dilated(face, w, h, 1), face), look.borderColor);
        addFace();
        break;
    }
    case 5:
    case 6:
    case 7:
        layers.push_back({look.style == 6 ? Blurred(face, w, h, 2) : face, look.shadowColor, false, true});
        if (look.style == 7) add(Dilated(face, w, h, 1), look.borderColor);
        addFace();
        break;
    default: break;
    }
    return layers;
}

// The pixels of a window-sized coverage that are painted at all.
Box InkBox(const Coverage& coverage, int32_t width, int32_t height) {
    Box ink{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = &coverage[size_t(y) * size_t(width)];
        int32_t first = 0;
        while (first < width && row[first] == 0) ++first;
        if (first == width) continue;
        int32_t last = width - 1;
        while (row[last] == 0) --last;
        ink.left = std::min<int64_t>(ink.left, first), ink.right = std::max<int64_t>(ink.right, last + 1);
        ink.top = std::min<int64_t>(ink.top, y), ink.bottom = y + 1;
    }
    return ink.IsEmpty() ? Box{} : ink;
}

int64_t FloorHalf(int64_t value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

// Where a span of size starts in room by one alignment code.
int64_t AlignedStart(int64_t room, int64_t size, uint32_t code, uint32_t centre, uint32_t end) {
    if (code == centre) return FloorHalf(room - size);
    if (code == end) return room - size;
    return 0;
}

// The shift along one axis that aligns the whole drawing [all0, all1) in
// room, or only the letters [face0, face1) when the whole does not fit.
int64_t PlacedShift(int64_t room, int64_t face0, int64_t face1, int64_t all0, int64_t all1, uint32_t code,
                    uint32_t centre, uint32_t end) {
    if (all1 - all0 <= room) return AlignedStart(room, all1 - all0, code, centre, end) - all0;
    return AlignedStart(room, face1 - face0, code, centre, end) - face0;
}

// Letters larger than the image both ways (a long line at a slant, many
// lines) cannot be placed by their box: its aligned corner can be empty, and
// the image would show nothing. Such a block is aligned upright in the image
// and turned about the image's centre, so that the text crosses the image.
void CrossingShift(const TextBlock& block, const Turn& turn, const TextLook& look, int32_t width, int32_t height,
                   int64_t& dx, int64_t& dy) {
    const double cx = width / 2.0, cy = height / 2.0;
    const double u = double(AlignedStart(width, block.width, look.alignment & kTextAlignHorzMask, 0x10, 0x20));
    const double v = double(AlignedStart(height, block.height, look.alignment & kTextAlignVertMask, 0x100, 0x200));
    double x = 0, y = 0;
    turn.Forward(u + 0.5 - cx, v + 0.5 - cy, x, y);
    dx = int64_t(std::llround(x + cx - 0.5));
    dy = int64_t(std::llround(y + cy - 0.5));
}

// Blends a layer that covers area of the image's coordinates, clipped to
// the image. The face may take the foreground image's colour instead: each
// pixel looks up the point of the upright block that it shows.
void BlendLayer(PixelImage& image, const Layer& layer, const Box& area, const Box& turnedArea, ColorRef color,
                const ForegroundImage* fore, const TextBlock& block, const Turn& turn) {
    const Box shown = area.Intersection(Box{0, 0, image.Width(), image.Height()});
    if (shown.IsEmpty()) return;
    const int64_t width = area.Width();
    for (int64_t y = shown.top; y < shown.bottom; ++y) {
        uint8_t* row = image.Row(int32_t(y));
        const uint8_t* coverage = &layer.coverage[size_t(y - area.top) * size_t(width)];
        for (int64_t x = shown.left; x < shown.right; ++x) {
            const uint32_t alpha = coverage[x - area.left];
            if (alpha == 0) continue;
            uint8_t* p = row + size_t(x) * 4;
            if (fore) {
                double u = 0, v = 0;
                turn.Back(double(turnedArea.left + (x - area.left)), double(turnedArea.top + (y - area.top)), u, v);
                const int64_t fx = std::clamp<int64_t>(int64_t(std::floor((u + 0.5) * fore->width / block.width)), 0,
                                                       fore->width - 1);
                const int64_t fy = std::clamp<int64_t>(int64_t(std::floor((v + 0.5) * fore->height / block.height)),
                                                       0, fore->height - 1);
                const uint8_t* f = fore->pixels + (size_t(fy) * size_t(fore->width) + size_t(fx)) * 4;
                for (int i = 0; i < 3; ++i) p[i] = Mix(p[i], f[i], alpha);
            } else {
                p[0] = Mix(p[0], BlueOf(color), alpha);
                p[1] = Mix(p[1], GreenOf(color), alpha);
                p[2] = Mix(p[2], RedOf(color), alpha);
            }
        }
    }
}

// Blocks whose turned window stays within this many pixels are turned
// whole, so that the painted pixels themselves are placed; larger ones
// (text far longer than the rectangle) are placed by their layout box and
// only the parts that land in the rectangle are turned.
int64_t WholeBlockBudget(const PixelImage& image) {
    return std::clamp<int64_t>(4 * int64_t(image.Width()) * image.Height(), int64_t(1) << 18, int64_t(1) << 22);
}

}  // namespace

bool IsTextStyleCode(uint32_t styleWord) { return (styleWord & kTextStyleMask) < kTextStyleCount; }

int32_t WrapLength(int32_t width, int32_t height, int32_t angle, int32_t lineHeight) {
    const Turn turn(angle);
    const double c = std::fabs(turn.c), s = std::fabs(turn.s), thickness = std::max(0, lineHeight);
    double length = INFINITY;
    if (c > 1e-9) length = std::min(length, (width - thickness * s) / c);
    if (s > 1e-9) length = std::min(length, (height - thickness * c) / s);
    return int32_t(std::clamp(std::floor(length + 1e-9), 1.0, double(INT32_MAX / 2)));
}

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

bool ComposeText(PixelImage& image, const TextBlock& block, const TextLook& look,
                 const ForegroundImage* foreground) {
    const int32_t w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || block.width <= 0 || block.height <= 0 || look.style >= kTextStyleCount) return true;
    const bool useFore = foreground && foreground->pixels && foreground->width > 0 && foreground->height > 0;
    const Turn turn(look.angle);
    const Margins margins = StyleMargins(look.style);
    // The windows also hold the soft shadow's blur.
    const int32_t margin = std::max(margins.Largest(), look.style == 6 ? 2 : 0);
    const bool dropShadow = HasDropShadow(look.style);
    const Box full = TurnedExtent(block, turn).Inflated(margin);

    // Each layer with the window of the turned frame it covers.
    struct Placed {
        Layer layer;
        Box window;
    };
    std::vector<Placed> layers;
    auto build = [&](const Box& window, bool shadows, bool others) {
        Coverage face;
        if (!TurnedFace(block, turn, window, face)) return false;
        for (Layer& layer : StyleLayers(face, int32_t(window.Width()), int32_t(window.Height()), look))
            if (layer.shadow ? shadows : others) layers.push_back({std::move(layer), window});
        return true;
    };

    Box letters, drawing;  // turned frame; drawing includes the drop shadow
    const bool whole = full.Width() * full.Height() <= WholeBlockBudget(image);
    if (whole) {
        if (!build(full, true, true)) return false;
        for (const Placed& placed : layers) {
            const Box ink = InkBox(placed.layer.coverage, int32_t(full.Width()), int32_t(full.Height()));
            if (ink.IsEmpty()) continue;
            const Box at = ink.Shifted(full.left, full.top);
            if (placed.layer.shadow) drawing = drawing.Union(at.Shifted(look.shadowX, look.shadowY));
            else letters = letters.Union(at);
        }
        if (letters.IsEmpty()) return true;  // only spaces
    } else {
        letters = TurnedLayoutBox(block, turn).Inflated(margins.left, margins.top, margins.right, margins.bottom);
        if (dropShadow) drawing = letters.Shifted(look.shadowX, look.shadowY);
    }
    drawing = drawing.Union(letters);

    int64_t dx = 0, dy = 0;
    if (letters.Width() > w && letters.Height() > h) {
        CrossingShift(block, turn, look, w, h, dx, dy);
    } else {
        dx = PlacedShift(w, letters.left, letters.right, drawing.left, drawing.right,
                         look.alignment & kTextAlignHorzMask, 0x10, 0x20);
        dy = PlacedShift(h, letters.top, letters.bottom, drawing.top, drawing.bottom,
                         look.alignment & kTextAlignVertMask, 0x100, 0x200);
    }

    if (!whole) {
        // Only what lands in the image, with the margin the style's
        // dilations and blurs read around it.
        const Box visible = Box{0, 0, w, h}.Shifted(-dx, -dy);
        if (dropShadow) {
            const Box window = visible.Shifted(-look.shadowX, -look.shadowY).Inflated(margin).Intersection(full);
            if (!window.IsEmpty() && !build(window, true, false)) return false;
        }
        const Box window = visible.Inflated(margin).Intersection(full);
        if (!window.IsEmpty() && !build(window, false, true)) return false;
    }

    for (const Placed& placed : layers) {
        Box area = placed.window.Shifted(dx, dy);
        if (placed.layer.shadow) area = area.Shifted(look.shadowX, look.shadowY);
        BlendLayer(image, placed.layer, area, placed.window, placed.layer.color,
                   placed.layer.face && useFore ? foreground : nullptr, block, turn);
    }
    return true;
}

}  // namespace qv::effects
