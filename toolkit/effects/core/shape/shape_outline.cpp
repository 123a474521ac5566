// What each shape code draws. Every shape is fitted to the box it is given;
// "fitted", "equal sides", "wide" and "tall" place it in the whole box, in a
// centred square, in the box's full width at 60 % of its height, or in its
// full height at 60 % of its width.
//
//   Category               Codes          Drawing
//   1  Rectangle            1000, 1001     the box; a square
//   2  Rounded rectangle    2000, 2001     corners rounded by a fifth of the short side; a square
//   3  Ellipse              3000 - 3003    ellipse fitted, circle, wide, tall
//   4  Bevelled box         4000 - 4003    corners cut off by 22 % of the short side; fitted, equal, wide, tall
//   5  Polygons             5000 - 5011    triangles pointing up, down, left, right; right triangle; diamond;
//                                          regular pentagon, hexagon, heptagon, octagon; parallelogram; trapezoid
//   6  Stars                6000 - 6004    stars of 4, 5, 6, 8 points; a burst of 12
//   7  Block arrows         7000 - 7012    thick arrows: right (standard), left, up, down, left and right,
//                                          up and down, up right, up left, down right, down left, notched
//                                          tail, chevron, pentagon pointer
//   8  Slim arrows          8000 - 8012    the same thirteen with a thin shaft and a narrow head
//   9  Symbols              9000 - 9005    plus cross, diagonal cross, heart, crescent moon, lightning bolt, ring
//   10 Banners              10000 - 10002  ribbon with notched ends, waving flag, tab
//   11 Callouts             11000 - 11014  speech boxes: rectangular with a pointer at the bottom left
//                                          (fitted, equal, wide, tall), rounded, oval, cloud, thought bubble,
//                                          pointer at the top left, top right, bottom right, on the left,
//                                          on the right, two pointers, banner with a pointer
#include "core/shape/shape_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::effects {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Box {
    float left, top, width, height;
    OutlinePoint At(float u, float v) const { return {left + u * width, top + v * height}; }
};

using Points = std::vector<OutlinePoint>;
using Unit = std::vector<std::pair<float, float>>;  // points in the unit square of a box

Points Map(const Box& box, const Unit& unit) {
    Points points;
    points.reserve(unit.size());
    for (const auto& [u, v] : unit) points.push_back(box.At(u, v));
    return points;
}

enum class Frame { Fitted, Equal, Wide, Tall };

Box FrameOf(const Box& box, Frame frame) {
    switch (frame) {
    case Frame::Equal: {
        const float side = std::min(box.width, box.height);
        return {box.left + (box.width - side) / 2, box.top + (box.height - side) / 2, side, side};
    }
    case Frame::Wide: return {box.left, box.top + box.height * 0.2f, box.width, box.height * 0.6f};
    case Frame::Tall: return {box.left + box.width * 0.2f, box.top, box.width * 0.6f, box.height};
    case Frame::Fitted: break;
    }
    return box;
}

int CurveSegments(const Box& box) {
    const float perimeter = kPi * (box.width + box.height);
    return std::clamp(int(perimeter / 6), 32, 128);
}

// An ellipse in the unit rectangle (cu, cv, ru, rv) of the box.
Points Ellipse(const Box& box, float cu = 0.5f, float cv = 0.5f, float ru = 0.5f, float rv = 0.5f) {
    const int n = CurveSegments(Box{0, 0, box.width * ru * 2, box.height * rv * 2});
    Points points;
    for (int k = 0; k < n; ++k) {
        const float a = 2 * kPi * float(k) / float(n);
        points.push_back(box.At(cu + ru * std::cos(a), cv + rv * std::sin(a)));
    }
    return points;
}

Points RoundedRect(const Box& box, float radius) {
    radius = std::min({radius, box.width / 2, box.height / 2});
    const float r = box.left + box.width, b = box.top + box.height;
    const struct {
        float cx, cy, start;
    } corners[] = {{r - radius, box.top + radius, -kPi / 2},
                   {r - radius, b - radius, 0},
                   {box.left + radius, b - radius, kPi / 2},
                   {box.left + radius, box.top + radius, kPi}};
    Points points;
    constexpr int kSteps = 8;
    for (const auto& c : corners)
        for (int k = 0; k <= kSteps; ++k) {
            const float a = c.start + kPi / 2 * float(k) / kSteps;
            points.push_back({c.cx + radius * std::cos(a), c.cy + radius * std::sin(a)});
        }
    return points;
}

Points Chamfered(const Box& box, float cut) {
    cut = std::min({cut, box.width / 2, box.height / 2});
    const float l = box.left, t = box.top, r = box.left + box.width, b = box.top + box.height;
    return {{l + cut, t}, {r - cut, t}, {r, t + cut}, {r, b - cut}, {r - cut, b}, {l + cut, b}, {l, b - cut}, {l, t + cut}};
}

