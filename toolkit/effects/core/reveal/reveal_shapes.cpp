// Keys are progress values in the units listed in effect_variant.cpp.
// Positions measured from a centre use doubled coordinates (2x + 1 - width
// is the pixel centre's offset in half pixels), so that odd and even sizes
// stay symmetric without fractions. Sizes relative to the image use M, the
// larger side, so that a family takes about as many steps whatever the
// image's proportions.
#include "core/reveal/reveal_shapes.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/image/fixed_math.h"
#include "core/reveal/pseudo_random.h"

namespace qv::effects {

namespace {

using Map = RevealMap;

int64_t Abs(int64_t value) { return value < 0 ? -value : value; }

// ---- sweeps --------------------------------------------------------------------

bool IsHorizontal(Sweep sweep) { return sweep == Sweep::LeftToRight || sweep == Sweep::RightToLeft; }

// Extent along the sweep and across it.
int32_t AlongExtent(Sweep sweep, const Map& map) { return IsHorizontal(sweep) ? map.Width() : map.Height(); }
int32_t AcrossExtent(Sweep sweep, const Map& map) { return IsHorizontal(sweep) ? map.Height() : map.Width(); }

// Distance of a pixel from the side the sweep starts at.
uint32_t AlongOf(Sweep sweep, const Map& map, int32_t x, int32_t y) {
    switch (sweep) {
    case Sweep::LeftToRight: return uint32_t(x);
    case Sweep::RightToLeft: return uint32_t(map.Width() - 1 - x);
    case Sweep::TopToBottom: return uint32_t(y);
    case Sweep::BottomToTop: return uint32_t(map.Height() - 1 - y);
    }
    return 0;
}

uint32_t AcrossOf(Sweep sweep, int32_t x, int32_t y) { return uint32_t(IsHorizontal(sweep) ? y : x); }

// Band of `count` equal bands that position p of an extent falls into.
uint32_t BandOf(uint32_t p, uint32_t count, int32_t extent) {
    return uint32_t(uint64_t(p) * count / uint64_t(extent));
}

// ---- boxes ----------------------------------------------------------------------

struct AnchorPoint {
    int64_t x2;  // doubled coordinates: 0 the left edge, width the centre, 2 width the right edge
    int64_t y2;
};

AnchorPoint AnchorOf(Anchor anchor, int32_t width, int32_t height) {
    switch (anchor) {
    case Anchor::Centre: return {width, height};
    case Anchor::TopLeft: return {0, 0};
    case Anchor::TopRight: return {2 * int64_t(width), 0};
    case Anchor::BottomRight: return {2 * int64_t(width), 2 * int64_t(height)};
    case Anchor::BottomLeft: return {0, 2 * int64_t(height)};
    }
    return {0, 0};
}

// Progress at which a box growing from `anchor` of a width x height area
// reaches (x, y). Each side moves so that it reaches its edge at progress
// M, or at 2 M / 3 on the axis that goes 1.5 times as fast (not twice: that
// axis would be done exactly half way, where boxes from two corners on it
// would then look alike).
uint32_t BoxKey(Anchor anchor, BoxSpeed speed, int32_t x, int32_t y, int32_t width, int32_t height) {
    const AnchorPoint a = AnchorOf(anchor, width, height);
    const int64_t reachX = anchor == Anchor::Centre ? width : 2 * int64_t(width);
    const int64_t reachY = anchor == Anchor::Centre ? height : 2 * int64_t(height);
    const int64_t m = std::max(width, height);
    // Speeds in halves: 2 is the image's proportions, 3 half as fast again.
    const int64_t speedX = speed == BoxSpeed::WidthFirst ? 3 : 2;
    const int64_t speedY = speed == BoxSpeed::HeightFirst ? 3 : 2;
    const int64_t keyX = 2 * Abs(2 * int64_t(x) + 1 - a.x2) * m / (reachX * speedX);
    const int64_t keyY = 2 * Abs(2 * int64_t(y) + 1 - a.y2) * m / (reachY * speedY);
    return uint32_t(std::max(keyX, keyY));
}

// ---- the families ---------------------------------------------------------------

void Fill(const ScanLinesVariant& v, Map& map) {
    // Even lines first, in order, then the odd ones.
    auto rank = [](int32_t line, int32_t count) {
        return uint32_t(line % 2 == 0 ? line / 2 : (count + 1) / 2 + line / 2);
    };
    if (v.columns)
        map.Fill([&](int32_t x, int32_t) { return rank(x, map.Width()); });
    else
        map.Fill([&](int32_t, int32_t y) { return rank(y, map.Height()); });
}

void Fill(const WipeVariant& v, Map& map) {
    const uint32_t along = uint32_t(AlongExtent(v.sweep, map));
    const int32_t across = AcrossExtent(v.sweep, map);
    const uint32_t bands = std::max<uint32_t>(v.bandCount, 1);
    // Staggered bands start one lag apart, the last when the first is about half way.
    const uint32_t lag = bands > 1 ? std::max<uint32_t>(1, along / (2 * (bands - 1))) : 0;
    map.Fill([&](int32_t x, int32_t y) {
        const uint32_t u = AlongOf(v.sweep, map, x, y);
        const uint32_t band = BandOf(AcrossOf(v.sweep, x, y), bands, across);
        switch (v.bands) {
        case WipeBands::Single: return u;
        case WipeBands::Alternating: return band % 2 == 1 ? along - 1 - u : u;
        case WipeBands::Staggered: return u + band * lag;
        case WipeBands::ReverseStaggered: return u + (bands - 1 - band) * lag;
        }
        return u;
    });
}

void Fill(const DoorsVariant& v, Map& map) {
    const int64_t w = map.Width(), h = map.Height(), m = std::max(w, h);
    map.Fill([&](int32_t x, int32_t y) {
        const int64_t offsetX = Abs(2 * int64_t(x) + 1 - w);  // 0 or 1 on the middle line(s)
        const int64_t offsetY = Abs(2 * int64_t(y) + 1 - h);
        switch (v.kind) {
        case DoorKind::Horizontal: return uint32_t(offsetX / 2);
        case DoorKind::Vertical: return uint32_t(offsetY / 2);
        case DoorKind::Cross: return uint32_t(std::min(offsetX * m / w, offsetY * m / h) / 2);
        }
        return 0u;
    });
    if (v.closing) map.Reverse();
}

void Fill(const BoxVariant& v, Map& map) {
    map.Fill([&](int32_t x, int32_t y) { return BoxKey(v.anchor, v.speed, x, y, map.Width(), map.Height()); });
    if (v.shrinking) map.Reverse();
}

void Fill(const BlindsVariant& v, Map& map) {
    const int64_t extent = v.horizontalSlats ? map.Height() : map.Width();
    const int64_t slats = std::max<uint32_t>(v.slats, 1);
    map.Fill([&](int32_t x, int32_t y) {
        const int64_t p = v.horizontalSlats ? y : x;
        const int64_t slat = p * slats / extent;
        const int64_t start = (slat * extent + slats - 1) / slats;  // first p of the slat
        const int64_t end = ((slat + 1) * extent + slats - 1) / slats;
        const int64_t offset = p - start, width = end - start;
        switch (v.opening) {
        case BlindOpening::Forward: return uint32_t(offset);
        case BlindOpening::Backward: return uint32_t(width - 1 - offset);
        case BlindOpening::FromMiddles: return uint32_t(Abs(2 * offset + 1 - width) / 2);
        }
        return 0u;
    });
}

// Where a block of a columns x rows grid lies on its ring: the ring (0 the
// outermost) and the distance walked clockwise round it from the ring's top
// left block. An innermost ring one block thick is walked along its length.
struct RingPlace {
    uint64_t ring;
    uint64_t walked;
};

RingPlace RingPlaceOf(uint64_t column, uint64_t row, uint64_t columns, uint64_t rows) {
    const uint64_t ring = std::min({column, row, columns - 1 - column, rows - 1 - row});
    const uint64_t width = columns - 1 - 2 * ring, height = rows - 1 - 2 * ring;
    const uint64_t right = columns - 1 - ring, bottom = rows - 1 - ring;
    if (width == 0) return {ring, row - ring};                                  // a vertical line
    if (height == 0 || row == ring) return {ring, column - ring};              // a line, or the top edge
    if (column == right) return {ring, width + row - ring};                     // right edge
    if (row == bottom) return {ring, width + height + right - column};          // bottom edge
    return {ring, 2 * width + height + bottom - row};                           // left edge
}

// Rank of every block of the grid in the variant's order (row-major index).
std::vector<uint32_t> RankBlocks(const BlocksVariant& v) {
    const uint64_t columns = std::max<uint32_t>(v.columns, 1), rows = std::max<uint32_t>(v.rows, 1);
    const uint64_t last = columns * rows - 1, innermost = (std::min(columns, rows) - 1) / 2;
    const uint64_t ringLength = 2 * (columns + rows);  // more than any ring's walk
    auto sortKey = [&](uint64_t column, uint64_t row) -> uint64_t {
        switch (v.order) {
        case BlockOrder::RowsFromTop: return row * columns + column;
        case BlockOrder::RowsFromBottom: return last - (row * columns + column);
        case BlockOrder::ColumnsFromLeft: return column * rows + row;
        case BlockOrder::ColumnsFromRight: return last - (column * rows + row);
        case BlockOrder::Diagonals: {
            // Within a diagonal, from its middle block outwards.
            const uint64_t diagonal = row + column;
            const uint64_t first = diagonal + 1 > rows ? diagonal + 1 - rows : 0;
            const uint64_t final = std::min(columns - 1, diagonal);
            const uint64_t twice = 2 * column, middle = first + final;
            const uint64_t offCentre = twice > middle ? twice - middle : middle - twice;
            return (diagonal * 2 * columns + offCentre) * columns + column;
        }
        case BlockOrder::Checkerboard: return (row + column) % 2 * columns * rows + row * columns + column;
        case BlockOrder::RingsFromCentre: {
            const RingPlace place = RingPlaceOf(column, row, columns, rows);
            return (innermost - place.ring) * ringLength + place.walked;
        }
        case BlockOrder::RingsFromEdges: {
            const RingPlace place = RingPlaceOf(column, row, columns, rows);
            return place.ring * ringLength + place.walked;
        }
        }
        return 0;
    };
    std::vector<uint32_t> byOrder(size_t(columns * rows));
    std::iota(byOrder.begin(), byOrder.end(), 0u);
    std::sort(byOrder.begin(), byOrder.end(), [&](uint32_t a, uint32_t b) {
        return sortKey(a % columns, a / columns) < sortKey(b % columns, b / columns);
    });
    std::vector<uint32_t> rank(byOrder.size());
    for (uint32_t position = 0; position < byOrder.size(); ++position) rank[byOrder[position]] = position;
    return rank;
}

void Fill(const BlocksVariant& v, Map& map) {
    const uint32_t columns = std::max<uint32_t>(v.columns, 1), rows = std::max<uint32_t>(v.rows, 1);
    const std::vector<uint32_t> rank = RankBlocks(v);
    map.Fill([&](int32_t x, int32_t y) {
        return rank[BandOf(uint32_t(y), rows, map.Height()) * columns + BandOf(uint32_t(x), columns, map.Width())];
    });
}

void Fill(const DissolveVariant& v, Map& map) {
    const int32_t size = int32_t(std::max<uint32_t>(v.size, 1));
    int32_t cellWidth = size, cellHeight = size, brickShift = 0;
    switch (v.shape) {
    case DissolveShape::Squares: break;
    case DissolveShape::Bricks: cellWidth = 2 * size, brickShift = size; break;  // odd rows shifted half a brick
    case DissolveShape::HorizontalLines: cellWidth = std::max(map.Width(), 1); break;
    case DissolveShape::VerticalLines: cellHeight = std::max(map.Height(), 1); break;
    }
    const int64_t columns = (int64_t(map.Width()) + brickShift + cellWidth - 1) / cellWidth;
    const int64_t rows = (int64_t(map.Height()) + cellHeight - 1) / cellHeight;
    auto cellOf = [&](int32_t x, int32_t y) {
        const int64_t row = y / cellHeight;
        const int64_t shift = row % 2 == 1 ? brickShift : 0;
        return uint32_t(row * columns + (x + shift) / cellWidth);
    };

    // Cells that a shifted row leaves out get no rank, so that every step
    // of progress uncovers a cell.
    std::vector<uint8_t> used(size_t(columns * rows), 0);
    map.Fill([&](int32_t x, int32_t y) {
        const uint32_t cell = cellOf(x, y);
        used[cell] = 1;
        return cell;
    });
    std::vector<uint32_t> order(used.size());
    std::iota(order.begin(), order.end(), 0u);
    PseudoRandom random(v.seed);
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(uint32_t(i))]);
    std::vector<uint32_t> rank(used.size(), 0);
    uint32_t next = 0;
    for (uint32_t cell : order)
        if (used[cell]) rank[cell] = next++;
    map.Fill([&](int32_t x, int32_t y) { return rank[map.Key(x, y)]; });
}

