/*
 * Reads the impact time from either kind of event and picks the least in one linear scan.
 */
#include "physics/simulation/Event.h"

namespace physics2d {

float event_time(const Event& e) {
    if (const auto* s = std::get_if<StaticEvent>(&e)) {
        return s->hit.t;
    }
    return std::get<PairEvent>(e).t;
}

std::optional<Event> earliest(const std::vector<Event>& evs) {
    if (evs.empty()) {
        return std::nullopt;
    }
    // Points into evs, so only the chosen event is copied, on return.
    const Event* best = &evs.front();
    for (auto e = evs.begin() + 1; e != evs.end(); ++e) {
        if (event_time(*best) > event_time(*e)) {
            best = &*e;
        }
    }
    return *best;
}

}  // namespace physics2d
