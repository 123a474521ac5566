// The gradient painter's raster core: band colours, step clamping and what
// each of the 36 styles draws, checked pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/image/fixed_math.h"
#include "core/gradient/gradient_raster.h"

namespace qv::effects {
namespace {

constexpr ColorRef kStart = Rgb(10, 200, 40);
constexpr ColorRef kEnd = Rgb(250, 20, 140);

// The 36 codes, walked from the catalogue's category ranges.
std::vector<uint32_t> CatalogueCodes() {
    struct Range {
        uint32_t first, last;
    };
    const Range ranges[] = {{1000, 1015}, {2000, 2007}, {3000, 3001}, {4000, 4001}, {5000, 5007}};
    std::vector<uint32_t> codes;
    for (const Range& range : ranges)
        for (uint32_t code = range.first; code <= range.last; ++code) codes.push_back(code);
    return codes;
}

PixelImage Render(uint32_t style, int32_t width, int32_t height, uint32_t steps,
                  ColorRef start = kStart, ColorRef end = kEnd) {
    PixelImage image(width, height);
    EXPECT_TRUE(RenderGradient(image, style, start, end, steps)) << "style " << style;
    return image;
}

std::set<ColorRef> DistinctColors(const PixelImage& image) {
    std::set<ColorRef> colors;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) colors.insert(image.At(x, y));
    return colors;
}

std::set<ColorRef> Palette(uint32_t steps) {
    std::set<ColorRef> colors;
    for (uint32_t band = 0; band < steps; ++band) colors.insert(GradientBandColor(kStart, kEnd, band, steps));
    return colors;
}

// Band index of a pixel painted with kStart..kEnd in `steps` bands, -1 if
// the colour is none of the bands.
int BandAt(const PixelImage& image, int32_t x, int32_t y, uint32_t steps) {
    const ColorRef color = image.At(x, y);
    for (uint32_t band = 0; band < steps; ++band)
        if (GradientBandColor(kStart, kEnd, band, steps) == color) return int(band);
    return -1;
}

TEST(GradientBandColor, InterpolatesEachChannelAndRoundsHalfUp) {
    struct Case {
        ColorRef start, end;
        uint32_t band, count;
        ColorRef expected;
    };
    const Case cases[] = {
        {Rgb(0, 0, 0), Rgb(255, 255, 255), 0, 16, Rgb(0, 0, 0)},
        {Rgb(0, 0, 0), Rgb(255, 255, 255), 15, 16, Rgb(255, 255, 255)},
        {Rgb(0, 0, 0), Rgb(255, 0, 0), 1, 3, Rgb(128, 0, 0)},       // 127.5 rounds up
        {Rgb(255, 0, 0), Rgb(0, 0, 0), 1, 3, Rgb(128, 0, 0)},       // the same both ways
        {Rgb(0, 0, 0), Rgb(0, 255, 0), 1, 256, Rgb(0, 1, 0)},
        {Rgb(0, 0, 0), Rgb(0, 255, 0), 254, 256, Rgb(0, 254, 0)},
        {Rgb(10, 200, 30), Rgb(250, 0, 30), 1, 4, Rgb(90, 133, 30)},  // channels apart
        {Rgb(1, 2, 3), Rgb(4, 5, 6), 1, 1, Rgb(4, 5, 6)},             // one band counts as two
        {Rgb(1, 2, 3), Rgb(4, 5, 6), 9, 2, Rgb(4, 5, 6)},             // a band past the end is the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GradientBandColor(c.start, c.end, c.band, c.count), c.expected)
            << "band " << c.band << " of " << c.count;
    }
}

TEST(GradientSteps, AreClampedToTwoTo256) {
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 2},     {1, 2},     {2, 2},  {17, 17},
                                                   {256, 256}, {257, 256}, {0xFFFFFFFFu, 256}};
    for (const auto& [steps, expected] : cases) EXPECT_EQ(ClampGradientSteps(steps), expected) << steps;

    // Out-of-range steps paint exactly what the clamped value paints.
    const PixelImage two = Render(1000, 40, 4, 2);
    for (uint32_t steps : {0u, 1u}) {
        const PixelImage image = Render(1000, 40, 4, steps);
        EXPECT_EQ(DistinctColors(image), DistinctColors(two));
        EXPECT_EQ(image.At(19, 0), two.At(19, 0));
    }
    const PixelImage many = Render(1000, 300, 2, 256);
    const PixelImage tooMany = Render(1000, 300, 2, 100000);
    for (int32_t x = 0; x < 300; ++x) ASSERT_EQ(tooMany.At(x, 1), many.At(x, 1)) << x;
}

