// The software device context of the headless backend: a 24- or 32-bit
// bottom-up B, G, R pixel buffer (its own or an image's) drawn with GDI's
// pixel rules.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gdi_objects.h"
#include "qv/headless/headless.h"
#include "qv/platform/draw.h"
#include "region.h"

namespace qv::headless {

class RasterDC final : public DrawContext {
public:
    // Null when the size or the buffer description is unusable.
    static std::unique_ptr<RasterDC> CreateOwn(int32_t width, int32_t height);
    static std::unique_ptr<RasterDC> CreateOver(int32_t width, int32_t height, int32_t bitsPerPixel,
                                                int32_t stride, uint8_t* bits);
    // A second context drawing on the pixels of another (a window DC over a
    // control's surface); it keeps that surface alive for as long as it lives.
    static std::unique_ptr<RasterDC> CreateSharing(std::shared_ptr<RasterDC> surface);
    // The live raster context behind a context pointer or a native handle,
    // or null; neither is dereferenced before it is known to be live.
    static RasterDC* FromContext(const DrawContext* dc);
    static RasterDC* FromHandle(NativeDC handle) { return FromContext(static_cast<const DrawContext*>(handle)); }
    static size_t LiveCount();

    ~RasterDC() override;
    RasterDC(const RasterDC&) = delete;
    RasterDC& operator=(const RasterDC&) = delete;

    NativeDC Handle() override { return static_cast<DrawContext*>(this); }

    GdiObject CreateSolidBrush(ColorRef color) override;
    GdiObject StockGrayBrush() override { return Stock::GrayBrush; }
    GdiObject StockBlackPen() override { return Stock::BlackPen; }
    GdiObject StockNullPen() override { return Stock::NullPen; }
    GdiObject CreatePen(ColorRef color, int width) override;
    GdiObject CreateHatchBrush(int hatchStyle, ColorRef color) override;
    GdiObject SelectObject(GdiObject object) override;
    void DeleteObject(GdiObject object) override { DeleteGdiObject(object); }

    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void FillRect(const Rect& rect, GdiObject brush) override;
    void MoveTo(int32_t x, int32_t y) override { position_ = {x, y}; }
    void LineTo(int32_t x, int32_t y) override;
    void DrawFocusRect(const Rect& rect) override;
    int32_t PixelsPerInch() override { return kScreenPixelsPerInch; }

    GdiObject CreateRectRegion(const Rect& rect) override;
    void CombineRegionDiff(GdiObject dest, GdiObject a, GdiObject b) override;
    void SelectClipRegion(GdiObject region) override;

    bool NeedsPalette() override { return needsPalette_; }
    GdiObject CreateHalftonePalette() override;
    GdiObject StockDefaultPalette() override { return Stock::DefaultPalette; }
    GdiObject SelectPalette(GdiObject palette, bool forceBackground) override;
    void RealizePalette() override { ++realizeCount_; }

    void StretchImage(const Rect& dest, int32_t width, int32_t height, int32_t bitsPerPixel, int32_t stride,
                      const uint8_t* bits) override;
    void StretchImagePart(const Rect& dest, const Rect& sourceRect, int32_t width, int32_t height,
                          int32_t bitsPerPixel, int32_t stride, const uint8_t* bits) override;
    bool ReadImageBottomUp(const Rect& area, uint8_t* bits) override;
    ColorRef GetPixel(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, ColorRef color) override;
    bool ReadImageTopDown(const Rect& source, std::vector<uint8_t>& pixels) override;
    bool SurfaceSize(int32_t& width, int32_t& height) override;
    bool DirectPixels(const Rect& area, SurfacePixels& pixels) override;

    // Headless extras.
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint64_t Serial() const { return serial_; }
    // Back to the state of a freshly obtained context: default pen, brush and
    // palette, no clipping, current position (0, 0). Pixels stay.
    void ResetState();
    void SetNeedsPalette(bool needsPalette) { needsPalette_ = needsPalette; }
    GdiObject SelectedPalette() const { return palette_; }
    int RealizeCount() const { return realizeCount_; }
    // Contexts owned by the backend itself (owner-draw surfaces) are not
    // destroyed through DestroyRasterDC.
    void SetOwnedByBackend(bool owned) { ownedByBackend_ = owned; }
    bool IsOwnedByBackend() const { return ownedByBackend_; }

private:
    RasterDC(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t stride, uint8_t* bits,
             std::vector<uint8_t> ownPixels);

    bool IsDrawable(int32_t x, int32_t y) const;
    // The parts of area that lie on the surface and inside the clipping.
    std::vector<Rect> DrawableParts(const Rect& area) const;
    void FillArea(const Rect& area, ColorRef color);
    void FillWithBrush(const Rect& area, const GdiObjectInfo& brush);
    void StampPen(int32_t x, int32_t y, const GdiObjectInfo& pen);
    void DrawOutline(const Rect& rect, const GdiObjectInfo& pen);
    void Store(int32_t x, int32_t y, ColorRef color);
    ColorRef Load(int32_t x, int32_t y) const;
    GdiObjectInfo SelectedInfo(GdiObject object) const;
    GdiObject Reselect(GdiObject& slot, GdiObject object);

    int32_t width_;
    int32_t height_;
    int32_t bytesPerPixel_;
    int32_t stride_;
    uint8_t* bits_;
    std::vector<uint8_t> ownPixels_;
    std::shared_ptr<RasterDC> sharedSurface_;  // whose pixels these are, for contexts made by CreateSharing
    uint64_t serial_;

    GdiObject pen_ = Stock::BlackPen;
    GdiObject brush_ = Stock::WhiteBrush;
    GdiObject palette_ = Stock::DefaultPalette;
    std::optional<Region> clip_;
    Point position_;
    bool needsPalette_ = false;
    int realizeCount_ = 0;
    bool ownedByBackend_ = false;
};

}  // namespace qv::headless
