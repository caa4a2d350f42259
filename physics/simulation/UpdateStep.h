// One update step of all moving bodies among the static bodies.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/Event.h"
#include "physics/simulation/EventSearch.h"

namespace physics2d {

// The bodies one step of dt later under gravity g, same length and order:
// depenetration from the statics, separation_rounds rounds of pairwise
// separation each followed by depenetration, the event loop of simulate with a
// budget of max_bounces events per body, then g * dt added to every vertical
// velocity. All but the event loop run whatever dt is (0, negative or NaN too).
std::vector<Body> update_list(float dt, float g, const std::vector<StaticBody>& statics,
                              const std::vector<Body>& bodies);

// update_list with every event search and separation pass testing all pairs
// and every depenetration testing every static body: the reference that the
// grid and the static index must match, bit for bit.
std::vector<Body> update_list_all_pairs(float dt, float g, const std::vector<StaticBody>& statics,
                                        const std::vector<Body>& bodies);

// The event loop: while time remains (0 >= remaining ends it with no further
// motion; NaN goes on), move every body to the earliest event within the
// remaining time, resolve it, solve the contacts due at that moment and spend
// one unit of budget. With no event left or the budget spent, every body flies
// freely through the remaining time.
std::vector<Body> simulate(std::int64_t budget, float remaining,
                           const std::vector<StaticBody>& statics, const std::vector<Body>& bodies);

// Up to passes contact passes: each finds the events within same_time on the
// list at its start and resolves all of them in order, without moving any
// body. Stops early at the first pass that finds none.
std::vector<Body> solve_contacts(std::int64_t passes, const std::vector<StaticBody>& statics,
                                 const std::vector<Body>& bodies);

namespace in_place {
// simulate and solve_contacts on the caller's list, among the static bodies
// that es was made for; evs is scratch space for the event lists, and es
// carries what one search found to the next.
void simulate(std::int64_t budget, float remaining, std::vector<Body>& bodies,
              std::vector<Event>& evs, EventSearch& es);
void solve_contacts(std::int64_t passes, std::vector<Body>& bodies, std::vector<Event>& evs,
                    EventSearch& es);
}  // namespace in_place

}  // namespace physics2d
