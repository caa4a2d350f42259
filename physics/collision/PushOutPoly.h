// Depenetration of a point from a convex polygon.
#pragma once

#include <optional>
#include <span>

#include "physics/Physics2D.h"

namespace physics2d {

// When p lies inside the convex polygon (outward unit normals assumed, not
// checked) by more than touch_eps, moves it onto the line of the nearest edge
// (the largest signed distance; a later edge wins a tie, a NaN distance never
// replaces) and gives that edge's normal as stored. Absent for an empty list
// or a point outside or inside by touch_eps or less.
std::optional<PushOut> push_out_poly(std::span<const Edge> edges, Vec p);

}  // namespace physics2d
