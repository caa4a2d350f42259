#include "physics/collision/SweepCircle.h"

#include <cmath>

#include "physics/geometry/Vec.h"

namespace physics2d {

std::optional<Hit> sweep_circle(Vec c, float r, Vec s, Vec v) {
    // The contact times solve |d + t*v|^2 = r^2 with d = s - c, the quadratic
    // vv*t^2 + 2*b*t + cterm = 0 (vv = v.v, b = d.v, cterm = d.d - r^2). In
    // this half-b form its discriminant is b^2 - vv*cterm, and the first
    // contact is the smaller root (-b - sqrt(disc)) / vv.
    const float vv = v.x * v.x + v.y * v.y;
    if (vv == 0.0f) {
        return std::nullopt;  // at rest: never hits
    }
    const float dx = s.x - c.x;
    const float dy = s.y - c.y;
    const float b = dx * v.x + dy * v.y;
    if (b >= 0.0f) {
        return std::nullopt;  // not approaching the centre
    }
    const float cterm = (dx * dx + dy * dy) - r * r;
    const float disc = b * b - vv * cterm;
    if (0.0f >= disc) {
        return std::nullopt;  // misses or only grazes
    }
    const float root = std::sqrt(disc);
    const float q = (-b - root) / vv;
    // A start inside (negative q) or a NaN q is a contact under way now.
    const float t = q >= 0.0f ? q : 0.0f;
    const Vec e{(s.x + t * v.x) - c.x, (s.y + t * v.y) - c.y};
    const Vec n = normalize(e);
    // The point is put on the circle, not at s + t*v, so it never lies inside.
    return Hit{t, n, {c.x + r * n.x, c.y + r * n.y}};
}

}  // namespace physics2d
