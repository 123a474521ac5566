// The variants of each category, derived from the code's index i in it.
// "Progress" is what grain counts: the effect advances in steps of grain
// units of it (effect_player.h).
//
//  Category (codes)        Family and variants                                   Progress unit
//  ----------------------  ----------------------------------------------------  ---------------------
//  1 Scan lines (2)        i = 0 rows, 1 columns: the even lines in order, then  one line
//                          the odd lines
//  2 Wipes (555)           sweep = i % 4 (left to right, right to left, top to   one pixel of the edge
//                          bottom, bottom to top); r = i / 4: r = 0 one edge;
//                          else bands = 3 + (r - 1) / 3 across the sweep, mode
//                          (r - 1) % 3: alternating (odd bands sweep the other
//                          way), staggered (each band starts a little after
//                          the one before), staggered from the other side.
//                          Wand effects: 2000-2003, 2060, 2111, 2218, 2293
//  3 Doors (6)             i / 2: horizontal, vertical, cross; i % 2: opening    one pixel
//                          from the middle, closing to it
//  4 Boxes (30)            anchor = i % 5 (centre, four corners), speed =        one pixel of the
//                          (i / 5) % 3 (proportional, width first, height        larger side
//                          first: that axis 1.5 times as fast), i / 15:
//                          growing from / shrinking to it
//  5 Image transform-      kind = i % 8 (mosaic, blur, fade towards black,       one pixel of the
//    ations (264)          towards white, grey, negative, posterise, ripple),    larger side
//                          level = i / 8 (0 .. 32): how strong the peak is. The
//                          shown image turns into the transformed one and back
//  6 Blinds (526)          kind = i % 6 (vertical slats left to right, right to  one pixel of a slat
//                          left, from their middles; horizontal slats top to
//                          bottom, bottom to top, from their middles), slats =
//                          2 + i / 6
//  7 Blocks (264)          order = i % 8 (rows from the top left, from the       one block
//                          bottom right, columns from the top left, from the
//                          bottom right, diagonals, checkerboard, rings from
//                          the centre, rings from the edges); j = i / 8:
//                          columns = 3 + 2 (j % 6), rows = 3 + 2 (j / 6). Odd
//                          counts, so that no two variants are alike half way
//  8 Dissolves (260)       shape = i % 4 (squares, bricks, horizontal lines,     one square, brick or
//                          vertical lines), size = 2 + i / 4 pixels; the order   line
//                          is a fixed pseudo-random one seeded by the code
//  9 Spirals (2)           0 clockwise from the edges, 1 anticlockwise from the  one pixel of the path
//                          centre
//  10 Diagonal sweeps (4)  from the top left, top right, bottom left, bottom     one pixel of the
//                          right corner                                          larger side
//  11 Irises (7)           circle, ellipse, diamond opening and closing          one pixel of radius
//                          (i / 2, i % 2); 6: circle from the top left corner
//  12 Clock sweeps (10)    one hand clockwise from 12, 3, 6, 9 o'clock (i < 4);  one pixel of the rim
//                          two hands clockwise from 12 and 6, from 3 and 9;
//                          four hands clockwise, anticlockwise; hands both
//                          ways from 12 and 6, from 3 and 9
//  13 Snakes (8)           start = i % 4 (top, bottom, left, right), bands 3     one pixel of the path
//                          (i < 4) or 5, back and forth
//  14 Drips (8)            direction = i % 4 (down, up, right, left), strips     one pixel of a strip
//                          16 (i < 4) or 32, each starting after its own
//                          pseudo-random lag
//  15 Cells (36)           anchor = i % 6 (centres, four corners, alternating    one pixel of a cell
//                          corners), grid = 2 + i / 6: a box opens in every
//                          cell
//  16 Slides (36)          direction = i % 4 (in from the left, right, top,      one pixel of travel
//                          bottom), bands = 1 + i / 4, odd bands from the
//                          opposite side
#include "core/reveal/effect_variant.h"