TEST(GradientStyles, KnowsExactlyTheCatalogueCodes) {
    for (uint32_t code : CatalogueCodes()) EXPECT_TRUE(IsGradientStyleCode(code)) << code;
    for (uint32_t code : {0u, 1u, 999u, 1016u, 1999u, 2008u, 2999u, 3002u, 3999u, 4002u, 4999u, 5008u, 6000u,
                          0xFFFFFFFFu}) {
        EXPECT_FALSE(IsGradientStyleCode(code)) << code;
    }
}

TEST(GradientStyles, RefuseUnknownCodesAndBadSizesWithoutTouchingTheImage) {
    PixelImage image(8, 8);
    image.Set(3, 3, Rgb(1, 2, 3));
    for (uint32_t code : {999u, 1016u, 5008u}) {
        EXPECT_FALSE(RenderGradient(image, code, kStart, kEnd, 16));
        EXPECT_EQ(image.At(3, 3), Rgb(1, 2, 3));
        EXPECT_EQ(image.At(0, 0), Rgb(0, 0, 0));
    }
    PixelImage empty(0, 5);
    EXPECT_FALSE(RenderGradient(empty, 1000, kStart, kEnd, 16));
    PixelImage tooWide(kMaxGradientExtent + 1, 1);
    EXPECT_FALSE(RenderGradient(tooWide, 1000, kStart, kEnd, 16));
    EXPECT_EQ(tooWide.At(0, 0), Rgb(0, 0, 0));
}

// The fast fills take terms per row and column, copy rows and compare with
// band thresholds; whatever the size, they must paint what the band
// functions give pixel by pixel.
TEST(GradientStyles, FastFillsPaintExactlyThePixelByPixelPicture) {
    struct Size {
        int32_t width, height;
    };
    const Size sizes[] = {{1, 1},   {1, 9},   {9, 1},   {2, 2},    {3, 65},   {33, 17},
                          {97, 61}, {300, 7}, {64, 64}, {8192, 2}, {2, 8192}, {257, 255}};
    for (const Size& size : sizes) {
        for (uint32_t code : CatalogueCodes()) {
            for (uint32_t steps : {2u, 7u, 256u}) {
                PixelImage fast(size.width, size.height, Uninitialised{});
                PixelImage plain(size.width, size.height);
                ASSERT_TRUE(RenderGradient(fast, code, kStart, kEnd, steps));
                ASSERT_TRUE(RenderGradientPixelByPixel(plain, code, kStart, kEnd, steps));
                const size_t bytes = size_t(fast.Stride()) * size_t(fast.Height());
                ASSERT_EQ(std::memcmp(fast.Bits(), plain.Bits(), bytes), 0)
                    << "style " << code << ", " << steps << " steps, " << size.width << " x " << size.height;
            }
        }
    }
}

