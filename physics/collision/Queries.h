// Simple questions about one body against one static body, each answered from
// one sweep. Note the argument orders: is_collision_horizontal takes the body
// first.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// True when b hits s and limit >= the time of impact (a hit exactly at the
// limit counts; a NaN limit gives false).
bool does_collide(float limit, const StaticBody& s, const Body& b);

// True when b hits s and the contact normal is strictly more vertical than
// horizontal (a floor or ceiling); 45 degrees and NaN normals give false.
bool is_collision_horizontal(const Body& b, const StaticBody& s);

// The time at which b hits s, absent when it does not.
std::optional<float> get_collision_time(const StaticBody& s, const Body& b);

}  // namespace physics2d
