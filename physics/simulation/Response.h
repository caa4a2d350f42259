// Velocity responses to a contact: a moving body against a static one, and two
// moving bodies against each other. Positions, shapes and materials are kept
// (except the position a caller of bounce chooses); the normal is used as given.
#pragma once

#include <utility>

#include "physics/Physics2D.h"

namespace physics2d {

// The clamp of a bounce product to [0, 1]; the same rule as cap_friction.
inline float cap_bounce(float x) { return cap_friction(x); }

// b bounced off s along n (pointing from s towards b), placed at p. Unless the
// normal speed vn = v.n is below 0 (NaN is not), the velocity is kept.
// Otherwise the tangential part keeps the combined friction F and the normal
// part is reflected with the combined bounce B, which is 0 while vn > -rest_speed.
// Of s only the material is read.
Body bounce(const StaticBody& s, Vec n, const Body& b, Vec p);

// bounce at b's own position.
Body bounce(const StaticBody& s, Vec n, const Body& b);

// The pair (a', b') after a meets b along n (pointing from b towards a): the
// relative velocity gets the same rule as bounce, and the change is split by
// the inverse-mass shares, a along +n and b along -n. Bodies moving apart
// (relative normal speed >= 0) are returned as they are; a NaN normal speed
// still goes through the response.
std::pair<Body, Body> collide_pair(Vec n, const Body& a, const Body& b);

}  // namespace physics2d
