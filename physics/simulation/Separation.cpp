#include "physics/simulation/Separation.h"

#include <cmath>
#include <cstddef>

#include "physics/collision/Collision.h"
#include "physics/simulation/ListOps.h"
#include "physics/simulation/Mass.h"
#include "physics/simulation/Response.h"

namespace physics2d {

namespace in_place {

void separate_pair(std::vector<Body>& bodies, std::int64_t i, std::int64_t j) {
    if (!valid_index(i, bodies.size()) || !valid_index(j, bodies.size())) {
        return;
    }
    Body a = bodies[static_cast<std::size_t>(i)];
    Body b = bodies[static_cast<std::size_t>(j)];
    const RoundedExtents ext = minkowski(a.shape, b.shape);
    const Vec d = a.pos - b.pos;
    const std::optional<PushOut> out = push_out_rrect({0.0f, 0.0f}, ext.hw, ext.hh, ext.r, d);
    if (!out) {
        return;
    }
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
    bodies[static_cast<std::size_t>(i)] = a2;
    bodies[static_cast<std::size_t>(j)] = b2;
}

void separate_objects(std::vector<Body>& bodies) {
    const auto n = static_cast<std::int64_t>(bodies.size());
    for (std::int64_t i = 0; i + 1 < n; ++i) {
        for (std::int64_t j = i + 1; j < n; ++j) {
            separate_pair(bodies, i, j);
        }
    }
}

}  // namespace in_place

std::vector<Body> separate_pair(const std::vector<Body>& bodies, std::int64_t i, std::int64_t j) {
    std::vector<Body> out = bodies;
    in_place::separate_pair(out, i, j);
    return out;
}

std::vector<Body> separate_objects(const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    in_place::separate_objects(out);
    return out;
}

}  // namespace physics2d
