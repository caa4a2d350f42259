#include "physics/geometry/PolygonEdges.h"

#include "physics/geometry/Vec.h"

namespace physics2d {

namespace detail {

std::vector<Edge> polygon_edges(std::span<const Vec> ps) {
    std::vector<Edge> edges(ps.size());
    polygon_edges_into(ps, edges.data());
    return edges;
}

void polygon_edges_into(std::span<const Vec> ps, Edge* out) {
    const std::size_t n = ps.size();
    if (n == 0) {
        return;
    }

    // Summed front to back from +0.0, then scaled by the rounded reciprocal of
    // the count (not divided by it).
    float sx = 0.0f;
    float sy = 0.0f;
    for (const Vec p : ps) {
        sx = sx + p.x;
        sy = sy + p.y;
    }
    const float k = 1.0f / static_cast<float>(n);
    const Vec c{k * sx, k * sy};

    for (std::size_t i = 0; i < n; ++i) {
        const Vec a = ps[i];
        const Vec b = ps[i + 1 == n ? 0 : i + 1];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // normalize, spelt out because a zero-length edge flips differently.
        // -dx is a sign flip, not 0 - dx.
        const Vec v{dy, -dx};
        const float l = len(v);
        const bool degenerate = l == 0.0f;
        Vec normal{0.0f, -1.0f};
        if (!degenerate) {
            const float q = 1.0f / l;
            normal = Vec{q * v.x, q * v.y};
        }
        // Points towards the vertex average: turn it round. NaN never flips.
        const float s = dot(normal, a - c);
        if (0.0f > s) {
            normal = degenerate ? Vec{0.0f, 1.0f} : Vec{normal.x * -1.0f, normal.y * -1.0f};
        }
        out[i] = Edge{a, normal};
    }
}

}  // namespace detail

std::vector<Edge> polygon_edges(const std::vector<Vec>& ps) {
    return detail::polygon_edges(std::span<const Vec>(ps));
}

}  // namespace physics2d
