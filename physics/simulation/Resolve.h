// Applying one collision event to the list of moving bodies.
#pragma once

#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/Event.h"

namespace physics2d {

// The list with e applied: a StaticEvent puts its body at the contact
// position and bounces it off the static body; a PairEvent runs collide_pair
// on its two bodies, both read before either is written (i first, then j, so
// with i == j that element ends as the second result). An index outside the
// list leaves the whole list unchanged. The event's time is not read.
std::vector<Body> resolve(const Event& e, const std::vector<Body>& bodies);

namespace in_place {
// resolve on the caller's list.
void resolve(const Event& e, std::vector<Body>& bodies);
}  // namespace in_place

}  // namespace physics2d
