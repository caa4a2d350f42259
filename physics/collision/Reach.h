// Broad phase: bounding radii and the cheap test of whether two objects can
// touch within a time at all.
#pragma once

#include "physics/Physics2D.h"

namespace physics2d {

// Radius of the smallest circle about the shape's centre holding it: |r| for a
// circle, half the diagonal sqrt(w*w + h*h) / 2 for a box. NaN sizes give NaN.
float bound_radius(const BodyShape& s);

// As bound_radius; a rotated box has the unrotated box's radius (the angle is
// not read).
float static_bound_radius(const StaticShape& s);

// Whether a and b can touch within time t: the distance their relative motion
// covers in t, plus touch_eps, reaches the gap (distance - ra) - rb between
// their bounding circles. False whenever the comparison meets NaN (NaN t,
// sizes or coordinates, or an infinite t with zero speed).
bool can_meet(float t, const Body& a, const Body& b);

// As can_meet for a moving body b and a static body s, which does not move.
bool can_reach(float t, const Body& b, const StaticBody& s);

// The test of can_meet and can_reach on its parts: speed * t + touch_eps
// reaches (d - ra) - rb, ra subtracted first, for a relative speed, a
// distance of the centres and the two bounding radii. For callers that keep
// the radii of shapes they test often.
bool reaches(float speed, float t, float d, float ra, float rb);

}  // namespace physics2d
