// The drawing interface: the GDI subset that the shared helpers, the
// previews and the painters use. Win32 wraps an HDC; headless draws into a
// software raster with the same pixel rules.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qv/platform/geometry.h"

namespace qv {

// Opaque handles of GDI objects made through a DrawContext (HGDIOBJ values on
// Win32, table indices in headless). 0 is "no object".
using GdiObject = uintptr_t;
using NativeDC = void*;  // HDC on Win32, the DrawContext itself in headless

constexpr int kHatchDiagCross = 5;  // HS_DIAGCROSS

// Pixels of a context's surface that a painter may write itself: 32-bit
// B, G, R, 0 rows. `first` is the pixel at the area's top left corner,
// `stride` the bytes to the pixel below it (negative for bottom-up rows).
struct SurfacePixels {
    uint8_t* first = nullptr;
    ptrdiff_t stride = 0;
};

class DrawContext {
public:
    virtual ~DrawContext() = default;

    // The handle handed to painters and toolkit services.
    virtual NativeDC Handle() = 0;

    // Objects. Select returns the previously selected object of the kind.
    virtual GdiObject CreateSolidBrush(ColorRef color) = 0;
    virtual GdiObject StockGrayBrush() = 0;   // 0x808080
    virtual GdiObject StockBlackPen() = 0;    // one pixel wide
    virtual GdiObject StockNullPen() = 0;
    virtual GdiObject CreatePen(ColorRef color, int width) = 0;  // solid
    // Hatched brush (hatch styles as Win32, e.g. kHatchDiagCross); the gaps
    // are painted in the context's background colour (white unless set).
    virtual GdiObject CreateHatchBrush(int hatchStyle, ColorRef color) = 0;
    virtual GdiObject SelectObject(GdiObject object) = 0;
    virtual void DeleteObject(GdiObject object) = 0;

    // Rectangle with the selected pen (outline inside left..right-1,
    // top..bottom-1) and brush (interior). With the null pen GDI fills
    // left..right-2 and top..bottom-2, one pixel less on the right and bottom.
    virtual void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void FillRect(const Rect& rect, GdiObject brush) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;  // end point excluded, as GDI
    // The system's focus rectangle: a dotted one-pixel outline along the
    // inside of rect that inverts the pixels under it (drawn twice, it is
    // gone), as the platform's own controls show their focus.
    virtual void DrawFocusRect(const Rect& rect) = 0;
    // The device's pixels per logical inch (96 at 100 %), for drawing that
    // scales with the display's setting.
    virtual int32_t PixelsPerInch() = 0;

    // Clipping, with rectangular regions and their difference.
    virtual GdiObject CreateRectRegion(const Rect& rect) = 0;
    // dest = a minus b
    virtual void CombineRegionDiff(GdiObject dest, GdiObject a, GdiObject b) = 0;
    virtual void SelectClipRegion(GdiObject region) = 0;  // 0 removes the clipping

    // Palettes. NeedsPalette: the device is palette-based (8 bits or fewer).
    virtual bool NeedsPalette() = 0;
    virtual GdiObject CreateHalftonePalette() = 0;
    virtual GdiObject StockDefaultPalette() = 0;  // DEFAULT_PALETTE
    virtual GdiObject SelectPalette(GdiObject palette, bool forceBackground) = 0;
    virtual void RealizePalette() = 0;

    // Pixels: the whole source image stretched into dest. Rows of source are
    // stored bottom-up with the given stride; bitsPerPixel 24 or 32, bytes in
    // B, G, R order.
    virtual void StretchImage(const Rect& dest, int32_t width, int32_t height,
                              int32_t bitsPerPixel, int32_t stride, const uint8_t* bits) = 0;
    // Part of a source image (sourceRect in image coordinates, top-down:
    // row 0 is the top row) stretched into dest.
    virtual void StretchImagePart(const Rect& dest, const Rect& sourceRect, int32_t width, int32_t height,
                                  int32_t bitsPerPixel, int32_t stride, const uint8_t* bits) = 0;
    // What the context shows in area, copied into bits as a 32-bit image of
    // area's size (rows bottom-up, stride width * 4, bytes B, G, R, 0).
    // Pixels outside the surface read as black; clipping does not apply.
    // False, and bits untouched, for an empty area or a failure.
    virtual bool ReadImageBottomUp(const Rect& area, uint8_t* bits) = 0;
    virtual ColorRef GetPixel(int32_t x, int32_t y) = 0;
    virtual void SetPixel(int32_t x, int32_t y, ColorRef color) = 0;
    // What the context shows in source, as a top-down image of source's size
    // with 4 bytes per pixel (B, G, R, 0); pixels off the surface read as
    // black. False when it cannot be read.
    virtual bool ReadImageTopDown(const Rect& source, std::vector<uint8_t>& pixels) = 0;
    // The size of the bitmap a memory or bitmap context draws on; false for
    // a context without one.
    virtual bool SurfaceSize(int32_t& width, int32_t& height) = 0;

    // The surface under `area` when a painter may write it directly, so that
    // it need not render off-screen and blit: only when the whole area lies
    // on a 32-bit surface, 1:1 and unclipped, where writing its pixels is
    // exactly what drawing them would do. False otherwise (draw through the
    // operations above). Drawing already issued is finished first; what is
    // written shows without further calls.
    virtual bool DirectPixels(const Rect& /*area*/, SurfacePixels& /*pixels*/) { return false; }
};

// Wraps a native handle (as passed to painters) for the time of one call.
// Win32: a non-owning adapter over the HDC. Headless: the DrawContext behind
// the handle.
class AttachedDC {
public:
    explicit AttachedDC(NativeDC handle);
    ~AttachedDC();
    AttachedDC(const AttachedDC&) = delete;
    AttachedDC& operator=(const AttachedDC&) = delete;
    DrawContext* get() { return dc_; }
    DrawContext* operator->() { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    DrawContext* dc_ = nullptr;
    bool owned_ = false;
};

}  // namespace qv
