#include "physics/geometry/ContactShape.h"

#include <array>
#include <cmath>
#include <span>
#include <variant>
#include <vector>

#include "physics/geometry/ConvexHull.h"
#include "physics/geometry/Corners.h"
#include "physics/geometry/Minkowski.h"
#include "physics/geometry/PolygonEdges.h"
#include "physics/geometry/Vec.h"

namespace physics2d {

namespace {

RoundedRect around(Vec centre, const BodyShape& moving, const BodyShape& fixed) {
    const RoundedExtents e = minkowski(moving, fixed);
    return {centre, e.hw, e.hh, e.r};
}

}  // namespace

// The hull of the sixteen sums of a turned static corner and a body corner.
// Everything lives on the stack.
std::size_t detail::rotated_box_polygon_into(Vec p, const RotatedBox& s, const Box& b, Edge* out) {
    const float a = radians(s.angle);
    const float c = cos_of(a);
    const float sn = sin_of(a);
    const std::array<Vec, 4> fixed = detail::corner_array(std::fabs(s.width), std::fabs(s.height));
    const std::array<Vec, 4> moving = detail::corner_array(std::fabs(b.width), std::fabs(b.height));

    // Point 4i + j from static corner i and body corner j: on ties the hull
    // keeps the earlier point, so this order decides which bits survive.
    std::array<Vec, 16> points;
    for (std::size_t i = 0; i < 4; ++i) {
        // rot(a, fixed[i]) with the cosine and sine taken once.
        const float tx = fixed[i].x * c - fixed[i].y * sn;
        const float ty = fixed[i].x * sn + fixed[i].y * c;
        const float cx = p.x + tx;
        const float cy = p.y + ty;
        for (std::size_t j = 0; j < 4; ++j) {
            points[4 * i + j] = Vec{cx + moving[j].x, cy + moving[j].y};
        }
    }
    std::array<Vec, 2 * 16> hull;
    const std::size_t n = detail::convex_hull_into(points, hull.data());
    detail::polygon_edges_into(std::span<const Vec>(hull.data(), n), out);
    return n;
}

namespace {

Polygon rotated_box_polygon(Vec p, const RotatedBox& s, const Box& b) {
    std::array<Edge, detail::max_polygon_edges> edges;
    const std::size_t n = detail::rotated_box_polygon_into(p, s, b, edges.data());
    return Polygon{std::vector<Edge>(edges.begin(), edges.begin() + n)};
}

struct Grow {
    Vec pos;
    const BodyShape& moving;

    Contact operator()(const Circle& c) const { return around(pos, moving, BodyShape{c}); }
    Contact operator()(const Box& b) const { return around(pos, moving, BodyShape{b}); }
    Contact operator()(const RotatedBox& s) const {
        if (const Box* b = std::get_if<Box>(&moving)) {
            return rotated_box_polygon(pos, s, *b);
        }
        const Circle& c = std::get<Circle>(moving);
        return Rotated{radians(s.angle), pos, std::fabs(s.width) / 2.0f, std::fabs(s.height) / 2.0f,
                       std::fabs(c.radius)};
    }
};

}  // namespace

Contact contact_shape(const StaticBody& s, const BodyShape& shape) {
    return std::visit(Grow{s.pos, shape}, s.shape);
}

}  // namespace physics2d
