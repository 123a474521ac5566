// The device-context functions of headless.h and AttachedDC over the
// software raster.
#include "qv/headless/headless.h"
#include "qv/platform/draw.h"
#include "raster_dc.h"

namespace qv {
namespace headless {

// Ownership passes to the caller, who ends it with DestroyRasterDC. A size that CreateOwn refuses
// comes out as null.
DrawContext* CreateRasterDC(int32_t width, int32_t height) { return RasterDC::CreateOwn(width, height).release(); }

// The pixels are drawn on in place, not copied, so bits must outlive the context.
DrawContext* CreateRasterDCOverImage(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t stride,
                                     uint8_t* bits) {
    return RasterDC::CreateOver(width, height, bitsPerPixel, stride, bits).release();
}

void DestroyRasterDC(DrawContext* dc) {
    RasterDC* raster = RasterDC::FromContext(dc);
    // FromContext gives null for a pointer that is not in the live set, so null or a context
    // already destroyed is ignored here.
    if (raster && !raster->IsOwnedByBackend()) delete raster;
}

size_t LiveRasterDCCount() { return RasterDC::LiveCount(); }

size_t LiveGdiObjectCount() { return LiveGdiObjects(); }

// Objects are matched by the context's serial rather than its address, because a later context may
// be allocated at the same address.
size_t LiveGdiObjectCount(DrawContext* dc) {
    const RasterDC* raster = RasterDC::FromContext(dc);
    return raster ? LiveGdiObjectsMadeBy(raster->Serial()) : 0;
}

void SetNeedsPalette(DrawContext* dc, bool needsPalette) {
    if (RasterDC* raster = RasterDC::FromContext(dc)) raster->SetNeedsPalette(needsPalette);
}

GdiObject SelectedPalette(DrawContext* dc) {
    const RasterDC* raster = RasterDC::FromContext(dc);
    return raster ? raster->SelectedPalette() : 0;
}

int RealizeCount(DrawContext* dc) {
    const RasterDC* raster = RasterDC::FromContext(dc);
    return raster ? raster->RealizeCount() : 0;
}

}  // namespace headless

// Headless handles are the raster contexts themselves; an unknown handle
// gives an empty AttachedDC.
AttachedDC::AttachedDC(NativeDC handle) : dc_(headless::RasterDC::FromHandle(handle)) {}

AttachedDC::~AttachedDC() = default;

}  // namespace qv
