// The process-wide table of GDI objects of the software raster. As in GDI,
// objects belong to the process, not to the device context that made them;
// each remembers its maker so that leaks can be counted per context.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "qv/platform/draw.h"
#include "region.h"

namespace qv::headless {

enum class ObjectKind { Brush, Pen, Region, Palette };

struct GdiObjectInfo {
    ObjectKind kind = ObjectKind::Brush;
    ColorRef color = 0;   // brushes and pens
    int hatchStyle = -1;  // brushes: a Win32 hatch style (HS_*), or -1 for a solid brush
    int width = 1;        // pens
    bool nullPen = false;
    Region region;        // regions
    uint64_t maker = 0;   // serial of the context that made it; 0 for stock objects
};

// Stock objects: fixed handles, never counted, never deleted.
namespace Stock {
constexpr GdiObject WhiteBrush = 1;  // the default brush of a context
constexpr GdiObject GrayBrush = 2;
constexpr GdiObject BlackPen = 3;    // the default pen of a context
constexpr GdiObject NullPen = 4;
constexpr GdiObject DefaultPalette = 5;
}  // namespace Stock

GdiObject CreateGdiObject(GdiObjectInfo info);
std::optional<GdiObjectInfo> FindGdiObject(GdiObject object);
bool IsGdiObjectOfKind(GdiObject object, ObjectKind kind);
void ReplaceRegion(GdiObject region, Region value);

// Selection bookkeeping. Deleting an object that is selected into a context
// is deferred, as in GDI on NT: it stays usable there and is freed when the
// last context deselects it.
void NoteSelected(GdiObject object);
void NoteDeselected(GdiObject object);
void DeleteGdiObject(GdiObject object);

size_t LiveGdiObjects();
size_t LiveGdiObjectsMadeBy(uint64_t maker);

}  // namespace qv::headless
