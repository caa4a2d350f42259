// Time of impact of a moving point on a rounded rectangle.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// The first contact of s + t*v with the box of half extents hw, hh about c
// grown by r. A contact whose first touch of the grown box lies beyond an inner
// box corner is the corner circle's (sweep_circle). A start inside deeper than
// touch_eps along the entry axis gives time 0, push_out_rrect's normal and s
// itself, when v points against that normal. Otherwise a face contact at
// max(0, entry time) with the point exactly on the face.
// Absent for v == 0, for a path that misses, moves away or leaves at the start,
// and for any NaN input. Time is never negative and has no upper limit.
std::optional<Hit> sweep_rrect(Vec c, float hw, float hh, float r, Vec s, Vec v);

}  // namespace physics2d
