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
#include "core/gradient/gradient_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "core/image/fixed_math.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

// ---- The fast fills -------------------------------------------------------
//
// They paint exactly what the band functions give pixel by pixel, but take
// each term once where it depends on one axis only: the one-axis styles fill
// whole rows by copying, the others add a column term and a row term and
// find the band by comparing with the band's lowest value (a threshold
// table, so no division per pixel); only the angles remain per pixel.

// A 32-bit pixel written over the image's bytes.
using PixelWord = uint32_t __attribute__((may_alias));

struct Canvas {
    PixelRows rows;
    int32_t width;
    int32_t height;
    int32_t firstRow;  // the rows painted: firstRow .. endRow - 1
    int32_t endRow;
    Frame frame;
    bool mirrorX;
    bool mirrorY;
    uint32_t colors[kMaxGradientSteps];  // band -> pixel, the style's reversal applied

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    PixelWord* Row(int32_t row) const {
        return reinterpret_cast<PixelWord*>(rows.first + ptrdiff_t(row - firstRow) * rows.stride);
    }

    // The pixel a column or a row stands for, with the style's mirroring;
    // the other axis's fields are 0.
    Pixel ColumnPixel(int32_t column) const {
        const int64_t x = mirrorX ? Width() - 1 - column : column;
        return {x, 0, 2 * x + 1 - Width(), 0};
    }
    Pixel RowPixel(int32_t row) const {
        const int64_t y = mirrorY ? Height() - 1 - row : row;
        return {0, y, 0, 2 * y + 1 - Height()};
    }
};

using Fill = void (*)(const Canvas&, BandFunction);

void FillRow(PixelWord* row, int32_t width, uint32_t color) { std::fill_n(row, width, color); }

// Every row of the canvas in one colour (an image without the extent the
// style measures along).
void FillRows(const Canvas& canvas, uint32_t color) {
    for (int32_t row = canvas.firstRow; row < canvas.endRow; ++row) FillRow(canvas.Row(row), canvas.Width(), color);
}

// Styles that change across the image only: one row, copied to the others.
void FillByColumns(const Canvas& canvas, BandFunction band) {
    PixelWord* first = canvas.Row(canvas.firstRow);
    for (int32_t column = 0; column < canvas.Width(); ++column)
        first[column] = canvas.colors[band(canvas.frame, canvas.ColumnPixel(column))];
    const size_t rowBytes = size_t(canvas.Width()) * 4;
    for (int32_t row = canvas.firstRow + 1; row < canvas.endRow; ++row) std::memcpy(canvas.Row(row), first, rowBytes);
}

// Styles that change down the image only: one colour per row; a row of the
// same colour as the one above it is a copy of it.
void FillByRows(const Canvas& canvas, BandFunction band) {
    const size_t rowBytes = size_t(canvas.Width()) * 4;
    uint32_t previous = 0;
    for (int32_t row = canvas.firstRow; row < canvas.endRow; ++row) {
        const uint32_t color = canvas.colors[band(canvas.frame, canvas.RowPixel(row))];
        if (row > canvas.firstRow && color == previous)
            std::memcpy(canvas.Row(row), canvas.Row(row - 1), rowBytes);
        else
            FillRow(canvas.Row(row), canvas.Width(), color);
        previous = color;
    }
}

// Rows whose term is that of a row already painted are copies of it: the
// row above, or the row mirrored about the middle in the styles that are
// symmetric top to bottom. False when the row must be computed.
template <typename Term>
bool CopyPaintedRow(const Canvas& canvas, const std::vector<Term>& rowTerms, int32_t row) {
    const size_t rowBytes = size_t(canvas.Width()) * 4;
    const int32_t mirror = canvas.Height() - 1 - row;
    if (mirror < row && mirror >= canvas.firstRow && rowTerms[size_t(mirror)] == rowTerms[size_t(row)]) {
        std::memcpy(canvas.Row(row), canvas.Row(mirror), rowBytes);
        return true;
    }
    if (row > canvas.firstRow && rowTerms[size_t(row - 1)] == rowTerms[size_t(row)]) {
        std::memcpy(canvas.Row(row), canvas.Row(row - 1), rowBytes);
        return true;
    }
    return false;
}

// How many columns from the left a row needs computed: half of them (the
// middle one included) when the column terms read the same from the right,
// the rest being mirrored by MirrorColumns.
template <typename Term>
int32_t ComputedColumns(const std::vector<Term>& columnTerms) {
    const size_t width = columnTerms.size();
    for (size_t column = 0; column < width / 2; ++column)
        if (columnTerms[column] != columnTerms[width - 1 - column]) return int32_t(width);
    return int32_t((width + 1) / 2);
}

// Four pixels at a time, read from the computed half (which the writes
// never reach) and turned round.
void MirrorColumns(PixelWord* row, int32_t width, int32_t computed) {
    using Quad = uint32_t __attribute__((vector_size(16), may_alias, aligned(4)));
    int32_t column = computed;
    for (; column + 4 <= width; column += 4) {
        const Quad quad = *reinterpret_cast<const Quad*>(row + (width - 4 - column));
        *reinterpret_cast<Quad*>(row + column) = Quad{quad[3], quad[2], quad[1], quad[0]};
    }
    for (; column < width; ++column) row[column] = row[width - 1 - column];
}