void Fill(const SpiralVariant& v, Map& map) {
    // A clockwise path of bands from the outside in; a key is the distance
    // travelled along the path when the band's front passes the pixel.
    const int32_t thickness = std::max(1, (std::min(map.Width(), map.Height()) + 15) / 16);
    int32_t left = 0, top = 0, right = map.Width(), bottom = map.Height();
    uint32_t travelled = 0;
    auto band = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, auto along) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) map.SetKey(x, y, travelled + along(x, y));
    };
    while (left < right && top < bottom) {
        int32_t t = std::min(thickness, bottom - top);
        band(left, top, right, top + t, [&](int32_t x, int32_t) { return uint32_t(x - left); });
        travelled += uint32_t(right - left);
        top += t;
        if (top >= bottom) break;

        t = std::min(thickness, right - left);
        band(right - t, top, right, bottom, [&](int32_t, int32_t y) { return uint32_t(y - top); });
        travelled += uint32_t(bottom - top);
        right -= t;
        if (left >= right) break;

        t = std::min(thickness, bottom - top);
        band(left, bottom - t, right, bottom, [&](int32_t x, int32_t) { return uint32_t(right - 1 - x); });
        travelled += uint32_t(right - left);
        bottom -= t;
        if (top >= bottom) break;

        t = std::min(thickness, right - left);
        band(left, top, left + t, bottom, [&](int32_t, int32_t y) { return uint32_t(bottom - 1 - y); });
        travelled += uint32_t(bottom - top);
        left += t;
    }
    // Walked backwards, the inward clockwise path is the outward anticlockwise one.
    if (v.outwards) map.Reverse();
}