Points Regular(const Box& box, int sides, float startAngle) {
    Unit unit;
    for (int k = 0; k < sides; ++k) {
        const float a = startAngle + 2 * kPi * float(k) / float(sides);
        unit.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return Map(box, unit);
}

Points Star(const Box& box, int points, float innerRatio) {
    Unit unit;
    for (int k = 0; k < 2 * points; ++k) {
        const float a = -kPi / 2 + kPi * float(k) / float(points);
        const float radius = (k % 2 == 0) ? 0.5f : 0.5f * innerRatio;
        unit.push_back({0.5f + radius * std::cos(a), 0.5f + radius * std::sin(a)});
    }
    return Map(box, unit);
}

// Arrows are drawn pointing right in a local square from -0.5 to 0.5, then
// turned by `angle` (screen coordinates, clockwise) and fitted to the box.
struct ArrowShape {
    float shaft;  // half thickness of the shaft
    float head;   // half width of the head
    float length; // length of the head
    float cut;    // depth of a chevron's or pointer's point
};
constexpr ArrowShape kBlockArrow{0.22f, 0.5f, 0.45f, 0.4f};
constexpr ArrowShape kSlimArrow{0.08f, 0.3f, 0.3f, 0.22f};

Points Turned(const Box& box, const Unit& local, float angleDegrees) {
    const float a = angleDegrees * kPi / 180;
    const bool diagonal = std::fmod(std::fabs(angleDegrees), 90.0f) != 0;
    const float scale = diagonal ? 1 / std::sqrt(2.0f) : 1;
    const float c = std::cos(a), s = std::sin(a);
    Unit unit;
    for (const auto& [x, y] : local) unit.push_back({0.5f + scale * (x * c - y * s), 0.5f + scale * (x * s + y * c)});
    return Map(box, unit);
}

Unit SingleArrow(const ArrowShape& a) {
    const float neck = 0.5f - a.length;
    return {{-0.5f, -a.shaft}, {neck, -a.shaft}, {neck, -a.head}, {0.5f, 0},
            {neck, a.head},    {neck, a.shaft},  {-0.5f, a.shaft}};
}

Unit DoubleArrow(const ArrowShape& a) {
    const float length = std::min(a.length, 0.4f);
    const float neck = 0.5f - length;
    return {{-0.5f, 0},      {-neck, -a.head}, {-neck, -a.shaft}, {neck, -a.shaft}, {neck, -a.head},
            {0.5f, 0},       {neck, a.head},   {neck, a.shaft},   {-neck, a.shaft}, {-neck, a.head}};
}

Unit NotchedArrow(const ArrowShape& a) {
    Unit unit = SingleArrow(a);
    unit.push_back({-0.5f + a.cut / 2, 0});
    return unit;
}

Unit Chevron(const ArrowShape& a) {
    const float top = -a.head, bottom = a.head;
    return {{-0.5f, top}, {0.5f - a.cut, top}, {0.5f, 0}, {0.5f - a.cut, bottom}, {-0.5f, bottom}, {-0.5f + a.cut, 0}};
}

Unit PentagonPointer(const ArrowShape& a) {
    return {{-0.5f, -a.head}, {0.5f - a.cut, -a.head}, {0.5f, 0}, {0.5f - a.cut, a.head}, {-0.5f, a.head}};
}

void AddArrow(ShapeOutline& outline, const Box& box, uint32_t item, const ArrowShape& a) {
    static constexpr float kAngles[] = {0, 180, -90, 90, 0, 90, -45, -135, 45, 135};
    if (item <= 3 || (item >= 6 && item <= 9)) outline.AddPolygon(Turned(box, SingleArrow(a), kAngles[item]));
    else if (item == 4 || item == 5) outline.AddPolygon(Turned(box, DoubleArrow(a), kAngles[item]));
    else if (item == 10) outline.AddPolygon(Turned(box, NotchedArrow(a), 0));
    else if (item == 11) outline.AddPolygon(Turned(box, Chevron(a), 0));
    else outline.AddPolygon(Turned(box, PentagonPointer(a), 0));
}

Points PlusCross(const Box& box, float angle) {
    constexpr float t = 0.15f;
    const Unit local = {{-t, -0.5f}, {t, -0.5f}, {t, -t},   {0.5f, -t},  {0.5f, t},  {t, t},
                        {t, 0.5f},   {-t, 0.5f}, {-t, t},   {-0.5f, t},  {-0.5f, -t}, {-t, -t}};
    Unit unit;
    const float a = angle * kPi / 180, c = std::cos(a), s = std::sin(a);
    for (const auto& [x, y] : local) unit.push_back({0.5f + x * c - y * s, 0.5f + x * s + y * c});
    return Map(box, unit);
}

Points Heart(const Box& box) {
    Unit unit;
    constexpr int kSteps = 72;
    for (int k = 0; k < kSteps; ++k) {
        const float t = 2 * kPi * float(k) / kSteps;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        unit.push_back({(x + 16) / 32, (12 - y) / 29});
    }
    return Map(box, unit);
}

Points Wave(const Box& box) {
    Unit unit;
    constexpr int kSteps = 32;
    for (int k = 0; k <= kSteps; ++k) {
        const float u = float(k) / kSteps;
        unit.push_back({u, 0.15f + 0.1f * std::sin(2 * kPi * u)});
    }
    for (int k = kSteps; k >= 0; --k) {
        const float u = float(k) / kSteps;
        unit.push_back({u, 0.85f + 0.1f * std::sin(2 * kPi * u)});
    }
    return Map(box, unit);
}

// Where the segment from a to b last crosses the closed polygon: the edge
// and the crossing point. False when it does not cross.
bool LastCrossing(const Points& polygon, const OutlinePoint& a, const OutlinePoint& b, size_t& edge,
                  OutlinePoint& at) {
    float best = -1;
    const size_t n = polygon.size();
    for (size_t k = 0; k < n; ++k) {
        const OutlinePoint& p = polygon[k];
        const OutlinePoint& q = polygon[(k + 1) % n];
        const float rx = b.x - a.x, ry = b.y - a.y, sx = q.x - p.x, sy = q.y - p.y;
        const float cross = rx * sy - ry * sx;
        if (cross == 0) continue;
        const float t = ((p.x - a.x) * sy - (p.y - a.y) * sx) / cross;
        const float u = ((p.x - a.x) * ry - (p.y - a.y) * rx) / cross;
        if (t < 0 || t > 1 || u < 0 || u >= 1 || t <= best) continue;
        best = t;
        edge = k;
        at = {a.x + t * rx, a.y + t * ry};
    }
    return best >= 0;
}

bool InTriangle(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c) {
    auto side = [&](const OutlinePoint& u, const OutlinePoint& v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// The body's outline with a pointer grown out of it: a triangle whose base
// (base0, base1) lies inside the body and whose tip lies outside. The
// body's stretch between the triangle's sides is replaced by the way out
// to the tip and back, so that body and pointer have one outline: bands
// measured from the outline (bevels, border) then run round the pointer
// and never across its foot. False when the sides do not cross the body.
bool GrowPointer(Points& body, const OutlinePoint& base0, const OutlinePoint& base1, const OutlinePoint& tip) {
    size_t edge0 = 0, edge1 = 0;
    OutlinePoint cross0{}, cross1{};
    if (!LastCrossing(body, base0, tip, edge0, cross0) || !LastCrossing(body, base1, tip, edge1, cross1))
        return false;
    const size_t n = body.size();
    // Going forward from cross0, does the body reach cross1 through the
    // triangle (the stretch to replace) or round the other way?
    bool forwardInside;
    if (edge0 == edge1) {
        const OutlinePoint& p = body[edge0];
        const float d0 = std::hypot(cross0.x - p.x, cross0.y - p.y), d1 = std::hypot(cross1.x - p.x, cross1.y - p.y);
        forwardInside = d0 <= d1;
    } else {
        forwardInside = InTriangle(body[(edge0 + 1) % n], base0, base1, tip);
    }
    // The stretch forward from `first` to `last` goes; the way round the tip
    // takes its place, and the body goes on from `last` back to `first`
    // (all the way round when both lie on one edge).
    const OutlinePoint& first = forwardInside ? cross0 : cross1;
    const OutlinePoint& last = forwardInside ? cross1 : cross0;
    const size_t firstEdge = forwardInside ? edge0 : edge1, lastEdge = forwardInside ? edge1 : edge0;
    Points grown{first, tip, last};
    for (size_t k = (lastEdge + 1) % n;; k = (k + 1) % n) {
        grown.push_back(body[k]);
        if (k == firstEdge) break;
    }
    body = std::move(grown);
    return true;
}

// A callout body in the unit rectangle of the box, with its pointer triangles.
enum class Body { Rect, Rounded, Oval };

void AddCallout(ShapeOutline& outline, const Box& box, Body body, float u0, float v0, float u1, float v1,
                std::initializer_list<Unit> pointers) {
    const Box inner{box.left + u0 * box.width, box.top + v0 * box.height, (u1 - u0) * box.width,
                    (v1 - v0) * box.height};
    Points outlinePoints;
    switch (body) {
    case Body::Rect: outlinePoints = Map(inner, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}); break;
    case Body::Rounded: outlinePoints = RoundedRect(inner, 0.25f * std::min(inner.width, inner.height)); break;
    case Body::Oval: outlinePoints = Ellipse(inner); break;
    }
    std::vector<Points> apart;
    for (const Unit& pointer : pointers) {
        const Points p = Map(box, pointer);
        if (!GrowPointer(outlinePoints, p[0], p[1], p[2])) apart.push_back(p);
    }
    outline.AddPolygon(outlinePoints);
    for (const Points& p : apart) outline.AddPolygon(p);
}

const Unit kPointerBottomLeft = {{0.18f, 0.68f}, {0.38f, 0.68f}, {0.06f, 1}};
const Unit kPointerBottomRight = {{0.82f, 0.68f}, {0.62f, 0.68f}, {0.94f, 1}};

void AddCalloutShape(ShapeOutline& outline, const Box& box, uint32_t item) {
    if (item <= 3) {
        static constexpr Frame kFrames[] = {Frame::Fitted, Frame::Equal, Frame::Wide, Frame::Tall};
        AddCallout(outline, FrameOf(box, kFrames[item]), Body::Rect, 0, 0, 1, 0.72f, {kPointerBottomLeft});
        return;
    }
    switch (item) {
    case 4: AddCallout(outline, box, Body::Rounded, 0, 0, 1, 0.72f, {kPointerBottomLeft}); break;
    case 5: AddCallout(outline, box, Body::Oval, 0, 0, 1, 0.75f, {{{0.22f, 0.6f}, {0.42f, 0.68f}, {0.06f, 1}}}); break;
    case 6: {
        static constexpr float kPuffs[][4] = {{0.25f, 0.5f, 0.22f, 0.26f}, {0.45f, 0.33f, 0.24f, 0.3f},
                                              {0.7f, 0.38f, 0.24f, 0.3f},  {0.78f, 0.62f, 0.2f, 0.24f},
                                              {0.5f, 0.68f, 0.26f, 0.26f}, {0.24f, 0.7f, 0.18f, 0.2f}};
        for (const auto& p : kPuffs) outline.AddPolygon(Ellipse(box, p[0], p[1], p[2], p[3]));
        break;
    }
    case 7:
        outline.AddPolygon(Ellipse(box, 0.55f, 0.36f, 0.43f, 0.34f));
        outline.AddPolygon(Ellipse(box, 0.22f, 0.8f, 0.08f, 0.07f));
        outline.AddPolygon(Ellipse(box, 0.08f, 0.93f, 0.05f, 0.05f));
        break;
    case 8: AddCallout(outline, box, Body::Rect, 0, 0.28f, 1, 1, {{{0.18f, 0.32f}, {0.38f, 0.32f}, {0.06f, 0}}}); break;
    case 9: AddCallout(outline, box, Body::Rect, 0, 0.28f, 1, 1, {{{0.82f, 0.32f}, {0.62f, 0.32f}, {0.94f, 0}}}); break;
    case 10: AddCallout(outline, box, Body::Rect, 0, 0, 1, 0.72f, {kPointerBottomRight}); break;
    case 11: AddCallout(outline, box, Body::Rect, 0.22f, 0, 1, 1, {{{0.24f, 0.38f}, {0.24f, 0.62f}, {0, 0.5f}}}); break;
    case 12: AddCallout(outline, box, Body::Rect, 0, 0, 0.78f, 1, {{{0.76f, 0.38f}, {0.76f, 0.62f}, {1, 0.5f}}}); break;
    case 13: AddCallout(outline, box, Body::Rect, 0, 0, 1, 0.72f, {kPointerBottomLeft, kPointerBottomRight}); break;
    default: {
        Points banner = Map(box, {{0, 0.1f}, {1, 0.1f}, {0.9f, 0.35f}, {1, 0.6f}, {0, 0.6f}, {0.1f, 0.35f}});
        const Points pointer = Map(box, {{0.42f, 0.58f}, {0.58f, 0.58f}, {0.5f, 1}});
        const bool grown = GrowPointer(banner, pointer[0], pointer[1], pointer[2]);
        outline.AddPolygon(banner);
        if (!grown) outline.AddPolygon(pointer);
        break;
    }
    }
}

struct CategoryRange {
    uint32_t first, last;
};
constexpr CategoryRange kCategoryRanges[] = {{1000, 1001}, {2000, 2001}, {3000, 3003},   {4000, 4003},
                                             {5000, 5011}, {6000, 6004}, {7000, 7012},   {8000, 8012},
                                             {9000, 9005}, {10000, 10002}, {11000, 11014}};

}  // namespace

bool IsShapeCode(uint32_t shape) {
    for (const CategoryRange& range : kCategoryRanges)
        if (shape >= range.first && shape <= range.last) return true;
    return false;
}

bool ShapeHasInnerBevel(uint32_t shape) { return shape == 1000 || shape == 1001 || shape == 2000 || shape == 2001; }

std::vector<ShapeOutline::Edge> ShapeOutline::EdgesThrough(const std::vector<OutlinePoint>& points) {
    std::vector<Edge> edges;
    float along = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        if (length2 <= 0) continue;
        const float length = std::sqrt(length2);
        edges.push_back({a.x, a.y, dx, dy, 1 / length2, along, length, b.x, b.y, false});
        along += length;
    }
    return edges;
}

