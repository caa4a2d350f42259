// The Minkowski sum of two moving-body shapes.
#pragma once

#include "physics/Physics2D.h"

namespace physics2d {

// The rounded rectangle about the origin of all centre offsets at which shapes
// a and b overlap or touch. Sizes enter only as absolute values, so every
// component is +0.0 or more (possibly +inf) or NaN; a NaN size spoils only the
// components computed from it. Two boxes add their absolute extents before
// halving, so the sum can overflow to +inf where each half would not.
// Symmetric in a and b for inputs without NaN.
RoundedExtents minkowski(const BodyShape& a, const BodyShape& b);

}  // namespace physics2d
