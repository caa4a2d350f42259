/*
 * Finds whether two bodies overlap, moves them apart and then lets collide_pair answer their
 * approach. The pair and all-pairs forms both go through separate_at, which does no index checks,
 * so callers must pass valid indices.
 */
#include "physics/simulation/Separation.h"

#include <cmath>
#include <cstddef>

#include "physics/collision/PushOutRRect.h"
#include "physics/geometry/Minkowski.h"
#include "physics/geometry/Vec.h"
#include "physics/simulation/ListOps.h"
#include "physics/simulation/Mass.h"
#include "physics/simulation/Response.h"

namespace physics2d {

namespace detail {

bool separate_at(std::vector<Body>& bodies, std::size_t i, std::size_t j) {
    // Most pairs do not overlap: copy the bodies only for one that does.
    const RoundedExtents ext = minkowski(bodies[i].shape, bodies[j].shape);
    const Vec d = bodies[i].pos - bodies[j].pos;
    const std::optional<PushOut> out = push_out_rrect({0.0f, 0.0f}, ext.hw, ext.hh, ext.r, d);
    if (!out) {
        return false;
    }
    Body a = bodies[i];
    Body b = bodies[j];
    // The push-out works relative to j, so its length is the gap the two moves must add up to:
    // with d = (2, 0), out->pos = (3, 0) and share_a = 0.25, i moves 0.25 along n and j 0.75
    // against it.
    const Vec e = out->pos - d;
    const float depth = std::sqrt(e.x * e.x + e.y * e.y);
    const float share_a = inverse_mass_shares(a.shape, b.shape).first;
    // j moves by the complement of i's share, not by its own share
    // invB / (invA + invB); the two can differ in the last bit.
    const float move_a = depth * share_a;
    const float move_b = depth * (1.0f - share_a);
    const Vec n = out->normal;
    a.pos = a.pos + scale(move_a, n);
    b.pos = b.pos - scale(move_b, n);
    const auto [a2, b2] = collide_pair(n, a, b);
    bodies[i] = a2;
    bodies[j] = b2;
    // True means an overlap was found, even if rounding left both bodies as they were.
    return true;
}

}  // namespace detail

namespace in_place {

void separate_pair(std::vector<Body>& bodies, std::int64_t i, std::int64_t j) {
    if (!valid_index(i, bodies.size()) || !valid_index(j, bodies.size())) {
        return;
    }
    detail::separate_at(bodies, static_cast<std::size_t>(i), static_cast<std::size_t>(j));
}

bool separate_objects_all_pairs(std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    bool moved = false;
    // Written as i + 1 < n because n - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            // separate_at stands first so that || cannot skip it once a pair has moved.
            moved = detail::separate_at(bodies, i, j) || moved;
        }
    }
    return moved;
}

}  // namespace in_place

std::vector<Body> separate_pair(const std::vector<Body>& bodies, std::int64_t i, std::int64_t j) {
    std::vector<Body> out = bodies;
    in_place::separate_pair(out, i, j);
    return out;
}

std::vector<Body> separate_objects_all_pairs(const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    in_place::separate_objects_all_pairs(out);
    return out;
}

}  // namespace physics2d
