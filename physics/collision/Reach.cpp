/*
 * Compares the distance two bodies can close in a given time with the gap between their bounding
 * circles; can_meet and can_reach gather speed, distance and radii, and reaches decides.
 */
#include "physics/collision/Reach.h"

#include <cmath>

#include "physics/geometry/Vec.h"

namespace physics2d {

namespace {

// A 3 by 4 box gives sqrt(25) / 2 = 2.5; squaring drops the sign of a size.
float half_diagonal(float w, float h) { return std::sqrt(w * w + h * h) / 2.0f; }

}  // namespace

// The radii are subtracted one at a time, a's first: (d - ra) - rb does not
// round like d - (ra + rb).
bool reaches(float speed, float t, float d, float ra, float rb) {
    const float reach = speed * t + touch_eps;
    const float gap = (d - ra) - rb;
    // Speed 2, t 1.5, d 5 and radii 1 and 1 give 3 + touch_eps against a gap of 3: true.
    return reach >= gap;
}

float bound_radius(const BodyShape& s) {
    if (const auto* c = std::get_if<Circle>(&s)) {
        return std::fabs(c->radius);
    }
    const auto& box = std::get<Box>(s);
    return half_diagonal(box.width, box.height);
}

float static_bound_radius(const StaticShape& s) {
    if (const auto* c = std::get_if<Circle>(&s)) {
        return std::fabs(c->radius);
    }
    if (const auto* box = std::get_if<Box>(&s)) {
        return half_diagonal(box->width, box->height);
    }
    const auto& rb = std::get<RotatedBox>(s);
    return half_diagonal(rb.width, rb.height);
}

bool can_meet(float t, const Body& a, const Body& b) {
    const float ra = bound_radius(a.shape);
    const float rb = bound_radius(b.shape);
    // Equal velocities give speed 0, leaving touch_eps alone to cover the gap for a finite t.
    return reaches(len(a.vel - b.vel), t, len(a.pos - b.pos), ra, rb);
}

bool can_reach(float t, const Body& b, const StaticBody& s) {
    const float rb = bound_radius(b.shape);
    const float rs = static_bound_radius(s.shape);
    return reaches(len(b.vel), t, len(b.pos - s.pos), rb, rs);
}

}  // namespace physics2d
