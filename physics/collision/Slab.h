// One-axis clip of a moving coordinate against an open interval.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// The times at which a coordinate p + t*v enters and leaves (lo, hi).
struct SlabSpan {
    float entry;
    float exit;
};

// For v != 0 always present: ((lo - p) / v, (hi - p) / v) for v > 0, the bounds
// swapped for v < 0 or NaN, each a true division; times are neither clamped
// nor ordered (entry may be later than exit, both may be negative).
// For v == 0 (either sign): (-inf, +inf) when lo < p < hi strictly, otherwise
// absent (on a bound, outside, or NaN).
std::optional<SlabSpan> slab(float p, float v, float lo, float hi);

}  // namespace physics2d
