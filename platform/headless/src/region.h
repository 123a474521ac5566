// Regions of the software raster: a set of disjoint rectangles, enough for
// GDI's rectangular regions and their differences.
#pragma once
#include <vector>

#include "qv/platform/geometry.h"

namespace qv::headless {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);  // normalised like CreateRectRgn

    const std::vector<Rect>& Rects() const { return rects_; }
    bool IsEmpty() const { return rects_.empty(); }
    bool Contains(int32_t x, int32_t y) const;

    // The part of this region that lies outside other.
    Region Minus(const Region& other) const;

private:
    std::vector<Rect> rects_;  // disjoint, none empty
};

// The intersection of two rectangles (empty when they do not overlap).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace qv::headless
