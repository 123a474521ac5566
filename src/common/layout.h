// Layout helpers that dialogs use while they initialise.
#pragma once
#include <cstdint>
#include <vector>

#include "qv/platform/dialog.h"

namespace qv {

// Enables (enable true) or disables each control from first to last, both
// included, in ascending order; nothing when first is greater than last.
void EnableItemRange(DialogView& dialog, int32_t first, int32_t last, bool enable);

// A control's window rectangle in the dialog's client coordinates.
Rect ItemClientRect(DialogView& dialog, int32_t id);

// Moves a control by (dx, dy) pixels, keeping its size, without repainting.
void MoveItemBy(DialogView& dialog, int32_t id, int32_t dx, int32_t dy);

// Closes the gap that a hidden option row leaves: every control in below
// moves up by the distance between the top of the hidden row's first
// control and the top of the next row's first control, measured now.
void CloseRowGap(DialogView& dialog, int32_t hiddenRowFirst, int32_t nextRowFirst,
                 const std::vector<int32_t>& below);

}  // namespace qv
