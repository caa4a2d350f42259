// Time of impact of two moving bodies on each other.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// The first contact of a and b, both moving with their velocities: the time
// (never below zero, no upper limit) and the unit normal from b towards a.
// a's offset from b is swept with the relative velocity against the rounded
// rectangle of minkowski(a's shape, b's shape) about the origin. Absent when
// they do not meet, and always when their velocities are equal. Reads no
// material; never allocates.
std::optional<PairHit> sweep_pair(const Body& a, const Body& b);

}  // namespace physics2d
