#include "physics/simulation/UpdateStep.h"

#include "physics/simulation/BodyOps.h"
#include "physics/simulation/Depenetrate.h"
#include "physics/simulation/Events.h"
#include "physics/simulation/Resolve.h"
#include "physics/simulation/Separation.h"

namespace physics2d {

namespace {

void depenetrate_each(const std::vector<StaticBody>& statics, std::vector<Body>& bodies) {
    for (Body& b : bodies) {
        b = depenetrate_all(statics, b);
    }
}

void fly(float t, std::vector<Body>& bodies) {
    for (Body& b : bodies) {
        b = move(t, b);
    }
}

}  // namespace

namespace in_place {

void solve_contacts(std::int64_t passes, const std::vector<StaticBody>& statics,
                    std::vector<Body>& bodies, std::vector<Event>& evs) {
    for (; passes > 0; --passes) {
        // Found once per pass, on the list as the pass begins.
        events(same_time, statics, bodies, evs);
        if (evs.empty()) {
            return;
        }
        for (const Event& c : evs) {
            resolve(c, bodies);
        }
    }
}

void simulate(std::int64_t budget, float remaining, const std::vector<StaticBody>& statics,
              std::vector<Body>& bodies, std::vector<Event>& evs) {
    while (!(0.0f >= remaining)) {
        if (budget <= 0) {
            fly(remaining, bodies);
            return;
        }
        events(remaining, statics, bodies, evs);
        const std::optional<Event> e = earliest(evs);
        if (!e) {
            fly(remaining, bodies);
            return;
        }
        const float t = event_time(*e);
        fly(t, bodies);
        resolve(*e, bodies);
        solve_contacts(solver_passes, statics, bodies, evs);
        budget -= 1;
        remaining = remaining - t;
    }
}

}  // namespace in_place

std::vector<Body> solve_contacts(std::int64_t passes, const std::vector<StaticBody>& statics,
                                 const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    std::vector<Event> evs;
    in_place::solve_contacts(passes, statics, out, evs);
    return out;
}

std::vector<Body> simulate(std::int64_t budget, float remaining,
                           const std::vector<StaticBody>& statics, const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    std::vector<Event> evs;
    in_place::simulate(budget, remaining, statics, out, evs);
    return out;
}

std::vector<Body> update_list(float dt, float g, const std::vector<StaticBody>& statics,
                              const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    depenetrate_each(statics, out);
    for (std::int64_t round = 0; round < separation_rounds; ++round) {
        in_place::separate_objects(out);
        depenetrate_each(statics, out);
    }
    const std::int64_t budget = max_bounces * static_cast<std::int64_t>(bodies.size());
    std::vector<Event> evs;
    in_place::simulate(budget, dt, statics, out, evs);
    for (Body& b : out) {
        b = grav(dt, g, b);
    }
    return out;
}

}  // namespace physics2d
