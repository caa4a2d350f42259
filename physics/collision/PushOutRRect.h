// Depenetration of a point from a rounded rectangle.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// The rounded rectangle is the box of half extents hw, hh about c grown by r.
// When p lies inside it by more than touch_eps, gives the surface point to move
// p to and the outward unit normal there: radially out of the corner circle
// when p lies beyond a box corner (r > 0), otherwise through the face of least
// depth (ties go to the y face). Absent when p overlaps by touch_eps or less.
// Sizes are not validated; NaN follows the comparisons (see the tests).
std::optional<PushOut> push_out_rrect(Vec c, float hw, float hh, float r, Vec p);

}  // namespace physics2d