void ShapeOutline::AddPolygon(const std::vector<OutlinePoint>& points, bool subtract) {
    if (points.size() < 3) return;
    Part part;
    part.subtract = subtract;
    float area2 = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const OutlinePoint& a = points[i];
        const OutlinePoint& b = points[(i + 1) % points.size()];
        area2 += a.x * b.y - b.x * a.y;
    }
    part.edges = EdgesThrough(points);
    if (part.edges.empty()) return;
    // With y pointing down, a positive area runs clockwise on the screen.
    part.orientation = area2 > 0 ? -1.0f : 1.0f;
    parts_.push_back(std::move(part));
    if (!subtract && ++unionParts_ > 1) JoinUnionParts();
}

void ShapeOutline::CutAt(Part& part, const Part& other) {
    std::vector<OutlinePoint> points;
    std::vector<double> cuts;
    bool cut = false;
    for (const Edge& e : part.edges) {
        points.push_back({e.ax, e.ay});
        cuts.clear();
        const float left = std::min(e.ax, e.bx), right = std::max(e.ax, e.bx);
        const float top = std::min(e.ay, e.by), bottom = std::max(e.ay, e.by);
        for (const Edge& f : other.edges) {
            if (std::max(f.ax, f.bx) < left || std::min(f.ax, f.bx) > right || std::max(f.ay, f.by) < top ||
                std::min(f.ay, f.by) > bottom)
                continue;
            // a + t d = c + s g, both within their segments.
            const double denominator = double(e.dx) * f.dy - double(e.dy) * f.dx;
            if (denominator == 0) continue;
            const double cx = double(f.ax) - e.ax, cy = double(f.ay) - e.ay;
            const double t = (cx * f.dy - cy * f.dx) / denominator;
            const double s = (cx * e.dy - cy * e.dx) / denominator;
            if (t > 0 && t < 1 && s >= 0 && s < 1) cuts.push_back(t);
        }
        std::sort(cuts.begin(), cuts.end());
        for (const double t : cuts) points.push_back({float(double(e.ax) + t * e.dx), float(double(e.ay) + t * e.dy)});
        cut = cut || !cuts.empty();
    }
    if (cut) part.edges = EdgesThrough(points);
}

