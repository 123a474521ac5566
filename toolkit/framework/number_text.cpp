/*
 * Converts between edit-box text and 32-bit numbers; both readers share one parser that trims
 * blanks, takes the sign and gathers digits in 64 bits, each passing its own magnitude limit.
 */
#include "qv/framework/number_text.h"

namespace qv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Digits between the blanks, with an optional minus sign when allowed;
// the magnitude saturates above limit so that overflow is detectable.
bool ParseDigits(const std::string& text, bool allowMinus, bool& negative, uint64_t& magnitude,
                 uint64_t limit) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    negative = false;
    if (allowMinus && begin < end && text[begin] == '-') {
        negative = true;
        ++begin;
    }
    // Catches empty text, blanks alone and a lone minus, which would otherwise pass as 0.
    if (begin == end) return false;
    magnitude = 0;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        // Growth stops once past limit, so even a very long text cannot wrap the 64-bit value,
        // while later characters are still checked as digits.
        if (magnitude <= limit) magnitude = magnitude * 10 + uint64_t(c - '0');
    }
    return magnitude <= limit;
}

}  // namespace

std::optional<uint32_t> ReadUnsignedNumber(const std::string& text) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ParseDigits(text, false, negative, magnitude, UINT32_MAX)) return std::nullopt;
    return uint32_t(magnitude);
}

std::optional<int32_t> ReadSignedNumber(const std::string& text) {
    bool negative = false;
    uint64_t magnitude = 0;
    // The limit is 2147483648 so that "-2147483648" is read; the next check refuses that magnitude
    // without a minus.
    if (!ParseDigits(text, true, negative, magnitude, uint64_t(INT32_MAX) + 1)) return std::nullopt;
    if (!negative && magnitude > uint64_t(INT32_MAX)) return std::nullopt;
    // Negated in 64 bits because 2147483648 does not fit int32_t.
    return negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
}

std::string UnsignedNumberText(uint32_t value) { return std::to_string(value); }

std::string SignedNumberText(int32_t value) { return std::to_string(value); }

}  // namespace qv
