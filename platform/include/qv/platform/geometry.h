// Plain geometry shared by every layer: rectangles are right- and
// bottom-exclusive, as Win32 RECTs.
#pragma once
#include <cstdint>

namespace qv {

using ColorRef = uint32_t;  // red in the low byte

// The top byte stays zero: Rgb(255, 128, 0) gives 0x000080FF.
constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
// The narrowing cast drops the higher bytes, so no mask is needed after the shift.
constexpr uint8_t RedOf(ColorRef c) { return uint8_t(c); }
constexpr uint8_t GreenOf(ColorRef c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(ColorRef c) { return uint8_t(c >> 16); }

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    // Negative when the edges are inverted; test IsEmpty before using it as a size.
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    void Offset(int32_t dx, int32_t dy) { left += dx; right += dx; top += dy; bottom += dy; }
    // Each edge moves, so the width changes by twice dx. Negative values shrink and may invert:
    // width 10 with dx -6 becomes -2, which IsEmpty reports.
    void Inflate(int32_t dx, int32_t dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
    // Compares edges, so two empty rectangles at different places are unequal.
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

}  // namespace qv
