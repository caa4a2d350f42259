#include "physics/simulation/UpdateStep.h"

#include "physics/simulation/BodyOps.h"
#include "physics/simulation/Depenetrate.h"
#include "physics/simulation/Events.h"
#include "physics/simulation/Resolve.h"
#include "physics/simulation/Separation.h"

namespace physics2d {

namespace {

// How a step depenetrates its bodies: through an index of the static bodies,
// or from every static body in turn. The results are the same.
struct IndexedPushes {
    IndexedDepenetration& d;
    void each(std::vector<Body>& bodies) {
        for (Body& b : bodies) {
            b = depenetrate_all(d, b);
        }
    }
};

struct AllPushes {
    const std::vector<StaticBody>& statics;
    void each(std::vector<Body>& bodies) {
        for (Body& b : bodies) {
            b = depenetrate_all(statics, b);
        }
    }
};

void fly(float t, std::vector<Body>& bodies) {
    for (Body& b : bodies) {
        b = move(t, b);
    }
}

// How a step finds its events and separates its bodies: through the grid, or
// by testing all pairs. The step itself is the same for both.
struct GridSearch {
    BroadPhase& bp;
    void events(float span, const std::vector<StaticBody>& statics,
                const std::vector<Body>& bodies, std::vector<Event>& out) {
        bp.events(span, statics, bodies, out);
    }
    void separate(std::vector<Body>& bodies) { bp.separate_objects(bodies); }
};

struct AllPairsSearch {
    void events(float span, const std::vector<StaticBody>& statics,
                const std::vector<Body>& bodies, std::vector<Event>& out) {
        in_place::events_all_pairs(span, statics, bodies, out);
    }
    void separate(std::vector<Body>& bodies) { in_place::separate_objects_all_pairs(bodies); }
};

template <class Search>
void solve_contacts_with(Search& search, std::int64_t passes,
                         const std::vector<StaticBody>& statics, std::vector<Body>& bodies,
                         std::vector<Event>& evs) {
    for (; passes > 0; --passes) {
        // Found once per pass, on the list as the pass begins.
        search.events(same_time, statics, bodies, evs);
        if (evs.empty()) {
            return;
        }
        for (const Event& c : evs) {
            in_place::resolve(c, bodies);
        }
    }
}

template <class Search>
void simulate_with(Search& search, std::int64_t budget, float remaining,
                   const std::vector<StaticBody>& statics, std::vector<Body>& bodies,
                   std::vector<Event>& evs) {
    while (!(0.0f >= remaining)) {
        if (budget <= 0) {
            fly(remaining, bodies);
            return;
        }
        search.events(remaining, statics, bodies, evs);
        const std::optional<Event> e = earliest(evs);
        if (!e) {
            fly(remaining, bodies);
            return;
        }
        const float t = event_time(*e);
        fly(t, bodies);
        in_place::resolve(*e, bodies);
        solve_contacts_with(search, solver_passes, statics, bodies, evs);
        budget -= 1;
        remaining = remaining - t;
    }
}

template <class Search, class Pushes>
std::vector<Body> update_with(Search& search, Pushes& pushes, float dt, float g,
                              const std::vector<StaticBody>& statics,
                              const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    pushes.each(out);
    for (std::int64_t round = 0; round < separation_rounds; ++round) {
        search.separate(out);
        pushes.each(out);
    }
    const std::int64_t budget = max_bounces * static_cast<std::int64_t>(bodies.size());
    std::vector<Event> evs;
    simulate_with(search, budget, dt, statics, out, evs);
    for (Body& b : out) {
        b = grav(dt, g, b);
    }
    return out;
}

}  // namespace

namespace in_place {

void solve_contacts(std::int64_t passes, const std::vector<StaticBody>& statics,
                    std::vector<Body>& bodies, std::vector<Event>& evs, BroadPhase& bp) {
    GridSearch search{bp};
    solve_contacts_with(search, passes, statics, bodies, evs);
}

void simulate(std::int64_t budget, float remaining, const std::vector<StaticBody>& statics,
              std::vector<Body>& bodies, std::vector<Event>& evs, BroadPhase& bp) {
    GridSearch search{bp};
    simulate_with(search, budget, remaining, statics, bodies, evs);
}

}  // namespace in_place

std::vector<Body> solve_contacts(std::int64_t passes, const std::vector<StaticBody>& statics,
                                 const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    std::vector<Event> evs;
    BroadPhase bp;
    in_place::solve_contacts(passes, statics, out, evs, bp);
    return out;
}

std::vector<Body> simulate(std::int64_t budget, float remaining,
                           const std::vector<StaticBody>& statics, const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    std::vector<Event> evs;
    BroadPhase bp;
    in_place::simulate(budget, remaining, statics, out, evs, bp);
    return out;
}

std::vector<Body> update_list(float dt, float g, const std::vector<StaticBody>& statics,
                              const std::vector<Body>& bodies) {
    BroadPhase bp;
    GridSearch search{bp};
    const StaticIndex index(statics);
    IndexedDepenetration d(statics, index);
    IndexedPushes pushes{d};
    return update_with(search, pushes, dt, g, statics, bodies);
}

std::vector<Body> update_list_all_pairs(float dt, float g, const std::vector<StaticBody>& statics,
                                        const std::vector<Body>& bodies) {
    AllPairsSearch search;
    AllPushes pushes{statics};
    return update_with(search, pushes, dt, g, statics, bodies);
}

}  // namespace physics2d
