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

// A row of options that one record flag shows: its controls, the first of
// which gives the row's position and height. shownApart, when not 0, is a
// control of the row that a flag of its own shows: it moves with the row,
// and the dialog shows it.
struct OptionRow {
    uint32_t showFlag;
    std::initializer_list<int32_t> controls;
    int32_t shownApart = 0;
};

// Lays out a column of option rows from top to bottom: the controls of each
// row whose flag is in flags are shown; a hidden row's gap is closed
// (CloseRowGap) by everything below it, the later rows' controls and then
// those of below (what stands under the column), moving up to the next
// row's place. A hidden last row with nothing below it leaves a gap at the
// column's end.
void LayOutOptionRows(DialogView& dialog, uint32_t flags, const OptionRow* rows, size_t count,
                      std::initializer_list<int32_t> below = {});
template <size_t N>
void LayOutOptionRows(DialogView& dialog, uint32_t flags, const OptionRow (&rows)[N],
                      std::initializer_list<int32_t> below = {}) {
    LayOutOptionRows(dialog, flags, rows, N, below);
}

// Makes the dialog narrower by width pixels, keeping its left, top and
// height, without repainting (a dialog shown without its preview area).
void NarrowDialogBy(DialogView& dialog, int32_t width);

}  // namespace qv