void ShapeOutline::JoinUnionParts() {
    // The new part and each earlier union part are cut where their edges
    // cross, then every piece whose middle lies inside another union part
    // is hidden.
    Part& added = parts_.back();
    for (size_t p = 0; p + 1 < parts_.size(); ++p) {
        if (parts_[p].subtract) continue;
        CutAt(parts_[p], added);
        CutAt(added, parts_[p]);
    }
    for (size_t p = 0; p < parts_.size(); ++p) {
        Part& part = parts_[p];
        if (part.subtract) continue;
        part.exposed.clear();
        part.someHidden = false;
        for (size_t i = 0; i < part.edges.size(); ++i) {
            Edge& e = part.edges[i];
            const float mx = e.ax + e.dx / 2, my = e.ay + e.dy / 2;
            e.hidden = false;
            for (size_t q = 0; q < parts_.size() && !e.hidden; ++q)
                if (q != p && !parts_[q].subtract) e.hidden = InsidePart(parts_[q], mx, my);
            if (e.hidden) part.someHidden = true;
            else part.exposed.push_back(uint32_t(i));
        }
        joined_ = joined_ || part.someHidden;
    }
}

inline ShapeOutline::Nearest ShapeOutline::NearestOnEdge(const Edge& e, uint32_t index, float px, float py) {
    const float wx = px - e.ax, wy = py - e.ay;
    const float t = std::clamp((wx * e.dx + wy * e.dy) * e.inverseLength2, 0.0f, 1.0f);
    const float qx = wx - t * e.dx, qy = wy - t * e.dy;
    return {qx * qx + qy * qy, qx, qy, e.along + t * e.length, index};
}

