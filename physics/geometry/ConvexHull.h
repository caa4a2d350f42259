// Convex hull of a point list by the monotone chain.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// One step of a hull chain. The stack's top is its LAST element (back), so the
// list reads bottom first. Pops, top first, every point q that does not make a
// strict turn h -> q -> p with the point h below it (a zero turn pops, a NaN
// turn does not), then pushes p. The bottom point is never popped.
std::vector<Vec> add(const std::vector<Vec>& stack, Vec p);

// The vertices of the convex hull of ps, each once, without points on straight
// stretches, counter-clockwise with y up (clockwise as drawn with y down),
// starting at the least point by x, then y. Points are equal by IEEE ==
// (+0.0 equals -0.0, a point with NaN equals nothing); of equal points the
// first in input order is kept. Fewer than three distinct points come back
// sorted. A NaN coordinate never fails: such points are kept, and n points
// with NaN x give the 2n - 2 points of two unpopped chains.
std::vector<Vec> convex_hull(const std::vector<Vec>& ps);

namespace detail {
// convex_hull without allocation for up to 32 points: sorts and deduplicates
// pts in place, writes the hull to out (room for 2 * pts.size() points) and
// returns its length.
std::size_t convex_hull_into(std::span<Vec> pts, Vec* out);
}  // namespace detail

}  // namespace physics2d
