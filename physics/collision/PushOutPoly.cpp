#include "physics/collision/PushOutPoly.h"

namespace physics2d {

std::optional<PushOut> push_out_poly(std::span<const Edge> edges, Vec p) {
    if (edges.empty()) {
        return std::nullopt;
    }
    const Edge* kept = nullptr;
    float dk = 0.0f;
    for (const Edge& e : edges) {
        const float ox = p.x - e.point.x;
        const float oy = p.y - e.point.y;
        const float d = e.normal.x * ox + e.normal.y * oy;
        // A later edge wins a tie; a NaN distance never replaces the kept one,
        // and a NaN first distance is never replaced.
        if (kept == nullptr || d > dk || d == dk) {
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
