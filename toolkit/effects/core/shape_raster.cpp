// Drawing works on the signed distance of each pixel centre to the shape's
// outline. From the edge inwards lie the outer bevel, the border and the
// inner bevel, each as wide as its setting, and then the fill; the edge and
// the boundaries between the bands are blended over half a pixel on either
// side, which gives smooth edges. Bevels are lit from the top left: the
// outline's outward normal decides how much highlight or shadow colour a
// pixel takes, so that curves shade gradually.
//
// The image is handled in tiles of 8 x 8 pixels. The distance changes by at
// most one pixel per pixel, so one distance at a tile's centre tells when
// the whole tile lies outside the shape, or in the plain fill, and needs
// no distance of its own per pixel. A paint therefore costs the same for any
// width or offset: wide bands only make more tiles need their distances.
#include "core/shape_raster.h"

#include <algorithm>
#include <cmath>

#include "core/shape_outline.h"

namespace qv::effects {
namespace {

constexpr int32_t kTile = 8;
constexpr float kTileReach = kTile * 0.7072f + 1.0f;  // half diagonal and a margin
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
    }

    void Render() {
        for (int32_t ty = 0; ty < image_.Height(); ty += kTile) {
            // The crossings of the tile row's pixel rows, for the shape and
            // for its shadow, found once for all tiles of the row.
            const int32_t rows = std::min(kTile, image_.Height() - ty);
            for (int32_t r = 0; r < rows; ++r) {
                const float py = float(ty + r) + 0.5f;
                outline_.CrossingsOfRow(py, shapeRows_[r]);
                if (hasShadow_) outline_.CrossingsOfRow(py - shadowY_, shadowRows_[r]);
            }
            for (int32_t tx = 0; tx < image_.Width(); tx += kTile) RenderTile(tx, ty);
        }
    }

private:
    enum class Coverage { None, Full, PerPixel };

    Coverage Classify(float distance, float inside) const {
        if (distance - kTileReach > 0.5f) return Coverage::None;
        if (distance + kTileReach < -inside - 0.5f) return Coverage::Full;
        return Coverage::PerPixel;
    }

    void RenderTile(int32_t tx, int32_t ty) {
        const int32_t right = std::min(tx + kTile, image_.Width());
        const int32_t bottom = std::min(ty + kTile, image_.Height());
        const float cx = float(tx) + kTile / 2.0f, cy = float(ty) + kTile / 2.0f;
        Coverage shape = Coverage::None, shadow = Coverage::None;
        if (!outline_.IsEmpty()) {
            shape = Classify(outline_.Distance(cx, cy).distance, edges_[3]);
            if (shape == Coverage::PerPixel) outline_.SelectNear(cx, cy, kTileReach, shapeNear_);
            if (hasShadow_) {
                shadow = Classify(outline_.Distance(cx - shadowX_, cy - shadowY_).distance, 0);
                if (shadow == Coverage::PerPixel) outline_.SelectNear(cx - shadowX_, cy - shadowY_, kTileReach, shadowNear_);
            }
        }
        for (int32_t y = ty; y < bottom; ++y)
            for (int32_t x = tx; x < right; ++x)
                image_.Set(x, y, ToColorRef(PixelColor(x, y, y - ty, shape, shadow)));
    }

    Color PixelColor(int32_t x, int32_t y, int32_t rowInTile, Coverage shape, Coverage shadow) const {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        Color under = Background(x, y);
        if (shadow == Coverage::Full) under = shadow_;
        else if (shadow == Coverage::PerPixel) {
            const float d = outline_.Distance(px - shadowX_, py - shadowY_, shadowNear_, shadowRows_[rowInTile]).distance;
            under = Mix(under, shadow_, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
        if (shape == Coverage::None) return under;
        if (shape == Coverage::Full) return Fill(x, y, under);
        const OutlineDistance d = outline_.Distance(px, py, shapeNear_, shapeRows_[rowInTile]);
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
        if (depth < edges_[1]) return Bevel(d, style_.outerStyle, style_.outerHiliteColor, style_.outerShadowColor);
        if (depth < edges_[2]) return BorderIsOn(depth - edges_[1], d.along) ? ToColor(style_.borderColor) : Fill(x, y, under);
        if (depth < edges_[3]) return Bevel(d, style_.innerStyle, style_.innerHiliteColor, style_.innerShadowColor);
        return Fill(x, y, under);
    }

    Color Bevel(const OutlineDistance& d, uint32_t bevelStyle, ColorRef hilite, ColorRef shade) const {
        // Facing the light at the top left: 1 highlight, 0 shadow.
        const float facing = -(d.normalX + d.normalY) * 0.7071f;
        float lit = std::clamp(0.5f + 1.5f * facing, 0.0f, 1.0f);
        if (bevelStyle == 2) lit = 1 - lit;  // inset
        return Mix(ToColor(shade), ToColor(hilite), lit);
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
        const Color shown = ToColor(image_.At(x, y));
        switch (style_.backStyle) {
        case 0: return shown;
        case 2: return Mix(shown, back_, 0.5f);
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
    ShapeOutline::NearEdges shapeNear_, shadowNear_;
    ShapeOutline::RowCrossings shapeRows_[kTile], shadowRows_[kTile];
};

}  // namespace

bool IsValidShapeStyle(const ShapeStyle& style) {
    return IsShapeCode(style.shape) && style.backStyle < kShapeBackStyles && style.fillStyle < kShapeFillStyles &&
           style.borderStyle < kShapeBorderStyles && style.innerStyle < kShapeBevelStyles &&
           style.outerStyle < kShapeBevelStyles;
}

bool RenderShape(PixelImage& image, const ShapeStyle& style, const PixelImage* background) {
    if (!IsValidShapeStyle(style) || image.Width() <= 0 || image.Height() <= 0) return false;
    if (background && (background->Width() <= 0 || background->Height() <= 0)) background = nullptr;
    ShapeRenderer(image, style, background).Render();
    return true;
}

}  // namespace qv::effects
