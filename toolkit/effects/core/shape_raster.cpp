// Drawing works on the signed distance of each pixel centre to the shape's
// outline. From the edge inwards lie the outer bevel, the border and the
// inner bevel, each as wide as its setting, and then the fill; the edge and
// the boundaries between the bands are blended over half a pixel on either
// side, which gives smooth edges. Bevels are lit from the top left: the
// outline's outward normal decides how much highlight or shadow colour a
// pixel takes, so that curves shade gradually.
//
// The image is drawn row by row. The outline gives each row's distances
// only where they matter (within the bands and the smoothed edge, and for
// the drop shadow within its smoothed edge); the pixels between, plain
// fill or plain background, are drawn as runs, most of them of one colour.
// A paint therefore costs about a fill plus the outline's length times the
// bands' width; huge widths only make more pixels need their distances.
#include "core/shape_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/shape_outline.h"

namespace qv::effects {
namespace {

constexpr int32_t kHatchSpacing = 6;

struct Color {
    float r, g, b;
};

Color ToColor(ColorRef c) { return {float(RedOf(c)), float(GreenOf(c)), float(BlueOf(c))}; }

ColorRef ToColorRef(const Color& c) {
    auto channel = [](float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return Rgb(channel(c.r), channel(c.g), channel(c.b));
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

int32_t Modulo(int64_t value, int32_t period) {
    const int64_t m = value % period;
    return int32_t(m < 0 ? m + period : m);
}

class ShapeRenderer {
public:
    ShapeRenderer(PixelImage& image, const ShapeStyle& style, const PixelImage* background)
        : image_(image), style_(style), background_(background) {
        const float width = float(image.Width()), height = float(image.Height());
        // The drop shadow takes at most a quarter of each side; the shape
        // shrinks away from it so that both fit.
        shadowX_ = std::clamp(float(style.shadowX), -width / 4, width / 4);
        shadowY_ = std::clamp(float(style.shadowY), -height / 4, height / 4);
        hasShadow_ = style.shadowX != 0 || style.shadowY != 0;
        const float left = shadowX_ < 0 ? -shadowX_ : 0;
        const float top = shadowY_ < 0 ? -shadowY_ : 0;
        boxTop_ = top;
        boxHeight_ = height - std::fabs(shadowY_);
        outline_ = BuildShapeOutline(style.shape, left, top, width - std::fabs(shadowX_), boxHeight_);

        // Band widths, limited to the image so that huge values stay cheap
        // to compare and never overflow.
        const float limit = float(std::max(image.Width(), image.Height()));
        auto band = [limit](uint32_t style, uint32_t widthValue) {
            return style == 0 ? 0.0f : std::min(float(widthValue), limit);
        };
        outer_ = band(style.outerStyle, style.outerWidth);
        border_ = band(style.borderStyle, style.borderWidth);
        inner_ = ShapeHasInnerBevel(style.shape) ? band(style.innerStyle, style.innerWidth) : 0.0f;
        edges_[0] = 0;
        edges_[1] = outer_;
        edges_[2] = outer_ + border_;
        edges_[3] = outer_ + border_ + inner_;

        back_ = ToColor(style.backColor);
        fore_ = ToColor(style.foreColor);
        shadow_ = ToColor(style.shadowColor);
        borderColor_ = ToColor(style.borderColor);
        outerHilite_ = ToColor(style.outerHiliteColor);
        outerShade_ = ToColor(style.outerShadowColor);
        innerHilite_ = ToColor(style.innerHiliteColor);
        innerShade_ = ToColor(style.innerShadowColor);
    }

    void Render() {
        const int32_t width = image_.Width();
        for (int32_t y = 0; y < image_.Height(); ++y) {
            const float py = float(y) + 0.5f;
            // A pixel's colour follows its distance only from half a pixel
            // outside the outline to half a pixel inside the last band (the
            // shadow: half a pixel either side); further in it is plain
            // fill, further out plain background.
            outline_.DistancesOfRow(py, 0, width, 0.5f, edges_[3] + 0.5f, shapeRow_);
            if (hasShadow_) outline_.DistancesOfRow(py - shadowY_, shadowX_, width, 0.5f, 0.5f, shadowRow_);
            const uint8_t* shape = shapeRow_.kind.data();
            const uint8_t* shadow = hasShadow_ ? shadowRow_.kind.data() : nullptr;
            uint8_t* row = image_.Row(y);
            int32_t x = 0;
            while (x < width) {
                const uint8_t shapeKind = shape[x];
                const uint8_t shadowKind = shadow ? shadow[x] : uint8_t(ShapeOutline::kPlainOutside);
                if (shapeKind == ShapeOutline::kBetween || shadowKind == ShapeOutline::kBetween) {
                    const OutlineDistance d = DistanceOf(shapeKind, shapeRow_.distance[size_t(x)]);
                    const float shadowDistance =
                        hasShadow_ ? DistanceOf(shadowKind, shadowRow_.distance[size_t(x)]).distance : ShapeOutline::kFar;
                    Put(row, x, ToColorRef(PixelColor(x, y, d, shadowDistance)));
                    ++x;
                    continue;
                }
                int32_t end = x + 1;
                while (end < width && shape[end] == shapeKind && (!shadow || shadow[end] == shadowKind)) ++end;
                PlainRun(row, y, x, end, shapeKind == ShapeOutline::kPlainInside,
                         shadowKind == ShapeOutline::kPlainInside);
                x = end;
            }
        }
    }

    // The same pixels from each pixel's own distances to the whole outline:
    // slow, the plain form that the row by row drawing must match.
    void RenderPixelByPixel() {
        for (int32_t y = 0; y < image_.Height(); ++y) {
            uint8_t* row = image_.Row(y);
            for (int32_t x = 0; x < image_.Width(); ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const OutlineDistance far{ShapeOutline::kFar, 0, 0, -1};
                const OutlineDistance d = outline_.IsEmpty() ? far : outline_.Distance(px, py);
                const float shadow = outline_.IsEmpty() || !hasShadow_
                                         ? ShapeOutline::kFar
                                         : outline_.Distance(px - shadowX_, py - shadowY_).distance;
                Put(row, x, ToColorRef(PixelColor(x, y, d, shadow)));
            }
        }
    }

private:
    // A row's distance where it is exact, else one far off on the pixel's side.
    static OutlineDistance DistanceOf(uint8_t kind, const OutlineDistance& exact) {
        if (kind == ShapeOutline::kBetween) return exact;
        return {kind == ShapeOutline::kPlainInside ? -ShapeOutline::kFar : ShapeOutline::kFar, 0, 0, -1};
    }

    // Pixels as four bytes B, G, R, 0, written as one word.
    static uint32_t PixelWord(ColorRef color) {
        const uint8_t bytes[4] = {BlueOf(color), GreenOf(color), RedOf(color), 0};
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        return word;
    }

    static void Put(uint8_t* row, int32_t x, ColorRef color) {
        const uint32_t word = PixelWord(color);
        std::memcpy(row + size_t(x) * 4, &word, 4);
    }

    static void PutRun(uint8_t* row, int32_t from, int32_t to, ColorRef color) {
        const uint32_t word = PixelWord(color);
        for (int32_t x = from; x < to; ++x) std::memcpy(row + size_t(x) * 4, &word, 4);
    }

    // Pixels [from, to) of row y, all plainly inside or outside the shape and
    // all in or out of its shadow.
    void PlainRun(uint8_t* row, int32_t y, int32_t from, int32_t to, bool inside, bool shadowed) const {
        if (inside && style_.fillStyle == 0) return PutRun(row, from, to, ToColorRef(fore_));
        if (inside && style_.fillStyle == 7) return PutRun(row, from, to, ToColorRef(Fill(from, y, back_)));
        if (!inside || style_.fillStyle == 1) {
            if (shadowed) return PutRun(row, from, to, ToColorRef(shadow_));
            if (style_.backStyle == 0) return;  // the shown pixels stay
            if (style_.backStyle == 1 || ((style_.backStyle == 3 || style_.backStyle == 4) && !background_))
                return PutRun(row, from, to, ToColorRef(back_));
        }
        for (int32_t x = from; x < to; ++x) {
            const Color under = shadowed ? shadow_ : Background(x, y);
            Put(row, x, ToColorRef(inside ? Fill(x, y, under) : under));
        }
    }

    // The colour of a pixel at distance d from the outline and shadowDistance
    // from the shadow's.
    Color PixelColor(int32_t x, int32_t y, const OutlineDistance& d, float shadowDistance) const {
        Color under = Background(x, y);
        if (hasShadow_) under = Mix(under, shadow_, std::clamp(0.5f - shadowDistance, 0.0f, 1.0f));
        const float depth = -d.distance;
        // Blend across the nearest boundary within half a pixel.
        for (float edge : edges_) {
            if (std::fabs(depth - edge) < 0.5f) {
                const Color outside = Layer(edge - 1e-3f, d, x, y, under);
                const Color insideColor = Layer(edge + 1e-3f, d, x, y, under);
                return Mix(outside, insideColor, depth - edge + 0.5f);
            }
        }
        return Layer(depth, d, x, y, under);
    }

    // The colour at a depth below the outline (negative: outside).
    Color Layer(float depth, const OutlineDistance& d, int32_t x, int32_t y, const Color& under) const {
        if (depth < 0) return under;
        if (depth < edges_[1]) return Bevel(d, style_.outerStyle, outerHilite_, outerShade_);
        if (depth < edges_[2]) return BorderIsOn(depth - edges_[1], d.along) ? borderColor_ : Fill(x, y, under);
        if (depth < edges_[3]) return Bevel(d, style_.innerStyle, innerHilite_, innerShade_);
        return Fill(x, y, under);
    }

    static Color Bevel(const OutlineDistance& d, uint32_t bevelStyle, const Color& hilite, const Color& shade) {
        // Facing the light at the top left: 1 highlight, 0 shadow.
        const float facing = -(d.normalX + d.normalY) * 0.7071f;
        float lit = std::clamp(0.5f + 1.5f * facing, 0.0f, 1.0f);
        if (bevelStyle == 2) lit = 1 - lit;  // inset
        return Mix(shade, hilite, lit);
    }

    // Whether the border band shows its colour at this point: the patterns
    // run along the outline, scaled with the border's width.
    bool BorderIsOn(float depthInBorder, float along) const {
        const float w = std::max(border_, 1.0f);
        switch (style_.borderStyle) {
        case 2: return std::fmod(along, 5 * std::max(w, 2.0f)) < 3 * std::max(w, 2.0f);  // dashed
        case 3: return std::fmod(along, 2 * std::max(w, 2.0f)) < std::max(w, 2.0f);      // dotted
        case 4: return border_ < 3 || depthInBorder < border_ / 3 || depthInBorder >= 2 * border_ / 3;  // double
        case 5: {  // dash and dot
            const float unit = std::max(w, 2.0f);
            const float phase = std::fmod(along, 8 * unit);
            return phase < 4 * unit || (phase >= 5 * unit && phase < 6 * unit);
        }
        default: return true;
        }
    }

    Color Fill(int32_t x, int32_t y, const Color& under) const {
        switch (style_.fillStyle) {
        case 0: return fore_;
        case 1: return under;
        case 2: return Modulo(y, kHatchSpacing) == 0 ? fore_ : under;
        case 3: return Modulo(x, kHatchSpacing) == 0 ? fore_ : under;
        case 4: return Modulo(int64_t(x) - y, kHatchSpacing) == 0 ? fore_ : under;
        case 5: return Modulo(int64_t(x) + y, kHatchSpacing) == 0 ? fore_ : under;
        case 6: return Modulo(x, kHatchSpacing) == 0 || Modulo(y, kHatchSpacing) == 0 ? fore_ : under;
        default: {
            const float t = boxHeight_ > 1 ? std::clamp((float(y) + 0.5f - boxTop_) / boxHeight_, 0.0f, 1.0f) : 0;
            return Mix(fore_, back_, t);
        }
        }
    }

    Color Background(int32_t x, int32_t y) const {
        switch (style_.backStyle) {
        case 0: return ToColor(image_.At(x, y));
        case 2: return Mix(ToColor(image_.At(x, y)), back_, 0.5f);
        case 3:
            if (background_) return ToColor(background_->At(Modulo(x, background_->Width()), Modulo(y, background_->Height())));
            return back_;
        case 4:
            if (background_) {
                const int32_t sx = int32_t(int64_t(x) * background_->Width() / image_.Width());
                const int32_t sy = int32_t(int64_t(y) * background_->Height() / image_.Height());
                return ToColor(background_->At(sx, sy));
            }
            return back_;
        default: return back_;
        }
    }

    PixelImage& image_;
    const ShapeStyle& style_;
    const PixelImage* background_;
    ShapeOutline outline_;
    float shadowX_ = 0, shadowY_ = 0;
    bool hasShadow_ = false;
    float boxTop_ = 0, boxHeight_ = 0;
    float outer_ = 0, border_ = 0, inner_ = 0;
    float edges_[4] = {0, 0, 0, 0};
    Color back_{}, fore_{}, shadow_{};
    Color borderColor_{}, outerHilite_{}, outerShade_{}, innerHilite_{}, innerShade_{};
    ShapeOutline::RowDistances shapeRow_, shadowRow_;
};

}  // namespace

int32_t BackgroundReduction(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > kMaxBackgroundPixels || height > kMaxBackgroundPixels ||
        width * height > kMaxBackgroundPixels)
        return 0;
    auto fits = [&](int64_t factor) {
        const int64_t w = (width + factor - 1) / factor, h = (height + factor - 1) / factor;
        return w <= kMaxShapeExtent && h <= kMaxShapeExtent && w * h <= kMaxShapePixels;
    };
    // No factor below the one that brings the longer side within the limit fits.
    int64_t factor = (std::max(width, height) + kMaxShapeExtent - 1) / kMaxShapeExtent;
    while (!fits(factor)) ++factor;
    return int32_t(factor);
}

namespace {

// Each read takes about this many bytes at most (but always one block).
constexpr int64_t kReadBytes = int64_t(1) << 24;
// Rows between two that are needed are read with them when they hold fewer
// pixels than this: about what another read costs (under Wine a read of a
// bitmap's context costs some 40 microseconds, a pixel some 10 nanoseconds).
constexpr int64_t kJoinPixels = 4096;

// The means of the factor x factor blocks of the width x height image at
// the given block columns and rows (both lists ascending, repeats allowed):
// pixel (i, j) is block (columns[i], rows[j]). Read in pieces of whole
// blocks: runs of columns within the byte budget, and bands of the rows.
std::unique_ptr<PixelImage> SampledBlocks(int64_t width, int64_t height, int64_t factor,
                                          const std::vector<int32_t>& columns, const std::vector<int32_t>& rows,
                                          const ImageReader& read) {
    auto image = std::make_unique<PixelImage>(int32_t(columns.size()), int32_t(rows.size()), Uninitialised{});
    const int64_t blockRows = std::min(factor, height);
    auto end = [factor](int32_t block, int64_t limit) { return std::min((int64_t(block) + 1) * factor, limit); };
    std::vector<uint8_t> bits;
    for (size_t i0 = 0; i0 < columns.size();) {
        const int64_t left = int64_t(columns[i0]) * factor;
        size_t i1 = i0 + 1;
        while (i1 < columns.size() && (end(columns[i1], width) - left) * blockRows * 4 <= kReadBytes) ++i1;
        const int64_t right = end(columns[i1 - 1], width), pieceWidth = right - left;
        for (size_t j0 = 0; j0 < rows.size();) {
            const int64_t top = int64_t(rows[j0]) * factor;
            int64_t bottom = end(rows[j0], height);
            size_t j1 = j0 + 1;
            for (; j1 < rows.size(); ++j1) {
                const int64_t gap = int64_t(rows[j1]) * factor - bottom;
                const int64_t extended = std::max(bottom, end(rows[j1], height));
                if ((extended - top) * pieceWidth * 4 > kReadBytes || gap * pieceWidth > kJoinPixels) break;
                bottom = extended;
            }
            const int64_t bandHeight = bottom - top;
            bits.resize(size_t(pieceWidth) * size_t(bandHeight) * 4);
            if (!read(Rect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)}, bits.data())) return nullptr;
            for (size_t j = j0; j < j1; ++j) {
                const int64_t rowFrom = int64_t(rows[j]) * factor - top, rowTo = end(rows[j], height) - top;
                for (size_t i = i0; i < i1; ++i) {
                    const int64_t columnFrom = int64_t(columns[i]) * factor - left;
                    const int64_t columnTo = end(columns[i], width) - left;
                    uint64_t blue = 0, green = 0, red = 0;
                    for (int64_t row = rowFrom; row < rowTo; ++row) {
                        // Rows come bottom-up.
                        const uint8_t* pixel = bits.data() + (size_t(bandHeight - 1 - row) * size_t(pieceWidth) +
                                                              size_t(columnFrom)) * 4;
                        for (int64_t column = columnFrom; column < columnTo; ++column, pixel += 4) {
                            blue += pixel[0];
                            green += pixel[1];
                            red += pixel[2];
                        }
                    }
                    const uint64_t count = uint64_t((rowTo - rowFrom) * (columnTo - columnFrom));
                    auto mean = [count](uint64_t total) { return uint8_t((total + count / 2) / count); };
                    image->Set(int32_t(i), int32_t(j), Rgb(mean(red), mean(green), mean(blue)));
                }
            }
            j0 = j1;
        }
        i0 = i1;
    }
    return image;
}

// Block indices 0 .. count - 1, or the one under each of `drawn` pixels
// spread over count blocks.
std::vector<int32_t> Blocks(int64_t count, int32_t drawn, bool tiled) {
    std::vector<int32_t> blocks;
    if (tiled) {
        for (int64_t k = 0; k < std::min<int64_t>(count, drawn); ++k) blocks.push_back(int32_t(k));
    } else {
        for (int32_t k = 0; k < drawn; ++k) blocks.push_back(int32_t(int64_t(k) * count / drawn));
    }
    return blocks;
}

}  // namespace

