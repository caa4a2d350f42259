#include "physics/collision/PushOutPoly.h"

namespace physics2d {

std::optional<PushOut> push_out_poly(std::span<const Edge> edges, Vec p) {
    if (edges.empty()) {
        return std::nullopt;
    }
    const auto distance = [p](const Edge& e) {
        const float ox = p.x - e.point.x;
        const float oy = p.y - e.point.y;
        return e.normal.x * ox + e.normal.y * oy;
    };
    const Edge* kept = &edges.front();
    float dk = distance(*kept);
    for (const Edge& e : edges.subspan(1)) {
        const float d = distance(e);
        // A later edge wins a tie; a NaN distance never replaces the kept one,
        // and a NaN first distance is never replaced.
        if (d > dk || d == dk) {
            kept = &e;
            dk = d;
        }
    }
    if (dk >= -touch_eps) {
        return std::nullopt;
    }
    const Vec n = kept->normal;
    return PushOut{{p.x - dk * n.x, p.y - dk * n.y}, n};
}

}  // namespace physics2d
