#include "text_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/mul_div.h"
#include "qv/platform/system.h"

// The list order groups related looks; the codes are the painter's.
const TextStyleEntry kTextStyles[kTextStyleCount] = {
    {1567, 0}, {1568, 1}, {1569, 8}, {1570, 2},  {1571, 9}, {1572, 3},
    {1573, 10}, {1574, 4}, {1575, 11}, {1576, 5}, {1577, 6}, {1578, 7},
};

const AlignmentEntry kAlignments1[kAlignmentCount] = {{1579, 0}, {1580, 0x10}, {1581, 0x20}};
const AlignmentEntry kAlignments2[kAlignmentCount] = {{1582, 0}, {1583, 0x100}, {1584, 0x200}};

StyleControls UsableControls(uint32_t style) {
    switch (style) {
    case 0: return {false, false, false};
    case 1: case 3: case 8: case 10: return {true, false, false};
    case 2: case 4: case 9: case 11: return {true, true, false};
    case 5: case 6: return {false, true, true};
    case 7: return {true, true, true};
    default: return {false, false, false};
    }
}

uint32_t PainterStyleWord(uint32_t style, uint32_t alignment, bool wordWrap) {
    return style | alignment | (wordWrap ? TEXTWRAP_FLAG : 0u);
}

int32_t NormalisedAngle(int32_t angle) { return (angle < -3600 || angle > 3600) ? 0 : angle; }

// Formatted from the integer, so that no floating-point rounding can show:
// tenths t give "t/10.t%10" and a second decimal 0, which is exactly what
// "%.2f" of t * 0.1 gives.
std::string AngleText(int32_t angle) {
    const int64_t tenths = angle;
    const int64_t magnitude = tenths < 0 ? -tenths : tenths;
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%lld0", tenths < 0 ? "-" : "", static_cast<long long>(magnitude / 10),
                  static_cast<long long>(magnitude % 10));
    return text;
}

namespace {

constexpr int64_t kTenthsLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;  // |v| beyond it clamps

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool StartsWithWord(const char* text, const char* word) {
    for (; *word; ++text, ++word)
        if (*text != *word && *text != *word - 'a' + 'A') return false;
    return true;
}

// An exponent's digits, saturated far beyond any that can matter.
const char* ReadExponent(const char* text, char letter, int64_t& exponent) {
    exponent = 0;
    if (*text != letter && *text != letter - 'a' + 'A') return text;
    const char* p = text + 1;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!IsDigit(*p)) return text;  // no exponent: the letter is not part of the number
    for (; IsDigit(*p); ++p) exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), 1000000);
    if (negative) exponent = -exponent;
    return p;
}

// The magnitude of the tenths of digits x 10^exponent, truncated; kTenthsLimit
// when it is at least that. digits holds decimal digits without leading zeros.
int64_t DecimalTenths(const std::string& digits, int64_t exponent) {
    if (digits.empty()) return 0;
    // Digits before the point of the value in tenths.
    const int64_t whole = int64_t(digits.size()) + exponent + 1;
    if (whole <= 0) return 0;
    if (whole > 10) return kTenthsLimit;  // at least 10^10
    int64_t value = 0;
    for (int64_t i = 0; i < whole; ++i) value = value * 10 + (i < int64_t(digits.size()) ? digits[size_t(i)] - '0' : 0);
    return std::min(value, kTenthsLimit);
}

