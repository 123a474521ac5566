// Integer helpers of the painters: every pixel decision is made in integer
// arithmetic so that the native build and the DLL paint identical pixels.
#pragma once
#include <cstdint>

namespace qv::effects {

// Largest r with r * r <= value.
uint64_t IntegerSqrt(uint64_t value);

// Angles are measured in units of one full turn.
constexpr uint32_t kFullTurn = 1u << 24;

// Direction of the vector (x, y) as an angle in [0, kFullTurn), measured
// from the positive x axis towards the positive y axis (atan2(y, x) in
// turns). (0, 0) gives 0. |x| and |y| must stay below 2^24.
uint32_t DirectionAngle(int32_t x, int32_t y);

}  // namespace qv::effects
