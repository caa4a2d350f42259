// The obstacle a moving body's position sweeps against.
#pragma once

#include <cstddef>

#include "physics/Physics2D.h"

namespace physics2d {

// The static body s grown by the moving body's shape; the material is not
// read. A static circle or box gives a RoundedRect at s.pos (minkowski of the
// moving shape and the static one); a rotated box and a circle give a Rotated
// with the angle in radians, not reduced to a range; a rotated box and a box
// give the Polygon of the hull of the sixteen corner sums (never empty; NaN
// angles give 30 NaN edges). Sizes enter as absolute values.
Contact contact_shape(const StaticBody& s, const BodyShape& shape);

namespace detail {
// Most edges the polygon of a rotated box and a box can have (the hull of
// sixteen points with NaN coordinates).
inline constexpr std::size_t max_polygon_edges = 30;

// The Polygon edges of contact_shape for a rotated static box at p and a box
// body, written to out without allocation; returns their count (1 to 30).
std::size_t rotated_box_polygon_into(Vec p, const RotatedBox& s, const Box& b, Edge* out);
}  // namespace detail

}  // namespace physics2d
