// Gradient styles. Each style maps every pixel to a fraction f of the way
// from the start colour (f = 0) to the end colour (f = 1); the steps cut that
// way into n equal bands, band = min(n - 1, floor(n * f)), and band i has the
// colour GradientBandColor(i). Distances are taken between pixel centres, so
// the extreme pixels named below get exactly the start and the end colour.
// "Reversed" styles swap the bands (band n - 1 - i), "mirrored" styles flip
// the image left-right and/or top-bottom.
//
//   Code  Drawing                                         Start colour at         End colour at
//   ----  ----------------------------------------------  ----------------------  -----------------------
//   Category 1: linear
//   1000  linear, left to right                           left column             right column
//   1001  linear, right to left (1000 mirrored)           right column            left column
//   1002  linear, top to bottom                           top row                 bottom row
//   1003  linear, bottom to top (1002 mirrored)           bottom row              top row
//   1004  diagonal, top left to bottom right              top left corner         bottom right corner
//   1005  diagonal, bottom right to top left              bottom right corner     top left corner
//   1006  diagonal, top right to bottom left              top right corner        bottom left corner
//   1007  diagonal, bottom left to top right              bottom left corner      top right corner
//   1008  horizontal, edges to the centre and back        left and right columns  middle column
//   1009  1008 reversed                                   middle column           left and right columns
//   1010  vertical, edges to the centre and back          top and bottom rows     middle row
//   1011  1010 reversed                                   middle row              top and bottom rows
//   1012  diagonal, corners to the centre and back        top left, bottom right  line top right-bottom left
//   1013  1012 reversed                                   line top right-b. left  top left, bottom right
//   1014  1012 mirrored left-right                        top right, bottom left  line top left-bottom right
//   1015  1014 reversed                                   line top left-b. right  top right, bottom left
//   Category 2: radial (f = distance / largest distance)
//   2000  circles around the centre                       centre                  corners
//   2001  2000 reversed                                   corners                 centre
//   2002  ellipses of the image's proportions             centre                  corners
//   2003  2002 reversed                                   corners                 centre
//   2004  circles around the top left corner              top left corner         bottom right corner
//   2005  circles around the top right corner             top right corner        bottom left corner
//   2006  circles around the bottom left corner           bottom left corner      top right corner
//   2007  circles around the bottom right corner          bottom right corner     top left corner
//   Category 3: rectangular (nested rectangles of the image's proportions)
//   3000  from the centre outwards                        centre                  all four edges
//   3001  3000 reversed                                   all four edges          centre
//   Category 4: diamond (nested diamonds through the corners)
//   4000  from the centre outwards                        centre                  corners
//   4001  4000 reversed                                   corners                 centre
//   Category 5: special
//   5000  conical sweep, clockwise from 12 o'clock        just right of the top   just left of the top
//   5001  conical sweep, anticlockwise (5000 mirrored)    just left of the top    just right of the top
//   5002  angular, both halves from the top down          straight up             straight down
//   5003  horizontal cylinder, f = 1 - v^2                top and bottom rows     middle row
//   5004  vertical cylinder, f = 1 - u^2                  left and right columns  middle column
//   5005  sphere in the inscribed ellipse, sqrt(1 - r^2)  outside the ellipse     centre
//   5006  spiral: conical sweep plus two windings         on a spiral seam        beside the seam
//   5007  cross, f = min(|u|, |v|)                        both centre lines       corners
//
// (u, v) is the pixel's offset from the centre relative to the extreme pixel
// centre of its axis (-1..1), r^2 = u^2 + v^2. Only integer arithmetic is
// used, so that every build paints the same pixels. An image side of one
// pixel has no extent on that axis: the axis then counts as the centre.
#include "core/gradient_raster.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/fixed_math.h"

