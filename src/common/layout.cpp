#include "layout.h"

#include <cstdlib>

namespace qv {

void EnableItemRange(DialogView& dialog, int32_t first, int32_t last, bool enable) {
    for (int32_t id = first; id <= last; ++id) dialog.EnableItem(id, enable);
}

void MoveItemBy(DialogView& dialog, int32_t id, int32_t dx, int32_t dy) {
    Rect rect = dialog.GetItemWindowRect(id);
    rect.Offset(dx, dy);
    const Point topLeft = dialog.ScreenToClient({rect.left, rect.top});
    const Point bottomRight = dialog.ScreenToClient({rect.right, rect.bottom});
    const Rect client{topLeft.x, topLeft.y, topLeft.x + (bottomRight.x - topLeft.x),
                      topLeft.y + std::abs(bottomRight.y - topLeft.y)};
    dialog.MoveItem(id, client, false);
}

}  // namespace qv
