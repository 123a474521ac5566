/*
 * Repositions a dialog's controls, and the dialog window itself, from the places they have at the
 * moment of the call. Window rectangles come in screen coordinates and are converted to client
 * coordinates before a control is moved. Hidden rows are closed from the top down, so each gap is
 * measured after the earlier closings have already shifted what stands below.
 */
#include "layout.h"

#include <cstdlib>
#include <vector>

namespace qv {

void EnableItemRange(DialogView& dialog, int32_t first, int32_t last, bool enable) {
    for (int32_t id = first; id <= last; ++id) dialog.EnableItem(id, enable);
}

Rect ItemClientRect(DialogView& dialog, int32_t id) {
    const Rect screen = dialog.GetItemWindowRect(id);
    const Point topLeft = dialog.ScreenToClient({screen.left, screen.top});
    const Point bottomRight = dialog.ScreenToClient({screen.right, screen.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void MoveItemBy(DialogView& dialog, int32_t id, int32_t dx, int32_t dy, bool repaint) {
    Rect client = ItemClientRect(dialog, id);
    client.Offset(dx, dy);
    // The absolute height keeps the bottom from ending above the top: top 30 and bottom 10 give a
    // height of -20 and so a bottom of 50.
    client.bottom = client.top + std::abs(client.Height());
    dialog.MoveItem(id, client, repaint);
}

void CloseRowGap(DialogView& dialog, int32_t hiddenRowFirst, int32_t nextRowFirst, const int32_t* below,
                 size_t belowCount) {
    // Negative when the next row stands lower, which moves the controls up: tops of 100 and 124
    // give -24.
    const int32_t dy = dialog.GetItemWindowRect(hiddenRowFirst).top - dialog.GetItemWindowRect(nextRowFirst).top;
    for (size_t i = 0; i < belowCount; ++i) MoveItemBy(dialog, below[i], 0, dy);
}

void CloseRowGap(DialogView& dialog, int32_t hiddenRowFirst, int32_t nextRowFirst,
                 std::initializer_list<int32_t> below) {
    CloseRowGap(dialog, hiddenRowFirst, nextRowFirst, below.begin(), below.size());
}

void LayOutOptionRows(DialogView& dialog, uint32_t flags, const OptionRow* rows, size_t count,
                      std::initializer_list<int32_t> below) {
    for (size_t i = 0; i < count; ++i) {
        const OptionRow& row = rows[i];
        if (flags & row.showFlag) {
            for (int32_t id : row.controls) dialog.ShowItem(id, true);
            continue;
        }
        std::vector<int32_t> moving;
        for (size_t next = i + 1; next < count; ++next) {
            // Later rows move even when they are hidden themselves, because their own gaps are
            // measured from these positions afterwards.
            moving.insert(moving.end(), rows[next].controls.begin(), rows[next].controls.end());
            if (rows[next].shownApart) moving.push_back(rows[next].shownApart);
        }
        // When the last row is hidden, the first control of below stands in for the next row in
        // the measurement.
        moving.insert(moving.end(), below.begin(), below.end());
        // A hidden last row with nothing under it ends here, as front() needs an element.
        if (moving.empty()) continue;
        // The first control moving is the next row's first.
        CloseRowGap(dialog, *row.controls.begin(), moving.front(), moving.data(), moving.size());
    }
}

void NarrowDialogBy(DialogView& dialog, int32_t width) {
    Rect window = dialog.GetWindowRect();
    window.right = window.left + window.Width() - width;
    window.bottom = window.top + std::abs(window.Height());
    dialog.MoveWindow(window, false);
}

}  // namespace qv