namespace qv::effects {

namespace {

struct Frame {
    int64_t spanX;   // distance from the first to the last pixel centre of a row
    int64_t spanY;   // the same for a column
    uint64_t bands;  // n
    uint64_t reach;  // distance from the centre to a corner pixel, in half pixels
};

// A pixel as the band functions see it, after the style's mirroring.
struct Pixel {
    int64_t x;   // 0 .. width - 1
    int64_t y;   // 0 .. height - 1
    int64_t dx;  // offset of its centre from the image centre in half pixels,
    int64_t dy;  // -span .. span
};

struct Fraction {
    uint64_t p;
    uint64_t q;  // 0: no extent, counts as 0
};

uint64_t Abs(int64_t value) { return uint64_t(value < 0 ? -value : value); }
uint64_t Square(int64_t value) { return uint64_t(value * value); }

uint32_t BandOfFraction(const Frame& frame, Fraction f) {
    if (f.q == 0) return 0;
    return uint32_t(std::min<uint64_t>(frame.bands - 1, f.p * frame.bands / f.q));
}

// Band of sqrt(p2 / q2): floor(n * sqrt(p2 / q2)) = floor(sqrt(floor(n^2 p2 / q2))).
uint32_t BandOfRoot(const Frame& frame, uint64_t p2, uint64_t q2) {
    if (q2 == 0) return 0;
    return uint32_t(std::min<uint64_t>(frame.bands - 1, IntegerSqrt(frame.bands * frame.bands * p2 / q2)));
}

// (a + b) / 2 for fractions in [0, 1]; an axis without extent drops out.
Fraction Mean(Fraction a, Fraction b) {
    if (a.q == 0) return b;
    if (b.q == 0) return a;
    return {a.p * b.q + b.p * a.q, 2 * a.q * b.q};
}

Fraction Larger(Fraction a, Fraction b) {
    if (a.q == 0) return b;
    if (b.q == 0) return a;
    return a.p * b.q >= b.p * a.q ? a : b;
}

Fraction Smaller(Fraction a, Fraction b) {
    if (a.q == 0 || b.q == 0) return {0, 0};  // that axis lies on its centre line
    return a.p * b.q <= b.p * a.q ? a : b;
}

// 0 at both ends of the way, 1 half way.
Fraction Tent(Fraction f) {
    const int64_t p = int64_t(f.p), q = int64_t(f.q);
    return {uint64_t(q - (2 * p > q ? 2 * p - q : q - 2 * p)), f.q};
}

Fraction Across(const Frame& frame, const Pixel& px) { return {uint64_t(px.x), uint64_t(frame.spanX)}; }
Fraction Down(const Frame& frame, const Pixel& px) { return {uint64_t(px.y), uint64_t(frame.spanY)}; }
Fraction Diagonal(const Frame& frame, const Pixel& px) { return Mean(Across(frame, px), Down(frame, px)); }
Fraction OffsetX(const Frame& frame, const Pixel& px) { return {Abs(px.dx), uint64_t(frame.spanX)}; }
Fraction OffsetY(const Frame& frame, const Pixel& px) { return {Abs(px.dy), uint64_t(frame.spanY)}; }

// |u| and |v| in fixed point, for the styles that add their squares.
constexpr uint64_t kUnit = 1u << 15;
uint64_t Normalised(int64_t offset, int64_t span) { return span == 0 ? 0 : Abs(offset) * kUnit / uint64_t(span); }

uint32_t ConicalAngle(const Pixel& px) {
    // Clockwise on the screen from straight up: up is -dy, right is +dx.
    return DirectionAngle(int32_t(-px.dy), int32_t(px.dx));
}

// ---- Band functions, one per drawing ----------------------------------

uint32_t LinearAcross(const Frame& f, const Pixel& px) { return BandOfFraction(f, Across(f, px)); }
uint32_t LinearDown(const Frame& f, const Pixel& px) { return BandOfFraction(f, Down(f, px)); }
uint32_t LinearDiagonal(const Frame& f, const Pixel& px) { return BandOfFraction(f, Diagonal(f, px)); }
uint32_t TentAcross(const Frame& f, const Pixel& px) { return BandOfFraction(f, Tent(Across(f, px))); }
uint32_t TentDown(const Frame& f, const Pixel& px) { return BandOfFraction(f, Tent(Down(f, px))); }
uint32_t TentDiagonal(const Frame& f, const Pixel& px) { return BandOfFraction(f, Tent(Diagonal(f, px))); }

uint32_t Circle(const Frame& f, const Pixel& px) {
    return BandOfRoot(f, Square(px.dx) + Square(px.dy), Square(f.spanX) + Square(f.spanY));
}

uint32_t Ellipse(const Frame& f, const Pixel& px) {
    const uint64_t u = Normalised(px.dx, f.spanX), v = Normalised(px.dy, f.spanY);
    const uint64_t axes = uint64_t(f.spanX != 0) + uint64_t(f.spanY != 0);
    return BandOfRoot(f, u * u + v * v, axes * kUnit * kUnit);
}

uint32_t CornerCircle(const Frame& f, const Pixel& px) {
    return BandOfRoot(f, Square(px.x) + Square(px.y), Square(f.spanX) + Square(f.spanY));
}

uint32_t Box(const Frame& f, const Pixel& px) { return BandOfFraction(f, Larger(OffsetX(f, px), OffsetY(f, px))); }
uint32_t Diamond(const Frame& f, const Pixel& px) { return BandOfFraction(f, Mean(OffsetX(f, px), OffsetY(f, px))); }
uint32_t Cross(const Frame& f, const Pixel& px) { return BandOfFraction(f, Smaller(OffsetX(f, px), OffsetY(f, px))); }

uint32_t Conical(const Frame& f, const Pixel& px) {
    return uint32_t(uint64_t(ConicalAngle(px)) * f.bands / kFullTurn);
}

uint32_t Angular(const Frame& f, const Pixel& px) {
    const uint32_t angle = ConicalAngle(px);
    const uint32_t fromTop = angle > kFullTurn / 2 ? kFullTurn - angle : angle;
    return BandOfFraction(f, {fromTop, kFullTurn / 2});
}

// 1 - w^2 for the offset w relative to its span: a cylinder's shading, the
// end colour along its axis, changing faster towards its silhouette (but
// not so fast that the outer bands shrink below a pixel, as sqrt(1 - w^2)
// would).
uint32_t CylinderProfile(const Frame& f, int64_t offset, int64_t span) {
    if (span == 0) return uint32_t(f.bands - 1);
    return BandOfFraction(f, {Square(span) - Square(offset), Square(span)});
}

uint32_t CylinderHorizontal(const Frame& f, const Pixel& px) { return CylinderProfile(f, px.dy, f.spanY); }
uint32_t CylinderVertical(const Frame& f, const Pixel& px) { return CylinderProfile(f, px.dx, f.spanX); }

uint32_t Sphere(const Frame& f, const Pixel& px) {
    const uint64_t u = Normalised(px.dx, f.spanX), v = Normalised(px.dy, f.spanY);
    const uint64_t one = kUnit * kUnit, radius2 = u * u + v * v;
    if (radius2 >= one) return 0;
    return BandOfRoot(f, one - radius2, one);
}

// The colour runs once round per turn and twice from the centre to a corner.
constexpr uint64_t kSpiralWindings = 2;

uint32_t Spiral(const Frame& f, const Pixel& px) {
    if (f.reach == 0) return 0;
    const uint64_t radius = IntegerSqrt(Square(px.dx) + Square(px.dy));
    const uint64_t period = uint64_t(kFullTurn) * f.reach;
    const uint64_t phase = (uint64_t(ConicalAngle(px)) * f.reach + kSpiralWindings * radius * kFullTurn) % period;
    return uint32_t(phase * f.bands / period);
}

using BandFunction = uint32_t (*)(const Frame&, const Pixel&);

struct GradientStyle {
    uint32_t code;
    BandFunction band;
    bool mirrorX;
    bool mirrorY;
    bool reversed;
};

constexpr bool kPlain = false, kMirror = true, kReverse = true;

constexpr GradientStyle kStyles[] = {
    {1000, LinearAcross, kPlain, kPlain, kPlain},
    {1001, LinearAcross, kMirror, kPlain, kPlain},
    {1002, LinearDown, kPlain, kPlain, kPlain},
    {1003, LinearDown, kPlain, kMirror, kPlain},
    {1004, LinearDiagonal, kPlain, kPlain, kPlain},
    {1005, LinearDiagonal, kMirror, kMirror, kPlain},
    {1006, LinearDiagonal, kMirror, kPlain, kPlain},
    {1007, LinearDiagonal, kPlain, kMirror, kPlain},
    {1008, TentAcross, kPlain, kPlain, kPlain},
    {1009, TentAcross, kPlain, kPlain, kReverse},
    {1010, TentDown, kPlain, kPlain, kPlain},
    {1011, TentDown, kPlain, kPlain, kReverse},
    {1012, TentDiagonal, kPlain, kPlain, kPlain},
    {1013, TentDiagonal, kPlain, kPlain, kReverse},
    {1014, TentDiagonal, kMirror, kPlain, kPlain},
    {1015, TentDiagonal, kMirror, kPlain, kReverse},
    {2000, Circle, kPlain, kPlain, kPlain},
    {2001, Circle, kPlain, kPlain, kReverse},
    {2002, Ellipse, kPlain, kPlain, kPlain},
    {2003, Ellipse, kPlain, kPlain, kReverse},
    {2004, CornerCircle, kPlain, kPlain, kPlain},
    {2005, CornerCircle, kMirror, kPlain, kPlain},
    {2006, CornerCircle, kPlain, kMirror, kPlain},
    {2007, CornerCircle, kMirror, kMirror, kPlain},
    {3000, Box, kPlain, kPlain, kPlain},
    {3001, Box, kPlain, kPlain, kReverse},
    {4000, Diamond, kPlain, kPlain, kPlain},
    {4001, Diamond, kPlain, kPlain, kReverse},
    {5000, Conical, kPlain, kPlain, kPlain},
    {5001, Conical, kMirror, kPlain, kPlain},
    {5002, Angular, kPlain, kPlain, kPlain},
    {5003, CylinderHorizontal, kPlain, kPlain, kPlain},
    {5004, CylinderVertical, kPlain, kPlain, kPlain},
    {5005, Sphere, kPlain, kPlain, kPlain},
    {5006, Spiral, kPlain, kPlain, kPlain},
    {5007, Cross, kPlain, kPlain, kPlain},
};

const GradientStyle* FindStyle(uint32_t code) {
    const auto found = std::find_if(std::begin(kStyles), std::end(kStyles),
                                    [code](const GradientStyle& style) { return style.code == code; });
    return found == std::end(kStyles) ? nullptr : found;
}

uint8_t MixChannel(uint32_t start, uint32_t end, uint32_t band, uint32_t last) {
    // The weighted mean (start * (last - band) + end * band) / last, rounded half up.
    return uint8_t((2 * (start * (last - band) + end * band) + last) / (2 * last));
}

}  // namespace

bool IsGradientStyleCode(uint32_t style) { return FindStyle(style) != nullptr; }

uint32_t ClampGradientSteps(uint32_t steps) {
    return std::clamp(steps, kMinGradientSteps, kMaxGradientSteps);
}

ColorRef GradientBandColor(ColorRef start, ColorRef end, uint32_t band, uint32_t bandCount) {
    const uint32_t last = ClampGradientSteps(bandCount) - 1;
    band = std::min(band, last);
    return Rgb(MixChannel(RedOf(start), RedOf(end), band, last),
               MixChannel(GreenOf(start), GreenOf(end), band, last),
               MixChannel(BlueOf(start), BlueOf(end), band, last));
}

bool RenderGradient(PixelImage& image, uint32_t style, ColorRef start, ColorRef end, uint32_t steps) {
    const GradientStyle* definition = FindStyle(style);
    const int32_t width = image.Width(), height = image.Height();
    if (definition == nullptr || width <= 0 || height <= 0 || width > kMaxGradientExtent ||
        height > kMaxGradientExtent) {
        return false;
    }

    const uint32_t bands = ClampGradientSteps(steps);
    uint8_t palette[kMaxGradientSteps][4];
    for (uint32_t band = 0; band < bands; ++band) {
        const ColorRef color = GradientBandColor(start, end, band, bands);
        palette[band][0] = BlueOf(color);
        palette[band][1] = GreenOf(color);
        palette[band][2] = RedOf(color);
        palette[band][3] = 0;
    }

    Frame frame{width - 1, height - 1, bands, 0};
    frame.reach = IntegerSqrt(Square(frame.spanX) + Square(frame.spanY));
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* out = image.Row(row);
        Pixel px{};
        px.y = definition->mirrorY ? height - 1 - row : row;
        px.dy = 2 * px.y + 1 - height;
        for (int32_t column = 0; column < width; ++column, out += 4) {
            px.x = definition->mirrorX ? width - 1 - column : column;
            px.dx = 2 * px.x + 1 - width;
            uint32_t band = definition->band(frame, px);
            if (definition->reversed) band = bands - 1 - band;
            std::memcpy(out, palette[band], 4);
        }
    }
    return true;
}

}  // namespace qv::effects
