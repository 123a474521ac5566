// Limits that more than one dialog's record shares.
#pragma once
#include <cstdint>

// The drop shadow's offsets of the shape and text records, in pixels:
// -kMaxShadowOffset to kMaxShadowOffset.
constexpr int32_t kMaxShadowOffset = 5000;
