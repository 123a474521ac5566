// What each effect code draws: the family of its category and the variant
// parameters, derived from the code's index i in its category. The table in
// effect_variant.cpp lists the derivation of every category.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "core/reveal/effect_catalogue.h"

namespace qv::effects {

// The side a sweep starts from, named by its direction.
enum class Sweep { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

// A point of the rectangle that boxes grow from or shrink to.
enum class Anchor { Centre, TopLeft, TopRight, BottomRight, BottomLeft };

struct ScanLinesVariant {
    bool columns;  // interlaced columns instead of rows
};

// Staggered bands start one after another from the first band across the
// sweep (the top or left one), reverse-staggered ones from the last.
enum class WipeBands { Single, Alternating, Staggered, ReverseStaggered };
struct WipeVariant {
    Sweep sweep;
    WipeBands bands;
    uint32_t bandCount;  // 1 for Single
    bool wand;
};

enum class DoorKind { Horizontal, Vertical, Cross };
struct DoorsVariant {
    DoorKind kind;
    bool closing;
};

// The box's sides move at the image's proportions, or one axis half as
// fast again until it is done.
enum class BoxSpeed { Proportional, WidthFirst, HeightFirst };
struct BoxVariant {
    Anchor anchor;
    BoxSpeed speed;
    bool shrinking;
};

enum class TransformKind { Mosaic, Blur, FadeBlack, FadeWhite, Grey, Negative, Posterise, Ripple };
struct TransformVariant {
    TransformKind kind;
    uint32_t level;  // 0 .. 32: the strength at the effect's peak
};

enum class BlindOpening { Forward, Backward, FromMiddles };
struct BlindsVariant {
    bool horizontalSlats;  // slats stacked top to bottom; else side by side
    BlindOpening opening;
    uint32_t slats;
};

enum class BlockOrder {
    RowsFromTop,         // row-major from the top left
    RowsFromBottom,      // the same backwards, from the bottom right
    ColumnsFromLeft,     // column-major from the top left
    ColumnsFromRight,    // the same backwards, from the bottom right
    Diagonals,           // diagonal by diagonal from the top left, each from its middle out
    Checkerboard,        // the blocks of one colour of a checkerboard, then the others
    RingsFromCentre,     // rectangular rings from the centre out, each clockwise
    RingsFromEdges,      // rectangular rings from the edges in, each clockwise
};
struct BlocksVariant {
    BlockOrder order;
    uint32_t columns;
    uint32_t rows;
};

enum class DissolveShape { Squares, Bricks, HorizontalLines, VerticalLines };
struct DissolveVariant {
    DissolveShape shape;
    uint32_t size;  // pixels: side of a square, height of a brick (twice as wide), thickness of a line
    uint32_t seed;
};

struct SpiralVariant {
    bool outwards;  // anticlockwise from the centre; else clockwise from the edges
};

struct DiagonalVariant {
    Anchor corner;  // never Centre
};

enum class IrisShape { Circle, Ellipse, Diamond, CornerCircle };
struct IrisVariant {
    IrisShape shape;
    bool closing;
};

// `hands` hands spaced evenly round the clock, the first at startHour,
// each sweeping its share of the turn; both-ways hands sweep half of it to
// either side.
struct ClockVariant {
    uint32_t startHour;  // 12, 3, 6 or 9
    uint32_t hands;      // 1, 2 or 4
    bool anticlockwise;
    bool bothWays;
};

struct SnakeVariant {
    Sweep from;  // LeftToRight: columns from the left; TopToBottom: rows from the top; ...
    uint32_t bands;
};

struct DripsVariant {
    Sweep direction;
    uint32_t strips;
    uint32_t seed;
};

enum class CellAnchor { Centres, TopLeft, TopRight, BottomRight, BottomLeft, Alternating };
struct CellsVariant {
    CellAnchor anchor;
    uint32_t gridSize;
};

struct SlideVariant {
    Sweep direction;     // LeftToRight: the image slides in from the left
    uint32_t bandCount;  // odd bands come from the opposite side
};

using EffectVariant =
    std::variant<ScanLinesVariant, WipeVariant, DoorsVariant, BoxVariant, TransformVariant, BlindsVariant,
                 BlocksVariant, DissolveVariant, SpiralVariant, DiagonalVariant, IrisVariant, ClockVariant,
                 SnakeVariant, DripsVariant, CellsVariant, SlideVariant>;

EffectVariant DecodeVariant(const EffectRef& effect);

// The display text of the effect, e.g. "Blinds, 8 vertical slats, left to right".
std::string DescribeEffect(const EffectRef& effect);

}  // namespace qv::effects
