// Dialog units to pixels, as MapDialogRect with the current base units.
#pragma once
#include <cstdint>

namespace qv::headless {

// a * b / c rounded to the nearest integer, halves away from zero; -1 when
// c is 0 or the result does not fit (the platform's MulDiv).
int32_t MulDivRounded(int32_t a, int32_t b, int32_t c);

void SetBaseUnits(int x, int y);
int32_t DialogUnitsToPixelsX(int32_t units);
int32_t DialogUnitsToPixelsY(int32_t units);

}  // namespace qv::headless
