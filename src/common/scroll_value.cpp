/*
 * Works out a scroll bar's next value from the number in its edit box, and gives nothing when that
 * box has no usable number to step from.
 */
#include "scroll_value.h"

#include <algorithm>

#include "qv/framework/number_text.h"

namespace qv {

std::optional<int32_t> ScrolledEditValue(DialogView& view, const DialogMessage& scroll, int32_t edit,
                                         int32_t minimum, int32_t maximum) {
    const std::optional<int32_t> typed = ReadSignedNumber(view.GetItemText(edit));
    if (!typed || *typed < minimum || *typed > maximum) return std::nullopt;
    // The high word of wParam is read unsigned, 0 to 65535, so a thumb position is never negative
    // here.
    const int32_t thumb = int32_t((scroll.wParam >> 16) & 0xFFFF);
    const int32_t value = *typed;
    switch (scroll.code) {
    // Steps stop at the ends: in 1 to 256, a page left from 5 gives max(1, -5) = 1.
    case Scroll::LineLeft: return std::max(minimum, value - 1);
    case Scroll::LineRight: return std::min(maximum, value + 1);
    case Scroll::PageLeft: return std::max(minimum, value - 10);
    case Scroll::PageRight: return std::min(maximum, value + 10);
    // A real bar's thumb stays in its range; a posted message's need not.
    case Scroll::ThumbPosition:
    case Scroll::ThumbTrack: return std::clamp(thumb, minimum, maximum);
    case Scroll::Left: return minimum;
    case Scroll::Right: return maximum;
    default: return value;
    }
}

}  // namespace qv
