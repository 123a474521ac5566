#include "text_catalogue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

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

std::string AngleText(int32_t angle) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", angle * 0.1);
    return text;
}

int32_t ReadAngleTenths(const char* text) {
    const double tenths = std::strtod(text ? text : "", nullptr) * 10.0;
    // Converting a double outside the 32-bit range is undefined: clamp first
    // (NaN, from "nan", counts as 0).
    if (std::isnan(tenths)) return 0;
    if (tenths >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (tenths <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(tenths);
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