// Rectangles and crosses: the band of the larger (smaller) of two offsets
// is the larger (smaller) of their bands, the band being monotonic.
template <bool kLarger>
void FillByAxisBands(const Canvas& canvas, BandFunction) {
    const Frame& frame = canvas.frame;
    if (!kLarger && (frame.spanX == 0 || frame.spanY == 0)) {  // a centre line covers the image
        FillRows(canvas, canvas.colors[0]);
        return;
    }
    std::vector<uint32_t> columnBands(size_t(canvas.Width())), rowBands(size_t(canvas.Height()));
    for (int32_t column = 0; column < canvas.Width(); ++column)
        columnBands[size_t(column)] = BandOfFraction(frame, OffsetX(frame, canvas.ColumnPixel(column)));
    for (int32_t row = 0; row < canvas.Height(); ++row)
        rowBands[size_t(row)] = BandOfFraction(frame, OffsetY(frame, canvas.RowPixel(row)));
    const int32_t computed = ComputedColumns(columnBands);
    for (int32_t row = canvas.firstRow; row < canvas.endRow; ++row) {
        if (CopyPaintedRow(canvas, rowBands, row)) continue;
        const uint32_t rowBand = rowBands[size_t(row)];
        PixelWord* out = canvas.Row(row);
        for (int32_t column = 0; column < computed; ++column) {
            const uint32_t columnBand = columnBands[size_t(column)];
            out[column] = canvas.colors[kLarger ? std::max(columnBand, rowBand) : std::min(columnBand, rowBand)];
        }
        MirrorColumns(out, canvas.Width(), computed);
    }
}

// A value per pixel, column term + row term (combined as the style says),
// against the lowest value of each band: band >= b exactly when the value
// reaches lowest[b]. Values and thresholds stay below 2^32 for sides up to
// kMaxGradientExtent.
struct SumTerms {
    std::vector<uint32_t> columns;
    std::vector<uint32_t> rows;
    uint32_t lowest[kMaxGradientSteps + 1];  // and above the last band, a value never reached
    uint32_t bands;
    bool empty;  // no extent: every pixel is band 0
};

// Thresholds of BandOfFraction(value / q): floor(n value / q) >= b exactly
// when value >= ceil(b q / n).
void FractionThresholds(SumTerms& terms, const Frame& frame, uint64_t q) {
    terms.bands = uint32_t(frame.bands);
    terms.empty = q == 0;
    for (uint64_t b = 0; b < frame.bands; ++b) terms.lowest[b] = uint32_t((b * q + frame.bands - 1) / frame.bands);
    terms.lowest[frame.bands] = UINT32_MAX;
}

// Thresholds of BandOfRoot(value, q2): isqrt(floor(n^2 value / q2)) >= b
// exactly when value >= ceil(b^2 q2 / n^2).
void RootThresholds(SumTerms& terms, const Frame& frame, uint64_t q2) {
    const uint64_t n2 = frame.bands * frame.bands;
    terms.bands = uint32_t(frame.bands);
    terms.empty = q2 == 0;
    for (uint64_t b = 0; b < frame.bands; ++b) terms.lowest[b] = uint32_t((b * b * q2 + n2 - 1) / n2);
    terms.lowest[frame.bands] = UINT32_MAX;
}

template <typename Combine>
void FillBySums(const Canvas& canvas, const SumTerms& terms, Combine combine) {
    if (terms.empty) {
        FillRows(canvas, canvas.colors[0]);
        return;
    }
    const uint32_t* lowest = terms.lowest;
    const int32_t computed = ComputedColumns(terms.columns);
    uint32_t band = 0;
    for (int32_t row = canvas.firstRow; row < canvas.endRow; ++row) {
        if (CopyPaintedRow(canvas, terms.rows, row)) continue;
        const uint32_t rowTerm = terms.rows[size_t(row)];
        PixelWord* out = canvas.Row(row);
        for (int32_t column = 0; column < computed; ++column) {
            const uint32_t value = combine(terms.columns[size_t(column)], rowTerm);
            // The value moves little from one pixel to the next: walk the band.
            while (value >= lowest[band + 1]) ++band;  // the sentinel above the last band stops it
            while (value < lowest[band]) --band;  // lowest[0] is 0
            out[column] = canvas.colors[band];
        }
        MirrorColumns(out, canvas.Width(), computed);
    }
}

uint32_t Add(uint32_t a, uint32_t b) { return a + b; }

// Column and row terms of Mean(fraction across, fraction down), each axis
// given by its numerators and denominator; returns the common denominator.
uint64_t MeanTerms(SumTerms& terms, const Canvas& canvas, uint64_t (*across)(const Frame&, const Pixel&),
                   uint64_t spanX, uint64_t (*down)(const Frame&, const Pixel&), uint64_t spanY) {
    // Mean drops an axis without extent; otherwise p = a sY + b sX over 2 sX sY.
    const uint64_t columnFactor = spanX == 0 ? 0 : (spanY == 0 ? 1 : spanY);
    const uint64_t rowFactor = spanY == 0 ? 0 : (spanX == 0 ? 1 : spanX);
    terms.columns.resize(size_t(canvas.Width()));
    terms.rows.resize(size_t(canvas.Height()));
    for (int32_t column = 0; column < canvas.Width(); ++column)
        terms.columns[size_t(column)] = uint32_t(across(canvas.frame, canvas.ColumnPixel(column)) * columnFactor);
    for (int32_t row = 0; row < canvas.Height(); ++row)
        terms.rows[size_t(row)] = uint32_t(down(canvas.frame, canvas.RowPixel(row)) * rowFactor);
    if (spanX == 0) return spanY;
    if (spanY == 0) return spanX;
    return 2 * spanX * spanY;
}

uint64_t ColumnOf(const Frame&, const Pixel& px) { return uint64_t(px.x); }
uint64_t RowOf(const Frame&, const Pixel& px) { return uint64_t(px.y); }
uint64_t ColumnOffset(const Frame&, const Pixel& px) { return Abs(px.dx); }
uint64_t RowOffset(const Frame&, const Pixel& px) { return Abs(px.dy); }
uint64_t ColumnOffsetSquared(const Frame&, const Pixel& px) { return Square(px.dx); }
uint64_t RowOffsetSquared(const Frame&, const Pixel& px) { return Square(px.dy); }
uint64_t ColumnSquared(const Frame&, const Pixel& px) { return Square(px.x); }
uint64_t RowSquared(const Frame&, const Pixel& px) { return Square(px.y); }
uint64_t NormalisedColumnSquared(const Frame& f, const Pixel& px) {
    const uint64_t u = Normalised(px.dx, f.spanX);
    return u * u;
}
uint64_t NormalisedRowSquared(const Frame& f, const Pixel& px) {
    const uint64_t v = Normalised(px.dy, f.spanY);
    return v * v;
}

