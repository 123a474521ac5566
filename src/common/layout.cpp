#include "layout.h"

#include <cstdlib>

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

void MoveItemBy(DialogView& dialog, int32_t id, int32_t dx, int32_t dy) {
    Rect client = ItemClientRect(dialog, id);
    client.Offset(dx, dy);
    client.bottom = client.top + std::abs(client.Height());
    dialog.MoveItem(id, client, false);
}

void CloseRowGap(DialogView& dialog, int32_t hiddenRowFirst, int32_t nextRowFirst,
                 const std::vector<int32_t>& below) {
    const int32_t dy = dialog.GetItemWindowRect(hiddenRowFirst).top - dialog.GetItemWindowRect(nextRowFirst).top;
    for (int32_t id : below) MoveItemBy(dialog, id, 0, dy);
}

}  // namespace qv
