#include "physics/collision/SweepRRect.h"

#include <cmath>

#include "physics/collision/DeepStart.h"
#include "physics/collision/PushOutRRect.h"
#include "physics/collision/Slab.h"
#include "physics/collision/SweepCircle.h"
#include "physics/geometry/Vec.h"

namespace physics2d {

std::optional<Hit> sweep_rrect(Vec c, float hw, float hh, float r, Vec s, Vec v) {
    const float ex = hw + r;
    const std::optional<SlabSpan> xs = slab(s.x, v.x, c.x - ex, c.x + ex);
    if (!xs) {
        return std::nullopt;
    }
    const float ey = hh + r;
    const std::optional<SlabSpan> ys = slab(s.y, v.y, c.y - ey, c.y + ey);
    if (!ys) {
        return std::nullopt;
    }
    const float tx0 = xs->entry;
    const float tx1 = xs->exit;
    const float ty0 = ys->entry;
    const float ty1 = ys->exit;

    // A NaN entry lands in tenter and a NaN exit in texit, so the overlap
    // test below rejects any NaN.
    const float tenter = ty0 >= tx0 ? ty0 : tx0;
    const float texit = ty1 >= tx1 ? tx1 : ty1;
    if (!(texit > tenter)) {
        return std::nullopt;
    }
    if (!(texit > 0.0f)) {
        return std::nullopt;
    }
    if (v.x == 0.0f && v.y == 0.0f) {
        return std::nullopt;  // at rest: never hits, not even from inside
    }

    const float t = 0.0f >= tenter ? 0.0f : tenter;
    const bool axis_x = tx0 > ty0;

    if (r > 0.0f) {
        const float hx = (s.x + t * v.x) - c.x;
        if (std::fabs(hx) > hw) {
            const float hy = (s.y + t * v.y) - c.y;
            if (std::fabs(hy) > hh) {
                // The grown box is touched beyond an inner corner: the corner
                // circle decides for the whole motion, and no face is tried.
                const Vec k{c.x + signum(hx) * hw, c.y + signum(hy) * hh};
                return sweep_circle(k, r, s, v);
            }
        }
    }

    if (0.0f > tenter) {
        const float va = axis_x ? v.x : v.y;
        const float depth = std::fabs(tenter * va);
        if (depth > touch_eps) {
            return detail::deep_start_hit(push_out_rrect(c, hw, hh, r, s), s, v);
        }
        // Inside by no more than touch_eps: a touch of the entry face now.
    }

    // The entry coordinate is the face itself, not s + t*v, so the point lies
    // exactly on the surface.
    if (axis_x) {
        const float nx = v.x > 0.0f ? -1.0f : 1.0f;
        return Hit{t, {nx, 0.0f}, {c.x + nx * ex, s.y + v.y * t}};
    }
    const float ny = v.y > 0.0f ? -1.0f : 1.0f;
    return Hit{t, {0.0f, ny}, {s.x + v.x * t, c.y + ny * ey}};
}

}  // namespace physics2d