// The angle styles fill rows as runs between the rays where their bands
// change, deciding only the pixels next to a ray pixel by pixel: at many
// sizes (odd and even, so the centre falls on a pixel or between, and
// rows near and far from it) and band counts they paint exactly the
// pixel-by-pixel picture.
TEST(GradientStyles, AngleStylesByRowsPaintExactlyThePixelByPixelPicture) {
    struct Size {
        int32_t width, height;
    };
    const Size sizes[] = {{2, 3},     {3, 2},   {5, 5},    {6, 6},     {1, 400},    {400, 1},  {7, 1500},
                          {1500, 7},  {64, 63}, {199, 301}, {640, 480}, {1021, 769}, {1920, 1080}};
    const uint32_t stepCounts[] = {2, 3, 4, 5, 9, 16, 17, 100, 255, 256};
    for (const Size& size : sizes) {
        const bool large = int64_t(size.width) * size.height > 500000;
        for (uint32_t code : {5000u, 5001u, 5002u, 5006u}) {
            for (uint32_t steps : stepCounts) {
                if (large && steps != 3 && steps != 256) continue;  // keeps the reference quick
                PixelImage fast(size.width, size.height, Uninitialised{});
                PixelImage plain(size.width, size.height);
                ASSERT_TRUE(RenderGradient(fast, code, kStart, kEnd, steps));
                ASSERT_TRUE(RenderGradientPixelByPixel(plain, code, kStart, kEnd, steps));
                for (int32_t y = 0; y < size.height; ++y)
                    ASSERT_EQ(std::memcmp(fast.Row(y), plain.Row(y), size_t(fast.Stride())), 0)
                        << "style " << code << ", " << steps << " steps, " << size.width << " x " << size.height
                        << ", row " << y;
            }
        }
    }
}

// The diagonals carry each band edge's column from row to row with the
// remainder of its division: over the rows of large images, with bands of
// a few pixels and of many, they still paint the pixel-by-pixel picture.
TEST(GradientStyles, DiagonalsCarriedOverManyRowsPaintExactlyThePixelByPixelPicture) {
    struct Case {
        int32_t width, height;
        uint32_t steps;
    };
    const Case cases[] = {{1920, 1080, 256}, {1021, 769, 7}, {1021, 769, 256}, {3, 4000, 256}, {4000, 3, 99}};
    for (const Case& c : cases) {
        for (uint32_t code = 1004; code <= 1015; ++code) {
            if (code >= 1008 && code <= 1011) continue;  // one axis
            PixelImage fast(c.width, c.height, Uninitialised{});
            PixelImage plain(c.width, c.height);
            ASSERT_TRUE(RenderGradient(fast, code, kStart, kEnd, c.steps));
            ASSERT_TRUE(RenderGradientPixelByPixel(plain, code, kStart, kEnd, c.steps));
            for (int32_t y = 0; y < c.height; ++y)
                ASSERT_EQ(std::memcmp(fast.Row(y), plain.Row(y), size_t(fast.Stride())), 0)
                    << "style " << code << ", " << c.steps << " steps, " << c.width << " x " << c.height << ", row "
                    << y;
        }
    }
}

// The spiral takes each radius from a root in single floats, exact only
// away from an integer: on images large enough that the root of a sum just
// below a square rounds up to it, where that radius one too large would
// move a corner pixel into the next band (with an odd number of bands,
// each row on its own; with an even one, rows painted with their mirror),
// it still paints the pixel-by-pixel picture.
TEST(GradientStyles, SpiralWithRadiiBeyondSingleFloatsPaintsThePixelByPixelPicture) {
    struct Case {
        int32_t width, height;
        uint32_t steps;
    };
    // sqrt(3020^2 + 3068^2) and sqrt(3128^2 + 2852^2) in single floats
    // round up to the next integer.
    for (const Case& c : {Case{3021, 3069, 255}, Case{3129, 2853, 256}}) {
        PixelImage fast(c.width, c.height, Uninitialised{});
        PixelImage plain(c.width, c.height);
        ASSERT_TRUE(RenderGradient(fast, 5006, kStart, kEnd, c.steps));
        ASSERT_TRUE(RenderGradientPixelByPixel(plain, 5006, kStart, kEnd, c.steps));
        for (int32_t y = 0; y < c.height; ++y)
            ASSERT_EQ(std::memcmp(fast.Row(y), plain.Row(y), size_t(fast.Stride())), 0)
                << c.width << " x " << c.height << ", " << c.steps << " steps, row " << y;
    }
}