std::unique_ptr<PixelImage> BackgroundForDrawing(uint32_t backStyle, int32_t drawWidth, int32_t drawHeight,
                                                 int64_t width, int64_t height, const ImageReader& read) {
    if ((backStyle != 3 && backStyle != 4) || drawWidth <= 0 || drawHeight <= 0) return nullptr;
    const int64_t factor = BackgroundReduction(width, height);
    if (factor == 0) return nullptr;
    const bool tiled = backStyle == 3;
    return SampledBlocks(width, height, factor, Blocks((width + factor - 1) / factor, drawWidth, tiled),
                         Blocks((height + factor - 1) / factor, drawHeight, tiled), read);
}

bool IsValidShapeStyle(const ShapeStyle& style) { return IsShapeCode(style.shape) && style.backStyle < kShapeBackStyles; }

namespace {

// The settings as drawn: unknown border and bevel styles as none, an
// unknown fill style as solid.
ShapeStyle DrawnStyle(ShapeStyle style) {
    if (style.fillStyle >= kShapeFillStyles) style.fillStyle = 0;
    if (style.borderStyle >= kShapeBorderStyles) style.borderStyle = 0;
    if (style.innerStyle >= kShapeBevelStyles) style.innerStyle = 0;
    if (style.outerStyle >= kShapeBevelStyles) style.outerStyle = 0;
    return style;
}

}  // namespace

bool RenderShape(PixelImage& image, const ShapeStyle& style, const PixelImage* background) {
    if (!IsValidShapeStyle(style) || image.Width() <= 0 || image.Height() <= 0) return false;
    if (background && (background->Width() <= 0 || background->Height() <= 0)) background = nullptr;
    const ShapeStyle drawn = DrawnStyle(style);
    ShapeRenderer(image, drawn, background).Render();
    return true;
}

bool RenderShapePixelByPixel(PixelImage& image, const ShapeStyle& style, const PixelImage* background) {
    if (!IsValidShapeStyle(style) || image.Width() <= 0 || image.Height() <= 0) return false;
    if (background && (background->Width() <= 0 || background->Height() <= 0)) background = nullptr;
    const ShapeStyle drawn = DrawnStyle(style);
    ShapeRenderer(image, drawn, background).RenderPixelByPixel();
    return true;
}

}  // namespace qv::effects
