// Masses of moving bodies, taken from the area of their shapes.
#pragma once

#include <utility>

#include "physics/Physics2D.h"

namespace physics2d {

// The area of the shape, (r * pi) * r for a circle and |w * h| for a box,
// raised to 1e-6 when smaller or NaN, so that every inverse mass is finite.
float mass(const BodyShape& shape);

// 1 / mass: at most 1e6, and 0 for an infinite area.
float inverse_mass(const BodyShape& shape);

// The parts (sA, sB) of a change of relative velocity that bodies of shapes a
// and b take: invA / (invA + invB) and invB / (invA + invB); the lighter body
// takes more. Two infinite areas give NaN for both.
std::pair<float, float> inverse_mass_shares(const BodyShape& a, const BodyShape& b);

}  // namespace physics2d