// Rows rendered piece by piece (as strips are) join into the whole picture;
// rows outside the image are refused.
TEST(GradientStyles, RowsRenderedInPiecesMakeTheWholeImage) {
    constexpr int32_t kWidth = 37, kHeight = 29;
    // With many steps a piece starts with band runs that the rows before it
    // would have found on the way.
    for (uint32_t code : CatalogueCodes()) {
        for (uint32_t steps : {9u, 256u}) {
            const PixelImage whole = Render(code, kWidth, kHeight, steps);
            PixelImage pieces(kWidth, kHeight);
            for (int32_t first = 0, piece = 1; first < kHeight; first += piece, piece = piece % 4 + 1) {
                const int32_t end = std::min(kHeight, first + piece);
                ASSERT_TRUE(RenderGradientRows(kWidth, kHeight, first, end, {pieces.Row(first), -pieces.Stride()},
                                               code, kStart, kEnd, steps));
            }
            ASSERT_EQ(std::memcmp(whole.Bits(), pieces.Bits(), size_t(whole.Stride()) * kHeight), 0)
                << code << ", " << steps << " steps";
        }
    }
    PixelImage image(4, 4);
    EXPECT_FALSE(RenderGradientRows(4, 4, 2, 5, {image.Row(0), -image.Stride()}, 1000, kStart, kEnd, 9));
    EXPECT_FALSE(RenderGradientRows(4, 4, 3, 2, {image.Row(0), -image.Stride()}, 1000, kStart, kEnd, 9));
    EXPECT_EQ(image.At(0, 3), Rgb(0, 0, 0));
}

TEST(GradientStyles, AllThirtySixDrawDistinctImages) {
    std::map<std::vector<ColorRef>, uint32_t> seen;
    for (uint32_t code : CatalogueCodes()) {
        const PixelImage image = Render(code, 64, 48, 16);
        std::vector<ColorRef> pixels;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x) pixels.push_back(image.At(x, y));
        const auto [where, inserted] = seen.emplace(pixels, code);
        EXPECT_TRUE(inserted) << code << " draws the same as " << where->second;
    }
}

TEST(GradientStyles, UseEveryBandAndNoOtherColourWhenTheImageIsLargeEnough) {
    for (uint32_t code : CatalogueCodes()) {
        for (uint32_t steps : {2u, 16u}) {
            EXPECT_EQ(DistinctColors(Render(code, 256, 192, steps)), Palette(steps))
                << "style " << code << ", " << steps << " steps";
        }
    }
    // The axis-aligned linear styles need only as many pixels as bands.
    for (uint32_t code : {1000u, 1001u, 1002u, 1003u}) {
        for (uint32_t steps : {3u, 100u, 256u}) {
            EXPECT_EQ(DistinctColors(Render(code, 256, 256, steps)), Palette(steps))
                << "style " << code << ", " << steps << " steps";
        }
    }
}

