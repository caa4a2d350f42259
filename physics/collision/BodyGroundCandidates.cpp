/*
 * Sweeps b's three probes against each other body held still, then looks for an existing overlap,
 * and appends every accepted contact to the caller's list. The probes only supply the motion of
 * the sweep, while acceptance is judged on b's real velocity.
 */
#include "physics/collision/BodyGroundCandidates.h"

#include "physics/collision/PushOutRRect.h"
#include "physics/collision/SweepPair.h"
#include "physics/geometry/Minkowski.h"
#include "physics/geometry/Vec.h"

namespace physics2d {

namespace {

bool same_shape(const BodyShape& a, const BodyShape& b) {
    // Must come first: std::get below throws when the two variants hold different alternatives.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* ca = std::get_if<Circle>(&a)) {
        return ca->radius == std::get<Circle>(b).radius;
    }
    const auto& ba = std::get<Box>(a);
    const auto& bb = std::get<Box>(b);
    return ba.width == bb.width && ba.height == bb.height;
}

// IEEE == throughout: -0.0 matches +0.0, and a NaN field never matches, so an
// entry with a NaN is tested like any other body even when it is b's own.
bool is_tested_body(const Body& o, const Body& b) {
    return o.pos.x == b.pos.x && o.pos.y == b.pos.y && o.vel.x == b.vel.x && o.vel.y == b.vel.y &&
           same_shape(o.shape, b.shape) && o.material.friction == b.material.friction &&
           o.material.bounce == b.material.bounce;
}

}  // namespace

void detail::append_body_ground_candidates(const std::vector<Body>& bodies, const Body& b, float d,
                                           std::vector<GroundCandidate>& out) {
    const auto probes = ground_probes(d);
    for (const Body& o : bodies) {
        if (is_tested_body(o, b)) {
            continue;
        }
        const float of = o.material.friction;
        // The other body counts as ground where it stands now, whatever its motion.
        const Body still{o.pos, Vec{0.0f, 0.0f}, o.shape, o.material};
        for (const Vec pv : probes) {
            // The probe takes the place of the velocity, so the hit time is a fraction of the
            // probe distance: with d = 0.5, a surface 0.1 below is met at about t = 0.2, and a
            // time above 1 is out of reach.
            const Body g{b.pos, pv, b.shape, b.material};
            const auto h = sweep_pair(g, still);
            if (h && 1.0f >= h->t && accepts_ground(h->normal, b.vel)) {
                out.push_back({h->t, h->normal, of});
            }
        }
        const RoundedExtents e = minkowski(b.shape, o.shape);
        // Relative to o the grown shape sits at the origin. Only the normal is used, so the
        // pushed-out position needs no shift back.
        const Vec q = b.pos - o.pos;
        const auto u = push_out_rrect(Vec{0.0f, 0.0f}, e.hw, e.hh, e.r, q);
        if (u && accepts_ground(u->normal, b.vel)) {
            // Time 0 ranks an overlap no later than any probe hit.
            out.push_back({0.0f, u->normal, of});
        }
    }
}

std::vector<GroundCandidate> body_ground_candidates(const std::vector<Body>& bodies, const Body& b,
                                                    float d) {
    std::vector<GroundCandidate> out;
    detail::append_body_ground_candidates(bodies, b, d, out);
    return out;
}

}  // namespace physics2d