void PlainTerms(SumTerms& terms, const Canvas& canvas, uint64_t (*across)(const Frame&, const Pixel&),
                uint64_t (*down)(const Frame&, const Pixel&)) {
    terms.columns.resize(size_t(canvas.Width()));
    terms.rows.resize(size_t(canvas.Height()));
    for (int32_t column = 0; column < canvas.Width(); ++column)
        terms.columns[size_t(column)] = uint32_t(across(canvas.frame, canvas.ColumnPixel(column)));
    for (int32_t row = 0; row < canvas.Height(); ++row)
        terms.rows[size_t(row)] = uint32_t(down(canvas.frame, canvas.RowPixel(row)));
}

template <uint64_t (*kAcross)(const Frame&, const Pixel&), uint64_t (*kDown)(const Frame&, const Pixel&)>
void FillByMean(const Canvas& canvas, BandFunction) {
    SumTerms terms;
    const uint64_t q = MeanTerms(terms, canvas, kAcross, uint64_t(canvas.frame.spanX), kDown,
                                 uint64_t(canvas.frame.spanY));
    FractionThresholds(terms, canvas.frame, q);
    FillBySums(canvas, terms, Add);
}

// The diagonals: the band is a step function of the sum s = column term +
// row term, rising with s (for the tent, rising to the middle of the way and
// falling after it), and the column term grows along x. So a row is a series
// of runs of one colour, each starting at the first x whose s reaches the
// run's breakpoint. Each breakpoint keeps its x from row to row: as the row
// term changes a little, the x moves a little, and a run is one fill.
struct Breakpoint {
    uint32_t sum;   // from this s on ...
    uint32_t band;  // ... this band, until the next breakpoint
};

// The breakpoints of the band of s over the denominator q, from the band
// thresholds: band >= b exactly when the value reaches lowest[b]. For the
// tent the value is q - |2s - q|, which reaches L exactly when
// ceil(L / 2) <= s <= q - ceil(L / 2).
template <bool kTent>
std::vector<Breakpoint> DiagonalBreakpoints(const SumTerms& terms, uint32_t q) {
    std::vector<Breakpoint> points;
    for (uint32_t b = 0; b < terms.bands; ++b)
        points.push_back({kTent ? (terms.lowest[b] + 1) / 2 : terms.lowest[b], b});
    if (kTent)
        for (uint32_t b = terms.bands - 1; b >= 1; --b) points.push_back({q - (terms.lowest[b] + 1) / 2 + 1, b - 1});
    return points;
}

// Short runs of one colour: whole blocks of kBlock pixels, so no loop
// remainder; up to kBlock - 1 pixels past the run are written too.
constexpr int32_t kBlock = 4;
using PixelBlock = uint32_t __attribute__((vector_size(4 * kBlock), may_alias, aligned(4)));

void FillInBlocks(PixelWord* run, int32_t length, uint32_t color) {
    const PixelBlock block = PixelBlock{} + color;
    if (length <= 2 * kBlock) {  // the common short runs: two or four blocks, no loop to mispredict
        *reinterpret_cast<PixelBlock*>(run) = block;
        *reinterpret_cast<PixelBlock*>(run + kBlock) = block;
        return;
    }
    if (length <= 4 * kBlock) {
        for (int32_t i = 0; i < 4 * kBlock; i += kBlock) *reinterpret_cast<PixelBlock*>(run + i) = block;
        return;
    }
    for (int32_t i = 0; i < length; i += kBlock) *reinterpret_cast<PixelBlock*>(run + i) = block;
}

// Whether FillInBlocks may write a run of `length` at `at` of a row `width`
// long: the blocks it writes stay within the row.
bool BlocksFit(int32_t at, int32_t length, int32_t width) {
    const int32_t blocks = length <= 2 * kBlock ? 2 : length <= 4 * kBlock ? 4 : (length + kBlock - 1) / kBlock;
    return at + kBlock * blocks <= width;
}

