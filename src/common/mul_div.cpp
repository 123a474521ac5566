/*
 * Scales an integer by a fraction on 64-bit magnitudes, with the sign put back at the end.
 */
#include "mul_div.h"

#include <cstdlib>

namespace qv {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    const bool negative = (product < 0) != (c < 0);
    const uint64_t magnitude = uint64_t(product < 0 ? -product : product);
    const uint64_t divisor = uint64_t(c < 0 ? -int64_t(c) : int64_t(c));
    // Half the divisor rounds halves away from zero: 7 * 1 / 2 becomes (7 + 1) / 2 = 4.
    const uint64_t rounded = (magnitude + divisor / 2) / divisor;
    if (negative ? rounded > uint64_t(INT32_MAX) + 1 : rounded > uint64_t(INT32_MAX)) return -1;
    return negative ? int32_t(-int64_t(rounded)) : int32_t(rounded);
}

}  // namespace qv
