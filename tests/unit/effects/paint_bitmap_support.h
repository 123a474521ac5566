// What the bitmap painter's tests share on both builds: a canvas to paint
// on (the headless raster natively, a memory DC with a DIB section under
// Wine), kernel bitmaps with a test pattern, the painter found by name as
// the dialogs find it, and the image the painter must leave behind.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(QV_WIN32_BACKEND)
#include <windows.h>
#else
#include "qv/headless/headless.h"
#include "qv/platform/system.h"
#include "qvefx14n_module.h"
#endif

#include "core/reveal/displayed_source.h"
#include "core/reveal/effect_catalogue.h"
#include "qvefx14n.h"
#include "qvtoolkit.h"

#include "../../support/test_bitmap.h"

namespace qv::paint_test {

constexpr ColorRef kBackground = Rgb(255, 255, 255);
constexpr ColorRef kWandColor = Rgb(255, 0, 255);
// The pattern below never produces these: blue stays at or below 200 and
// green above 0.
constexpr ColorRef kTransparentColor = Rgb(0, 0, 250);

// A distinct colour for most pixels, never kBackground, kWandColor or
// kTransparentColor.
inline ColorRef PatternColor(int32_t x, int32_t y) {
    const uint32_t u = uint32_t(x), v = uint32_t(y);  // wraps instead of overflowing for very large images
    return Rgb(uint8_t(u * 37 + v * 11), uint8_t(1 + (u * 13 + v * 29 + u * v) % 254), uint8_t((u * u + v * 7) % 200));
}

// ---- canvases ----------------------------------------------------------------------

#if defined(QV_WIN32_BACKEND)

// A memory DC with a top-down 32-bit DIB section, kBackground at first.
class Canvas {
public:
    Canvas(int32_t width, int32_t height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<uint32_t*>(bits);
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        for (int32_t i = 0; pixels_ && i < width * height; ++i) pixels_[i] = 0x00FFFFFF;
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool IsValid() const { return dc_ && bitmap_ && pixels_; }
    QV_HDC Handle() const { return dc_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    ColorRef At(int32_t x, int32_t y) const {
        const uint32_t value = pixels_[y * width_ + x];
        return Rgb(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
    }
    void Flush() const { GdiFlush(); }

private:
    int32_t width_;
    int32_t height_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* pixels_ = nullptr;
};

#else

// A headless raster context, kBackground (white) at first.
class Canvas {
public:
    Canvas(int32_t width, int32_t height)
        : width_(width), height_(height), dc_(headless::CreateRasterDC(width, height)) {}
    ~Canvas() { headless::DestroyRasterDC(dc_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool IsValid() const { return dc_ != nullptr; }
    QV_HDC Handle() const { return static_cast<QV_HDC>(dc_->Handle()); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    ColorRef At(int32_t x, int32_t y) const { return dc_->GetPixel(x, y); }
    void Flush() const {}
    DrawContext* Context() const { return dc_; }

private:
    int32_t width_;
    int32_t height_;
    DrawContext* dc_;
};

#endif

inline std::vector<ColorRef> Snapshot(const Canvas& canvas) {
    canvas.Flush();
    std::vector<ColorRef> pixels;
    pixels.reserve(size_t(canvas.Width()) * size_t(canvas.Height()));
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.At(x, y));
    return pixels;
}

// ---- bitmaps -------------------------------------------------------------------------

// A kernel bitmap holding the test pattern, freed when the test ends.
class TestBitmap : public qv::testing::TestBitmap {
public:
    TestBitmap() = default;
    TestBitmap(int32_t width, int32_t height, int32_t bitsPerPixel = 24, int32_t colorOrder = QV_COLORORDER_BGR,
               int32_t viewPerspective = QV_VIEW_TOPLEFT)
        : qv::testing::TestBitmap(qv::testing::BitmapSettings::Size(width, height)
                                      .Depth(bitsPerPixel)
                                      .Order(colorOrder)
                                      .View(viewPerspective)) {
        for (int32_t y = 0; Made() && y < height; ++y)
            for (int32_t x = 0; x < width; ++x) Store(x, y, PatternColor(x, y));
    }

    bool IsAllocated() const { return Made(); }

    // Pixel (x, y) of the stored image, y counted from the top.
    void Store(int32_t x, int32_t y, ColorRef color) {
        QVBITMAPHANDLE& record = **this;
        uint8_t* pixel = record.image.bits + size_t(record.height - 1 - y) * record.bytesPerLine +
                         size_t(x) * (record.bitsPerPixel / 8);
        const bool bgr = record.colorOrder == QV_COLORORDER_BGR;
        pixel[0] = bgr ? BlueOf(color) : RedOf(color);
        pixel[1] = GreenOf(color);
        pixel[2] = bgr ? RedOf(color) : BlueOf(color);
    }
};

// What the destination must show after the effect: the core's stretch of
// the bitmap (which the native tests check against Q_PaintBitmap).
inline effects::PixelImage ExpectedImage(const QVBITMAPHANDLE& bitmap, const QV_RECT& destination) {
    const effects::SourcePixels source{int32_t(bitmap.width),        int32_t(bitmap.height),
                                       int32_t(bitmap.bitsPerPixel), int32_t(bitmap.bytesPerLine),
                                       bitmap.colorOrder == QV_COLORORDER_RGB, bitmap.viewPerspective,
                                       bitmap.image.bits};
    return effects::StretchToDestination(source, int32_t(destination.right - destination.left),
                                         int32_t(destination.bottom - destination.top));
}

// ---- the painter -----------------------------------------------------------------------

// An entry point found by name in "QVEFX14N.DLL", as the dialogs bind them.
template <class Fn>
class EffectsEntry {
public:
    explicit EffectsEntry(const char* name) {
#if defined(QV_WIN32_BACKEND)
        module_ = LoadLibraryA("QVEFX14N.DLL");
        if (module_) entry_ = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
#else
        QvRegisterEffectsModule();
        module_ = LoadToolkitLibrary("QVEFX14N.DLL");
        entry_ = reinterpret_cast<Fn>(FindLibraryEntry(module_, name));
#endif
    }
    ~EffectsEntry() {
#if defined(QV_WIN32_BACKEND)
        if (module_) FreeLibrary(module_);
#else
        if (module_) FreeToolkitLibrary(module_);
#endif
    }
    EffectsEntry(const EffectsEntry&) = delete;
    EffectsEntry& operator=(const EffectsEntry&) = delete;

    explicit operator bool() const { return entry_ != nullptr; }
    Fn get() const { return entry_; }

private:
#if defined(QV_WIN32_BACKEND)
    HMODULE module_ = nullptr;
#else
    ModuleHandle module_ = nullptr;
#endif
    Fn entry_ = nullptr;
};

class Painter : public EffectsEntry<QV_EFX_PAINTBITMAP> {
public:
    Painter() : EffectsEntry("Q_EfxPaintBitmap") {}
};

// The painter's arguments other than context, bitmap and destination.
struct PaintCall {
    uint32_t effect = 2004;
    uint32_t grain = 1;
    uint32_t delay = 0;
    uint32_t pass = 1;
    uint32_t passes = 1;
    int32_t transparent = 0;
    ColorRef transparentColor = kTransparentColor;
    uint32_t wandSize = 0;
    ColorRef wandColor = kWandColor;
    uint32_t rasterOperation = QV_SRCCOPY;
};

inline int32_t Paint(const Painter& painter, QV_HDC dc, const QVBITMAPHANDLE* bitmap, const QV_RECT* destination,
                     const PaintCall& call) {
    return painter.get()(dc, bitmap, nullptr, nullptr, destination, nullptr, call.effect, call.grain, call.delay, 0,
                         0, call.pass, call.passes, call.transparent, call.transparentColor, call.wandSize,
                         call.wandColor, call.rasterOperation);
}

// Passes 1 to call.passes, as the dialog plays them; the first result other
// than 1, or 1.
inline int32_t PaintAllPasses(const Painter& painter, QV_HDC dc, const QVBITMAPHANDLE* bitmap,
                              const QV_RECT* destination, PaintCall call) {
    for (call.pass = 1; call.pass <= call.passes; ++call.pass) {
        const int32_t result = Paint(painter, dc, bitmap, destination, call);
        if (result != QV_SUCCESS) return result;
    }
    return QV_SUCCESS;
}

// ---- codes -------------------------------------------------------------------------------

// Every code of the catalogue, in order.
inline std::vector<uint32_t> AllCodes() {
    std::vector<uint32_t> codes;
    for (uint32_t k = 1; k <= effects::kEffectCategoryCount; ++k) {
        const effects::EffectCategory& category = effects::EffectCategoryNumber(k);
        for (uint32_t i = 0; i < category.codeCount; ++i) codes.push_back(category.firstCode + i);
    }
    return codes;
}

// A few codes of every category: its first two, one from the middle and
// its last, plus the wand codes.
inline std::vector<uint32_t> SampleCodes() {
    std::vector<uint32_t> codes;
    for (uint32_t k = 1; k <= effects::kEffectCategoryCount; ++k) {
        const effects::EffectCategory& category = effects::EffectCategoryNumber(k);
        for (uint32_t i : {0u, 1u, category.codeCount / 2, category.codeCount - 1})
            if (i < category.codeCount && (codes.empty() || codes.back() < category.firstCode + i))
                codes.push_back(category.firstCode + i);
    }
    for (uint32_t wand : {2002u, 2003u, 2060u, 2111u, 2218u, 2293u}) codes.push_back(wand);
    return codes;
}

}  // namespace qv::paint_test
