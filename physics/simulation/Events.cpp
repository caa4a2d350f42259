/*
 * Finds collisions by brute force: two passes over the bodies hand each candidate to a per-pair
 * test in detail, which appends at most one event. Nothing is sorted afterwards, so the order of
 * the loops is the order of the result. The by-value form merely wraps the in_place one.
 */
#include "physics/simulation/Events.h"

#include <cstddef>
#include <cstdint>

#include "physics/collision/Reach.h"
#include "physics/collision/Sweep.h"
#include "physics/collision/SweepPair.h"
#include "physics/geometry/Vec.h"

namespace physics2d {

namespace detail {

// Strict: a normal speed of exactly -min_approach does not count.
bool approaches(Vec v, Vec n) { return -min_approach > dot(v, n); }

void static_event(float span, std::int64_t i, const Body& b, const StaticBody& s,
                  std::vector<Event>& out) {
    if (!can_reach(span, b, s)) {
        return;
    }
    const std::optional<Hit> hit = sweep(s, b);
    // The empty hit is ruled out first, since the later operands dereference it. Writing !(span >=
    // t) rather than span < t also rejects NaN.
    if (!hit || !(span >= hit->t) || !approaches(b.vel, hit->normal)) {
        return;
    }
    out.push_back(StaticEvent{i, *hit, s});
}

void pair_event(float span, std::int64_t i, std::int64_t j, const Body& a, const Body& b,
                std::vector<Event>& out) {
    if (!can_meet(span, a, b)) {
        return;
    }
    const std::optional<PairHit> hit = sweep_pair(a, b);
    // The velocity is a's relative to b: with a at (1, 0), b at (-1, 0) and normal (-1, 0), the
    // dot product is -2, an approach.
    if (!hit || !(span >= hit->t) || !approaches(a.vel - b.vel, hit->normal)) {
        return;
    }
    out.push_back(PairEvent{i, j, hit->t, hit->normal});
}

}  // namespace detail

namespace in_place {

void events_all_pairs(float span, const std::vector<StaticBody>& statics,
                      const std::vector<Body>& bodies, std::vector<Event>& out) {
    out.clear();
    const std::size_t n = bodies.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (const StaticBody& s : statics) {
            detail::static_event(span, static_cast<std::int64_t>(i), bodies[i], s, out);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Starting at i + 1 skips self-pairs and mirrored pairs: three bodies give (0,1), (0,2),
        // (1,2).
        for (std::size_t j = i + 1; j < n; ++j) {
            detail::pair_event(span, static_cast<std::int64_t>(i), static_cast<std::int64_t>(j),
                               bodies[i], bodies[j], out);
        }
    }
}

}  // namespace in_place

std::vector<Event> events_all_pairs(float span, const std::vector<StaticBody>& statics,
                                    const std::vector<Body>& bodies) {
    std::vector<Event> out;
    in_place::events_all_pairs(span, statics, bodies, out);
    return out;
}

}  // namespace physics2d
