/*
 * Turns one collision event into new body states; the by-value form runs the in-place one on a
 * copy, so both give the same result.
 */
#include "physics/simulation/Resolve.h"

#include <cstddef>

#include "physics/simulation/ListOps.h"
#include "physics/simulation/Response.h"

namespace physics2d {

namespace in_place {

void resolve(const Event& e, std::vector<Body>& bodies) {
    if (const auto* se = std::get_if<StaticEvent>(&e)) {
        if (valid_index(se->i, bodies.size())) {
            Body& b = bodies[static_cast<std::size_t>(se->i)];
            // The position moves to the contact even when bounce keeps the velocity.
            b = bounce(se->s, se->hit.normal, b, se->hit.pos);
        }
        return;
    }
    const auto& pe = std::get<PairEvent>(e);
    // Both indices are checked before any write, so one bad index leaves both bodies unchanged.
    if (!valid_index(pe.i, bodies.size()) || !valid_index(pe.j, bodies.size())) {
        return;
    }
    const auto i = static_cast<std::size_t>(pe.i);
    const auto j = static_cast<std::size_t>(pe.j);
    const auto [a, b] = collide_pair(pe.normal, bodies[i], bodies[j]);
    bodies[i] = a;
    bodies[j] = b;
}

}  // namespace in_place

std::vector<Body> resolve(const Event& e, const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    in_place::resolve(e, out);
    return out;
}

}  // namespace physics2d
