// The shape painter's geometry: each shape code as an outline of polygons
// in pixel coordinates, and the signed distance from a point to it, with
// the nearest point's position along the outline and the outward normal
// there (what the border patterns and the bevels' lighting need).
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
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

    // Exact for a single polygon and for a union of polygons, whose outline
    // is made of the stretches of each part's outline that no other union
    // part covers (so that where parts overlap no band runs through the
    // shape). With subtracted parts the sign is exact and the magnitude
    // never overstates the distance to the outline.
    OutlineDistance Distance(float x, float y) const;

    // Distances for a whole row of pixels at once, the way a painter needs
    // them: pixel x of the row has its centre at (x + 0.5 - shiftX, y), and
    // what matters is whether it lies outside by `outsideBand` or more,
    // inside by `insideBand` or more, or in between. Each edge only visits
    // the pixels near it (the row's chord through the edge's capsule), so
    // the cost follows the outline, not the row's length; the runs between
    // lie wholly on one side.
    static constexpr float kFar = 3.0e38f;
    enum : uint8_t { kPlainOutside = 0, kPlainInside = 1, kBetween = 2 };
    // The nearest point of one part's outline found so far for a point:
    // the squared distance, the offset (qx, qy) from the point to it, its
    // arc length and the edge it lies on.
    struct Nearest {
        float d2 = std::numeric_limits<float>::max();
        float qx = 0, qy = 0, along = 0;
        uint32_t edge = 0;
        // Takes `other` when it is nearer; of equally near points the first
        // one kept stays.
        void Keep(const Nearest& other) {
            if (other.d2 < d2) *this = other;
        }
    };
    struct RowDistances {
        std::vector<uint8_t> kind;              // per pixel
        std::vector<OutlineDistance> distance;  // per pixel; exact where kind is kBetween
        // Scratch: per part, width entries each, the nearest point of the
        // visited edges.
        std::vector<Nearest> nearest;
        std::vector<uint8_t> touched;
        struct Chord {
            uint32_t part, edge;
            int32_t first, last;
        };
        std::vector<Chord> chords;
        std::vector<float> crossings;
        std::vector<uint32_t> partCrossings, passed;
        std::vector<OutlineDistance> perPart;
        std::vector<float> centre;
        // The edges that can be nearest in each block of the current block
        // row, per run of kRunLength pixels and part; kept for one outline,
        // which must not change while the rows are drawn.
        const ShapeOutline* blockOwner = nullptr;
        float blockShift = 0;
        double block = 0;
        size_t blockWidth = 0;
        std::vector<uint8_t> runReady;
        std::vector<std::vector<uint32_t>> candidateLists;
    };
    static constexpr size_t kRunLength = 8;
    void DistancesOfRow(float y, float shiftX, int32_t width, float outsideBand, float insideBand,
                        RowDistances& out) const;

private:
    // From (ax, ay) to (bx, by), the next point exactly as given: the
    // inside test compares a row with both ends, and ay + dy may round to
    // another value than the next edge's ay, which would count a crossing at
    // that point twice or not at all and flip the side of the whole row.
    // A hidden edge lies inside another union part: it counts for the side
    // of a point, never as a nearest point.
    struct Edge {
        float ax, ay, dx, dy, inverseLength2, along, length;
        float bx, by;
        bool hidden;
    };
    struct Part {
        std::vector<Edge> edges;
        bool subtract;
        float orientation;  // +1 counter-clockwise in screen coordinates, else -1
        bool someHidden = false;
        std::vector<uint32_t> exposed;  // the edges that are not hidden, when some are
    };
    static std::vector<Edge> EdgesThrough(const std::vector<OutlinePoint>& points);
    // Cuts the part's edges where the other's edges cross them.
    static void CutAt(Part& part, const Part& other);
    // After a union part is added: cuts the union parts' edges where they
    // cross its outline and hides the pieces that lie inside another one.
    void JoinUnionParts();
    // Union parts that overlap (some edge is hidden): a point inside the
    // union takes the nearest exposed edge of any part, on either side of
    // that part. Apart, each part's own distance is exact as it stands.
    bool Joined() const { return joined_; }
    // Where the row at height y crosses an edge that spans it.
    static float CrossingX(const Edge& e, float y) { return e.ax + (y - e.ay) / e.dy * e.dx; }
    // The point of edge `index` (that is e) nearest to (px, py): the one
    // measure that the point and the row forms share.
    static Nearest NearestOnEdge(const Edge& e, uint32_t index, float px, float py);
    // The nearest point to (px, py) of the part's edges listed in `edges`
    // (indices), visited in that order.
    template <class Indices>
    static Nearest NearestOf(const Part& part, const Indices& edges, float px, float py);
    // Whether (x, y) lies inside the part's outline: an odd number of
    // crossings to its right.
    static bool InsidePart(const Part& part, float x, float y);
    static OutlineDistance PartDistance(const Part& part, float x, float y);
    // The signed distance, arc length and normal from the nearest point.
    static OutlineDistance Finish(const Part& part, const Nearest& nearest, bool inside);
    static OutlineDistance Combine(const std::vector<Part>& parts, const OutlineDistance* perPart, bool joined);

    // The phases of DistancesOfRow, each on the row's scratch. Which edges
    // reach which pixels (the chords), and the span [from, to) they visit:
    void FindChords(float y, float shiftX, float outsideReach, float insideReach, RowDistances& out,
                    size_t& visitedFrom, size_t& visitedTo) const;
    // The nearest point of each part at each visited pixel, edge by edge
    // along the chords where they overlap little, else block by block from
    // each block's candidates (a pixel visited by many edges on average):
    static bool ChordsOverlapLittle(const RowDistances& out, size_t visitedFrom, size_t visitedTo);
    void NearestAlongChords(float y, float shiftX, RowDistances& out) const;
    void NearestByBlocks(float y, float shiftX, RowDistances& out) const;
    // Each part's crossings of the row, sorted, for the side of each pixel:
    void FindCrossings(float y, RowDistances& out) const;
    // The distances and kinds from the nearest points and the sides:
    void ClassifyRow(float shiftX, float outsideBand, float insideBand, float outsideReach, float insideReach,
                     RowDistances& out) const;
    std::vector<Part> parts_;
    size_t unionParts_ = 0;
    bool joined_ = false;
};

// The outline of `shape` inside the box (left, top, width, height) in
// pixels; empty for an unknown code or an empty box.
ShapeOutline BuildShapeOutline(uint32_t shape, float left, float top, float width, float height);

}  // namespace qv::effects
