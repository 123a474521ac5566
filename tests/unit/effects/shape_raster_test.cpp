// The shape painter's row by row drawing, which works out distances only
// near the outline and fills the runs between, against the plain form that
// measures every pixel's distance to the whole outline: the same pixels for
// every shape code, every style and odd sizes (a single pixel, a single row
// or column, sizes that are not multiples of anything), huge widths and
// offsets included; and the back styles that cover everything leave
// nothing of what was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shape/shape_outline.h"
#include "core/shape/shape_raster.h"

namespace qv::effects {
namespace {

std::vector<uint32_t> AllShapeCodes() {
    const uint32_t lastCodes[] = {1001, 2001, 3003, 4003, 5011, 6004, 7012, 8012, 9005, 10002, 11014};
    std::vector<uint32_t> codes;
    for (uint32_t k = 1; k <= 11; ++k)
        for (uint32_t code = k * 1000; code <= lastCodes[k - 1]; ++code) codes.push_back(code);
    return codes;
}

// What the device context showed before the paint: not one colour, so that
// back style 0 and the see-through fills show whether it was kept.
PixelImage Shown(int32_t width, int32_t height) {
    PixelImage image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) image.Set(x, y, Rgb(uint8_t(x * 7), uint8_t(y * 5), 128));
    return image;
}

// Settings that between them use every back, fill, border and bevel style,
// with and without a drop shadow on either side.
std::vector<ShapeStyle> StyleVariants(uint32_t shape) {
    std::vector<ShapeStyle> styles;
    for (uint32_t v = 0; v < 8; ++v) {
        ShapeStyle s;
        s.shape = shape;
        s.backColor = 0x202080;
        s.backStyle = v % kShapeBackStyles;
        s.foreColor = 0x40C0FF;
        s.fillStyle = v % kShapeFillStyles;
        s.borderColor = 0x0000FF;
        s.borderStyle = (v + shape / 1000) % kShapeBorderStyles;
        s.borderWidth = 2 + v % 4;
        s.innerHiliteColor = 0xFFFFFF;
        s.innerShadowColor = 0x404040;
        s.innerStyle = v % kShapeBevelStyles;
        s.innerWidth = 3;
        s.outerHiliteColor = 0xE0E0E0;
        s.outerShadowColor = 0x303030;
        s.outerStyle = (v + 1) % kShapeBevelStyles;
        s.outerWidth = v % 5;
        s.shadowX = v % 3 == 0 ? 0 : (v % 2 ? 6 : -4);
        s.shadowY = v % 3 == 0 ? 0 : (v % 2 ? 5 : -3);
        s.shadowColor = 0x606060;
        styles.push_back(s);
    }
    ShapeStyle huge = styles[1];  // every width and offset at its largest
    huge.borderStyle = 2;
    huge.borderWidth = huge.innerWidth = huge.outerWidth = 5000;
    huge.innerStyle = huge.outerStyle = 1;
    huge.shadowX = -5000;
    huge.shadowY = 5000;
    styles.push_back(huge);
    return styles;
}

// The first pixel that differs, or an empty string.
std::string FirstDifference(const PixelImage& fast, const PixelImage& plain) {
    for (int32_t y = 0; y < fast.Height(); ++y)
        for (int32_t x = 0; x < fast.Width(); ++x)
            if (fast.At(x, y) != plain.At(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(fast.At(x, y)) +
                       " instead of " + std::to_string(plain.At(x, y));
    return {};
}

TEST(ShapeRaster, RowByRowDrawingMatchesThePixelByPixelFormExactly) {
    PixelImage background(13, 7);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 13; ++x) background.Set(x, y, Rgb(uint8_t(x * 19), uint8_t(y * 31), uint8_t(x * y)));
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {1, 23}, {37, 1}, {61, 45}, {29, 83}};
    size_t compared = 0;
    for (uint32_t code : AllShapeCodes())
        for (const auto& size : sizes) {
            const std::vector<ShapeStyle> styles = StyleVariants(code);
            for (size_t v = 0; v < styles.size(); ++v) {
                const PixelImage* image = v % 2 ? &background : nullptr;
                PixelImage fast = Shown(size.width, size.height), plain = Shown(size.width, size.height);
                ASSERT_TRUE(RenderShape(fast, styles[v], image));
                ASSERT_TRUE(RenderShapePixelByPixel(plain, styles[v], image));
                const std::string difference = FirstDifference(fast, plain);
                ASSERT_EQ(difference, "") << "shape " << code << ", " << size.width << " x " << size.height
                                          << ", settings " << v;
                ++compared;
            }
        }
    EXPECT_EQ(compared, 79u * std::size(sizes) * 9);
}

TEST(ShapeRaster, CoveringBackStylesWriteEveryPixelWhateverWasShown) {
    // The painter does not read the device context for back styles 1, 3 and
    // 4: nothing of what it showed may come through.
    PixelImage background(13, 7);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 13; ++x) background.Set(x, y, Rgb(uint8_t(x * 19), 40, uint8_t(y * 31)));
    for (uint32_t code : AllShapeCodes())
        for (ShapeStyle style : StyleVariants(code))
            for (uint32_t backStyle : {1u, 3u, 4u})
                for (const PixelImage* image : std::initializer_list<const PixelImage*>{&background, nullptr}) {
                    style.backStyle = backStyle;
                    PixelImage black(37, 29), shown = Shown(37, 29);
                    ASSERT_TRUE(RenderShape(black, style, image));
                    ASSERT_TRUE(RenderShape(shown, style, image));
                    ASSERT_EQ(FirstDifference(black, shown), "")
                        << "shape " << code << ", back style " << backStyle << ", fill " << style.fillStyle;
                }
}

