// The text dialog's fixed data: the style list, the two alignment lists,
// which colour and shadow controls each style uses, the painter's style
// word, the angle as the angle edit shows and reads it, and the default font.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "qv/platform/font.h"
#include "qvdlgefx14n.h"

struct TextStyleEntry {
    uint32_t stringId;
    uint32_t code;
};

struct AlignmentEntry {
    uint32_t stringId;
    uint32_t code;
};

constexpr size_t kTextStyleCount = 12;
extern const TextStyleEntry kTextStyles[kTextStyleCount];

constexpr size_t kAlignmentCount = 3;
extern const AlignmentEntry kAlignments1[kAlignmentCount];  // bits 4 and 5
extern const AlignmentEntry kAlignments2[kAlignmentCount];  // bits 8 and 9
constexpr uint32_t kAlignment1Mask = 0x0F0;
constexpr uint32_t kAlignment2Mask = 0xF00;

// Word wrap in the painter's style word.
constexpr uint32_t TEXTWRAP_FLAG = 0x1000;

// The groups of controls a style uses; the others are disabled.
struct StyleControls {
    bool border;        // border colour label and picker
    bool shadowColor;   // shadow box, colour label and picker
    bool shadowOffset;  // the X and Y rows as well
};
StyleControls UsableControls(uint32_t style);

// style | alignment, with TEXTWRAP_FLAG when word wrap is ticked.
uint32_t PainterStyleWord(uint32_t style, uint32_t alignment, bool wordWrap);

// An angle of the record outside -3600..3600 tenths is replaced by 0.
int32_t NormalisedAngle(int32_t angle);

// The angle edit's text for an angle in tenths: "%.2f" of degrees.
std::string AngleText(int32_t angle);
// The number of degrees at the start of text, in the forms strtod reads (0
// when there is none), in tenths truncated toward zero, computed exactly
// from the digits. A value whose tenths do not fit 32 bits is clamped to the
// 32-bit range, so that reading never overflows.
int32_t ReadAngleTenths(const char* text);
// The angle reduced below a full turn, keeping its sign (3700 -> 100,
// -4000 -> -400).
inline int32_t ReduceAngle(int32_t tenths) { return tenths % 3600; }

// The default font description for the given angle (its orientation).
qv::LogFont DefaultTextFont(int32_t angle);
