// The shape painter's geometry: each shape code as an outline of polygons
// in pixel coordinates, and the signed distance from a point to it, with
// the nearest point's position along the outline and the outward normal
// there (what the border patterns and the bevels' lighting need).
#pragma once
#include <cstdint>
#include <vector>

namespace qv::effects {

// True for the 79 codes of the eleven shape categories.
bool IsShapeCode(uint32_t shape);
// Codes 1000-1001 and 2000-2001: the shapes that have an inner bevel.
bool ShapeHasInnerBevel(uint32_t shape);

struct OutlinePoint {
    float x, y;
};

struct OutlineDistance {
    float distance;  // negative inside
    float along;     // arc length of the nearest outline point
    float normalX, normalY;  // outward, unit length
};

class ShapeOutline {
public:
    // Parts are combined in order: a union part adds its area, a subtract
    // part removes it. Polygons may be given in either orientation.
    void AddPolygon(const std::vector<OutlinePoint>& points, bool subtract = false);
    bool IsEmpty() const { return parts_.empty(); }

    // Exact for a single polygon; for combined parts the sign is exact and
    // the magnitude never overstates the distance to the outline.
    OutlineDistance Distance(float x, float y) const;

private:
    struct Edge {
        float ax, ay, dx, dy, inverseLength2, along, length;
    };
    struct Part {
        std::vector<Edge> edges;
        bool subtract;
        float orientation;  // +1 counter-clockwise in screen coordinates, else -1
    };
    static OutlineDistance PartDistance(const Part& part, float x, float y);
    std::vector<Part> parts_;
};

// The outline of `shape` inside the box (left, top, width, height) in
// pixels; empty for an unknown code or an empty box.
ShapeOutline BuildShapeOutline(uint32_t shape, float left, float top, float width, float height);

}  // namespace qv::effects