// Where each style puts its start and end colour, on an image of odd sides
// so that it has a centre pixel, a middle row and a middle column.
TEST(GradientStyles, PutStartAndEndColourWhereTheirDrawingSays) {
    constexpr int32_t W = 65, H = 49, R = W - 1, B = H - 1, CX = W / 2, CY = H / 2;
    struct Point {
        int32_t x, y;
    };
    struct Case {
        uint32_t code;
        std::vector<Point> startAt;
        std::vector<Point> endAt;
    };
    const Point corners[] = {{0, 0}, {R, 0}, {0, B}, {R, B}};
    const std::vector<Point> allCorners(std::begin(corners), std::end(corners));
    const Case cases[] = {
        {1000, {{0, 0}, {0, CY}, {0, B}}, {{R, 0}, {R, CY}, {R, B}}},
        {1001, {{R, 0}, {R, CY}, {R, B}}, {{0, 0}, {0, CY}, {0, B}}},
        {1002, {{0, 0}, {CX, 0}, {R, 0}}, {{0, B}, {CX, B}, {R, B}}},
        {1003, {{0, B}, {CX, B}, {R, B}}, {{0, 0}, {CX, 0}, {R, 0}}},
        {1004, {{0, 0}}, {{R, B}}},
        {1005, {{R, B}}, {{0, 0}}},
        {1006, {{R, 0}}, {{0, B}}},
        {1007, {{0, B}}, {{R, 0}}},
        {1008, {{0, CY}, {R, CY}}, {{CX, 0}, {CX, CY}, {CX, B}}},
        {1009, {{CX, 0}, {CX, CY}, {CX, B}}, {{0, CY}, {R, CY}}},
        {1010, {{CX, 0}, {CX, B}}, {{0, CY}, {CX, CY}, {R, CY}}},
        {1011, {{0, CY}, {CX, CY}, {R, CY}}, {{CX, 0}, {CX, B}}},
        {1012, {{0, 0}, {R, B}}, {{R, 0}, {CX, CY}, {0, B}}},
        {1013, {{R, 0}, {CX, CY}, {0, B}}, {{0, 0}, {R, B}}},
        {1014, {{R, 0}, {0, B}}, {{0, 0}, {CX, CY}, {R, B}}},
        {1015, {{0, 0}, {CX, CY}, {R, B}}, {{R, 0}, {0, B}}},
        {2000, {{CX, CY}}, allCorners},
        {2001, allCorners, {{CX, CY}}},
        {2002, {{CX, CY}}, allCorners},
        {2003, allCorners, {{CX, CY}}},
        {2004, {{0, 0}}, {{R, B}}},
        {2005, {{R, 0}}, {{0, B}}},
        {2006, {{0, B}}, {{R, 0}}},
        {2007, {{R, B}}, {{0, 0}}},
        {3000, {{CX, CY}}, {{0, 0}, {CX, 0}, {R, CY}, {CX, B}, {0, CY}, {R, B}}},
        {3001, {{0, 0}, {CX, 0}, {R, CY}, {CX, B}, {0, CY}, {R, B}}, {{CX, CY}}},
        {4000, {{CX, CY}}, allCorners},
        {4001, allCorners, {{CX, CY}}},
        {5000, {{CX + 1, 0}, {CX, CY}}, {{CX - 1, 0}}},
        {5001, {{CX - 1, 0}, {CX, CY}}, {{CX + 1, 0}}},
        {5002, {{CX, 0}, {CX, CY - 1}}, {{CX, B}, {CX, CY + 1}}},
        {5003, {{0, 0}, {CX, 0}, {R, B}}, {{0, CY}, {CX, CY}, {R, CY}}},
        {5004, {{0, 0}, {0, CY}, {R, B}}, {{CX, 0}, {CX, CY}, {CX, B}}},
        {5005, {{0, 0}, {R, B}, {0, CY}, {CX, 0}}, {{CX, CY}}},
        {5006, {{CX, CY}, {CX - 5, CY}}, {{CX - 4, CY}}},  // the seam on the left
        {5007, {{0, CY}, {CX, 0}, {CX, CY}, {R, CY}, {CX, B}}, allCorners},
    };
    for (const Case& c : cases) {
        const PixelImage image = Render(c.code, W, H, 16);
        for (const Point& p : c.startAt)
            EXPECT_EQ(image.At(p.x, p.y), kStart) << "style " << c.code << " at " << p.x << "," << p.y;
        for (const Point& p : c.endAt)
            EXPECT_EQ(image.At(p.x, p.y), kEnd) << "style " << c.code << " at " << p.x << "," << p.y;
    }
}

