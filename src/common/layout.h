// Layout helpers that dialogs use while they initialise.
#pragma once
#include <cstdint>

#include "qv/platform/dialog.h"

namespace qv {

// Enables (enable true) or disables each control from first to last, both
// included, in ascending order; nothing when first is greater than last.
void EnableItemRange(DialogView& dialog, int32_t first, int32_t last, bool enable);

// A control's window rectangle in the dialog's client coordinates.
Rect ItemClientRect(DialogView& dialog, int32_t id);

// Moves a control by (dx, dy) pixels, keeping its size, without repainting.
void MoveItemBy(DialogView& dialog, int32_t id, int32_t dx, int32_t dy);

}  // namespace qv
