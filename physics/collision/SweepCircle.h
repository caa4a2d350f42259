// Time of impact of a moving point on a circle.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// The first contact of s + t*v with the circle of radius r about c: time
// (0 for a start inside moving towards the centre), the outward normal at the
// contact, and the contact point placed on the circle (c + r*normal).
// Absent for v == 0, for a point not approaching the centre, and for a line
// that misses or grazes the circle. NaN inputs are not screened: they pass the
// exits and give a present Hit at time 0 with NaN components.
std::optional<Hit> sweep_circle(Vec c, float r, Vec s, Vec v);

}  // namespace physics2d
