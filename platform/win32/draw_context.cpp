#include "qv/win32/draw_context.h"

#include <cstring>
#include <vector>

namespace qv::win32 {
namespace {

HGDIOBJ ToHandle(GdiObject object) { return reinterpret_cast<HGDIOBJ>(object); }
GdiObject ToObject(HGDIOBJ handle) { return reinterpret_cast<GdiObject>(handle); }

// DIB rows are padded to whole 32-bit words.
int64_t DibStride(int32_t width, int32_t bitsPerPixel) {
    return ((int64_t(width) * bitsPerPixel + 31) / 32) * 4;
}

// True when the region that `get` reads from the context (the clipping or
// the meta region) is absent or holds the whole of `device`.
bool RegionHolds(HDC dc, int (WINAPI* get)(HDC, HRGN), const RECT& device) {
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    if (!region) return false;
    const int present = get(dc, region);
    bool holds = present == 0;
    if (present == 1) {
        HRGN rest = ::CreateRectRgnIndirect(&device);
        holds = rest && ::CombineRgn(rest, rest, region, RGN_DIFF) == NULLREGION;
        if (rest) ::DeleteObject(rest);
    }
    ::DeleteObject(region);
    return holds;
}

// A 32-bit DIB's pixels are B, G, R, unused: plain BI_RGB, or bit fields
// with exactly those masks.
bool IsPlainThirtyTwoBitDib(const DIBSECTION& section) {
    if (!section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32 || section.dsBm.bmPlanes != 1) return false;
    if (section.dsBmih.biCompression == BI_RGB) return true;
    return section.dsBmih.biCompression == BI_BITFIELDS && section.dsBitfields[0] == 0xFF0000 &&
           section.dsBitfields[1] == 0xFF00 && section.dsBitfields[2] == 0xFF;
}

// GetObject reports a DIB section's height as positive whichever way its
// rows run, so the order is found by drawing one pixel of `device` (inside
// the clipping) and seeing which row of memory took it; the bytes are put
// back as they were. `device` is in the bitmap's coordinates.
bool RowsRunBottomUp(HDC dc, uint8_t* bits, ptrdiff_t rowBytes, int64_t height, const RECT& device) {
    // The middle row lies at the same place both ways: probe another row
    // of the area if it has one (if not, the order does not matter).
    int64_t row = device.top;
    if (2 * row == height - 1) row = device.bottom - 1;
    if (height <= 1 || 2 * row == height - 1) return false;
    uint32_t* topDown = reinterpret_cast<uint32_t*>(bits + ptrdiff_t(row) * rowBytes) + device.left;
    uint32_t* bottomUp = reinterpret_cast<uint32_t*>(bits + ptrdiff_t(height - 1 - row) * rowBytes) + device.left;
    const uint32_t keptTopDown = *topDown, keptBottomUp = *bottomUp;
    // A colour that neither place holds (a 32-bit DIB shows it exactly).
    uint32_t probe = (keptTopDown ^ 0x00010101u) & 0x00FFFFFFu;
    if (probe == (keptBottomUp & 0x00FFFFFFu)) probe ^= 0x00020202u;
    POINT at{device.left, LONG(row)};
    ::DPtoLP(dc, &at, 1);
    ::SetPixelV(dc, at.x, at.y, RGB(probe >> 16 & 0xFF, probe >> 8 & 0xFF, probe & 0xFF));
    ::GdiFlush();
    const bool isBottomUp = (*bottomUp & 0x00FFFFFFu) == probe && (*topDown & 0x00FFFFFFu) != probe;
    *topDown = keptTopDown;
    *bottomUp = keptBottomUp;
    return isBottomUp;
}

// Images larger than this are refused rather than repacked.
constexpr int64_t kMaxImageBytes = int64_t(1) << 30;

}  // namespace

GdiObject Win32DrawContext::CreateSolidBrush(ColorRef color) {
    return ToObject(::CreateSolidBrush(color & 0xFFFFFF));
}

GdiObject Win32DrawContext::StockDefaultPalette() { return ToObject(::GetStockObject(DEFAULT_PALETTE)); }

GdiObject Win32DrawContext::StockGrayBrush() { return ToObject(::GetStockObject(GRAY_BRUSH)); }

GdiObject Win32DrawContext::StockBlackPen() { return ToObject(::GetStockObject(BLACK_PEN)); }

GdiObject Win32DrawContext::StockNullPen() { return ToObject(::GetStockObject(NULL_PEN)); }

GdiObject Win32DrawContext::CreatePen(ColorRef color, int width) {
    return ToObject(::CreatePen(PS_SOLID, width, color & 0xFFFFFF));
}

// The hatch is drawn in the colour; the gaps are left to the device
// context's background (its colour in the opaque mode, white unless set).
GdiObject Win32DrawContext::CreateHatchBrush(int hatchStyle, ColorRef color) {
    if (hatchStyle < HS_HORIZONTAL || hatchStyle > HS_DIAGCROSS) return 0;
    return ToObject(::CreateHatchBrush(hatchStyle, color & 0xFFFFFF));
}

GdiObject Win32DrawContext::SelectObject(GdiObject object) {
    HGDIOBJ handle = ToHandle(object);
    switch (::GetObjectType(handle)) {
    case 0:
        return 0;  // not a GDI object
    case OBJ_REGION:
        // GDI selects a copy of a region as the clipping and returns a region
        // type rather than an object: there is no previous object to hand back.
        ::SelectClipRgn(dc_, static_cast<HRGN>(handle));
        return 0;
    case OBJ_PAL:
        return 0;  // palettes are selected with SelectPalette only
    default:
        break;
    }
    HGDIOBJ previous = ::SelectObject(dc_, handle);
    return previous == HGDI_ERROR ? 0 : ToObject(previous);
}

void Win32DrawContext::DeleteObject(GdiObject object) {
    if (object) ::DeleteObject(ToHandle(object));
}

void Win32DrawContext::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ::Rectangle(dc_, left, top, right, bottom);
}

