#include "physics/simulation/Response.h"

#include "physics/geometry/Vec.h"
#include "physics/simulation/Mass.h"

namespace physics2d {

namespace {

// Slow impacts come to rest instead of bouncing; NaN speeds do bounce.
float combined_bounce(float vn, float bounce_a, float bounce_b) {
    if (vn > -rest_speed) {
        return 0.0f;
    }
    return cap_bounce(bounce_a * bounce_b);
}

// The velocity that the rule makes of v: the tangential part v - p scaled by
// f, the normal part p reflected as -b * p, with p = vn * n.
Vec respond(Vec v, float vn, Vec n, float f, float b) {
    const Vec p = scale(vn, n);
    const Vec kept = scale(f, v - p);
    return kept - scale(b, p);
}

}  // namespace

Body bounce(const StaticBody& s, Vec n, const Body& b, Vec p) {
    Body out = b;
    out.pos = p;
    const float vn = dot(b.vel, n);
    if (!(vn < 0.0f)) {
        return out;
    }
    const float f = cap_friction(b.material.friction * s.material.friction);
    const float e = combined_bounce(vn, b.material.bounce, s.material.bounce);
    out.vel = respond(b.vel, vn, n, f, e);
    return out;
}

Body bounce(const StaticBody& s, Vec n, const Body& b) { return bounce(s, n, b, b.pos); }

std::pair<Body, Body> collide_pair(Vec n, const Body& a, const Body& b) {
    const Vec rv = a.vel - b.vel;
    const float vn = dot(rv, n);
    if (vn >= 0.0f) {
        return {a, b};
    }
    const float f = cap_friction(a.material.friction * b.material.friction);
    const float e = combined_bounce(vn, a.material.bounce, b.material.bounce);
    const auto [share_a, share_b] = inverse_mass_shares(a.shape, b.shape);
    // The change that turns the relative velocity into its response.
    const Vec change = respond(rv, vn, n, f, e) - rv;
    Body a2 = a;
    Body b2 = b;
    a2.vel = a.vel + scale(share_a, change);
    b2.vel = b.vel - scale(share_b, change);
    return {a2, b2};
}

}  // namespace physics2d