template <class Indices>
ShapeOutline::Nearest ShapeOutline::NearestOf(const Part& part, const Indices& edges, float px, float py) {
    Nearest nearest;
    for (const uint32_t i : edges) nearest.Keep(NearestOnEdge(part.edges[i], i, px, py));
    return nearest;
}

namespace {

// The indices 0 to count - 1, for NearestOf over every edge of a part.
class EveryEdge {
public:
    explicit EveryEdge(size_t count) : count_(uint32_t(count)) {}
    class Iterator {
    public:
        explicit Iterator(uint32_t i) : i_(i) {}
        uint32_t operator*() const { return i_; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }

    private:
        uint32_t i_;
    };
    Iterator begin() const { return Iterator(0); }
    Iterator end() const { return Iterator(count_); }

private:
    uint32_t count_;
};

}  // namespace

OutlineDistance ShapeOutline::Finish(const Part& part, const Nearest& nearest, bool inside) {
    const float distance = std::sqrt(nearest.d2);
    const float sign = inside ? -1.0f : 1.0f;
    OutlineDistance result{sign * distance, nearest.along, 0, 0};
    if (distance > 1e-3f) {
        result.normalX = sign * nearest.qx / distance;
        result.normalY = sign * nearest.qy / distance;
    } else {
        // On the outline: the edge's own outward perpendicular. (So near a
        // point, some edge was nearer than the initial distance.)
        const Edge& e = part.edges[nearest.edge];
        result.normalX = -part.orientation * e.dy / e.length;
        result.normalY = part.orientation * e.dx / e.length;
    }
    return result;
}

bool ShapeOutline::InsidePart(const Part& part, float x, float y) {
    bool inside = false;
    for (const Edge& e : part.edges) {
        if ((e.ay > y) != (e.by > y)) {
            const float crossX = CrossingX(e, y);
            if (x < crossX) inside = !inside;
        }
    }
    return inside;
}

OutlineDistance ShapeOutline::PartDistance(const Part& part, float x, float y) {
    const bool inside = InsidePart(part, x, y);
    if (part.someHidden) return Finish(part, NearestOf(part, part.exposed, x, y), inside);
    return Finish(part, NearestOf(part, EveryEdge(part.edges.size()), x, y), inside);
}

namespace {

// A union part's distance taken as from inside the union: negative, and
// the normal turned outward of the union when the point lay outside that
// part (off its outline; on it the edge's own normal already faces out).
OutlineDistance AsInside(const OutlineDistance& d) {
    if (d.distance <= 0) return d;
    if (d.distance > 1e-3f) return {-d.distance, d.along, -d.normalX, -d.normalY};
    return {-d.distance, d.along, d.normalX, d.normalY};
}

}  // namespace

OutlineDistance ShapeOutline::Combine(const std::vector<Part>& parts, const OutlineDistance* perPart, bool joined) {
    OutlineDistance result{std::numeric_limits<float>::max(), 0, 0, -1};
    bool first = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const OutlineDistance& d = perPart[i];
        if (parts[i].subtract) {
            if (first) continue;
            if (-d.distance > result.distance) result = {-d.distance, d.along, -d.normalX, -d.normalY};
        } else if (first) {
            result = d;
        } else if (joined && (d.distance < 0 || result.distance < 0)) {
            // Inside the union: the nearest exposed edge of any part, also
            // of a part that does not hold the point.
            result = std::fabs(d.distance) < std::fabs(result.distance) ? AsInside(d) : AsInside(result);
        } else if (d.distance < result.distance) {
            result = d;
        }
        first = false;
    }
    return result;
}

OutlineDistance ShapeOutline::Distance(float x, float y) const {
    if (parts_.size() == 1) return PartDistance(parts_[0], x, y);
    OutlineDistance perPart[16];
    std::vector<OutlineDistance> many;
    OutlineDistance* distances = perPart;
    if (parts_.size() > std::size(perPart)) {
        many.resize(parts_.size());
        distances = many.data();
    }
    for (size_t i = 0; i < parts_.size(); ++i) distances[i] = PartDistance(parts_[i], x, y);
    return Combine(parts_, distances, Joined());
}

