/*
 * Keeps brushes, pens, regions and palettes in one mutex-guarded map from handle to description.
 * Lookups return copies, so no caller holds a reference into the map once the lock is released.
 * Stock handles are answered from a switch before the map is searched and have no entry, so
 * selection notes, region changes and deletion pass over them and the live counts leave them out.
 * Each selection needs a matching deselection, because a deletion requested meanwhile is carried
 * out only when the selection count returns to zero.
 */
#include "gdi_objects.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace qv::headless {
namespace {

struct Entry {
    GdiObjectInfo info;
    // A count rather than a flag, since one object can be selected several times at once.
    int selections = 0;
    bool deletePending = false;
};

struct Table {
    std::mutex mutex;
    std::unordered_map<GdiObject, Entry> entries;
    GdiObject nextHandle = 0x1000;  // handles are never reused, so a stale one finds nothing
};

Table& Objects() {
    static Table table;
    return table;
}

// Built afresh on each call from constants, so it needs no lock; maker keeps its default of 0.
std::optional<GdiObjectInfo> StockObject(GdiObject object) {
    GdiObjectInfo info;
    switch (object) {
    case Stock::WhiteBrush: info.kind = ObjectKind::Brush; info.color = 0xFFFFFF; return info;
    case Stock::GrayBrush: info.kind = ObjectKind::Brush; info.color = 0x808080; return info;
    case Stock::BlackPen: info.kind = ObjectKind::Pen; info.color = 0; return info;
    case Stock::NullPen: info.kind = ObjectKind::Pen; info.nullPen = true; return info;
    case Stock::DefaultPalette: info.kind = ObjectKind::Palette; return info;
    default: return std::nullopt;
    }
}

}  // namespace

GdiObject CreateGdiObject(GdiObjectInfo info) {
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    const GdiObject handle = table.nextHandle++;
    table.entries.emplace(handle, Entry{std::move(info)});
    return handle;
}

std::optional<GdiObjectInfo> FindGdiObject(GdiObject object) {
    if (auto stock = StockObject(object)) return stock;
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.entries.find(object);
    if (it == table.entries.end()) return std::nullopt;
    return it->second.info;
}

// Takes no lock itself, because FindGdiObject locks the same non-recursive mutex. An unknown
// handle is of no kind.
bool IsGdiObjectOfKind(GdiObject object, ObjectKind kind) {
    const auto info = FindGdiObject(object);
    return info && info->kind == kind;
}

// A handle that is unknown or names another kind is ignored. Copies handed out earlier keep the
// old region.
void ReplaceRegion(GdiObject region, Region value) {
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.entries.find(region);
    if (it != table.entries.end() && it->second.info.kind == ObjectKind::Region)
        it->second.info.region = std::move(value);
}

void NoteSelected(GdiObject object) {
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.entries.find(object);
    if (it != table.entries.end()) ++it->second.selections;
}

// An object selected twice and then deleted survives the first call, which leaves the count at 1;
// the second brings it to 0 and erases the entry.
void NoteDeselected(GdiObject object) {
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.entries.find(object);
    if (it == table.entries.end()) return;
    Entry& entry = it->second;
    // An unmatched call must not take the count below zero, or a later selection would bring it to
    // 0 and the object would look unselected.
    if (entry.selections > 0) --entry.selections;
    // Erasing ends the life of the entry referred to above, so this has to stay the last step.
    if (entry.selections == 0 && entry.deletePending) table.entries.erase(it);
}

void DeleteGdiObject(GdiObject object) {
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto it = table.entries.find(object);
    if (it == table.entries.end()) return;  // stock, unknown or already deleted: nothing to do
    if (it->second.selections > 0)
        it->second.deletePending = true;
    else
        table.entries.erase(it);
}

// Objects whose deletion is still pending are counted, as they keep their entry until the last
// deselection.
size_t LiveGdiObjects() {
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.entries.size();
}

size_t LiveGdiObjectsMadeBy(uint64_t maker) {
    Table& table = Objects();
    std::lock_guard<std::mutex> lock(table.mutex);
    return size_t(std::count_if(table.entries.begin(), table.entries.end(),
                                [maker](const auto& entry) { return entry.second.info.maker == maker; }));
}

}  // namespace qv::headless