// Along its direction a linear style only ever moves towards the end colour,
// and across it the colour does not change.
TEST(GradientStyles, LinearStylesRunInTheirDirection) {
    constexpr int32_t W = 80, H = 60;
    constexpr uint32_t kSteps = 16;
    struct Case {
        uint32_t code;
        int32_t stepX, stepY;  // direction of the gradient, -1, 0 or 1 per axis
    };
    const Case cases[] = {{1000, 1, 0},  {1001, -1, 0}, {1002, 0, 1},  {1003, 0, -1},
                          {1004, 1, 1},  {1005, -1, -1}, {1006, -1, 1}, {1007, 1, -1}};
    for (const Case& c : cases) {
        const PixelImage image = Render(c.code, W, H, kSteps);
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                const int band = BandAt(image, x, y, kSteps);
                ASSERT_GE(band, 0) << c.code;
                const int32_t nx = x + c.stepX, ny = y + c.stepY;
                if (nx >= 0 && nx < W && ny >= 0 && ny < H) {
                    ASSERT_LE(band, BandAt(image, nx, ny, kSteps)) << c.code << " at " << x << "," << y;
                }
                if (c.stepY == 0) {
                    ASSERT_EQ(band, BandAt(image, x, 0, kSteps)) << c.code;
                }
                if (c.stepX == 0) {
                    ASSERT_EQ(band, BandAt(image, 0, y, kSteps)) << c.code;
                }
            }
        }
    }
}

TEST(GradientStyles, TwoStepsSplitAndManyStepsGiveEveryColumnItsBand) {
    const PixelImage two = Render(1000, 64, 2, 2);
    for (int32_t x = 0; x < 64; ++x) EXPECT_EQ(two.At(x, 1), x < 32 ? kStart : kEnd) << x;

    const PixelImage many = Render(1000, 256, 2, 256);
    for (int32_t x = 0; x < 256; ++x) EXPECT_EQ(many.At(x, 0), GradientBandColor(kStart, kEnd, x, 256)) << x;
}

// Radial styles: pixels at the same distance from their centre share a band.
TEST(GradientStyles, RadialStylesAreRoundAboutTheirCentre) {
    constexpr int32_t W = 81, H = 61, CX = 40, CY = 30;
    constexpr uint32_t kSteps = 32;
    const PixelImage circle = Render(2000, W, H, kSteps);
    const PixelImage box = Render(3000, W, H, kSteps);
    const PixelImage diamond = Render(4000, W, H, kSteps);
    for (int32_t d = 0; d <= 30; d += 3) {
        const int ring = BandAt(circle, CX + d, CY, kSteps);
        EXPECT_EQ(BandAt(circle, CX - d, CY, kSteps), ring) << d;
        EXPECT_EQ(BandAt(circle, CX, CY + d, kSteps), ring) << d;
        EXPECT_EQ(BandAt(circle, CX, CY - d, kSteps), ring) << d;
        // 3-4-5: the point (0.6 d, 0.8 d) lies on the same circle.
        if (d % 5 == 0) {
            EXPECT_EQ(BandAt(circle, CX + 3 * d / 5, CY - 4 * d / 5, kSteps), ring) << d;
        }
        // Box and diamond: the whole square ring resp. diamond ring has one band.
        const int32_t dx = d * 4 / 3;  // the box keeps the image's proportions (80:60)
        EXPECT_EQ(BandAt(box, CX + dx, CY - d, kSteps), BandAt(box, CX - dx, CY + d / 2, kSteps)) << d;
        EXPECT_EQ(BandAt(diamond, CX + dx, CY, kSteps), BandAt(diamond, CX, CY - d, kSteps)) << d;
    }
    // From the corner: circles around the top left pixel.
    const PixelImage corner = Render(2004, W, H, kSteps);
    for (int32_t r : {12, 25, 50}) {
        EXPECT_EQ(BandAt(corner, r, 0, kSteps), BandAt(corner, 0, r, kSteps)) << r;
    }
    EXPECT_EQ(BandAt(corner, 30, 40, kSteps), BandAt(corner, 50, 0, kSteps));
}

