// Pushing overlapping moving bodies apart before a step is simulated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// The list with bodies i and j separated: when the position of i relative to j
// lies inside their Minkowski rounded rectangle by more than touch_eps, the
// push-out distance is split by inverse mass (i moves along the push-out
// normal by depth * sA, j against it by depth * (1 - sA)) and the moved pair
// gets collide_pair's velocity response along that normal. Both bodies are
// read before either is written, i first then j (so with i == j the element
// ends as j's result). An index outside the list, or no overlap, leaves the
// list unchanged.
std::vector<Body> separate_pair(const std::vector<Body>& bodies, std::int64_t i, std::int64_t j);

// One pass of separate_pair over every pair (i, j), i < j, in lexicographic
// order, each on the result of the one before. Overlaps that later pairs
// create are left to the next pass. Calling separate_pair on every pair: the
// reference that the separation grid (SeparationGrid.h) must match.
std::vector<Body> separate_objects_all_pairs(const std::vector<Body>& bodies);

namespace in_place {
// separate_pair on the caller's list.
void separate_pair(std::vector<Body>& bodies, std::int64_t i, std::int64_t j);
// separate_objects_all_pairs on the caller's list; whether any pair moved.
bool separate_objects_all_pairs(std::vector<Body>& bodies);
}  // namespace in_place

namespace detail {
// separate_pair on valid indices i and j; true when it moved the pair.
bool separate_at(std::vector<Body>& bodies, std::size_t i, std::size_t j);
}  // namespace detail

}  // namespace physics2d
