// Conservative boxes around bodies and static bodies in double precision, for
// the broad phases that skip the pairs which cannot pass an exact float test.
#pragma once

#include <cmath>

#include "physics/Physics2D.h"

namespace physics2d::boxes {

// Up to this magnitude of coordinates, speeds, sizes and reaches, the float
// tests cannot overflow and the double arithmetic of the boxes rounds by far
// less than the margins below; anything beyond (NaN and infinities too) is
// tested against everything.
inline constexpr double tame_limit = 1e9;

// The float tests round each operation by at most 2^-24 relative; a pass of
// the reach test or a push-out implies a distance at most some 1e-6 relative
// above the exact sum of the reaches. These margins are far wider.
inline constexpr double relative_margin = 1e-4;
inline constexpr double absolute_margin = 1e-3;

// The sweep tests solve for times of impact, where rounding can cost up to
// the square root of the float precision relative to the distances involved.
inline constexpr double sweep_margin = 1e-2;
// The sweeps subtract coordinates from coordinates, which rounds relative to
// the coordinates themselves.
inline constexpr double place_margin = 1e-6;

inline double grown(double reach) { return reach * (1.0 + relative_margin) + absolute_margin; }

inline bool tame(double v) { return std::fabs(v) <= tame_limit; }  // false for NaN

struct Half {
    double x;
    double y;
};

// Half extents of the box around a moving body's shape (no margin).
Half body_half_extents(const BodyShape& shape);

// Half extents, with margins, of the axis-aligned box around a static shape.
Half static_half_extents(const StaticShape& shape);

// False for a rotated box whose angle in radians is not finite: every point is
// NaN in its frame, so it can meet anything although the box above is finite.
bool turn_finite(const StaticShape& shape);

// The box about a static body's position that the static index keeps:
// static_half_extents, widened by the rounding of the coordinates that the
// exact tests subtract from it and, for a rotated box, by its size in every
// direction (its turned corners round relative to the whole box).
Half static_box_half(const StaticBody& s);

// The largest body width plus height (w + h) for which a rotated box of
// shorter side t, size sum rs = W + H, at coordinate sum place = |x| + |y| is
// thick: T * T > thick_ratio * M * (T + w + h) with M = place + rs + w + h.
// Against a box body of larger w + h, rounding may turn an edge of the hull
// of their corner sums the wrong way, and the push-out and the sweep then
// hold far outside any box about the two shapes (see Depenetrate.cpp); 0
// when even a body of no size is too large.
double thick_limit(double t, double rs, double place);

}  // namespace physics2d::boxes
