/*
 * Keeps a clipping region as a list of rectangles. Subtraction cuts each rectangle into the pieces
 * left around a hole, and a point belongs to the region if one of the rectangles contains it.
 */
#include "region.h"

#include <algorithm>

namespace qv::headless {
namespace {

// Appends the up to four pieces of piece that lie outside hole.
void AppendPiecesOutside(const Rect& piece, const Rect& hole, std::vector<Rect>& out) {
    const Rect overlap = Intersect(piece, hole);
    if (overlap.IsEmpty()) {
        out.push_back(piece);
        return;
    }
    // The upper and lower pieces take the full width, the side pieces only the overlap's rows, so
    // no pixel is listed twice. Taking {2, 3, 5, 6} from a 10 x 10 square leaves 30 + 40 + 6 + 15
    // = 91 pixels.
    const Rect above{piece.left, piece.top, piece.right, overlap.top};
    const Rect below{piece.left, overlap.bottom, piece.right, piece.bottom};
    const Rect leftOf{piece.left, overlap.top, overlap.left, overlap.bottom};
    const Rect rightOf{overlap.right, overlap.top, piece.right, overlap.bottom};
    for (const Rect& part : {above, below, leftOf, rightOf})
        if (!part.IsEmpty()) out.push_back(part);
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
    const Rect overlap{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give inverted edges, replaced here by a plain empty Rect.
    return overlap.IsEmpty() ? Rect{} : overlap;
}

Region::Region(const Rect& rect) {
    const Rect normalised{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                          std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    if (!normalised.IsEmpty()) rects_.push_back(normalised);
}

bool Region::Contains(int32_t x, int32_t y) const {
    return std::any_of(rects_.begin(), rects_.end(), [x, y](const Rect& r) { return r.Contains(x, y); });
}

Region Region::Minus(const Region& other) const {
    std::vector<Rect> remaining = rects_;
    // Each hole cuts what the earlier ones left over.
    for (const Rect& hole : other.rects_) {
        std::vector<Rect> next;
        for (const Rect& piece : remaining) AppendPiecesOutside(piece, hole, next);
        remaining.swap(next);
    }
    Region result;
    result.rects_ = std::move(remaining);
    return result;
}

}  // namespace qv::headless