template <bool kTent>
void FillDiagonalRuns(const Canvas& canvas, BandFunction) {
    SumTerms terms;
    const uint64_t q = MeanTerms(terms, canvas, ColumnOf, uint64_t(canvas.frame.spanX), RowOf,
                                 uint64_t(canvas.frame.spanY));
    FractionThresholds(terms, canvas.frame, q);
    if (terms.empty) {  // an image of one pixel
        FillRows(canvas, canvas.colors[0]);
        return;
    }
    // The column terms in the order of x, rising: a mirrored style fills
    // its runs from the right.
    std::vector<uint32_t>& columns = terms.columns;
    if (canvas.mirrorX) std::reverse(columns.begin(), columns.end());
    const int32_t width = canvas.Width();
    const std::vector<Breakpoint> points = DiagonalBreakpoints<kTent>(terms, uint32_t(q));
    // Breakpoints at or below the row term start their run at x = 0, those
    // above the row's largest s at the row's end: only those between (lo ..
    // hi - 1) are looked for, the others' runs being empty. The column term
    // is x times a step, so a breakpoint's x is the ceiling of its distance
    // from the row term over the step: worked out by a division as it
    // comes into the row, and from then on carried from row to row with
    // its remainder, as the row term moves by the same amount for all of
    // them. Terms stay below 2^31 (2 sX sY for sides up to
    // kMaxGradientExtent).
    const size_t count = points.size();
    std::vector<int32_t> start(count, width);  // x of each breakpoint's run
    std::vector<int32_t> excess(count, 0);         // start * step - distance, 0 .. step - 1
    const uint32_t widest = columns.back();
    const uint32_t step = width > 1 ? columns[1] - columns[0] : 0;
    bool linear = step > 0;
    for (int32_t x = 0; x < width && linear; ++x) linear = columns[size_t(x)] == uint32_t(x) * step;
    // The first x whose column term reaches `reach` (> 0).
    auto firstReaching = [&](size_t k, uint32_t reach) {
        if (!linear) {
            start[k] = int32_t(std::lower_bound(columns.begin(), columns.end(), reach) - columns.begin());
            return;
        }
        const uint32_t x = (reach + step - 1) / step;
        start[k] = int32_t(x);
        excess[k] = int32_t(x * step - reach);
    };
    std::vector<uint32_t> pointColors(count);
    for (size_t k = 0; k < count; ++k) pointColors[k] = canvas.colors[points[k].band];
    // A run of the row in x (from .. to - 1) written where it lies in memory.
    auto writeRun = [&](PixelWord* out, int32_t from, int32_t to, uint32_t color) __attribute__((always_inline)) {
        if (from == to) return;
        const int32_t at = canvas.mirrorX ? width - to : from;
        if (BlocksFit(at, to - from, width))
            FillInBlocks(out + at, to - from, color);
        else
            FillRow(out + at, to - from, color);
    };
    size_t lo = 1, hi = 1;  // points[0] is at s = 0; nothing carried yet
    uint32_t previousTerm = 0;
    for (int32_t row = canvas.firstRow; row < canvas.endRow; ++row) {
        const uint32_t rowTerm = terms.rows[size_t(row)];
        PixelWord* out = canvas.Row(row);
        // Every distance grew by previousTerm - rowTerm = whole * step + part.
        int32_t whole = 0, part = 0;
        if (linear) {
            const int64_t change = int64_t(previousTerm) - int64_t(rowTerm);
            int64_t moved = change / int64_t(step), rest = change % int64_t(step);
            if (rest < 0) rest += int64_t(step), --moved;
            whole = int32_t(moved), part = int32_t(rest);
        }
        previousTerm = rowTerm;
        const size_t carriedLo = linear ? lo : hi, carriedHi = hi;  // what the row before had in it
        while (lo < count && points[lo].sum <= rowTerm) ++lo;
        while (lo > 1 && points[lo - 1].sum > rowTerm) --lo;
        hi = std::max(hi, lo);
        while (hi < count && points[hi].sum <= rowTerm + widest) ++hi;
        while (hi > lo && points[hi - 1].sum > rowTerm + widest) --hi;
        // The breakpoints the row before had carried on, the others placed anew.
        const int32_t full = int32_t(step);
        size_t carryFrom = std::max(lo, carriedLo), carryTo = std::min(hi, carriedHi);
        if (carryFrom >= carryTo) carryFrom = carryTo = hi;
        for (size_t k = carryFrom; k < carryTo; ++k) {
            const int32_t carry = int32_t(excess[k] < part);
            start[k] += whole + carry;
            excess[k] += (full & -carry) - part;
        }
        for (size_t k = lo; k < carryFrom; ++k) firstReaching(k, points[k].sum - rowTerm);
        for (size_t k = carryTo; k < hi; ++k) firstReaching(k, points[k].sum - rowTerm);
        // The runs in the order of memory, each written in blocks that may
        // reach past its end into the runs after it.
        if (!canvas.mirrorX) {
            int32_t from = 0;
            for (size_t k = lo; k < hi; ++k) {
                writeRun(out, from, start[k], pointColors[k - 1]);
                from = start[k];
            }
            writeRun(out, from, width, pointColors[hi - 1]);
        } else {
            int32_t to = width;
            for (size_t k = hi; k-- > lo;) {
                writeRun(out, start[k], to, pointColors[k]);
                to = start[k];
            }
            writeRun(out, 0, to, pointColors[lo - 1]);
        }
    }
}

template <uint64_t (*kAcross)(const Frame&, const Pixel&), uint64_t (*kDown)(const Frame&, const Pixel&)>
void FillByRadius(const Canvas& canvas, BandFunction) {
    SumTerms terms;
    PlainTerms(terms, canvas, kAcross, kDown);
    RootThresholds(terms, canvas.frame, Square(canvas.frame.spanX) + Square(canvas.frame.spanY));
    FillBySums(canvas, terms, Add);
}

template <bool kSphere>
void FillByNormalisedRadius(const Canvas& canvas, BandFunction) {
    SumTerms terms;
    PlainTerms(terms, canvas, NormalisedColumnSquared, NormalisedRowSquared);
    const Frame& f = canvas.frame;
    const uint64_t one = kUnit * kUnit;
    if (!kSphere) {
        RootThresholds(terms, f, (uint64_t(f.spanX != 0) + uint64_t(f.spanY != 0)) * one);
        return FillBySums(canvas, terms, Add);
    }
    RootThresholds(terms, f, one);
    FillBySums(canvas, terms, [](uint32_t a, uint32_t b) {
        const uint32_t radius2 = a + b;
        return radius2 >= kUnit * kUnit ? 0 : uint32_t(kUnit * kUnit) - radius2;
    });
}

// ---- Angle styles by rows -------------------------------------------------
//
// A band of a conical or angular style is a wedge between two rays from the
// centre, so a row is a series of runs of one colour, each ending where the
// row meets the next ray. Where that is follows from the ray's slope. Only
// the pixels whose true direction lies within kAngleMargin of a ray are
// given the band of their DirectionAngle: elsewhere DirectionAngle (whose
// error against the true direction stays below 6 of its units) cannot fall
// on the other side of the ray, so the run's band is the pixel's band.
// Every row other than the middle one is at least half a pixel from the
// centre and no pixel more than 8192 pixels beside it, so every pixel is
// more than 160 units from the horizontal: a ray of the other half plane
// never comes within the margin of a pixel.
constexpr double kAngleMargin = 64;
constexpr double kTurnRadians = 6.283185307179586;
constexpr double kFarAway = 1e30;