TEST(GradientStyles, ConicalSweepsGoRoundTheClock) {
    constexpr int32_t W = 65, H = 65, C = 32;
    constexpr uint32_t kSteps = 16;
    const PixelImage clockwise = Render(5000, W, H, kSteps);
    EXPECT_EQ(BandAt(clockwise, 64, C, kSteps), 4);   // 3 o'clock: a quarter turn
    EXPECT_EQ(BandAt(clockwise, C, 64, kSteps), 8);   // 6 o'clock: half a turn
    EXPECT_EQ(BandAt(clockwise, 0, C, kSteps), 12);   // 9 o'clock
    EXPECT_EQ(BandAt(clockwise, 64, 0, kSteps), 2);   // half past one, diagonally

    const PixelImage anticlockwise = Render(5001, W, H, kSteps);
    EXPECT_EQ(BandAt(anticlockwise, 0, C, kSteps), 4);
    EXPECT_EQ(BandAt(anticlockwise, 64, C, kSteps), 12);

    const PixelImage angular = Render(5002, W, H, kSteps);
    EXPECT_EQ(BandAt(angular, 64, C, kSteps), 8);  // both sides half way
    EXPECT_EQ(BandAt(angular, 0, C, kSteps), 8);
}

TEST(GradientStyles, ThinAndTinyImagesPaintOnlyBandColours) {
    struct Size {
        int32_t width, height;
    };
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {kMaxGradientExtent, 2}, {2, kMaxGradientExtent}};
    const std::set<ColorRef> palette = Palette(256);
    for (const Size& size : sizes) {
        for (uint32_t code : CatalogueCodes()) {
            const PixelImage image = Render(code, size.width, size.height, 256);
            for (ColorRef color : DistinctColors(image)) {
                ASSERT_TRUE(palette.count(color))
                    << "style " << code << " at " << size.width << "x" << size.height;
            }
        }
    }
    EXPECT_EQ(Render(1000, 1, 1, 16).At(0, 0), kStart);
    EXPECT_EQ(Render(1000, 2, 1, 16).At(1, 0), kEnd);
}

TEST(FixedMath, IntegerSqrtIsExact) {
    const uint64_t values[] = {0, 1, 2, 3, 4, 15, 16, 17, 99999999, 1ull << 40, (1ull << 40) - 1,
                               (1ull << 52) + 1, 0xFFFFFFFE00000001ull, 0xFFFFFFFFFFFFFFFFull};
    for (uint64_t value : values) {
        const uint64_t root = IntegerSqrt(value);
        EXPECT_LE(root * root, value) << value;
        if (root < 0xFFFFFFFFu) {
            EXPECT_GT((root + 1) * (root + 1), value) << value;
        }
    }
    EXPECT_EQ(IntegerSqrt(0xFFFFFFFFFFFFFFFFull), 0xFFFFFFFFull);
}

TEST(FixedMath, DirectionAngleFollowsAtan2) {
    EXPECT_EQ(DirectionAngle(0, 0), 0u);
    EXPECT_EQ(DirectionAngle(5, 0), 0u);
    EXPECT_EQ(DirectionAngle(0, 5), kFullTurn / 4);
    EXPECT_EQ(DirectionAngle(-5, 0), kFullTurn / 2);
    EXPECT_EQ(DirectionAngle(0, -5), 3 * kFullTurn / 4);
    const int32_t vectors[][2] = {{1, 1},      {-1, 1},   {-1, -1}, {1, -1},     {16383, 1},
                                  {16383, -1}, {-3, 7},   {12, -5}, {-16383, 1}, {-16383, -16383},
                                  {2, 16383},  {700, 30}};
    for (const auto& v : vectors) {
        double expected = std::atan2(double(v[1]), double(v[0])) / (2 * M_PI) * kFullTurn;
        if (expected < 0) expected += kFullTurn;
        const double actual = DirectionAngle(v[0], v[1]);
        double error = std::fabs(actual - expected);
        error = std::min(error, kFullTurn - error);  // across the seam
        EXPECT_LT(error, 64.0) << v[0] << "," << v[1];  // 64 / 2^24 of a turn
    }
}

}  // namespace
}  // namespace qv::effects
