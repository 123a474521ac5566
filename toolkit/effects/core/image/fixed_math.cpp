#include "core/image/fixed_math.h"

#include <cmath>
#include <iterator>

namespace qv::effects {

uint64_t IntegerSqrt(uint64_t value) {
    // The floating-point root is only a first guess; the corrections make the
    // result exact whatever the platform's sqrt rounds to.
    uint64_t root = uint64_t(std::sqrt(double(value)));
    if (root > 0xFFFFFFFFu) root = 0xFFFFFFFFu;
    while (root * root > value) --root;
    while (root < 0xFFFFFFFFu && (root + 1) * (root + 1) <= value) ++root;
    return root;
}

namespace {

// atan(2^-i) in units of kFullTurn, rounded; the CORDIC rotation angles.
constexpr int32_t kCordicAngles[] = {2097152, 1238021, 654136, 332050, 166669, 83416,
                                     41718,   20860,   10430,  5215,   2608,   1304,
                                     652,     326,     163,    81,     41,     20,
                                     10,      5,       3,      1,      1};

// The larger component is scaled into [2^27, 2^28): enough bits that the
// last rotations still move the vector, and with the CORDIC gain (1.65)
// every intermediate stays below 2^31.
constexpr int kCordicScaleFloorBit = 27;

}  // namespace

uint32_t DirectionAngle(int32_t x, int32_t y) {
    // The axes are answered exactly: a conical sweep starts on one of them,
    // and rounding there would move its seam by a pixel.
    if (y == 0) return x >= 0 ? 0 : kFullTurn / 2;
    if (x == 0) return y > 0 ? kFullTurn / 4 : 3 * (kFullTurn / 4);

    int32_t angle = 0;
    if (x < 0) {  // CORDIC converges within +-90 degrees: turn the left half over
        x = -x;
        y = -y;
        angle = int32_t(kFullTurn / 2);
    }
    const uint32_t larger = uint32_t(x > (y < 0 ? -y : y) ? x : (y < 0 ? -y : y));
    // The smallest power of two that lifts the larger component to the
    // floor: its leading zeros say how far it lies below 2^27 (bit 27 is the
    // floor's, so 4 leading zeros need no lift).
    const int lift = __builtin_clz(larger) - (31 - kCordicScaleFloorBit);
    const int32_t scale = lift > 0 ? int32_t(1) << lift : 1;
    int32_t vx = x * scale;
    int32_t vy = y * scale;

    // Vectoring mode: rotate the vector onto the x axis and add up the turns.
    // (>> of a negative value shifts in sign bits with GCC, the compiler of
    // every build; it is what keeps this loop cheap on 32-bit targets.)
    // Each rotation goes one way or the other as vy is above 0 or not; the
    // direction is applied as a sign mask rather than a branch, which the
    // processor could not predict from one pixel to the next.
    for (int32_t i = 0; i < int32_t(std::size(kCordicAngles)); ++i) {
        const int32_t stepX = vx >> i;
        const int32_t stepY = vy >> i;
        const int32_t down = -int32_t(vy > 0);  // all ones: rotate clockwise
        const int32_t up = ~down;
        vx += (stepY ^ up) - up;                // +stepY when down, -stepY when up
        vy += (stepX ^ down) - down;            // -stepX when down, +stepX when up
        angle += (kCordicAngles[i] ^ up) - up;  // +angle when down, -angle when up
    }
    if (angle < 0) angle += int32_t(kFullTurn);
    return uint32_t(angle) % kFullTurn;
}

}  // namespace qv::effects
