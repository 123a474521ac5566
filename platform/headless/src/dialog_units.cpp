/*
 * Converts dialog units to pixels with process-wide base units, which start at the template font's
 * values.
 */
#include "dialog_units.h"

#include <atomic>
#include <cstdlib>

#include "qv/platform/dialog_template.h"

namespace qv::headless {
namespace {

std::atomic<int> gBaseX{kTemplateFontBaseUnitX};
std::atomic<int> gBaseY{kTemplateFontBaseUnitY};

}  // namespace

int32_t MulDivRounded(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    // The 64-bit product of two 32-bit values cannot overflow.
    const int64_t product = int64_t(a) * b;
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // For -30 / 4 the quotient is -7 and the remainder -2; twice 2 reaches 4, so the result is -8.
    if (2 * std::llabs(remainder) >= std::llabs(int64_t(c))) quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient > INT32_MAX || quotient < INT32_MIN) return -1;
    return int32_t(quotient);
}

void SetBaseUnits(int x, int y) {
    if (x < 1 || y < 1) return;
    gBaseX = x;
    gBaseY = y;
}

int32_t DialogUnitsToPixelsX(int32_t units) { return MulDivRounded(units, gBaseX, 4); }
int32_t DialogUnitsToPixelsY(int32_t units) { return MulDivRounded(units, gBaseY, 8); }

}  // namespace qv::headless