void Fill(const DiagonalVariant& v, Map& map) {
    const int64_t w = map.Width(), h = map.Height(), m = std::max(w, h);
    const bool fromLeft = v.corner == Anchor::TopLeft || v.corner == Anchor::BottomLeft;
    const bool fromTop = v.corner == Anchor::TopLeft || v.corner == Anchor::TopRight;
    map.Fill([&](int32_t x, int32_t y) {
        const int64_t dx = fromLeft ? x : w - 1 - x;
        const int64_t dy = fromTop ? y : h - 1 - y;
        return uint32_t(dx * m / w + dy * m / h);
    });
}

void Fill(const IrisVariant& v, Map& map) {
    const int64_t w = map.Width(), h = map.Height(), m = std::max(w, h);
    map.Fill([&](int32_t x, int32_t y) {
        const int64_t dx = 2 * int64_t(x) + 1 - w, dy = 2 * int64_t(y) + 1 - h;
        switch (v.shape) {
        case IrisShape::Circle: return uint32_t(IntegerSqrt(uint64_t(dx * dx + dy * dy)) / 2);
        case IrisShape::Ellipse: {
            const int64_t ex = dx * m / w, ey = dy * m / h;
            return uint32_t(IntegerSqrt(uint64_t(ex * ex + ey * ey)) / 2);
        }
        case IrisShape::Diamond: return uint32_t((Abs(dx) * m / w + Abs(dy) * m / h) / 2);
        case IrisShape::CornerCircle: return uint32_t(IntegerSqrt(uint64_t(int64_t(x) * x + int64_t(y) * y)));
        }
        return 0u;
    });
    if (v.closing) map.Reverse();
}