TEST(ShapeRaster, TheDialogsPreviewSizeMatchesThePixelByPixelFormForEveryCategory) {
    // One code of each category at the preview's own size, with the
    // benchmark's settings: wide bevels, a dashed border, a shadow.
    for (uint32_t code : {1000u, 2000u, 3001u, 4002u, 5009u, 6004u, 7004u, 8011u, 9003u, 10001u, 11006u}) {
        ShapeStyle s = StyleVariants(code)[4];
        s.outerWidth = s.innerWidth = 4;
        s.outerStyle = s.innerStyle = 1;
        s.borderStyle = 2;
        s.borderWidth = 3;
        PixelImage fast = Shown(152, 167), plain = Shown(152, 167);
        ASSERT_TRUE(RenderShape(fast, s, nullptr));
        ASSERT_TRUE(RenderShapePixelByPixel(plain, s, nullptr));
        EXPECT_EQ(FirstDifference(fast, plain), "") << "shape " << code;
    }
}

// Paint in a row that nothing above or below holds up, or a gap that runs
// through paint: a pixel wholly in the shape's or the shadow's colour whose
// neighbours above and below are both wholly the back colour, or the other
// way round. Smoothed edges blend over half a pixel on either side, so that
// such a pixel needs a part (or a gap) exactly one pixel high with its edges
// on pixel boundaries; the shapes' thinnest parts and the sharpest points,
// which taper, never make one. A side test that miscounts the outline's
// crossings in a row flips that row from the miscounted point to the edge of
// the image, which leaves such a line.
std::string LooseRowPaint(const PixelImage& image, ColorRef back, ColorRef fore, ColorRef shadow) {
    auto solid = [&](int32_t x, int32_t y) { return image.At(x, y) == fore || image.At(x, y) == shadow; };
    auto clear = [&](int32_t x, int32_t y) { return image.At(x, y) == back; };
    for (int32_t y = 1; y + 1 < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            if (solid(x, y) && clear(x, y - 1) && clear(x, y + 1))
                return "paint alone in its column at " + std::to_string(x) + "," + std::to_string(y);
            if (clear(x, y) && solid(x, y - 1) && solid(x, y + 1))
                return "a gap one pixel high at " + std::to_string(x) + "," + std::to_string(y);
        }
    return {};
}

