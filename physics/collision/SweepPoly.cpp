#include "physics/collision/SweepPoly.h"

#include <limits>

#include "physics/collision/DeepStart.h"
#include "physics/collision/PushOutPoly.h"

namespace physics2d {

std::optional<Hit> sweep_poly(std::span<const Edge> edges, Vec p, Vec v) {
    const Edge* in = nullptr;  // the held entering edge
    float t_in = 0.0f;
    float s_in = 0.0f;
    float t_out = std::numeric_limits<float>::infinity();

    // Cyrus-Beck clipping of the line p + t*v by the polygon's half-planes
    // n.(x - a) <= 0: with d = n.v and s = n.(p - a), the line crosses an
    // edge's line at t = -s/d, entering the half-plane when d < 0 and leaving
    // it when d > 0. The latest entry and the earliest exit bound the part of
    // the line inside the polygon.
    for (const Edge& e : edges) {
        const Vec n = e.normal;
        const float d = n.x * v.x + n.y * v.y;
        const float s = n.x * (p.x - e.point.x) + n.y * (p.y - e.point.y);
        if (d == 0.0f) {
            // Parallel to the edge: on or outside its line the motion never
            // gets in; inside it the edge does not limit the motion.
            if (s >= 0.0f) {
                return std::nullopt;
            }
            continue;
        }
        const float t = -(s / d);
        if (0.0f > d) {
            // The first of equal crossing times is held; NaN times replace.
            if (in == nullptr || !(t_in >= t)) {
                in = &e;
                t_in = t;
                s_in = s;
            }
        } else if (!(t >= t_out)) {
            t_out = t;
        }
    }

    if (in == nullptr) {
        return std::nullopt;
    }
    if (t_in >= t_out) {
        return std::nullopt;
    }
    if (0.0f >= t_out) {
        return std::nullopt;
    }
    if (0.0f > t_in && -touch_eps > s_in) {
        return detail::deep_start_hit(push_out_poly(edges, p), p, v);
    }

    const float time = t_in >= 0.0f ? t_in : 0.0f;
    const Vec h{p.x + time * v.x, p.y + time * v.y};
    const Vec a = in->point;
    const Vec n = in->normal;
    // Projecting onto the edge's line puts a shallow start on the surface too.
    const float k = n.x * (h.x - a.x) + n.y * (h.y - a.y);
    return Hit{time, n, {h.x - k * n.x, h.y - k * n.y}};
}

}  // namespace physics2d