// A ray where the band changes, as a row of the half plane meets it: at
// dx = |dy| slope (dx, dy in half pixels), the margin's pixels between
// |dy| lowSlope and |dy| highSlope; from there on (along the row) the band
// `after`.
struct RayCrossing {
    double lowSlope;
    double highSlope;
    uint32_t after;
};

// Angles at which the band changes: angle a with bandOf(a) != bandOf(a - 1),
// among the candidates.
template <typename BandOfAngle>
std::vector<uint32_t> BandEdges(std::vector<uint32_t> candidates, BandOfAngle bandOf) {
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<uint32_t> edges;
    for (uint32_t a : candidates)
        if (a > 0 && a < kFullTurn && bandOf(a) != bandOf(a - 1)) edges.push_back(a);
    if (bandOf(0) != bandOf(kFullTurn - 1)) edges.push_back(0);
    std::sort(edges.begin(), edges.end());
    return edges;
}

// The tangent of the direction `units` (of DirectionAngle) measured from
// the half plane's own axis, or far away where that leaves the half plane.
double SlopeOf(double units, double axis) {
    const double radians = (units - axis) * (kTurnRadians / kFullTurn);
    if (radians <= -kTurnRadians / 4) return -kFarAway;
    if (radians >= kTurnRadians / 4) return kFarAway;
    return std::tan(radians);
}

