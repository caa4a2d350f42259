// Time of impact of a moving point on a convex polygon.
#pragma once

#include <optional>
#include <span>

#include "physics/Physics2D.h"

namespace physics2d {

// Clips p + t*v against every edge's half-plane (one pass, no allocation).
// Gives the latest entering edge's crossing time clamped to >= 0 (a crossing
// time of -0.0 stays -0.0), its normal as stored, and the position then
// projected onto that edge's line. A start inside deeper than touch_eps gives
// time 0, push_out_poly's normal and p itself, when v points against it.
// Absent for an empty list, v == 0, a parallel edge with the start on or
// outside its line, and motion that misses the polygon or leaves it at once.
std::optional<Hit> sweep_poly(std::span<const Edge> edges, Vec p, Vec v);

}  // namespace physics2d
