#include "physics/simulation/Events.h"

#include <cstddef>
#include <cstdint>

#include "physics/collision/Collision.h"

namespace physics2d {

namespace {

// The motion goes into the contact: -min_approach > v.n, false for NaN.
bool approaches(Vec v, Vec n) { return -min_approach > dot(v, n); }

}  // namespace

namespace in_place {

void events(float span, const std::vector<StaticBody>& statics, const std::vector<Body>& bodies,
            std::vector<Event>& out) {
    out.clear();
    const std::size_t n = bodies.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Body& b = bodies[i];
        for (const StaticBody& s : statics) {
            if (!can_reach(span, b, s)) {
                continue;
            }
            const std::optional<Hit> hit = sweep(s, b);
            if (!hit || !(span >= hit->t) || !approaches(b.vel, hit->normal)) {
                continue;
            }
            out.push_back(StaticEvent{static_cast<std::int64_t>(i), *hit, s});
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Body& a = bodies[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const Body& b = bodies[j];
            if (!can_meet(span, a, b)) {
                continue;
            }
            const std::optional<PairHit> hit = sweep_pair(a, b);
            if (!hit || !(span >= hit->t) || !approaches(a.vel - b.vel, hit->normal)) {
                continue;
            }
            out.push_back(PairEvent{static_cast<std::int64_t>(i), static_cast<std::int64_t>(j),
                                    hit->t, hit->normal});
        }
    }
}

}  // namespace in_place

std::vector<Event> events(float span, const std::vector<StaticBody>& statics,
                          const std::vector<Body>& bodies) {
    std::vector<Event> out;
    in_place::events(span, statics, bodies, out);
    return out;
}

}  // namespace physics2d
