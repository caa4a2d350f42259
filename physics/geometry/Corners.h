// The corners of an axis-parallel box centred at the origin.
#pragma once

#include <array>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// The four corners of the box of width w and height h about the origin, in the
// order (-w/2, -h/2), (-w/2, h/2), (w/2, -h/2), (w/2, h/2): x outer, y inner.
// Not a polygon order (the middle two are diagonal); take the hull for one.
// The negative half is (size * -1) / 2, so a zero size gives -0.0 there. Signs
// are kept: a negative width swaps the two x values.
std::vector<Vec> corners(float w, float h);

namespace detail {
// corners without the allocation, for callers that build many corner sums.
std::array<Vec, 4> corner_array(float w, float h);
}  // namespace detail

}  // namespace physics2d
