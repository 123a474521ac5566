// Layout helpers that dialogs use while they initialise.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "qv/platform/dialog.h"

namespace qv {

// Enables (enable true) or disables each control from first to last, both
// included, in ascending order; nothing when first is greater than last.
void EnableItemRange(DialogView& dialog, int32_t first, int32_t last, bool enable);

// A control's window rectangle in the dialog's client coordinates.
Rect ItemClientRect(DialogView& dialog, int32_t id);

// Moves a control by (dx, dy) pixels, keeping its size, repainting it only
// when asked.
void MoveItemBy(DialogView& dialog, int32_t id, int32_t dx, int32_t dy, bool repaint = false);

// Closes the gap of a hidden row: the distance from the top of the hidden
// row's first control to the top of the next row's first control is
// measured now (on the positions earlier closings left) and the given
// controls, those below the hidden row, move up by it.
void CloseRowGap(DialogView& dialog, int32_t hiddenRowFirst, int32_t nextRowFirst,
                 std::initializer_list<int32_t> below);
void CloseRowGap(DialogView& dialog, int32_t hiddenRowFirst, int32_t nextRowFirst, const int32_t* below,
                 size_t belowCount);

// Makes the dialog narrower by width pixels, keeping its left, top and
// height, without repainting (a dialog shown without its preview area).
void NarrowDialogBy(DialogView& dialog, int32_t width);

}  // namespace qv
