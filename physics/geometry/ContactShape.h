// The obstacle a moving body's position sweeps against.
#pragma once

#include "physics/Physics2D.h"

namespace physics2d {

// The static body s grown by the moving body's shape; the material is not
// read. A static circle or box gives a RoundedRect at s.pos (minkowski of the
// moving shape and the static one); a rotated box and a circle give a Rotated
// with the angle in radians, not reduced to a range; a rotated box and a box
// give the Polygon of the hull of the sixteen corner sums (never empty; NaN
// angles give 30 NaN edges). Sizes enter as absolute values.
Contact contact_shape(const StaticBody& s, const BodyShape& shape);

}  // namespace physics2d