// The hands sweep the rim at an even pace: a pixel's place on the clock is
// where the ray from the centre through it meets the rim, measured along
// the rim clockwise from 3 o'clock. In doubled coordinates the rim is the
// rectangle |x| = w, |y| = h, 4 (w + h) long; 3, 6, 9 and 12 o'clock lie a
// quarter of it apart. One integer division per pixel.
uint64_t RimPosition(int64_t dx, int64_t dy, int64_t w, int64_t h) {
    if (dx == 0 && dy == 0) return 0;
    if (Abs(dx) * h >= Abs(dy) * w) {  // meets the left or right edge
        const int64_t y = dy * w / Abs(dx);  // -h .. h
        if (dx > 0) return uint64_t(y >= 0 ? y : 4 * (w + h) + y);
        return uint64_t(2 * (w + h) - y);
    }
    const int64_t x = dx * h / Abs(dy);  // -w .. w: meets the top or bottom edge
    return uint64_t(dy > 0 ? h + w - x : 3 * (h + w) + x);
}

uint64_t RimPositionOfHour(uint32_t hour, int64_t w, int64_t h) {
    switch (hour) {
    case 3: return 0;
    case 6: return uint64_t(w + h);
    case 9: return uint64_t(2 * (w + h));
    default: return uint64_t(3 * (w + h));  // 12 o'clock
    }
}