// The crossings of the rows above the centre (up: the angle rises with dx,
// from three o'clock's opposite round through twelve) or below it (the
// angle falls with dx, through six), in the order of dx.
template <typename BandOfAngle>
std::vector<RayCrossing> HalfPlaneCrossings(const std::vector<uint32_t>& edges, bool upper, BandOfAngle bandOf) {
    const uint32_t quarter = kFullTurn / 4;
    std::vector<std::pair<double, RayCrossing>> ordered;
    for (uint32_t edge : edges) {
        const bool inUpper = edge < quarter || edge > 3 * quarter;
        const bool inLower = edge > quarter && edge < 3 * quarter;
        if (upper ? !inUpper : !inLower) continue;
        if (upper) {
            const double a = edge > 3 * quarter ? double(edge) - kFullTurn : double(edge);  // -quarter .. quarter
            ordered.push_back({a, {SlopeOf(a - kAngleMargin, 0), SlopeOf(a + kAngleMargin, 0), bandOf(edge)}});
        } else {
            // dx = |dy| (-tan), the angle falling as dx rises.
            const double a = double(edge);
            const double axis = kFullTurn / 2;
            ordered.push_back({-a, {-SlopeOf(a + kAngleMargin, axis), -SlopeOf(a - kAngleMargin, axis),
                                    bandOf(edge - 1)}});
        }
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<RayCrossing> crossings;
    for (const auto& entry : ordered) crossings.push_back(entry.second);
    return crossings;
}

// A run of one band along a row, in the style's unmirrored x.
struct BandRun {
    int32_t from;
    int32_t to;
    uint32_t band;
};

// Writes a row's runs (in x order, covering the row) in the order of
// memory, so that a run may be written in whole blocks reaching into the
// runs after it.
void WriteRuns(const Canvas& canvas, PixelWord* out, const std::vector<BandRun>& runs) {
    const int32_t width = canvas.Width();
    const size_t count = runs.size();
    for (size_t i = 0; i < count; ++i) {
        const BandRun& run = runs[canvas.mirrorX ? count - 1 - i : i];
        const int32_t at = canvas.mirrorX ? width - run.to : run.from;
        const int32_t length = run.to - run.from;
        const uint32_t color = canvas.colors[run.band];
        if (BlocksFit(at, length, width))
            FillInBlocks(out + at, length, color);
        else
            FillRow(out + at, length, color);
    }
}

template <typename BandOfAngle>
void FillAngleRuns(const Canvas& canvas, const std::vector<uint32_t>& edges, BandOfAngle bandOf) {
    const int32_t width = canvas.Width();
    const std::vector<RayCrossing> upper = HalfPlaneCrossings(edges, true, bandOf);
    const std::vector<RayCrossing> lower = HalfPlaneCrossings(edges, false, bandOf);
    // Left of every crossing: just past nine o'clock, above or below.
    const uint32_t upperStart = bandOf(3 * (kFullTurn / 4)), lowerStart = bandOf(3 * (kFullTurn / 4) - 1);
    // Columns of offsets, as floor and ceiling: truncating a positive value
    // is its floor, and cheap.
    // (The column is shifted to 1 .. width + 2 and back.)
    auto column = [&](double dx) { return std::clamp((dx + double(width) - 1) / 2, -1.0, double(width)) + 2; };
    auto floorColumn = [&](double dx) { return int32_t(column(dx)) - 2; };
    const int32_t top = width + 4;  // ceil(c) = top - floor(top - c)
    auto ceilColumn = [&](double dx) { return top - int32_t(double(top) - column(dx)) - 2; };
    std::vector<BandRun> runs;
    for (int32_t row = canvas.firstRow; row < canvas.endRow; ++row) {
        const int64_t dy = canvas.RowPixel(row).dy;
        runs.clear();
        auto add = [&](int32_t from, int32_t to, uint32_t band) {
            if (from >= to) return;
            if (!runs.empty() && runs.back().band == band && runs.back().to == from)
                runs.back().to = to;
            else
                runs.push_back({from, to, band});
        };
        auto exact = [&](int32_t x) {
            const Pixel px{0, 0, 2 * int64_t(x) + 1 - width, dy};
            add(x, x + 1, bandOf(ConicalAngle(px)));
        };
        if (dy == 0) {  // the middle row lies on the rays of three and nine o'clock
            for (int32_t x = 0; x < width; ++x) exact(x);
        } else {
            const std::vector<RayCrossing>& crossings = dy < 0 ? upper : lower;
            const double distance = double(dy < 0 ? -dy : dy);
            // The first crossing whose margin reaches the row.
            size_t k = size_t(std::partition_point(crossings.begin(), crossings.end(),
                                                   [&](const RayCrossing& c) {
                                                       return floorColumn(distance * c.highSlope) < 0;
                                                   }) -
                              crossings.begin());
            uint32_t band = k > 0 ? crossings[k - 1].after : (dy < 0 ? upperStart : lowerStart);
            int32_t x = 0;
            for (; k < crossings.size() && x < width; ++k) {
                const RayCrossing& c = crossings[k];
                const int32_t first = ceilColumn(distance * c.lowSlope);
                if (first >= width) break;
                const int32_t last = floorColumn(distance * c.highSlope);
                add(x, first, band);
                x = std::max(x, first);
                for (; x <= last && x < width; ++x) exact(x);
                band = c.after;
            }
            add(x, width, band);
        }
        WriteRuns(canvas, canvas.Row(row), runs);
    }
}

void FillConical(const Canvas& canvas, BandFunction) {
    const uint32_t bands = uint32_t(canvas.frame.bands);
    // angle * n stays below 2^32: the division by the full turn is a shift.
    auto bandOf = [bands](uint32_t angle) { return angle * bands / kFullTurn; };
    std::vector<uint32_t> candidates;
    for (uint64_t b = 1; b < bands; ++b) candidates.push_back(uint32_t((b * kFullTurn + bands - 1) / bands));
    FillAngleRuns(canvas, BandEdges(candidates, bandOf), bandOf);
}

void FillAngular(const Canvas& canvas, BandFunction) {
    const uint32_t bands = uint32_t(canvas.frame.bands), half = kFullTurn / 2;
    auto bandOf = [bands, half](uint32_t angle) {
        const uint32_t fromTop = angle > half ? kFullTurn - angle : angle;
        return std::min(bands - 1, fromTop * bands / half);
    };
    std::vector<uint32_t> candidates;
    for (uint64_t b = 1; b < bands; ++b) {
        const uint32_t threshold = uint32_t((b * half + bands - 1) / bands);
        candidates.push_back(threshold);
        candidates.push_back(kFullTurn - threshold + 1);
    }
    FillAngleRuns(canvas, BandEdges(candidates, bandOf), bandOf);
}

// Four lanes of single floats (SSE2 on every build of the toolkit).
constexpr int32_t kLanes = 4;
using Lanes = float __attribute__((vector_size(4 * kLanes)));
using LaneInts = int32_t __attribute__((vector_size(4 * kLanes)));

// The directions of (x, y) as atan2(y, x) in turns, [0, 1), to within 1e-6
// radians: the arctangent on [0, 1] a least-squares polynomial (its worst
// error 2.7e-7) in single floats (which add about 1e-7); (0, 0) gives 0.
// inverseX and inverseY: 1 / |x| and 1 / |y| (0 where that is 0), so that
// no division is made.
Lanes DirectionTurns(float x, Lanes y, float inverseX, Lanes inverseY) {
    const float ax = x < 0 ? -x : x;
    const Lanes ay = y < 0 ? -y : y;
    const LaneInts steep = ay > ax;
    const Lanes t = steep ? ax * inverseY : ay * inverseX, t2 = t * t;
    const float kRadianTurns = float(1 / kTurnRadians);
    Lanes turns = kRadianTurns * t *
                  (0.9999966347006731f +
                   t2 * (-0.3331830289944681f +
                         t2 * (0.19813213509068933f +
                               t2 * (-0.13247522771630474f +
                                     t2 * (0.07981120495622691f +
                                           t2 * (-0.03372593810418893f + t2 * 0.00684262489758247f))))));
    turns = steep ? 0.25f - turns : turns;
    if (x < 0) turns = 0.5f - turns;
    turns = y < 0 ? 1.0f - turns : turns;
    return turns >= 1.0f ? turns - 1.0f : turns;
}

// Square roots of four lanes, correctly rounded.
Lanes SquareRoots(Lanes values) {
#if defined(__SSE__)
    return Lanes(_mm_sqrt_ps(__m128(values)));
#else
    for (int32_t lane = 0; lane < kLanes; ++lane) values[lane] = std::sqrt(values[lane]);
    return values;
#endif
}

// Whether any lane of a comparison's result is set.
bool AnyLane(LaneInts mask) {
#if defined(__SSE__)
    return _mm_movemask_ps(__m128(mask)) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

// The exact band is floor(n frac(angle / turn + 2 radius / reach)), as the
// integers below compute it: phase = (angle reach + 2 radius turn) mod (turn
// reach), band = phase n / (turn reach). With k = 2 radius mod reach the
// second term is k turn, and floor(phase n / turn) = floor(angle reach n /
// turn) + k n: a 32-bit division by reach. That routine decides only the
// pixels whose first guess, from the true direction (DirectionTurns) and the
// same radius, lies within what the direction's error (kAngleMargin of
// DirectionAngle's units) and the rounding of the angle term (below 1 /
// reach of a band) can move across a band's edge; the others' band is the
// guess. Each pixel's radius is the truncated square root of single
// floats, made exact by comparing squares: no pixel waits for the one
// before it.
//
// Turned by half a turn about the centre, a pixel's direction moves by
// exactly half a turn (DirectionAngle is exact on the axes and turns the
// left half plane over) and its radius stays: its phase moves by half the
// period, so with an even number of bands its band by half of them. A row
// and the row mirrored about the centre are therefore one computation, the
// mirrored row written right to left from the bands shifted by n / 2.
void FillSpiral(const Canvas& canvas, BandFunction) {
    const Frame& f = canvas.frame;
    const uint32_t reach = uint32_t(f.reach), bands = uint32_t(f.bands);
    if (reach == 0) {
        FillRows(canvas, canvas.colors[0]);
        return;
    }
    const uint64_t angleFactor = uint64_t(reach) * bands;
    const uint32_t wrap = reach * bands;
    const int32_t width = canvas.Width();
    const int32_t padded = (width + kLanes - 1) / kLanes * kLanes;
    const float inverseReach = float(1.0 / reach);
    // The guess's own rounding (single floats, below 1e-6 of a turn) and a
    // wide margin on top of the exact routine's.
    const float edge = float(bands * ((kAngleMargin + 32) / kFullTurn) + 1.0 / reach);
    std::vector<float> offsets(static_cast<size_t>(padded)), inverses(static_cast<size_t>(padded));
    for (int32_t x = 0; x < padded; ++x) {
        const int32_t dx = 2 * x + 1 - width;
        offsets[size_t(x)] = float(dx);
        inverses[size_t(x)] = dx == 0 ? 0.0f : float(1.0 / (dx < 0 ? -dx : dx));
    }
    const bool halfTurnShifts = bands % 2 == 0;
    uint32_t shiftedColors[kMaxGradientSteps];
    for (uint32_t band = 0; band < bands; ++band) shiftedColors[band] = canvas.colors[(band + bands / 2) % bands];
    std::vector<int32_t> rowBands(static_cast<size_t>(padded));
    const LaneInts reaches = LaneInts{} + int32_t(reach);
    for (int32_t row = canvas.firstRow; row < canvas.endRow; ++row) {
        const int32_t mirror = canvas.Height() - 1 - row;
        const bool paired = halfTurnShifts && mirror != row && mirror >= canvas.firstRow && mirror < canvas.endRow;
        if (paired && mirror < row) continue;  // painted with its mirror
        const int32_t dy = int32_t(canvas.RowPixel(row).dy);
        const float up = -float(dy), inverseUp = dy == 0 ? 0.0f : float(1.0 / (dy < 0 ? -dy : dy));
        const float dy2 = float(dy) * float(dy);
        for (int32_t x0 = 0; x0 < width; x0 += kLanes) {
            Lanes dxs, inverseDxs;
            std::memcpy(&dxs, &offsets[size_t(x0)], sizeof dxs);
            std::memcpy(&inverseDxs, &inverses[size_t(x0)], sizeof inverseDxs);
            const Lanes roots = SquareRoots(dxs * dxs + dy2);
            // The root's integer part is the radius unless the root lies
            // within its rounding (below 0.002 for every size) of an integer.
            const LaneInts radii = __builtin_convertvector(roots, LaneInts);
            const Lanes fraction = roots - __builtin_convertvector(radii, Lanes);
            const LaneInts nearInteger = (fraction < 0.003f) | (fraction > 0.997f);
            LaneInts twice = 2 * radii;  // radius <= reach
            twice -= reaches & (twice >= reaches);
            twice -= reaches & (twice >= reaches);
            // Clockwise from straight up: up is the x of the direction, dx its y.
            Lanes turns = DirectionTurns(up, dxs, inverseUp, inverseDxs) +
                          __builtin_convertvector(twice, Lanes) * inverseReach;
            turns = turns >= 1.0f ? turns - 1.0f : turns;
            const Lanes guess = turns * float(bands);
            const LaneInts whole = __builtin_convertvector(guess, LaneInts);
            const Lanes part = guess - __builtin_convertvector(whole, Lanes);
            std::memcpy(&rowBands[size_t(x0)], &whole, sizeof whole);
            const LaneInts exact = nearInteger | ~((part > edge) & (part < 1.0f - edge));
            if (!AnyLane(exact)) continue;
            for (int32_t lane = 0; lane < kLanes && x0 + lane < width; ++lane) {
                if (exact[lane] == 0) continue;
                const int32_t dx = 2 * (x0 + lane) + 1 - width;
                const uint32_t distance2 = uint32_t(dx * dx) + uint32_t(dy * dy);  // below 2^30
                uint32_t radius = uint32_t(radii[lane]);  // off by at most one
                while (radius * radius > distance2) --radius;
                while ((radius + 1) * (radius + 1) <= distance2) ++radius;
                const uint32_t angle = ConicalAngle(Pixel{0, 0, dx, dy});
                uint32_t scaled = uint32_t((uint64_t(angle) * angleFactor) >> 24) + (2 * radius % reach) * bands;
                if (scaled >= wrap) scaled -= wrap;
                rowBands[size_t(x0 + lane)] = int32_t(scaled / reach);
            }
        }
        PixelWord* out = canvas.Row(row);
        for (int32_t x = 0; x < width; ++x) out[x] = canvas.colors[rowBands[size_t(x)]];
        if (!paired) continue;
        PixelWord* turned = canvas.Row(mirror) + (width - 1);
        for (int32_t x = 0; x < width; ++x) turned[-x] = shiftedColors[rowBands[size_t(x)]];
    }
}

struct GradientStyle {
    uint32_t code;
    BandFunction band;
    bool mirrorX;
    bool mirrorY;
    bool reversed;
    Fill fill;
};

constexpr bool kPlain = false, kMirror = true, kReverse = true;

constexpr Fill kAcross = FillByColumns, kDown = FillByRows;
constexpr Fill kDiagonal = FillDiagonalRuns<false>;
constexpr Fill kTentDiagonal = FillDiagonalRuns<true>;
constexpr Fill kDiamond = FillByMean<ColumnOffset, RowOffset>;
constexpr Fill kCircle = FillByRadius<ColumnOffsetSquared, RowOffsetSquared>;
constexpr Fill kCornerCircle = FillByRadius<ColumnSquared, RowSquared>;

constexpr GradientStyle kStyles[] = {
    {1000, LinearAcross, kPlain, kPlain, kPlain, kAcross},
    {1001, LinearAcross, kMirror, kPlain, kPlain, kAcross},
    {1002, LinearDown, kPlain, kPlain, kPlain, kDown},
    {1003, LinearDown, kPlain, kMirror, kPlain, kDown},
    {1004, LinearDiagonal, kPlain, kPlain, kPlain, kDiagonal},
    {1005, LinearDiagonal, kMirror, kMirror, kPlain, kDiagonal},
    {1006, LinearDiagonal, kMirror, kPlain, kPlain, kDiagonal},
    {1007, LinearDiagonal, kPlain, kMirror, kPlain, kDiagonal},
    {1008, TentAcross, kPlain, kPlain, kPlain, kAcross},
    {1009, TentAcross, kPlain, kPlain, kReverse, kAcross},
    {1010, TentDown, kPlain, kPlain, kPlain, kDown},
    {1011, TentDown, kPlain, kPlain, kReverse, kDown},
    {1012, TentDiagonal, kPlain, kPlain, kPlain, kTentDiagonal},
    {1013, TentDiagonal, kPlain, kPlain, kReverse, kTentDiagonal},
    {1014, TentDiagonal, kMirror, kPlain, kPlain, kTentDiagonal},
    {1015, TentDiagonal, kMirror, kPlain, kReverse, kTentDiagonal},
    {2000, Circle, kPlain, kPlain, kPlain, kCircle},
    {2001, Circle, kPlain, kPlain, kReverse, kCircle},
    {2002, Ellipse, kPlain, kPlain, kPlain, FillByNormalisedRadius<false>},
    {2003, Ellipse, kPlain, kPlain, kReverse, FillByNormalisedRadius<false>},
    {2004, CornerCircle, kPlain, kPlain, kPlain, kCornerCircle},
    {2005, CornerCircle, kMirror, kPlain, kPlain, kCornerCircle},
    {2006, CornerCircle, kPlain, kMirror, kPlain, kCornerCircle},
    {2007, CornerCircle, kMirror, kMirror, kPlain, kCornerCircle},
    {3000, Box, kPlain, kPlain, kPlain, FillByAxisBands<true>},
    {3001, Box, kPlain, kPlain, kReverse, FillByAxisBands<true>},
    {4000, Diamond, kPlain, kPlain, kPlain, kDiamond},
    {4001, Diamond, kPlain, kPlain, kReverse, kDiamond},
    {5000, Conical, kPlain, kPlain, kPlain, FillConical},
    {5001, Conical, kMirror, kPlain, kPlain, FillConical},
    {5002, Angular, kPlain, kPlain, kPlain, FillAngular},
    {5003, CylinderHorizontal, kPlain, kPlain, kPlain, kDown},
    {5004, CylinderVertical, kPlain, kPlain, kPlain, kAcross},
    {5005, Sphere, kPlain, kPlain, kPlain, FillByNormalisedRadius<true>},
    {5006, Spiral, kPlain, kPlain, kPlain, FillSpiral},
    {5007, Cross, kPlain, kPlain, kPlain, FillByAxisBands<false>},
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

bool IsPaintable(const GradientStyle* definition, int32_t width, int32_t height) {
    return definition != nullptr && width > 0 && height > 0 && width <= kMaxGradientExtent &&
           height <= kMaxGradientExtent;
}

Frame FrameOf(int32_t width, int32_t height, uint32_t steps) {
    Frame frame{width - 1, height - 1, ClampGradientSteps(steps), 0};
    frame.reach = IntegerSqrt(Square(frame.spanX) + Square(frame.spanY));
    return frame;
}

}  // namespace

bool IsGradientStyleCode(uint32_t style) { return FindStyle(style) != nullptr; }

std::vector<uint32_t> GradientStyleCodes() {
    std::vector<uint32_t> codes;
    for (const GradientStyle& style : kStyles) codes.push_back(style.code);
    return codes;
}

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

bool RenderGradientRows(int32_t width, int32_t height, int32_t firstRow, int32_t endRow, PixelRows rows,
                        uint32_t style, ColorRef start, ColorRef end, uint32_t steps) {
    const GradientStyle* definition = FindStyle(style);
    if (!IsPaintable(definition, width, height) || firstRow < 0 || firstRow > endRow || endRow > height) return false;
    if (firstRow == endRow) return true;
    Canvas canvas{rows,
                  width,
                  height,
                  firstRow,
                  endRow,
                  FrameOf(width, height, steps),
                  definition->mirrorX,
                  definition->mirrorY,
                  {}};
    const uint32_t bands = uint32_t(canvas.frame.bands);
    for (uint32_t band = 0; band < bands; ++band) {
        const ColorRef color = GradientBandColor(start, end, definition->reversed ? bands - 1 - band : band, bands);
        canvas.colors[band] = uint32_t(BlueOf(color)) | uint32_t(GreenOf(color)) << 8 | uint32_t(RedOf(color)) << 16;
    }
    definition->fill(canvas, definition->band);
    return true;
}

bool RenderGradient(PixelImage& image, uint32_t style, ColorRef start, ColorRef end, uint32_t steps) {
    // The image's rows lie bottom-up: row 0 is the last in memory.
    return RenderGradientRows(image.Width(), image.Height(), 0, image.Height(), {image.Row(0), -image.Stride()},
                              style, start, end, steps);
}

bool RenderGradientPixelByPixel(PixelImage& image, uint32_t style, ColorRef start, ColorRef end, uint32_t steps) {
    const GradientStyle* definition = FindStyle(style);
    if (!IsPaintable(definition, image.Width(), image.Height())) return false;
    const Frame frame = FrameOf(image.Width(), image.Height(), steps);
    const int32_t width = image.Width(), height = image.Height();
    for (int32_t row = 0; row < height; ++row) {
        Pixel px{};
        px.y = definition->mirrorY ? height - 1 - row : row;
        px.dy = 2 * px.y + 1 - height;
        for (int32_t column = 0; column < width; ++column) {
            px.x = definition->mirrorX ? width - 1 - column : column;
            px.dx = 2 * px.x + 1 - width;
            uint32_t band = definition->band(frame, px);
            if (definition->reversed) band = uint32_t(frame.bands) - 1 - band;
            image.Set(column, row, GradientBandColor(start, end, band, uint32_t(frame.bands)));
        }
    }
    return true;
}

}  // namespace qv::effects