namespace {

// The x range [lo, hi] of the points of the row at height y that lie within
// r of the ends of the segment from (ax, ay) to (ax + dx, ay + dy), or
// beside it at a distance from `below` to `above` along its perpendicular
// (dy, -dx) / |d|: the union of the chords of the two end discs and of the
// band beside the segment. False when the row misses them all.
bool CapsuleChord(double ax, double ay, double dx, double dy, double y, double r, double below, double above,
                  double& lo, double& hi) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    lo = kInfinity;
    hi = -kInfinity;
    auto disc = [&](double cx, double cy) {
        const double h = y - cy, s2 = r * r - h * h;
        if (s2 < 0) return;
        const double s = std::sqrt(s2);
        lo = std::min(lo, cx - s);
        hi = std::max(hi, cx + s);
    };
    disc(ax, ay);
    disc(ax + dx, ay + dy);
    // Beside the segment, for a point p: 0 <= (p - a).d <= |d|^2 and
    // below |d| <= (p - a) x d <= above |d|, each linear in p's x.
    double bandLo = -kInfinity, bandHi = kInfinity;
    auto within = [&](double offset, double slope, double low, double high) {
        if (slope == 0) {
            if (offset < low || offset > high) bandLo = kInfinity, bandHi = -kInfinity;
            return;
        }
        double from = (low - offset) / slope, to = (high - offset) / slope;
        if (from > to) std::swap(from, to);
        bandLo = std::max(bandLo, from);
        bandHi = std::min(bandHi, to);
    };
    const double length2 = dx * dx + dy * dy, length = std::sqrt(length2);
    within(-ax * dx + (y - ay) * dy, dx, 0, length2);
    within(-ax * dy - (y - ay) * dx, dy, below * length, above * length);
    if (bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
    }
    return lo <= hi;
}

}  // namespace

void ShapeOutline::DistancesOfRow(float y, float shiftX, int32_t width, float outsideBand, float insideBand,
                                  RowDistances& out) const {
    const size_t w = size_t(std::max(width, 0)), parts = parts_.size();
    out.kind.resize(w);
    out.distance.resize(w);
    out.nearest.resize(parts * w);
    out.touched.assign(w, 0);
    out.perPart.resize(parts);
    // Exact distances are needed within the bands and half a pixel more (so
    // that every pixel next to a crossing is visited).
    const float outsideReach = outsideBand + 0.5f, insideReach = insideBand + 0.5f;
    size_t visitedFrom = w, visitedTo = 0;
    FindChords(y, shiftX, outsideReach, insideReach, out, visitedFrom, visitedTo);
    // Every part starts afresh at a visited pixel, also those that no edge
    // of theirs visits.
    for (size_t q = 0; q < parts && visitedFrom < visitedTo; ++q)
        std::fill(out.nearest.begin() + ptrdiff_t(q * w + visitedFrom),
                  out.nearest.begin() + ptrdiff_t(q * w + visitedTo), Nearest{});
    if (ChordsOverlapLittle(out, visitedFrom, visitedTo))
        NearestAlongChords(y, shiftX, out);
    else
        NearestByBlocks(y, shiftX, out);
    FindCrossings(y, out);
    ClassifyRow(shiftX, outsideBand, insideBand, outsideReach, insideReach, out);
}

bool ShapeOutline::ChordsOverlapLittle(const RowDistances& out, size_t visitedFrom, size_t visitedTo) {
    size_t visits = 0, longest = 0, visited = 0;
    for (const RowDistances::Chord& chord : out.chords) {
        const size_t length = size_t(chord.last - chord.first + 1);
        visits += length;
        longest = std::max(longest, length);
    }
    if (visits > kRunLength * longest)
        for (size_t x = visitedFrom; x < visitedTo; ++x) visited += out.touched[x];
    return visits <= kRunLength * std::max(longest, visited);
}

void ShapeOutline::FindChords(float y, float shiftX, float outsideReach, float insideReach, RowDistances& out,
                              size_t& visitedFrom, size_t& visitedTo) const {
    // A point's nearest outline point is an edge's end or lies beside the
    // edge on the point's side, so each edge visits the pixels within the
    // wider reach of its ends and, beside it, within each side's own reach.
    // The chords are a little wider still, and a pixel more on either side,
    // so that rounding never leaves out a pixel within reach. A subtracted
    // part's inside is the shape's outside. (The side beyond an exposed edge
    // of a union part is the union's outside there: a point inside the union
    // whose nearest point lies beside such an edge lies on its inner side.)
    const size_t w = out.kind.size();
    auto slack = [](float r) { return double(r) * 1.0001 + 0.01; };
    out.chords.clear();
    for (size_t p = 0; p < parts_.size(); ++p) {
        const Part& part = parts_[p];
        const float partInside = part.subtract ? outsideReach : insideReach;
        const float partOutside = part.subtract ? insideReach : outsideReach;
        // (p - a) x d / |d| runs along the outward normal times -orientation.
        const double below = part.orientation > 0 ? -slack(partOutside) : -slack(partInside);
        const double above = part.orientation > 0 ? slack(partInside) : slack(partOutside);
        const double ends = slack(std::max(partInside, partOutside));
        for (size_t i = 0; i < part.edges.size(); ++i) {
            const Edge& e = part.edges[i];
            if (e.hidden) continue;
            // Most edges lie wholly above or below the row's reach.
            const float top = std::min(e.ay, e.ay + e.dy), bottom = std::max(e.ay, e.ay + e.dy);
            if (double(y) < double(top) - ends || double(y) > double(bottom) + ends) continue;
            double lo, hi;
            if (!CapsuleChord(e.ax, e.ay, e.dx, e.dy, y, ends, below, above, lo, hi)) continue;
            const double first = std::max(std::floor(lo + shiftX - 0.5), 0.0);
            const double last = std::min(std::ceil(hi + shiftX - 0.5), double(w) - 1);
            if (first > last) continue;
            out.chords.push_back({uint32_t(p), uint32_t(i), int32_t(first), int32_t(last)});
            std::fill(out.touched.begin() + ptrdiff_t(first), out.touched.begin() + ptrdiff_t(last) + 1, uint8_t(1));
            visitedFrom = std::min(visitedFrom, size_t(first));
            visitedTo = std::max(visitedTo, size_t(last) + 1);
        }
    }
}

