// Numbers shown in an edit box with a scroll bar beside it, and the value
// such a bar asks for: the dialogs with a scroll bar per number step from
// the number in the edit box, not from the bar's own position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "qv/platform/dialog.h"

namespace qv {

// A number of Record shown in an edit box with a scroll bar beside it: the
// two controls, the record's field and the number's range.
template <class Record>
struct EditBarRow {
    int32_t edit;
    int32_t bar;
    uint32_t Record::*field;
    uint32_t minimum;
    uint32_t maximum;
};

// The row whose edit box, or whose scroll bar, is the control; null when
// none is.
template <class Row, size_t N>
const Row* RowOfEdit(const Row (&rows)[N], int32_t control) {
    for (const Row& row : rows)
        if (row.edit == control) return &row;
    return nullptr;
}
template <class Row, size_t N>
const Row* RowOfBar(const Row (&rows)[N], int32_t control) {
    for (const Row& row : rows)
        if (row.bar == control) return &row;
    return nullptr;
}

// Reads the edit box as a signed number; nothing when it holds no number or
// one outside minimum..maximum (the scroll is then ignored). Otherwise the
// new value for the scroll message: a line step of 1, a page step of 10,
// clamped to the range; the thumb position for the thumb codes, clamped
// likewise (a scroll message posted by another program may carry any); the range's
// ends for Left and Right; the number unchanged for any other code.
std::optional<int32_t> ScrolledEditValue(DialogView& view, const DialogMessage& scroll, int32_t edit,
                                         int32_t minimum, int32_t maximum);
// The same for a row's edit box and range.
template <class Record>
std::optional<int32_t> ScrolledEditValue(DialogView& view, const DialogMessage& scroll,
                                         const EditBarRow<Record>& row) {
    return ScrolledEditValue(view, scroll, row.edit, int32_t(row.minimum), int32_t(row.maximum));
}

}  // namespace qv