void Win32DrawContext::FillRect(const Rect& rect, GdiObject brush) {
    if (!brush) return;
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::FillRect(dc_, &r, static_cast<HBRUSH>(ToHandle(brush)));
}

void Win32DrawContext::MoveTo(int32_t x, int32_t y) { ::MoveToEx(dc_, x, y, nullptr); }

void Win32DrawContext::LineTo(int32_t x, int32_t y) { ::LineTo(dc_, x, y); }

void Win32DrawContext::DrawFocusRect(const Rect& rect) {
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    ::DrawFocusRect(dc_, &r);
}

int32_t Win32DrawContext::PixelsPerInch() { return ::GetDeviceCaps(dc_, LOGPIXELSY); }

GdiObject Win32DrawContext::CreateRectRegion(const Rect& rect) {
    return ToObject(::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
}

void Win32DrawContext::CombineRegionDiff(GdiObject dest, GdiObject a, GdiObject b) {
    ::CombineRgn(static_cast<HRGN>(ToHandle(dest)), static_cast<HRGN>(ToHandle(a)),
                 static_cast<HRGN>(ToHandle(b)), RGN_DIFF);
}

// Only a memory DC whose selected bitmap is a 32-bit DIB section, drawn in
// MM_TEXT without a world transform, with the area wholly on the bitmap and
// inside its clipping: there, writing the DIB's bytes is what a 1:1
// StretchDIBits would do.
bool Win32DrawContext::DirectPixels(const Rect& area, SurfacePixels& pixels) {
    if (area.IsEmpty() || ::GetObjectType(dc_) != OBJ_MEMDC) return false;
    HGDIOBJ bitmap = ::GetCurrentObject(dc_, OBJ_BITMAP);
    DIBSECTION section{};
    if (!bitmap || ::GetObjectW(bitmap, sizeof section, &section) != int(sizeof section)) return false;
    if (!IsPlainThirtyTwoBitDib(section)) return false;
    if (::GetMapMode(dc_) != MM_TEXT || ::GetGraphicsMode(dc_) != GM_COMPATIBLE) return false;
    POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
    if (!::LPtoDP(dc_, corners, 2)) return false;
    const RECT device{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    const int64_t bitmapHeight = section.dsBm.bmHeight;
    if (int64_t(device.right) - device.left != int64_t(area.right) - area.left ||
        int64_t(device.bottom) - device.top != int64_t(area.bottom) - area.top)
        return false;
    if (device.left < 0 || device.top < 0 || device.right > section.dsBm.bmWidth || device.bottom > bitmapHeight)
        return false;
    if (!RegionHolds(dc_, ::GetClipRgn, device) || !RegionHolds(dc_, ::GetMetaRgn, device)) return false;

    ::GdiFlush();  // what was drawn before lands first
    const ptrdiff_t rowBytes = section.dsBm.bmWidthBytes;
    uint8_t* bits = static_cast<uint8_t*>(section.dsBm.bmBits);
    const bool bottomUp = RowsRunBottomUp(dc_, bits, rowBytes, bitmapHeight, device);
    const ptrdiff_t row = bottomUp ? ptrdiff_t(bitmapHeight - 1 - device.top) : ptrdiff_t(device.top);
    pixels.first = bits + row * rowBytes + ptrdiff_t(device.left) * 4;
    pixels.stride = bottomUp ? -rowBytes : rowBytes;
    return true;
}

void Win32DrawContext::SelectClipRegion(GdiObject region) {
    ::SelectClipRgn(dc_, static_cast<HRGN>(ToHandle(region)));  // null removes the clipping
}

bool Win32DrawContext::NeedsPalette() { return (::GetDeviceCaps(dc_, RASTERCAPS) & RC_PALETTE) != 0; }

GdiObject Win32DrawContext::CreateHalftonePalette() { return ToObject(::CreateHalftonePalette(dc_)); }

GdiObject Win32DrawContext::SelectPalette(GdiObject palette, bool forceBackground) {
    if (!palette) return 0;
    return ToObject(::SelectPalette(dc_, static_cast<HPALETTE>(ToHandle(palette)), forceBackground));
}

void Win32DrawContext::RealizePalette() { ::RealizePalette(dc_); }

void Win32DrawContext::StretchImage(const Rect& dest, int32_t width, int32_t height, int32_t bitsPerPixel,
                                    int32_t stride, const uint8_t* bits) {
    StretchImagePart(dest, Rect{0, 0, width, height}, width, height, bitsPerPixel, stride, bits);
}

// A source rectangle that is empty or reaches outside the image is refused:
// there is nothing sound to stretch from it.
void Win32DrawContext::StretchImagePart(const Rect& dest, const Rect& sourceRect, int32_t width, int32_t height,
                                        int32_t bitsPerPixel, int32_t stride, const uint8_t* bits) {
    if (!bits || width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return;
    if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
    if (sourceRect.left < 0 || sourceRect.top < 0 || sourceRect.right > width || sourceRect.bottom > height) return;
    const int64_t rowBytes = int64_t(width) * (bitsPerPixel / 8);
    const int64_t dibStride = DibStride(width, bitsPerPixel);
    if (stride < rowBytes || dibStride * height > kMaxImageBytes) return;

    // StretchDIBits reads rows at the DIB stride; other strides are repacked.
    std::vector<uint8_t> repacked;
    const uint8_t* dibBits = bits;
    if (stride != dibStride) {
        repacked.assign(size_t(dibStride * height), 0);
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(&repacked[size_t(row * dibStride)], bits + int64_t(row) * stride, size_t(rowBytes));
        dibBits = repacked.data();
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;

    // For a bottom-up DIB, StretchDIBits measures the source's y from the
    // bottom row: the top-down rectangle's bottom edge is that distance.
    const int32_t sourceY = height - sourceRect.bottom;
    const int previousMode = ::SetStretchBltMode(dc_, COLORONCOLOR);
    ::StretchDIBits(dc_, dest.left, dest.top, dest.Width(), dest.Height(), sourceRect.left, sourceY,
                    sourceRect.Width(), sourceRect.Height(), dibBits, &info, DIB_RGB_COLORS, SRCCOPY);
    if (previousMode) ::SetStretchBltMode(dc_, previousMode);
}

// Copied through a 32-bit DIB section: works for window and memory
// contexts alike, in one blit.
bool Win32DrawContext::ReadImageBottomUp(const Rect& area, uint8_t* bits) {
    if (!bits || area.IsEmpty()) return false;
    const int64_t width = int64_t(area.right) - area.left, height = int64_t(area.bottom) - area.top;
    if (width * height * 4 > kMaxImageBytes) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = LONG(height);  // bottom-up rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* dibBits = nullptr;
    HBITMAP dib = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &dibBits, nullptr, 0);
    if (!dib || !dibBits) {
        if (dib) ::DeleteObject(dib);
        return false;
    }
    HDC memory = ::CreateCompatibleDC(dc_);
    bool copied = false;
    if (memory) {
        HGDIOBJ old = ::SelectObject(memory, dib);
        copied = ::BitBlt(memory, 0, 0, int(width), int(height), dc_, area.left, area.top, SRCCOPY) != 0;
        ::GdiFlush();
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    if (copied) {
        std::memcpy(bits, dibBits, size_t(width * height * 4));
        for (int64_t i = 0; i < width * height; ++i) bits[i * 4 + 3] = 0;
    }
    ::DeleteObject(dib);
    return copied;
}

ColorRef Win32DrawContext::GetPixel(int32_t x, int32_t y) { return ::GetPixel(dc_, x, y); }

void Win32DrawContext::SetPixel(int32_t x, int32_t y, ColorRef color) { ::SetPixel(dc_, x, y, color & 0xFFFFFF); }

bool Win32DrawContext::ReadImageTopDown(const Rect& source, std::vector<uint8_t>& pixels) {
    if (source.IsEmpty() || int64_t(source.Width()) * source.Height() * 4 > kMaxImageBytes) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = source.Width();
    info.bmiHeader.biHeight = -source.Height();  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section) return false;
    HDC memory = ::CreateCompatibleDC(dc_);
    bool read = false;
    if (memory) {
        HGDIOBJ previous = ::SelectObject(memory, section);
        std::memset(bits, 0, size_t(source.Width()) * size_t(source.Height()) * 4);
        read = ::BitBlt(memory, 0, 0, source.Width(), source.Height(), dc_, source.left, source.top, SRCCOPY) != 0;
        ::GdiFlush();
        if (read) {
            const auto* begin = static_cast<const uint8_t*>(bits);
            pixels.assign(begin, begin + size_t(source.Width()) * size_t(source.Height()) * 4);
        }
        ::SelectObject(memory, previous);
        ::DeleteDC(memory);
    }
    ::DeleteObject(section);
    return read;
}

bool Win32DrawContext::SurfaceSize(int32_t& width, int32_t& height) {
    BITMAP bitmap{};
    HGDIOBJ selected = ::GetCurrentObject(dc_, OBJ_BITMAP);
    if (!selected || !::GetObjectA(selected, sizeof bitmap, &bitmap)) return false;
    // A window context holds the 1 x 1 stock bitmap: no surface of its own.
    if (bitmap.bmWidth <= 1 && bitmap.bmHeight <= 1) return false;
    width = bitmap.bmWidth;
    height = bitmap.bmHeight;
    return true;
}

}  // namespace qv::win32

namespace qv {

AttachedDC::AttachedDC(NativeDC handle) {
    if (!handle) return;
    dc_ = new win32::Win32DrawContext(static_cast<HDC>(handle));
    owned_ = true;
}

AttachedDC::~AttachedDC() {
    if (owned_) delete dc_;
}

}  // namespace qv