void ShapeOutline::NearestAlongChords(float y, float shiftX, RowDistances& out) const {
    // Edge by edge, in each part's edge order, as Distance finds it.
    const size_t w = out.kind.size();
    for (const RowDistances::Chord& chord : out.chords) {
        const Edge& e = parts_[chord.part].edges[chord.edge];
        Nearest* nearest = out.nearest.data() + chord.part * w;
        for (int32_t x = chord.first; x <= chord.last; ++x)
            nearest[x].Keep(NearestOnEdge(e, chord.edge, float(x) + 0.5f - shiftX, y));
    }
}

void ShapeOutline::NearestByBlocks(float y, float shiftX, RowDistances& out) const {
    // Wide reaches (huge bands) make every edge visit most pixels. Then each
    // block of kRunLength x kRunLength pixels takes only the edges that can
    // be nearest to one of them: a pixel within h of the block's centre c is
    // at most m + h from the outline, m being the centre's distance, so its
    // nearest edge lies within m + 2 h of c. The choice is kept for the
    // block's other rows.
    const size_t w = out.kind.size(), parts = parts_.size();
    const double block = std::floor(double(y) / double(kRunLength));
    const size_t runs = (w + kRunLength - 1) / kRunLength;
    if (out.blockOwner != this || out.blockShift != shiftX || out.block != block || out.blockWidth != w) {
        out.blockOwner = this;
        out.blockShift = shiftX;
        out.block = block;
        out.blockWidth = w;
        out.runReady.assign(runs, 0);
        out.candidateLists.resize(runs * parts);
    }
    const float cy = float(block * double(kRunLength) + double(kRunLength) / 2);
    for (size_t run = 0; run < runs; ++run) {
        const size_t from = run * kRunLength, to = std::min(from + kRunLength, w);
        bool any = false;
        for (size_t x = from; x < to; ++x) any = any || out.touched[x];
        if (!any) continue;
        if (!out.runReady[run]) {
            out.runReady[run] = 1;
            const float cx = (float(from) + float(to)) / 2 - shiftX;
            const float halfX = float(to - from) / 2, halfY = float(kRunLength) / 2;
            const float half = std::sqrt(halfX * halfX + halfY * halfY) + 0.01f;
            for (size_t p = 0; p < parts; ++p) {
                const Part& part = parts_[p];
                std::vector<float>& centre = out.centre;
                centre.resize(part.edges.size());
                float nearest2 = std::numeric_limits<float>::max();
                for (size_t i = 0; i < part.edges.size(); ++i) {
                    if (part.edges[i].hidden) continue;
                    centre[i] = NearestOnEdge(part.edges[i], uint32_t(i), cx, cy).d2;
                    nearest2 = std::min(nearest2, centre[i]);
                }
                const float bound = (std::sqrt(nearest2) + 2 * half) * 1.0001f + 0.01f;
                std::vector<uint32_t>& candidates = out.candidateLists[run * parts + p];
                candidates.clear();
                for (size_t i = 0; i < part.edges.size(); ++i)
                    if (!part.edges[i].hidden && centre[i] <= bound * bound) candidates.push_back(uint32_t(i));
            }
        }
        for (size_t p = 0; p < parts; ++p) {
            const std::vector<uint32_t>& candidates = out.candidateLists[run * parts + p];
            Nearest* nearest = out.nearest.data() + p * w;
            for (size_t x = from; x < to; ++x)
                if (out.touched[x]) nearest[x] = NearestOf(parts_[p], candidates, float(x) + 0.5f - shiftX, y);
        }
    }
}

void ShapeOutline::FindCrossings(float y, RowDistances& out) const {
    out.crossings.clear();
    out.partCrossings.assign(1, 0);
    for (const Part& part : parts_) {
        const size_t start = out.crossings.size();
        for (const Edge& e : part.edges) {
            if ((e.ay > y) != (e.by > y)) out.crossings.push_back(CrossingX(e, y));
        }
        std::sort(out.crossings.begin() + ptrdiff_t(start), out.crossings.end());
        out.partCrossings.push_back(uint32_t(out.crossings.size()));
    }
}

void ShapeOutline::ClassifyRow(float shiftX, float outsideBand, float insideBand, float outsideReach,
                               float insideReach, RowDistances& out) const {
    const size_t w = out.kind.size(), parts = parts_.size();
    // Which side of each part: an odd number of the row's crossings to the
    // right means inside, counted along the part's sorted crossings.
    out.passed.assign(out.partCrossings.begin(), out.partCrossings.end() - 1);
    const float* crossings = out.crossings.data();
    const uint32_t* partCrossings = out.partCrossings.data();
    uint32_t* passed = out.passed.data();
    auto insidePart = [&](size_t p, float px) {
        uint32_t k = passed[p];
        const uint32_t end = partCrossings[p + 1];
        while (k < end && crossings[k] <= px) ++k;
        passed[p] = k;
        return ((end - k) & 1) != 0;
    };
    // Beyond its reach a part's distance stands in as kFar on its side: min,
    // max and negation, which combine the parts, keep exact distances within
    // the reach and the side of all others.
    const Nearest* nearest = out.nearest.data();
    OutlineDistance* perPart = out.perPart.data();
    // A joined union part that does not hold a point inside the union may
    // still have its nearest edge: its reach outside is both reaches.
    const bool joined = Joined();
    const float unionOutside = joined ? std::max(insideReach, outsideReach) : outsideReach;
    auto partAt = [&](size_t p, size_t x, float px, bool exact) {
        const Nearest& n = nearest[p * w + x];
        const Part& part = parts_[p];
        const bool inside = insidePart(p, px);
        const float reach = inside == part.subtract ? (part.subtract ? outsideReach : unionOutside) : insideReach;
        if (exact && n.d2 <= reach * reach) return Finish(part, n, inside);
        return OutlineDistance{inside ? -kFar : kFar, 0, 0, -1};
    };
    auto distanceAt = [&](size_t x, bool exact) {
        const float px = float(x) + 0.5f - shiftX;
        if (parts == 1) return partAt(0, x, px, exact);
        if (parts == 0) return OutlineDistance{kFar, 0, 0, -1};
        for (size_t p = 0; p < parts; ++p) perPart[p] = partAt(p, x, px, exact);
        return Combine(parts_, perPart, joined);
    };
    for (size_t x = 0; x < w;) {
        if (out.touched[x]) {
            const OutlineDistance d = distanceAt(x, true);
            out.distance[x] = d;
            out.kind[x] = d.distance >= outsideBand   ? kPlainOutside
                          : -d.distance >= insideBand ? kPlainInside
                                                      : kBetween;
            ++x;
            continue;
        }
        // No edge near: the whole run lies on the side of its first pixel.
        size_t end = x + 1;
        while (end < w && !out.touched[end]) ++end;
        const OutlineDistance d = distanceAt(x, false);
        std::fill(out.kind.begin() + ptrdiff_t(x), out.kind.begin() + ptrdiff_t(end),
                  d.distance < 0 ? kPlainInside : kPlainOutside);
        x = end;
    }
}