// The same for hexadecimal digits x 2^exponent: 10 x H shifted right, on
// 32-bit limbs (least significant first), which is exact.
int64_t BinaryTenths(const std::string& hexDigits, int64_t exponent) {
    const int64_t bits = int64_t(hexDigits.size()) * 4 + exponent;  // value < 2^bits
    if (hexDigits.empty() || bits <= -4) return 0;                    // below 1/16
    if (bits > 32) return kTenthsLimit;                               // 10 x value >= 2^31
    std::vector<uint32_t> limbs((hexDigits.size() + 8) / 8 + 1, 0);
    for (size_t i = 0; i < hexDigits.size(); ++i) {
        const size_t bit = (hexDigits.size() - 1 - i) * 4;
        limbs[bit / 32] |= uint32_t(HexValue(hexDigits[i])) << (bit % 32);
    }
    uint64_t carry = 0;
    for (uint32_t& limb : limbs) {
        carry += uint64_t(limb) * 10;
        limb = uint32_t(carry);
        carry >>= 32;
    }
    if (exponent >= 0) {  // at most 33 bits of value and 4 of ten: fits the low two limbs
        const uint64_t low = limbs[0] | (limbs.size() > 1 ? uint64_t(limbs[1]) << 32 : 0);
        return std::min<int64_t>(int64_t(low << exponent), kTenthsLimit);
    }
    const uint64_t shift = uint64_t(-exponent);
    uint64_t value = 0;
    for (size_t bit = 0; bit < 36; ++bit) {  // the 36 bits from the shift on
        const uint64_t from = shift + bit;
        if (from / 32 < limbs.size() && (limbs[from / 32] >> (from % 32) & 1u)) value |= uint64_t(1) << bit;
    }
    return std::min<int64_t>(int64_t(value), kTenthsLimit);
}

}  // namespace

// Reads the forms strtod reads (blanks, a sign, decimal digits with a point
// and an exponent, hexadecimal digits with a binary exponent, infinity, NaN)
// but keeps the digits exact: the tenths come from the digits themselves,
// never from a binary product, so that "45.3" is 453 whatever the
// floating-point unit.
int32_t ReadAngleTenths(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t magnitude = 0;
    if (StartsWithWord(p, "inf")) {
        magnitude = kTenthsLimit;
    } else if (StartsWithWord(p, "nan")) {
        return 0;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
               (HexValue(p[2]) >= 0 || (p[2] == '.' && HexValue(p[3]) >= 0))) {
        std::string digits;  // without leading zeros
        int64_t exponent = 0;
        for (p += 2; HexValue(*p) >= 0; ++p)
            if (!digits.empty() || *p != '0') digits += *p;
        if (*p == '.')
            for (++p; HexValue(*p) >= 0; ++p) {
                if (!digits.empty() || *p != '0') digits += *p;
                exponent -= 4;
            }
        int64_t binaryExponent = 0;
        ReadExponent(p, 'p', binaryExponent);
        magnitude = BinaryTenths(digits, exponent + binaryExponent);
    } else if (IsDigit(*p) || (*p == '.' && IsDigit(p[1]))) {
        std::string digits;  // without leading zeros
        int64_t exponent = 0;
        for (; IsDigit(*p); ++p)
            if (!digits.empty() || *p != '0') digits += *p;
        if (*p == '.')
            for (++p; IsDigit(*p); ++p) {
                if (!digits.empty() || *p != '0') digits += *p;
                --exponent;
            }
        int64_t decimalExponent = 0;
        ReadExponent(p, 'e', decimalExponent);
        magnitude = DecimalTenths(digits, exponent + decimalExponent);
    }
    // Tenths outside the 32-bit range are clamped to it.
    if (negative) return int32_t(-std::min(magnitude, kTenthsLimit));
    return int32_t(std::min(magnitude, kTenthsLimit - 1));
}

qv::LogFont DefaultTextFont(int32_t angle) {
    qv::LogFont font{};
    // 12 pixels at 96 pixels per inch, as many points at any other setting:
    // the sample text grows with the preview.
    font.height = -qv::MulDiv(12, qv::ScreenPixelsPerInch(), 96);
    font.width = 0;
    font.escapement = 0;
    font.orientation = angle;
    font.weight = 400;
    font.italic = 0;
    font.underline = 0;
    font.strikeOut = 0;
    font.charSet = 1;        // DEFAULT_CHARSET
    font.outPrecision = 3;   // OUT_STROKE_PRECIS
    font.clipPrecision = 2;  // CLIP_STROKE_PRECIS
    font.quality = 1;        // DRAFT_QUALITY
    font.pitchAndFamily = 0;
    std::strcpy(font.faceName, "Tahoma");
    return font;
}
