// The drawing interface over a Win32 device context.
#pragma once
#include "qv/win32/windows_api.h"

#include "qv/platform/draw.h"

namespace qv::win32 {

// A non-owning adapter: the device context stays the caller's, and so do the
// GDI objects made through it (GdiObject values are the HGDIOBJ handles).
class Win32DrawContext final : public DrawContext {
public:
    // The device context must stay valid as long as the adapter is used. ModalDialog::OnDrawItem,
    // for example, makes one on the stack for a single WM_DRAWITEM.
    explicit Win32DrawContext(HDC dc) : dc_(dc) {}

    NativeDC Handle() override { return dc_; }

    GdiObject CreateSolidBrush(ColorRef color) override;
    GdiObject StockGrayBrush() override;
    GdiObject StockBlackPen() override;
    GdiObject StockNullPen() override;
    GdiObject CreatePen(ColorRef color, int width) override;
    GdiObject CreateHatchBrush(int hatchStyle, ColorRef color) override;
    GdiObject SelectObject(GdiObject object) override;
    // GDI does not delete a pen or brush that is still selected into a device context, so select
    // the earlier object back first.
    void DeleteObject(GdiObject object) override;

    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillRect(const Rect& rect, GdiObject brush) override;
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    // GDI draws a focus rectangle by XOR: drawing the same one a second time removes it.
    void DrawFocusRect(const Rect& rect) override;
    int32_t PixelsPerInch() override;

    GdiObject CreateRectRegion(const Rect& rect) override;
    // GDI combines into a region that already exists, so dest has to be created beforehand, for
    // example with CreateRectRegion.
    void CombineRegionDiff(GdiObject dest, GdiObject a, GdiObject b) override;
    void SelectClipRegion(GdiObject region) override;

    bool NeedsPalette() override;
    GdiObject CreateHalftonePalette() override;
    GdiObject StockDefaultPalette() override;
    GdiObject SelectPalette(GdiObject palette, bool forceBackground) override;
    void RealizePalette() override;

    void StretchImage(const Rect& dest, int32_t width, int32_t height, int32_t bitsPerPixel,
                      int32_t stride, const uint8_t* bits) override;
    void StretchImagePart(const Rect& dest, const Rect& sourceRect, int32_t width, int32_t height,
                          int32_t bitsPerPixel, int32_t stride, const uint8_t* bits) override;
    bool ReadImageBottomUp(const Rect& area, uint8_t* bits) override;
    ColorRef GetPixel(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, ColorRef color) override;
    bool ReadImageTopDown(const Rect& source, std::vector<uint8_t>& pixels) override;
    bool SurfaceSize(int32_t& width, int32_t& height) override;
    bool DirectPixels(const Rect& area, SurfacePixels& pixels) override;

private:
    // Held as a plain handle with no destructor to release it. Copies of the adapter therefore
    // draw on the same device context and share its selected objects.
    HDC dc_;
};

}  // namespace qv::win32