ShapeOutline BuildShapeOutline(uint32_t shape, float left, float top, float width, float height) {
    ShapeOutline outline;
    if (!IsShapeCode(shape) || width <= 0 || height <= 0) return outline;
    const Box box{left, top, width, height};
    const uint32_t category = shape / 1000, item = shape % 1000;
    static constexpr Frame kFrames[] = {Frame::Fitted, Frame::Equal, Frame::Wide, Frame::Tall};
    const Box square = FrameOf(box, Frame::Equal);
    switch (category) {
    case 1: outline.AddPolygon(Map(item == 0 ? box : square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}})); break;
    case 2: {
        const Box frame = item == 0 ? box : square;
        outline.AddPolygon(RoundedRect(frame, 0.2f * std::min(frame.width, frame.height)));
        break;
    }
    case 3: outline.AddPolygon(Ellipse(FrameOf(box, kFrames[item]))); break;
    case 4: {
        const Box frame = FrameOf(box, kFrames[item]);
        outline.AddPolygon(Chamfered(frame, 0.22f * std::min(frame.width, frame.height)));
        break;
    }
    case 5: {
        static const Unit kPolygons[] = {
            {{0.5f, 0}, {1, 1}, {0, 1}},           {{0, 0}, {1, 0}, {0.5f, 1}},
            {{0, 0.5f}, {1, 0}, {1, 1}},           {{0, 0}, {1, 0.5f}, {0, 1}},
            {{0, 0}, {1, 1}, {0, 1}},              {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}},
        };
        if (item < 6) outline.AddPolygon(Map(box, kPolygons[item]));
        else if (item == 6) outline.AddPolygon(Regular(box, 5, -kPi / 2));
        else if (item == 7) outline.AddPolygon(Regular(box, 6, 0));
        else if (item == 8) outline.AddPolygon(Regular(box, 7, -kPi / 2));
        else if (item == 9) outline.AddPolygon(Regular(box, 8, kPi / 8));
        else if (item == 10) outline.AddPolygon(Map(box, {{0.25f, 0}, {1, 0}, {0.75f, 1}, {0, 1}}));
        else outline.AddPolygon(Map(box, {{0.25f, 0}, {0.75f, 0}, {1, 1}, {0, 1}}));
        break;
    }
    case 6: {
        static constexpr struct {
            int points;
            float inner;
        } kStars[] = {{4, 0.38f}, {5, 0.4f}, {6, 0.5f}, {8, 0.55f}, {12, 0.72f}};
        outline.AddPolygon(Star(box, kStars[item].points, kStars[item].inner));
        break;
    }
    case 7: AddArrow(outline, box, item, kBlockArrow); break;
    case 8: AddArrow(outline, box, item, kSlimArrow); break;
    case 9:
        switch (item) {
        case 0: outline.AddPolygon(PlusCross(box, 0)); break;
        case 1: outline.AddPolygon(PlusCross(box, 45)); break;
        case 2: outline.AddPolygon(Heart(box)); break;
        case 3:
            outline.AddPolygon(Ellipse(box));
            outline.AddPolygon(Ellipse(box, 0.72f, 0.4f, 0.42f, 0.42f), true);
            break;
        case 4:
            outline.AddPolygon(Map(box, {{0.55f, 0}, {0.12f, 0.56f}, {0.44f, 0.56f}, {0.28f, 1}, {0.88f, 0.4f},
                                         {0.56f, 0.4f}, {0.78f, 0}}));
            break;
        default:
            outline.AddPolygon(Ellipse(box));
            outline.AddPolygon(Ellipse(box, 0.5f, 0.5f, 0.27f, 0.27f), true);
            break;
        }
        break;
    case 10:
        if (item == 0)
            outline.AddPolygon(Map(box, {{0, 0.2f}, {1, 0.2f}, {0.85f, 0.5f}, {1, 0.8f}, {0, 0.8f}, {0.15f, 0.5f}}));
        else if (item == 1) outline.AddPolygon(Wave(box));
        else outline.AddPolygon(Map(box, {{0, 1}, {0.08f, 0.2f}, {0.2f, 0}, {0.8f, 0}, {0.92f, 0.2f}, {1, 1}}));
        break;
    default: AddCalloutShape(outline, box, item); break;
    }
    return outline;
}

}  // namespace qv::effects