#include <cstdarg>
#include <cstdio>

namespace qv::effects {

namespace {

constexpr Sweep kSweeps[] = {Sweep::LeftToRight, Sweep::RightToLeft, Sweep::TopToBottom, Sweep::BottomToTop};
constexpr Anchor kBoxAnchors[] = {Anchor::Centre, Anchor::TopLeft, Anchor::TopRight, Anchor::BottomRight,
                                  Anchor::BottomLeft};
constexpr Anchor kDiagonalCorners[] = {Anchor::TopLeft, Anchor::TopRight, Anchor::BottomLeft,
                                       Anchor::BottomRight};

EffectVariant DecodeWipe(const EffectRef& effect) {
    const uint32_t i = effect.index;
    WipeVariant wipe{kSweeps[i % 4], WipeBands::Single, 1, IsWandEffectCode(effect.code)};
    const uint32_t r = i / 4;
    if (r > 0) {
        constexpr WipeBands kModes[] = {WipeBands::Alternating, WipeBands::Staggered, WipeBands::ReverseStaggered};
        wipe.bands = kModes[(r - 1) % 3];
        wipe.bandCount = 3 + (r - 1) / 3;
    }
    return wipe;
}

EffectVariant DecodeClock(uint32_t i) {
    // Chosen so that no two are alike half way: a single hand sweeping back
    // from 3 o'clock would cover the half that one from 9 o'clock covers.
    constexpr ClockVariant kClocks[] = {
        {12, 1, false, false}, {3, 1, false, false}, {6, 1, false, false}, {9, 1, false, false},
        {12, 2, false, false}, {3, 2, false, false}, {12, 4, false, false}, {12, 4, true, false},
        {12, 2, false, true},  {3, 2, false, true},
    };
    return kClocks[i];
}

// Seeds of the pseudo-random orders: fixed per code, so that every run of
// an effect draws the same.
uint32_t SeedOf(const EffectRef& effect) { return effect.code * 2654435761u; }

}  // namespace

EffectVariant DecodeVariant(const EffectRef& effect) {
    const uint32_t i = effect.index;
    switch (effect.category->family) {
    case EffectFamily::ScanLines: return ScanLinesVariant{i == 1};
    case EffectFamily::Wipes: return DecodeWipe(effect);
    case EffectFamily::Doors: {
        constexpr DoorKind kKinds[] = {DoorKind::Horizontal, DoorKind::Vertical, DoorKind::Cross};
        return DoorsVariant{kKinds[i / 2], i % 2 == 1};
    }
    case EffectFamily::Boxes: {
        constexpr BoxSpeed kSpeeds[] = {BoxSpeed::Proportional, BoxSpeed::WidthFirst, BoxSpeed::HeightFirst};
        return BoxVariant{kBoxAnchors[i % 5], kSpeeds[(i / 5) % 3], i >= 15};
    }
    case EffectFamily::ImageTransformations: {
        constexpr TransformKind kKinds[] = {TransformKind::Mosaic,   TransformKind::Blur,
                                            TransformKind::FadeBlack, TransformKind::FadeWhite,
                                            TransformKind::Grey,     TransformKind::Negative,
                                            TransformKind::Posterise, TransformKind::Ripple};
        return TransformVariant{kKinds[i % 8], i / 8};
    }
    case EffectFamily::Blinds: {
        constexpr BlindOpening kOpenings[] = {BlindOpening::Forward, BlindOpening::Backward,
                                              BlindOpening::FromMiddles};
        return BlindsVariant{(i % 6) >= 3, kOpenings[i % 3], 2 + i / 6};
    }
    case EffectFamily::Blocks: {
        const uint32_t grid = i / 8;
        return BlocksVariant{BlockOrder(i % 8), 3 + 2 * (grid % 6), 3 + 2 * (grid / 6)};
    }
    case EffectFamily::Dissolves: return DissolveVariant{DissolveShape(i % 4), 2 + i / 4, SeedOf(effect)};
    case EffectFamily::Spirals: return SpiralVariant{i == 1};
    case EffectFamily::DiagonalSweeps: return DiagonalVariant{kDiagonalCorners[i]};
    case EffectFamily::Irises:
        if (i == 6) return IrisVariant{IrisShape::CornerCircle, false};
        return IrisVariant{IrisShape(i / 2), i % 2 == 1};
    case EffectFamily::ClockSweeps: return DecodeClock(i);
    case EffectFamily::Snakes: {
        constexpr Sweep kStarts[] = {Sweep::TopToBottom, Sweep::BottomToTop, Sweep::LeftToRight,
                                     Sweep::RightToLeft};
        return SnakeVariant{kStarts[i % 4], i < 4 ? 3u : 5u};
    }
    case EffectFamily::Drips: {
        constexpr Sweep kDirections[] = {Sweep::TopToBottom, Sweep::BottomToTop, Sweep::LeftToRight,
                                         Sweep::RightToLeft};
        return DripsVariant{kDirections[i % 4], i < 4 ? 16u : 32u, SeedOf(effect)};
    }
    case EffectFamily::Cells: return CellsVariant{CellAnchor(i % 6), 2 + i / 6};
    case EffectFamily::Slides: return SlideVariant{kSweeps[i % 4], 1 + i / 4};
    }
    return ScanLinesVariant{false};
}

// ---- display texts -----------------------------------------------------------

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[160];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

const char* SweepText(Sweep sweep) {
    switch (sweep) {
    case Sweep::LeftToRight: return "left to right";
    case Sweep::RightToLeft: return "right to left";
    case Sweep::TopToBottom: return "top to bottom";
    case Sweep::BottomToTop: return "bottom to top";
    }
    return "";
}

const char* AnchorText(Anchor anchor) {
    switch (anchor) {
    case Anchor::Centre: return "the centre";
    case Anchor::TopLeft: return "the top left corner";
    case Anchor::TopRight: return "the top right corner";
    case Anchor::BottomRight: return "the bottom right corner";
    case Anchor::BottomLeft: return "the bottom left corner";
    }
    return "";
}

std::string Describe(const ScanLinesVariant& v) {
    return v.columns ? "Scan lines, even columns then odd columns, left to right"
                     : "Scan lines, even rows then odd rows, top to bottom";
}

std::string Describe(const WipeVariant& v) {
    const char* name = v.wand ? "Wand wipe" : "Wipe";
    switch (v.bands) {
    case WipeBands::Single: return Format("%s, %s", name, SweepText(v.sweep));
    case WipeBands::Alternating:
        return Format("%s, %s, %u alternating bands", name, SweepText(v.sweep), v.bandCount);
    case WipeBands::Staggered:
    case WipeBands::ReverseStaggered: {
        const bool horizontal = v.sweep == Sweep::LeftToRight || v.sweep == Sweep::RightToLeft;
        const char* first = v.bands == WipeBands::Staggered ? (horizontal ? "top" : "left")
                                                            : (horizontal ? "bottom" : "right");
        return Format("%s, %s, %u bands staggered from the %s", name, SweepText(v.sweep), v.bandCount, first);
    }
    }
    return name;
}

std::string Describe(const DoorsVariant& v) {
    switch (v.kind) {
    case DoorKind::Horizontal:
        return v.closing ? "Doors, closing from the left and right to the middle"
                         : "Doors, opening from the middle to the left and right";
    case DoorKind::Vertical:
        return v.closing ? "Doors, closing from the top and bottom to the middle"
                         : "Doors, opening from the middle to the top and bottom";
    case DoorKind::Cross:
        return v.closing ? "Doors, four closing from the corners to the centre lines"
                         : "Doors, four opening from the centre lines to the corners";
    }
    return "Doors";
}

std::string Describe(const BoxVariant& v) {
    // A shrinking box is a growing one played backwards: its hole loses
    // height first where the growing box gains width first.
    const char* speed = "";
    if (v.speed == BoxSpeed::WidthFirst) speed = v.shrinking ? ", height first" : ", width first";
    if (v.speed == BoxSpeed::HeightFirst) speed = v.shrinking ? ", width first" : ", height first";
    return Format("Box, %s %s%s", v.shrinking ? "shrinking to" : "growing from", AnchorText(v.anchor), speed);
}

const char* Pixels(uint32_t count) { return count == 1 ? "pixel" : "pixels"; }

// The peak strength of the fading kinds, in percent: level 32 is 100 %.
uint32_t PeakPercent(uint32_t level) { return ((level + 1) * 100 + 16) / 33; }

std::string Describe(const TransformVariant& v) {
    const uint32_t percent = PeakPercent(v.level);
    switch (v.kind) {
    case TransformKind::Mosaic: return Format("Mosaic and back, blocks up to %u pixels", 2 + 2 * v.level);
    case TransformKind::Blur: return Format("Blur and back, radius up to %u %s", 1 + v.level, Pixels(1 + v.level));
    case TransformKind::FadeBlack: return Format("Fade towards black and back, %u%%", percent);
    case TransformKind::FadeWhite: return Format("Fade towards white and back, %u%%", percent);
    case TransformKind::Grey: return Format("Grey and back, %u%%", percent);
    case TransformKind::Negative: return Format("Negative and back, %u%%", percent);
    case TransformKind::Posterise: return Format("Posterise and back, down to %u levels", 2 + v.level);
    case TransformKind::Ripple: return Format("Ripple and back, up to %u %s", 1 + v.level, Pixels(1 + v.level));
    }
    return "Image transformation";
}

std::string Describe(const BlindsVariant& v) {
    const char* opening = "";
    switch (v.opening) {
    case BlindOpening::Forward: opening = v.horizontalSlats ? "top to bottom" : "left to right"; break;
    case BlindOpening::Backward: opening = v.horizontalSlats ? "bottom to top" : "right to left"; break;
    case BlindOpening::FromMiddles: opening = "opening from their middles"; break;
    }
    return Format("Blinds, %u %s slats, %s", v.slats, v.horizontalSlats ? "horizontal" : "vertical", opening);
}

std::string Describe(const BlocksVariant& v) {
    const char* order = "";
    switch (v.order) {
    case BlockOrder::RowsFromTop: order = "row by row from the top left"; break;
    case BlockOrder::RowsFromBottom: order = "row by row from the bottom right"; break;
    case BlockOrder::ColumnsFromLeft: order = "column by column from the top left"; break;
    case BlockOrder::ColumnsFromRight: order = "column by column from the bottom right"; break;
    case BlockOrder::Diagonals: order = "diagonal by diagonal from the top left"; break;
    case BlockOrder::Checkerboard: order = "checkerboard, then the other blocks"; break;
    case BlockOrder::RingsFromCentre: order = "ring by ring from the centre"; break;
    case BlockOrder::RingsFromEdges: order = "ring by ring from the edges"; break;
    }
    return Format("Blocks, %u x %u, %s", v.columns, v.rows, order);
}

std::string Describe(const DissolveVariant& v) {
    switch (v.shape) {
    case DissolveShape::Squares: return Format("Dissolve, %u-pixel squares", v.size);
    case DissolveShape::Bricks: return Format("Dissolve, %u x %u bricks", 2 * v.size, v.size);
    case DissolveShape::HorizontalLines: return Format("Dissolve, %u-pixel horizontal lines", v.size);
    case DissolveShape::VerticalLines: return Format("Dissolve, %u-pixel vertical lines", v.size);
    }
    return "Dissolve";
}

std::string Describe(const SpiralVariant& v) {
    return v.outwards ? "Spiral, anticlockwise from the centre to the edges"
                      : "Spiral, clockwise from the edges to the centre";
}

std::string Describe(const DiagonalVariant& v) { return Format("Diagonal sweep from %s", AnchorText(v.corner)); }

std::string Describe(const IrisVariant& v) {
    switch (v.shape) {
    case IrisShape::Circle: return v.closing ? "Iris, circle closing to the centre" : "Iris, circle opening from the centre";
    case IrisShape::Ellipse:
        return v.closing ? "Iris, ellipse closing to the centre" : "Iris, ellipse opening from the centre";
    case IrisShape::Diamond:
        return v.closing ? "Iris, diamond closing to the centre" : "Iris, diamond opening from the centre";
    case IrisShape::CornerCircle: return "Iris, circle opening from the top left corner";
    }
    return "Iris";
}

std::string Describe(const ClockVariant& v) {
    const char* turn = v.anticlockwise ? "anticlockwise" : "clockwise";
    const uint32_t opposite = v.startHour == 6 ? 12 : (v.startHour + 6) % 12;
    if (v.bothWays) return Format("Clock sweep, both ways from %u and %u o'clock", v.startHour, opposite);
    if (v.hands == 4) return Format("Clock sweep, four hands %s from 12, 3, 6 and 9 o'clock", turn);
    if (v.hands == 2)
        return Format("Clock sweep, two hands %s from %u and %u o'clock", turn, v.startHour, opposite);
    return Format("Clock sweep, %s from %u o'clock", turn, v.startHour);
}

std::string Describe(const SnakeVariant& v) {
    switch (v.from) {
    case Sweep::TopToBottom: return Format("Snake, %u rows from the top", v.bands);
    case Sweep::BottomToTop: return Format("Snake, %u rows from the bottom", v.bands);
    case Sweep::LeftToRight: return Format("Snake, %u columns from the left", v.bands);
    case Sweep::RightToLeft: return Format("Snake, %u columns from the right", v.bands);
    }
    return "Snake";
}

std::string Describe(const DripsVariant& v) {
    const char* direction = "";
    switch (v.direction) {
    case Sweep::TopToBottom: direction = "downwards"; break;
    case Sweep::BottomToTop: direction = "upwards"; break;
    case Sweep::LeftToRight: direction = "to the right"; break;
    case Sweep::RightToLeft: direction = "to the left"; break;
    }
    return Format("Drips, %u strips %s", v.strips, direction);
}

std::string Describe(const CellsVariant& v) {
    const char* anchor = "";
    switch (v.anchor) {
    case CellAnchor::Centres: anchor = "their centres"; break;
    case CellAnchor::TopLeft: anchor = "their top left corners"; break;
    case CellAnchor::TopRight: anchor = "their top right corners"; break;
    case CellAnchor::BottomRight: anchor = "their bottom right corners"; break;
    case CellAnchor::BottomLeft: anchor = "their bottom left corners"; break;
    case CellAnchor::Alternating: anchor = "alternating corners"; break;
    }
    return Format("Cells, %u x %u, opening from %s", v.gridSize, v.gridSize, anchor);
}

std::string Describe(const SlideVariant& v) {
    const char* side = "";
    const char* opposite = "";
    switch (v.direction) {
    case Sweep::LeftToRight: side = "the left", opposite = "the right"; break;
    case Sweep::RightToLeft: side = "the right", opposite = "the left"; break;
    case Sweep::TopToBottom: side = "the top", opposite = "the bottom"; break;
    case Sweep::BottomToTop: side = "the bottom", opposite = "the top"; break;
    }
    if (v.bandCount == 1) return Format("Slide in from %s", side);
    return Format("Slide in from %s and %s, %u bands", side, opposite, v.bandCount);
}

}  // namespace

std::string DescribeEffect(const EffectRef& effect) {
    return std::visit([](const auto& variant) { return Describe(variant); }, DecodeVariant(effect));
}

}  // namespace qv::effects
