// The value a scroll bar beside an edit box asks for: the dialogs with a
// scroll bar per number step from the number in the edit box, not from the
// bar's own position.
#pragma once
#include <cstdint>
#include <optional>

#include "qv/platform/dialog.h"

namespace qv {

// Reads the edit box as a signed number; nothing when it holds no number or
// one outside minimum..maximum (the scroll is then ignored). Otherwise the
// new value for the scroll message: a line step of 1, a page step of 10,
// clamped to the range; the thumb position for the thumb codes, clamped
// likewise (a scroll message posted by another program may carry any); the range's
// ends for Left and Right; the number unchanged for any other code.
std::optional<int32_t> ScrolledEditValue(DialogView& view, const DialogMessage& scroll, int32_t edit,
                                         int32_t minimum, int32_t maximum);

}  // namespace qv