TEST(ShapeRaster, NoRowHoldsPaintThatIsNotPartOfTheShapeOrItsShadow) {
    // Plain settings, so that every painted pixel belongs to the shape (fore
    // colour) or its shadow; sizes and offsets that put the outline's points
    // at many fractions of a pixel, and exactly on pixel centres.
    const struct {
        int32_t width, height;
    } sizes[] = {{31, 23}, {60, 45}, {97, 71}, {150, 110}, {200, 150}, {123, 200}, {255, 64}, {64, 255}, {152, 167}};
    const struct {
        int32_t x, y;
    } offsets[] = {{0, 0}, {-5, 5}, {-5, 0}, {5, -5}, {0, -5}, {3, 7}, {-7, -2}, {5, 5}, {-1, 0}, {0, 2}};
    const ColorRef back = Rgb(255, 255, 255), fore = Rgb(200, 0, 0), shadow = Rgb(90, 90, 90);
    for (uint32_t code : AllShapeCodes())
        for (const auto& size : sizes)
            for (const auto& offset : offsets) {
                ShapeStyle s;
                s.shape = code;
                s.backStyle = 1;
                s.backColor = back;
                s.foreColor = fore;
                s.shadowColor = shadow;
                s.shadowX = offset.x;
                s.shadowY = offset.y;
                PixelImage image(size.width, size.height);
                ASSERT_TRUE(RenderShape(image, s, nullptr));
                ASSERT_EQ(LooseRowPaint(image, back, fore, shadow), "")
                    << "shape " << code << ", " << size.width << " x " << size.height << ", shadow " << offset.x
                    << ", " << offset.y;
            }
}

