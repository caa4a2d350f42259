#include "physics/simulation/UpdateStep.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <variant>

#include "physics/simulation/BodyOps.h"
#include "physics/simulation/Depenetrate.h"
#include "physics/simulation/Events.h"
#include "physics/simulation/Resolve.h"
#include "physics/simulation/Separation.h"
#include "physics/simulation/SeparationGrid.h"

namespace physics2d {

namespace {

// The bits that a step changes in a body: it writes positions and velocities,
// never a shape or a material.
struct Motion {
    std::uint64_t pos = 0;
    std::uint64_t vel = 0;
    bool operator==(const Motion&) const = default;
};

Motion motion(const Body& b) {
    return {std::bit_cast<std::uint64_t>(b.pos), std::bit_cast<std::uint64_t>(b.vel)};
}

// How the rounds of a step separate and depenetrate its bodies: through the
// separation grid and an index of the static bodies, or by testing every pair
// and every static body in turn. The results are the same.
struct GridRounds {
    SeparationGrid& grid;
    IndexedDepenetration& d;
    // Per body of the step's list, whether its last depenetration left it as
    // it was, and its bits then; empty at the step's start.
    std::vector<std::uint8_t>& still;
    std::vector<Motion>& left;
    // False only if no body's bits changed.
    bool separate(std::vector<Body>& bodies) { return grid.separate_objects(bodies); }
    // Whether any body's position or velocity bits changed.
    bool depenetrate(std::vector<Body>& bodies) {
        still.resize(bodies.size(), 0);
        left.resize(bodies.size());
        bool changed = false;
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            Body& b = bodies[k];
            const Motion before = motion(b);
            // depenetrate_all is a pure function of the body and the step's
            // static bodies: given the bits that it last gave back unchanged,
            // it gives them back again.
            if (still[k] != 0 && left[k] == before) {
                continue;
            }
            b = depenetrate_all(d, b);
            const bool same = motion(b) == before;
            still[k] = same ? 1 : 0;
            left[k] = before;
            changed = changed || !same;
        }
        return changed;
    }
};

struct AllPairsRounds {
    const std::vector<StaticBody>& statics;
    bool separate(std::vector<Body>& bodies) {
        in_place::separate_objects_all_pairs(bodies);
        return true;  // the reference never skips a round
    }
    bool depenetrate(std::vector<Body>& bodies) {
        for (Body& b : bodies) {
            b = depenetrate_all(statics, b);
        }
        return true;  // the reference never skips a round
    }
};

void fly(float t, std::vector<Body>& bodies) {
    for (Body& b : bodies) {
        b.pos = moved(t, b.pos, b.vel);  // move(t, b), which keeps the rest
    }
}

// How a step finds its events: through the event search, or by testing all
// pairs. The step itself is the same for both.
// The step tells its search which bodies it has written since the search
// before, besides flying them all: those that the resolved events name, or
// all of them after the separation rounds. The search compares the bits of
// those.
struct GridSearch {
    EventSearch& es;
    std::vector<std::uint32_t>& written;
    bool wrote_all = true;

    void events(float span, const std::vector<StaticBody>& /*statics, bound to es*/,
                const std::vector<Body>& bodies, std::vector<Event>& out) {
        if (wrote_all) {
            es.events(span, bodies, out);
        } else {
            es.events(span, bodies, out, written);
        }
        written.clear();
        wrote_all = false;
    }
    std::optional<Event> earliest(float span, const std::vector<StaticBody>& /*statics*/,
                                  const std::vector<Body>& bodies, std::vector<Event>& /*out*/) {
        const std::optional<Event> e = es.earliest(span, bodies, wrote_all ? nullptr : &written);
        written.clear();
        wrote_all = false;
        return e;
    }
    void wrote_every_body() { wrote_all = true; }
    // Every body moved by t, with time_left of the step to go: the search
    // follows the move itself.
    void flew(float t, float time_left) { es.advanced(t, time_left); }
    void resolved(const Event& e) {
        if (const auto* se = std::get_if<StaticEvent>(&e)) {
            note(se->i);
        } else {
            const auto& pe = std::get<PairEvent>(e);
            note(pe.i);
            note(pe.j);
        }
    }
    void note(std::int64_t i) {
        if (!wrote_all && i >= 0 && i <= std::numeric_limits<std::uint32_t>::max()) {
            written.push_back(static_cast<std::uint32_t>(i));
        }
    }
};

struct AllPairsSearch {
    void events(float span, const std::vector<StaticBody>& statics, const std::vector<Body>& bodies,
                std::vector<Event>& out) {
        in_place::events_all_pairs(span, statics, bodies, out);
    }
    std::optional<Event> earliest(float span, const std::vector<StaticBody>& statics,
                                  const std::vector<Body>& bodies, std::vector<Event>& out) {
        in_place::events_all_pairs(span, statics, bodies, out);
        return physics2d::earliest(out);
    }
    void wrote_every_body() {}
    void flew(float, float) {}
    void resolved(const Event&) {}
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
            search.resolved(c);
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
            search.wrote_every_body();
            return;
        }
        const std::optional<Event> e = search.earliest(remaining, statics, bodies, evs);
        if (!e) {
            fly(remaining, bodies);
            search.wrote_every_body();
            return;
        }
        const float t = event_time(*e);
        fly(t, bodies);
        search.flew(t, remaining - t);
        in_place::resolve(*e, bodies);
        search.resolved(*e);
        solve_contacts_with(search, solver_passes, statics, bodies, evs);
        budget -= 1;
        remaining = remaining - t;
    }
}