void Fill(const ClockVariant& v, Map& map) {
    const int64_t w = map.Width(), h = map.Height();
    const uint64_t rim = uint64_t(4 * (w + h));
    const uint64_t start = RimPositionOfHour(v.startHour, w, h);
    const uint64_t share = rim / std::max<uint32_t>(v.hands, 1);  // each hand's stretch of the rim
    map.Fill([&](int32_t x, int32_t y) {
        const uint64_t place = RimPosition(2 * int64_t(x) + 1 - w, 2 * int64_t(y) + 1 - h, w, h);
        const uint64_t clockwise = (place + rim - start) % rim % share;  // from the hand behind
        uint64_t swept = clockwise;
        if (v.bothWays)
            swept = std::min(clockwise, share - clockwise);  // from the nearer hand
        else if (v.anticlockwise)
            swept = (share - clockwise) % share;
        return uint32_t(swept / 2);  // doubled units to pixels of the rim
    });
}

void Fill(const SnakeVariant& v, Map& map) {
    // The bands lie across the snake's start side; the path runs along each
    // band, turning back at its end.
    const bool rows = !IsHorizontal(v.from);
    const Sweep bandSweep = v.from;  // which band comes first
    const Sweep pathSweep = rows ? Sweep::LeftToRight : Sweep::TopToBottom;
    const uint32_t length = uint32_t(AlongExtent(pathSweep, map));
    const int32_t depth = AlongExtent(bandSweep, map);
    const uint32_t bands = std::max<uint32_t>(v.bands, 1);
    map.Fill([&](int32_t x, int32_t y) {
        const uint32_t band = BandOf(AlongOf(bandSweep, map, x, y), bands, depth);
        const uint32_t u = AlongOf(pathSweep, map, x, y);
        return band * length + (band % 2 == 1 ? length - 1 - u : u);
    });
}

void Fill(const DripsVariant& v, Map& map) {
    const uint32_t along = uint32_t(AlongExtent(v.direction, map));
    const int32_t across = AcrossExtent(v.direction, map);
    const uint32_t strips = std::max<uint32_t>(v.strips, 1);
    std::vector<uint32_t> lags(strips);
    PseudoRandom random(v.seed);
    for (uint32_t& lag : lags) lag = random.Below(along / 2 + 1);
    map.Fill([&](int32_t x, int32_t y) {
        return lags[BandOf(AcrossOf(v.direction, x, y), strips, across)] + AlongOf(v.direction, map, x, y);
    });
}

void Fill(const CellsVariant& v, Map& map) {
    const int64_t n = std::max<uint32_t>(v.gridSize, 1);
    const int64_t w = map.Width(), h = map.Height();
    auto cellStart = [&](int64_t cell, int64_t extent) { return (cell * extent + n - 1) / n; };
    map.Fill([&](int32_t x, int32_t y) {
        const int64_t column = x * n / w, row = y * n / h;
        const int64_t left = cellStart(column, w), top = cellStart(row, h);
        const int32_t width = int32_t(cellStart(column + 1, w) - left);
        const int32_t height = int32_t(cellStart(row + 1, h) - top);
        Anchor anchor = Anchor::Centre;
        switch (v.anchor) {
        case CellAnchor::Centres: anchor = Anchor::Centre; break;
        case CellAnchor::TopLeft: anchor = Anchor::TopLeft; break;
        case CellAnchor::TopRight: anchor = Anchor::TopRight; break;
        case CellAnchor::BottomRight: anchor = Anchor::BottomRight; break;
        case CellAnchor::BottomLeft: anchor = Anchor::BottomLeft; break;
        case CellAnchor::Alternating: anchor = (row + column) % 2 == 0 ? Anchor::TopLeft : Anchor::BottomRight; break;
        }
        return BoxKey(anchor, BoxSpeed::Proportional, int32_t(x - left), int32_t(y - top), width, height);
    });
}

void Fill(const SlideVariant& v, Map& map) {
    // Where the image comes to rest: odd bands come from the opposite side.
    const uint32_t along = uint32_t(AlongExtent(v.direction, map));
    const int32_t across = AcrossExtent(v.direction, map);
    const uint32_t bands = std::max<uint32_t>(v.bandCount, 1);
    map.Fill([&](int32_t x, int32_t y) {
        const uint32_t u = AlongOf(v.direction, map, x, y);
        return BandOf(AcrossOf(v.direction, x, y), bands, across) % 2 == 1 ? along - 1 - u : u;
    });
}

void Fill(const TransformVariant&, Map&) {}

}  // namespace

void FillRevealKeys(const EffectVariant& variant, RevealMap& map) {
    if (map.Width() == 0 || map.Height() == 0) return;
    std::visit([&](const auto& v) { Fill(v, map); }, variant);
}

}  // namespace qv::effects
