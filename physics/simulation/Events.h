// The collisions that the moving bodies would have within a span of time.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/Event.h"

namespace physics2d {

// Every collision within span from now: first each body i against each static
// body in list order, then each pair of bodies i < j, in index order. A pair
// is swept only when its bounding circles can reach each other within span,
// and counts only when its time is at most span (NaN never) and the motion
// goes into the contact faster than min_approach along the normal. Nothing is
// kept between calls. A NaN span finds nothing. Found by testing every pair:
// the reference that the event search (events(), EventSearch.h) must match.
std::vector<Event> events_all_pairs(float span, const std::vector<StaticBody>& statics,
                                    const std::vector<Body>& bodies);

namespace in_place {
// events_all_pairs written into out (cleared first).
void events_all_pairs(float span, const std::vector<StaticBody>& statics,
                      const std::vector<Body>& bodies, std::vector<Event>& out);
}  // namespace in_place

namespace detail {
// The motion goes into the contact: -min_approach > v.n, false for NaN.
bool approaches(Vec v, Vec n);
// The exact tests of one pair, shared by both searches: reach test, sweep,
// time within span, approach. Each appends its event, if any, to out.
void static_event(float span, std::int64_t i, const Body& b, const StaticBody& s,
                  std::vector<Event>& out);
void pair_event(float span, std::int64_t i, std::int64_t j, const Body& a, const Body& b,
                std::vector<Event>& out);
}  // namespace detail

}  // namespace physics2d