TEST(ShapeRaster, ABackgroundImageIsReducedByTheSmallestWholeFactorThatFitsTheLimits) {
    const struct {
        int64_t width, height;
        int32_t factor;
    } cases[] = {
        {1, 1, 1},         {8192, 2048, 1},   {4096, 4096, 1}, {8193, 1, 2},       {1, 8193, 2},
        {4097, 4096, 2},   {5472, 3648, 2},   {16384, 16384, 4}, {16385, 10, 3},   {100000, 1, 13},
        {0, 5, 0},         {5, -1, 0},        {40000, 40000, 0}, {int64_t(1) << 31, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackgroundReduction(c.width, c.height), c.factor) << c.width << " x " << c.height;
}

// Reads parts of an image as a device context does, counting the pixels.
struct CountingReader {
    const PixelImage& image;
    int64_t pixelsRead = 0;
    bool operator()(const Rect& area, uint8_t* bits) {
        pixelsRead += int64_t(area.Width()) * area.Height();
        for (int32_t y = area.top; y < area.bottom; ++y)
            std::memcpy(bits + size_t(area.bottom - 1 - y) * size_t(area.Width()) * 4,
                        image.Row(y) + size_t(area.left) * 4, size_t(area.Width()) * 4);
        return true;
    }
};

PixelImage Speckled(int32_t width, int32_t height) {
    PixelImage image(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.Set(x, y, Rgb(uint8_t(x * 19 + y), uint8_t(y * 31 + x * x), uint8_t((x * y) ^ (x + y))));
    return image;
}

TEST(ShapeRaster, ThePartOfABackgroundThatIsReadDrawsTheSameAsTheWholeImage) {
    const struct {
        int32_t width, height;
    } backgrounds[] = {{1, 1}, {13, 7}, {61, 45}, {200, 150}, {61, 200}, {300, 3}, {4, 90}},
      drawings[] = {{61, 45}, {37, 1}, {1, 23}, {150, 40}};
    for (const auto& b : backgrounds) {
        const PixelImage whole = Speckled(b.width, b.height);
        for (const auto& d : drawings)
            for (uint32_t backStyle : {3u, 4u}) {
                ShapeStyle s = StyleVariants(5005)[4];
                s.backStyle = backStyle;
                CountingReader reader{whole};
                const std::unique_ptr<PixelImage> part =
                    BackgroundForDrawing(backStyle, d.width, d.height, b.width, b.height, std::ref(reader));
                ASSERT_NE(part, nullptr);
                PixelImage fromPart = Shown(d.width, d.height), fromWhole = Shown(d.width, d.height);
                ASSERT_TRUE(RenderShape(fromPart, s, part.get()));
                ASSERT_TRUE(RenderShape(fromWhole, s, &whole));
                ASSERT_EQ(FirstDifference(fromPart, fromWhole), "")
                    << "background " << b.width << " x " << b.height << ", drawing " << d.width << " x " << d.height
                    << ", back style " << backStyle;
            }
    }
    // A large image stretched into a small drawing: the rows drawn, not the image.
    const PixelImage photo(4000, 3000);
    CountingReader reader{photo};
    ASSERT_NE(BackgroundForDrawing(4, 61, 45, 4000, 3000, std::ref(reader)), nullptr);
    EXPECT_LE(reader.pixelsRead, 45 * 4000);
    EXPECT_EQ(BackgroundForDrawing(1, 61, 45, 4000, 3000, std::ref(reader)), nullptr) << "no image back style";
}

TEST(ShapeOutline, RowDistancesAreExactNearTheOutlineAndOnTheRightSideElsewhere) {
    // Outlines whose parts' distances combine: a ring (an ellipse with a
    // smaller one subtracted); the cloud (overlapping ellipses, whose inside
    // takes the nearest exposed edge of any puff); and a U whose slot a bar
    // fills, so that a point in the slot, outside the U, has its nearest
    // outline point on the U's top, 20 pixels away. Narrow and wide bands.
    ShapeOutline slot;
    slot.AddPolygon({{0, 0}, {100, 0}, {100, 100}, {60, 100}, {60, 5}, {40, 5}, {40, 100}, {0, 100}});
    slot.AddPolygon({{30, 3}, {70, 3}, {70, 100}, {30, 100}});
    const struct {
        const char* name;
        ShapeOutline outline;
        float insideBand;
        float shiftX;
    } cases[] = {{"ring", BuildShapeOutline(9005, 3.0f, 2.0f, 90.0f, 70.0f), 6.5f, 1.25f},
                 {"cloud", BuildShapeOutline(11006, 3.0f, 2.0f, 90.0f, 70.0f), 6.5f, 1.25f},
                 {"cloud, wide band", BuildShapeOutline(11006, 3.0f, 2.0f, 90.0f, 70.0f), 21.5f, 1.25f},
                 {"slot", slot, 25.5f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeOutline::RowDistances row;
        for (float y : {0.5f, 9.5f, 20.5f, 23.5f, 37.5f, 49.5f, 71.5f}) {
            c.outline.DistancesOfRow(y, c.shiftX, 100, 0.5f, c.insideBand, row);
            ASSERT_EQ(row.kind.size(), 100u);
            for (int32_t x = 0; x < 100; ++x) {
                const OutlineDistance exact = c.outline.Distance(float(x) + 0.5f - c.shiftX, y);
                const uint8_t expected = exact.distance >= 0.5f           ? ShapeOutline::kPlainOutside
                                         : -exact.distance >= c.insideBand ? ShapeOutline::kPlainInside
                                                                           : ShapeOutline::kBetween;
                ASSERT_EQ(row.kind[size_t(x)], expected) << x << "," << y;
                if (expected == ShapeOutline::kBetween) {
                    EXPECT_EQ(row.distance[size_t(x)].distance, exact.distance) << x << "," << y;
                    EXPECT_EQ(row.distance[size_t(x)].along, exact.along) << x << "," << y;
                }
            }
        }
    }
    // In the slot: the U's top, not the far edges of the bar.
    EXPECT_NEAR(slot.Distance(50.5f, 20.5f).distance, -20.5f, 1e-4f);
}

TEST(ShapeOutline, ACalloutsPartsShareOneOutline) {
    // Bevels and the border are bands measured from the outline: where the
    // pointer meets the body, or the cloud's puffs overlap, there must be no
    // outline, or the bands cut the shape up. The nearest outline point of
    // each inside point lies on the shape's edge: close round it there is
    // some outside.
    constexpr float kPi = 3.14159265f;
    for (uint32_t code = 11000; code <= 11014; ++code) {
        SCOPED_TRACE(code);
        const ShapeOutline outline = BuildShapeOutline(code, 0.0f, 0.0f, 200.0f, 160.0f);
        int inside = 0;
        for (float y = 0.5f; y < 160; y += 2)
            for (float x = 0.5f; x < 200; x += 2) {
                const OutlineDistance d = outline.Distance(x, y);
                if (d.distance > -2) continue;
                ++inside;
                const float qx = x - d.normalX * d.distance, qy = y - d.normalY * d.distance;
                bool outsideNear = false;
                for (int k = 0; k < 16 && !outsideNear; ++k) {
                    const float a = 2 * kPi * float(k) / 16;
                    outsideNear = outline.Distance(qx + 1.5f * std::cos(a), qy + 1.5f * std::sin(a)).distance > 0;
                }
                ASSERT_TRUE(outsideNear) << "the outline nearest to " << x << "," << y << " runs inside the shape at "
                                         << qx << "," << qy;
            }
        EXPECT_GT(inside, 1000);
    }
}

// The distance from pixel (x, y) to the nearest pixel of the colour within
// radius, else radius + 1.
float DistanceToColour(const PixelImage& image, int32_t x, int32_t y, ColorRef colour, int32_t radius) {
    float nearest = float(radius + 1);
    for (int32_t v = std::max(y - radius, 0); v <= std::min(y + radius, image.Height() - 1); ++v)
        for (int32_t u = std::max(x - radius, 0); u <= std::min(x + radius, image.Width() - 1); ++u)
            if (image.At(u, v) == colour)
                nearest = std::min(nearest, std::sqrt(float((u - x) * (u - x) + (v - y) * (v - y))));
    return nearest;
}

TEST(ShapeRaster, TheCloudsBorderAndBevelFollowItsOuterOutlineOnly) {
    // The puffs overlap: inside the cloud no border may run where one puff's
    // edge lies within another, and along the whole outer edge the bevel and
    // then the border follow. Judged from the pixels alone: a border pixel
    // lies within the bevel and border widths of the background, and every
    // background pixel at the cloud's edge has the border that near.
    const ColorRef back = Rgb(255, 255, 255), fore = Rgb(255, 200, 60), border = Rgb(0, 0, 255);
    const struct {
        int32_t width, height;
        uint32_t borderWidth, outerWidth;
    } cases[] = {{300, 220, 6, 14}, {300, 220, 3, 5}, {420, 150, 4, 9}, {160, 260, 5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ShapeStyle s;
        s.shape = 11006;
        s.backStyle = 1;
        s.backColor = back;
        s.foreColor = fore;
        s.borderColor = border;
        s.borderStyle = 1;
        s.borderWidth = c.borderWidth;
        s.outerStyle = 1;
        s.outerWidth = c.outerWidth;
        s.outerHiliteColor = Rgb(230, 230, 230);
        s.outerShadowColor = Rgb(60, 60, 60);
        PixelImage image(c.width, c.height);
        ASSERT_TRUE(RenderShape(image, s, nullptr));
        const float bands = float(c.borderWidth + c.outerWidth);
        const int32_t radius = int32_t(bands) + 3;
        size_t borderPixels = 0, edgePixels = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                if (image.At(x, y) == border) {
                    ++borderPixels;
                    ASSERT_LE(DistanceToColour(image, x, y, back, radius), bands + 1.5f)
                        << "border inside the cloud at " << x << "," << y;
                }
                const bool atEdge = image.At(x, y) == back &&
                                    ((x > 0 && image.At(x - 1, y) != back) ||
                                     (x + 1 < c.width && image.At(x + 1, y) != back) ||
                                     (y > 0 && image.At(x, y - 1) != back) ||
                                     (y + 1 < c.height && image.At(x, y + 1) != back));
                if (!atEdge) continue;
                ++edgePixels;
                const float toBorder = DistanceToColour(image, x, y, border, radius);
                ASSERT_LE(toBorder, bands + 1.5f) << "no border near the edge at " << x << "," << y;
                ASSERT_GE(toBorder, float(c.outerWidth) - 1.5f) << "the border left the bevel at " << x << "," << y;
            }
        EXPECT_GT(edgePixels, size_t(c.width + c.height));
        EXPECT_GT(borderPixels, edgePixels);
    }
}

}  // namespace
}  // namespace qv::effects