template <class Search, class Rounds>
std::vector<Body> update_with(Search& search, Rounds& rounds, float dt, float g,
                              const std::vector<StaticBody>& statics,
                              const std::vector<Body>& bodies, std::vector<Event>& evs) {
    std::vector<Body> out = bodies;
    rounds.depenetrate(out);
    for (std::int64_t round = 0; round < separation_rounds; ++round) {
        const bool separated = rounds.separate(out);
        const bool pushed = rounds.depenetrate(out);
        // A round that changed no bit leaves the next one the same list, so
        // every later round would change nothing either.
        if (!separated && !pushed) {
            break;
        }
    }
    search.wrote_every_body();
    const std::int64_t budget = max_bounces * static_cast<std::int64_t>(bodies.size());
    simulate_with(search, budget, dt, statics, out, evs);
    for (Body& b : out) {
        b = grav(dt, g, b);
    }
    return out;
}

}  // namespace

namespace in_place {

void solve_contacts(std::int64_t passes, std::vector<Body>& bodies, std::vector<Event>& evs,
                    EventSearch& es) {
    std::vector<std::uint32_t> written;
    GridSearch search{es, written, true};
    solve_contacts_with(search, passes, es.statics(), bodies, evs);
}

void simulate(std::int64_t budget, float remaining, std::vector<Body>& bodies,
              std::vector<Event>& evs, EventSearch& es) {
    std::vector<std::uint32_t> written;
    GridSearch search{es, written, true};
    simulate_with(search, budget, remaining, es.statics(), bodies, evs);
}

}  // namespace in_place

std::vector<Body> solve_contacts(std::int64_t passes, const std::vector<StaticBody>& statics,
                                 const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    std::vector<Event> evs;
    EventSearch es(statics);
    in_place::solve_contacts(passes, out, evs, es);
    return out;
}

std::vector<Body> simulate(std::int64_t budget, float remaining,
                           const std::vector<StaticBody>& statics,
                           const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    std::vector<Event> evs;
    EventSearch es(statics);
    in_place::simulate(budget, remaining, out, evs, es);
    return out;
}

std::vector<Body> update_list(float dt, float g, const std::vector<StaticBody>& statics,
                              const std::vector<Body>& bodies) {
    if (bodies.empty()) {
        return {};  // nothing to push, separate, fly or pull
    }
    // What a step keeps on its thread for the next one: the buffers of the
    // static index, the event search and the separation grid, so that the
    // steps of a worker reuse their memory. Each step starts them afresh.
    struct Buffers {
        StaticIndex index;
        EventSearch search;
        SeparationGrid separation;
        std::vector<std::uint32_t> written;
        std::vector<Event> evs;
        std::vector<std::uint8_t> still;
        std::vector<Motion> left;
    };
    thread_local Buffers buffers;
    buffers.index.build(statics);
    // One event search for the whole step: it carries what it found from one
    // search to the next while the bodies it was found on stay the same.
    buffers.search.bind(statics, buffers.index);
    buffers.written.clear();
    buffers.still.clear();
    buffers.left.clear();
    GridSearch search{buffers.search, buffers.written, true};
    IndexedDepenetration d(statics, buffers.index);
    GridRounds rounds{buffers.separation, d, buffers.still, buffers.left};
    return update_with(search, rounds, dt, g, statics, bodies, buffers.evs);
}

std::vector<Body> update_list_all_pairs(float dt, float g, const std::vector<StaticBody>& statics,
                                        const std::vector<Body>& bodies) {
    AllPairsSearch search;
    AllPairsRounds rounds{statics};
    std::vector<Event> evs;
    return update_with(search, rounds, dt, g, statics, bodies, evs);
}

}  // namespace physics2d
