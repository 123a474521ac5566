// The shape painter's geometry: each shape code as an outline of polygons
// in pixel coordinates, and the signed distance from a point to it, with
// the nearest point's position along the outline and the outward normal
// there (what the border patterns and the bevels' lighting need).
#pragma once
#include <cstddef>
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

    // The same, faster for many points: the edges that can be nearest to
    // any point within `radius` of a centre are selected once, and which
    // side of each part a point lies on comes from that row's crossings.
    struct NearEdges {
        std::vector<uint32_t> edges;      // indices into the parts' edges, part by part
        std::vector<uint32_t> partStart;  // first entry of each part, and one past the last
    };
    struct RowCrossings {
        std::vector<float> crossings;     // x positions, part by part
        std::vector<uint32_t> partStart;
    };
    void SelectNear(float centreX, float centreY, float radius, NearEdges& out) const;
    void CrossingsOfRow(float y, RowCrossings& out) const;
    OutlineDistance Distance(float x, float y, const NearEdges& near, const RowCrossings& row) const;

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
    static OutlineDistance Nearest(const Part& part, float x, float y, const uint32_t* edges, size_t count,
                                   bool inside);
    static OutlineDistance Combine(const std::vector<Part>& parts, const OutlineDistance* perPart);
    std::vector<Part> parts_;
    mutable std::vector<float> scratch_;  // SelectNear's distances, kept to avoid reallocating
};

// The outline of `shape` inside the box (left, top, width, height) in
// pixels; empty for an unknown code or an empty box.
ShapeOutline BuildShapeOutline(uint32_t shape, float left, float top, float width, float height);

}  // namespace qv::effects
