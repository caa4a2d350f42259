/*
 * Gathers the surfaces b could stand on, static bodies first and then moving ones, and reduces
 * them to one contact: a first pass finds the earliest time, a second picks the most upward normal
 * close to it. Both kinds of ground go through accepts_ground, so a change there affects both.
 */
#include "physics/collision/Ground.h"

#include <cmath>

#include "physics/collision/BodyGroundCandidates.h"
#include "physics/collision/PushOut.h"
#include "physics/collision/Sweep.h"
#include "physics/geometry/ContactShape.h"

namespace physics2d {

bool detail::accepts_ground(Vec n, Vec v) {
    // A floor's normal is (0, -1) and a ceiling's (0, 1); a wall's (1, 0) passes here, as 0 > 1 is
    // false.
    if (n.y > std::fabs(n.x)) {
        return false;  // a ceiling
    }
    // Positive when separating: on a floor, v = (0, -6) gives 6 and is refused, while (0, -4)
    // gives 4 and goes on.
    const float vn = v.x * n.x + v.y * n.y;
    if (!(rest_speed >= vn)) {
        return false;  // leaving the surface, or NaN somewhere
    }
    // A body moving upward only stands on a mostly upward normal, not a wall.
    return v.y >= 0.0f || -std::fabs(n.x) > n.y;
}

std::optional<GroundContact> is_on_ground(float probe, const std::vector<StaticBody>& statics,
                                          const std::vector<Body>& bodies, const Body& b) {
    const float d = touch_eps >= probe ? touch_eps : probe;
    const auto probes = detail::ground_probes(d);

    std::vector<GroundCandidate> cands;
    for (const StaticBody& s : statics) {
        const float sf = s.material.friction;
        // One contact serves all three probes and the overlap test.
        const Contact k = contact_shape(s, b.shape);
        for (const Vec pv : probes) {
            const auto h = detail::sweep_contact(k, b.pos, pv);
            if (h && 1.0f >= h->t && detail::accepts_ground(h->normal, b.vel)) {
                cands.push_back({h->t, h->normal, sf});
            }
        }
        const auto o = detail::push_out_contact(k, b.pos);
        if (o && detail::accepts_ground(o->normal, b.vel)) {
            cands.push_back({0.0f, o->normal, sf});
        }
    }
    detail::append_body_ground_candidates(bodies, b, d, cands);

    if (cands.empty()) {
        return std::nullopt;
    }
    float earliest = cands.front().t;
    for (const GroundCandidate& c : cands) {
        if (!(c.t >= earliest)) {
            earliest = c.t;
        }
    }
    // Turns a distance into probe time: d = 0.5 gives 0.002, while d = touch_eps gives 1, so every
    // candidate competes.
    const float tolerance = touch_eps / d;
    const float bound = earliest + tolerance;

    const GroundCandidate* best = nullptr;
    for (const GroundCandidate& c : cands) {
        if (!(bound >= c.t)) {
            continue;
        }
        // Strictly smaller ny only: a tie keeps the earlier candidate.
        if (best == nullptr || best->normal.y > c.normal.y) {
            best = &c;
        }
    }
    // Reached with a NaN probe: bound is then NaN and even an overlap is passed over.
    if (best == nullptr) {
        return std::nullopt;
    }
    const float friction = b.material.friction * best->friction;
    return GroundContact{best->normal.x, best->normal.y, cap_friction(friction)};
}

}  // namespace physics2d
