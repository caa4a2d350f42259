/*
 * Reduces a sweep's optional hit to a yes/no or a time; no hit reads as false or absent.
 */
#include "physics/collision/Queries.h"

#include <cmath>

#include "physics/collision/Sweep.h"

namespace physics2d {

bool does_collide(float limit, const StaticBody& s, const Body& b) {
    const auto h = sweep(s, b);
    return h && limit >= h->t;
}

bool is_collision_horizontal(const Body& b, const StaticBody& s) {
    const auto h = sweep(s, b);
    // A normal of (0, 1) passes as 1 > 0; a wall's (1, 0) fails.
    return h && std::fabs(h->normal.y) > std::fabs(h->normal.x);
}

std::optional<float> get_collision_time(const StaticBody& s, const Body& b) {
    const auto h = sweep(s, b);
    if (!h) {
        return std::nullopt;
    }
    return h->t;
}

}  // namespace physics2d
