// The event search carried from one search to the next must give, at every
// search, exactly what a fresh all-pairs search gives on the bodies as they
// are then: the same events in the same order, bit for bit. The sequences
// below change the bodies between searches the way an update step does
// (resolving events, flying to the next one and telling the search) and the
// ways it rarely does (one bit of one body, the sign of a zero, NaN,
// infinities, another shape), on every kind of random scene.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tests/simulation/RandomScenes.h"
#include "tests/simulation/SimFixtures.h"

using namespace simtest;

namespace {

const float inf = testbits::inf;
const float nan = testbits::nan;

const float spans[] = {1.0f / 60.0f, same_time, 0.004f, 0.0f, -0.0f, -0.5f,
                       3.0f,         1e6f,      1e-30f, nan,  inf,   -inf};

// The scenes of each kind that a test runs: many of a few bodies, and a few
// crowds, whose all-pairs searches cost hundreds of times more.
struct Sizes {
    const char* what;
    std::uint32_t fewest;
    std::uint32_t extra;
    int scenes;  // of each kind
};

// Runs check on `scenes` scenes of each size and kind, named in the trace;
// after a failure, on to the next kind.
template <class Check>
void for_scenes(SceneMaker& make, std::initializer_list<Sizes> sizes, const Check& check) {
    for (const Sizes& size : sizes) {
        for (const SceneKind& kind : every_kind()) {
            for (int scene = 0; scene < size.scenes; ++scene) {
                Scene sc = kind.build(make, size.fewest + make.below(size.extra));
                SCOPED_TRACE(
                    testbits::join({kind.name, ", ", size.what, ", scene ", std::to_string(scene),
                                    ", ", std::to_string(sc.bodies.size()), " bodies"}));
                const int failures = failures_so_far();
                check(sc);
                if (failures_so_far() != failures) {
                    break;  // on to the next kind
                }
            }
        }
    }
}

TEST(EventSearch, FreshSearchesMatchAllPairs) {
    // One search on each scene, the grid for every count, down to no body at
    // all; the kind's own step half the time.
    SceneMaker make(20240611u);
    std::vector<Event> got;
    for_scenes(make, {{"a few", 0, 60, 150}, {"a crowd", 100, 200, 4}}, [&](const Scene& sc) {
        const float span = sc.dt && make.chance(50) ? *sc.dt : make.pick(spans);
        SCOPED_TRACE("span " + testbits::show(span));
        EventSearch search(sc.statics, 0);
        search.events(span, sc.bodies, got);
        EXPECT_SAME_EVENTS(got, events_all_pairs(span, sc.statics, sc.bodies));
    });
}

// A sequence of searches on one scene, as a change between two searches sees
// it: the bodies, the one body drawn for it, what the last search found (the
// all-pairs events, which the search has just matched), the time left of the
// step, and the bodies written since the search before (or since the flight
// the change told the search of).
struct Sequence {
    const std::vector<StaticBody>& statics;
    std::vector<Body>& bodies;
    std::uint32_t k;
    const std::vector<Event>& found;
    EventSearch& search;
    float& left;
    std::vector<std::uint32_t>& written;

    Body& one() { return bodies[k]; }
    void wrote(std::int64_t i) { written.push_back(static_cast<std::uint32_t>(i)); }
    void wrote(const Event& e) {
        if (const auto* se = std::get_if<StaticEvent>(&e)) {
            wrote(se->i);
        } else {
            wrote(std::get<PairEvent>(e).i);
            wrote(std::get<PairEvent>(e).j);
        }
    }
    // Every body moved by t, the search not told: all of them written.
    void fly(float t) {
        for (Body& b : bodies) {
            b = move(t, b);
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            wrote(static_cast<std::int64_t>(i));
        }
    }
    // Every body moved by t, and the search told so by advanced(): only what
    // is written after it is news.
    void fly_told(float t) {
        for (Body& b : bodies) {
            b = move(t, b);
        }
        left = left - t;
        search.advanced(t, left);
    }
};

float ulp_up(float f) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(f) + 1); }

// The changes between two searches: a name for the trace, how often it is
// drawn, and the change.
const struct Mutation {
    const char* name;
    std::uint32_t weight;
    void (*change)(SceneMaker& make, Sequence& s);
} mutations[] = {
    {"a contact pass: every event found, resolved in order", 3,
     [](SceneMaker&, Sequence& s) {
         for (const Event& e : s.found) {
             in_place::resolve(e, s.bodies);
             s.wrote(e);
         }
     }},
    // As the update step does it: after advanced(), only what the resolution
    // wrote is news to the search.
    {"the loop's flight to its earliest event, told, then resolving it", 3,
     [](SceneMaker&, Sequence& s) {
         const std::optional<Event> e = earliest(events_all_pairs(s.left, s.statics, s.bodies));
         s.fly_told(e ? event_time(*e) : s.left);
         if (e) {
             in_place::resolve(*e, s.bodies);
             s.wrote(*e);
         }
     }},
    {"a flight to the earliest event found, not told, then resolving it", 1,
     [](SceneMaker& make, Sequence& s) {
         const std::optional<Event> e = earliest(s.found);
         s.fly(e ? event_time(*e) : make.uniform(0, 0.02f));
         if (e) {
             in_place::resolve(*e, s.bodies);
         }
     }},
    {"a flight by 0, -0 or a huge time: bits may change anyway", 1,
     [](SceneMaker& make, Sequence& s) {
         static const float times[] = {0.0f, -0.0f, 1e30f, 1e-38f};
         s.fly(make.pick(times));
     }},
    // A body at x = 0 gets the other zero, in its position and its velocity
    // alike, so that its hits' positions copy the sign; the first time, one
    // body is put there.
    {"the sign of a zero", 1,
     [](SceneMaker& make, Sequence& s) {
         std::uint32_t k = s.k;
         for (std::uint32_t i = 0; i < s.bodies.size(); ++i) {
             if (s.bodies[i].pos.x == 0) {
                 k = i;
                 break;
             }
         }
         Body& b = s.bodies[k];
         const float zero = b.pos.x == 0 ? -b.pos.x : make.chance(50) ? 0.0f : -0.0f;
         b.pos.x = zero;
         b.vel.x = zero;
         s.wrote(k);
     }},
    {"one unit in the last place of a position", 1,
     [](SceneMaker&, Sequence& s) {
         s.one().pos.y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(s.one().pos.y) ^ 1u);
         s.wrote(s.k);
     }},
    {"one unit in the last place of a velocity", 1,
     [](SceneMaker& make, Sequence& s) {
         float& v = make.chance(50) ? s.one().vel.x : s.one().vel.y;
         v = ulp_up(v);
         s.wrote(s.k);
     }},
    {"another shape: one unit in the last place larger, or of the other kind", 1,
     [](SceneMaker& make, Sequence& s) {
         BodyShape& shape = s.one().shape;
         if (const auto* c = std::get_if<Circle>(&shape)) {
             shape = make.chance(50) ? BodyShape{Circle{ulp_up(c->radius)}}
                                     : BodyShape{Box{2 * c->radius, 2 * c->radius}};
         } else {
             const Box x = std::get<Box>(shape);
             shape = make.chance(50) ? BodyShape{Box{x.width, ulp_up(x.height)}}
                                     : BodyShape{Circle{x.width / 2}};
         }
         s.wrote(s.k);
     }},
    {"a wild value, or a tame one again", 1,
     [](SceneMaker& make, Sequence& s) {
         Body& b = s.one();
         b.vel = make.chance(50) ? Vec{make.odd(1.0f, 30), nan} : Vec{make.uniform(-3, 3), 1};
         b.pos.x = make.chance(20) ? inf : b.pos.x;
         s.wrote(s.k);
     }},
    {"nothing at all", 1, [](SceneMaker&, Sequence&) {}},
};

const Mutation& draw_mutation(SceneMaker& make) {
    std::uint32_t total = 0;
    for (const Mutation& m : mutations) {
        total += m.weight;
    }
    std::uint32_t at = make.below(total);
    for (const Mutation& m : mutations) {
        if (at < m.weight) {
            return m;
        }
        at -= m.weight;
    }
    return mutations[0];
}

TEST(EventSearch, SequencesOfSearchesMatchAllPairs) {
    // Half the sequences tell the search what they wrote, half let it compare
    // every body; a search is asked for all its events, or for the earliest
    // one, as the loop asks within the time left.
    SceneMaker make(90210u);
    std::vector<Event> got;
    for_scenes(make, {{"a few", 0, 50, 30}, {"a crowd", 100, 200, 2}}, [&](Scene& sc) {
        const bool tell = make.chance(50);
        EventSearch search(sc.statics, 0);
        float left = sc.dt.value_or(1.0f / 60.0f);
        std::vector<std::uint32_t> written;
        const char* after = "nothing: the first search";
        const int failures = failures_so_far();
        for (int k = 0; k < 14 && failures_so_far() == failures; ++k) {
            const float span =
                make.chance(60) ? (make.chance(50) ? same_time : left) : make.pick(spans);
            const bool first_only = make.chance(30);
            SCOPED_TRACE(testbits::join({first_only ? "earliest" : "events", " of search ",
                                         std::to_string(k), ", span ", testbits::show(span),
                                         ", after ", after}));
            const std::vector<Event> want = events_all_pairs(span, sc.statics, sc.bodies);
            const std::vector<std::uint32_t>* told = tell ? &written : nullptr;
            if (first_only) {
                const std::optional<Event> e = search.earliest(span, sc.bodies, told);
                EXPECT_SAME_EVENT(e, earliest(want));
            } else if (tell) {
                search.events(span, sc.bodies, got, written);
                EXPECT_SAME_EVENTS(got, want);
            } else {
                search.events(span, sc.bodies, got);
                EXPECT_SAME_EVENTS(got, want);
            }
            written.clear();
            const Mutation& m = draw_mutation(make);
            after = m.name;
            if (!sc.bodies.empty()) {
                const std::uint32_t one = make.below(static_cast<std::uint32_t>(sc.bodies.size()));
                Sequence s{sc.statics, sc.bodies, one, want, search, left, written};
                m.change(make, s);
            }
        }
    });
}

TEST(EventSearch, AChangeOfSignOrOneBitIsSeen) {
    // A ball on a floor, falling: its hit's contact position copies the sign
    // of a zero coordinate, and its time moves with one bit of its height.
    // A search that judged by values, or missed one bit, would keep the old
    // hit. Filler bodies far away make the search use its grid.
    const StaticBody floor = floor_box();
    std::vector<Body> bodies = {ball({0.0f, 8.49f}, {-0.0f, 3.0f})};
    for (int k = 0; k < 20; ++k) {
        bodies.push_back(ball({200.0f + 3.0f * static_cast<float>(k), 0}, {0, 0}));
    }
    const std::vector<StaticBody> statics = {floor};
    EventSearch search(statics, 0);
    std::vector<Event> got;
    const struct {
        const char* what;
        Vec pos;
    } steps[] = {
        {"at +0", {0.0f, 8.49f}},
        {"at -0", {-0.0f, 8.49f}},
        {"one bit lower", {-0.0f, std::bit_cast<float>(std::bit_cast<std::uint32_t>(8.49f) + 1)}},
        {"back at +0", {0.0f, 8.49f}}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        bodies[0].pos = s.pos;
        search.events(1.0f / 60.0f, bodies, got, {0});
        const std::vector<Event> want = events_all_pairs(1.0f / 60.0f, statics, bodies);
        ASSERT_EQ(want.size(), 1u);
        EXPECT_SAME_EVENTS(got, want);
    }
}

TEST(EventSearch, AChangeOfShapeIsSeen) {
    // A body falling towards the floor (top face y = 9) changes only its
    // shape, and now presses into the floor. The new shapes of the last two
    // rows reach further down but have no larger bounding radius: a search
    // that judged a changed body by its radius alone would keep its old
    // pairs, without the floor.
    const std::vector<StaticBody> statics = {floor_box()};
    const struct {
        const char* what;
        BodyShape before;
        BodyShape after;
    } cases[] = {
        {"a circle grown", Circle{0.5f}, Circle{1.5f}},
        {"a box grown", Box{1, 1}, Box{3, 3}},
        {"a circle turned into a box", Circle{0.5f}, Box{3, 3}},
        {"a wide box turned on its side", Box{2.5f, 0.9f}, Box{0.9f, 2.5f}},
        {"a wide box turned into a circle as wide", Box{2.5f, 0.9f}, Circle{1.25f}},
    };
    for (const auto& c : cases) {
        for (const bool tell : {false, true}) {
            SCOPED_TRACE(testbits::join({c.what, tell ? ", told" : ", not told"}));
            std::vector<Body> bodies = {{{0, 8}, {0, 0.65f}, c.before, {0.5f, 0.5f}}};
            EventSearch search(statics, 0);
            std::vector<Event> got;
            search.events(1.0f / 60.0f, bodies, got);
            ASSERT_TRUE(got.empty());
            bodies[0].shape = c.after;
            if (tell) {
                search.events(same_time, bodies, got, {0});
            } else {
                search.events(same_time, bodies, got);
            }
            const std::vector<Event> want = events_all_pairs(same_time, statics, bodies);
            ASSERT_EQ(want.size(), 1u);
            EXPECT_SAME_EVENTS(got, want);
        }
    }
}

TEST(EventSearch, SearchesOnUnchangedBodiesSweepNothingAgain) {
    // A resting pile: the second and later searches on the same bits run no
    // sweep; a change of one body sweeps only that body's pairs.
    std::vector<Body> bodies;
    for (int k = 0; k < 60; ++k) {
        const int row = k / 15;  // whole rows
        bodies.push_back(
            ball({static_cast<float>(k % 15), 8.5f - static_cast<float>(row)}, {0, 0.5f}));
    }
    const std::vector<StaticBody> statics = {floor_box()};
    EventSearch search(statics, 0);
    std::vector<Event> got;
    search.events(1.0f / 60.0f, bodies, got);
    const EventSearch::Counts first = search.counts();
    search.events(same_time, bodies, got);
    search.events(1.0f / 60.0f, bodies, got);
    EXPECT_EQ(search.counts().static_sweeps, first.static_sweeps);
    EXPECT_EQ(search.counts().pair_sweeps, first.pair_sweeps);
    bodies[17].vel.y = 0.75f;
    search.events(same_time, bodies, got, {17});
    const std::uint64_t swept = search.counts().static_sweeps + search.counts().pair_sweeps -
                                first.static_sweeps - first.pair_sweeps;
    EXPECT_GT(swept, 0u);
    EXPECT_LE(swept, 9u);  // the floor and at most eight neighbours
    EXPECT_SAME_EVENTS(got, events_all_pairs(same_time, statics, bodies));
}

TEST(EventSearch, WholeStepsMatchAllPairs) {
    // Three steps in a row, with the budgets that run out in dense scenes and
    // the contact passes that keep finding events; a crowd of each kind for
    // one step.
    expect_steps_match_all_pairs(31337u, 200, 40, 3, {std::begin(spans), std::end(spans)});
    expect_steps_match_all_pairs(2718u, static_cast<int>(std::size(scene_kinds)), 100, 1,
                                 {1.0f / 60.0f}, {.fewest = 100});
}

TEST(EventSearch, APairInContactIsTestedForATieAtTimeZero) {
    // Two balls resting on the floor and pressing into it: both hit at time
    // 0, and the first in the list order must win. The first one changes (one
    // bit of its velocity), so its pair waits with a bound while the second's
    // known hit already sets the best time to 0: the bound of a pair in
    // contact is the present time exactly, and a bound one unit in the last
    // place later would skip the tie.
    const std::vector<StaticBody> statics = {floor_box()};
    const struct {
        const char* what;
        float advance;  // flown before the change, 0: none
    } cases[] = {{"at the start of the step", 0.0f}, {"after flying a while", 1.0f / 60.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Body> bodies = {ball({0, 8.5f}, {0, 2.0f}), ball({3, 8.5f}, {0, 2.0f})};
        EventSearch search(statics, 0);
        std::vector<Event> got;
        if (c.advance > 0) {
            // Resting first, so that the flight leaves them in contact.
            bodies[0].vel = {0, 0};
            bodies[1].vel = {0, 0};
            search.events(same_time, bodies, got);
            for (Body& b : bodies) {
                b = move(c.advance, b);
            }
            search.advanced(c.advance, 0.5f);
            bodies[1].vel = {0, 2.0f};
        }
        search.events(same_time, bodies, got);
        ASSERT_EQ(got.size(), 1u + (c.advance > 0 ? 0u : 1u));
        bodies[0].vel.y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(2.0f) + 1);
        const std::optional<Event> e = search.earliest(0.5f, bodies, nullptr);
        const std::optional<Event> want = earliest(events_all_pairs(0.5f, statics, bodies));
        ASSERT_TRUE(want.has_value());
        ASSERT_TRUE(e.has_value());
        EXPECT_SAME_EVENTS(std::vector<Event>{*e}, std::vector<Event>{*want});
        EXPECT_EQ(std::get<StaticEvent>(*e).i, 0);
    }
}

TEST(EventSearch, ABodyTurnedInAContactPassMeetsABodyRenewedInIt) {
    // Two contact passes at one moment. Between them the big crate slows to
    // half its speed, which keeps it inside its box for the pass (its pairs
    // stay), and the small ball turns up towards it at a speed that renews
    // the ball's window several times within the pass. Its new pair with the
    // crate comes with a renewal: the ball passes behind the crate as it was
    // going, and meets it as it goes now.
    std::vector<Body> bodies = {crate({0, 0}, {1e5f, 0}, 10, 10),
                                ball({-4.45f, -7.5f}, {-3e5f, 0}, 0.05f)};
    for (int k = 0; k < 14; ++k) {  // small ones far away, so that windows are short
        bodies.push_back(ball({100.0f + 2.0f * static_cast<float>(k), 100}, {0, 0}, 0.05f));
    }
    const std::vector<StaticBody> statics;
    EventSearch search(statics, 0);
    std::vector<Event> got;
    search.events(same_time, bodies, got);
    EXPECT_SAME_EVENTS(got, events_all_pairs(same_time, statics, bodies));
    bodies[0].vel = {5e4f, 0};
    bodies[1].vel = {0, 3e5f};
    const std::vector<Event> want = events_all_pairs(same_time, {}, bodies);
    ASSERT_EQ(want.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<PairEvent>(want[0]));
    search.events(same_time, bodies, got, {0, 1});
    EXPECT_SAME_EVENTS(got, want);
}

TEST(EventSearch, APassAfterAVeryLongFlightEnds) {
    // After a flight so long that the clock no longer resolves a contact
    // pass, the pass's limit lies a rounding of the clock ahead: the windows
    // renewed for it must reach that far, or it renews them for ever.
    const std::vector<StaticBody> statics = {floor_box()};
    for (const float far : {1e9f, 1e12f, 1e30f}) {
        SCOPED_TRACE(testbits::show(far));
        std::vector<Body> bodies;
        for (int k = 0; k < 16; ++k) {
            bodies.push_back(ball({static_cast<float>(2 * k) - 16.0f, 8.5f}, {0, 0}));
        }
        EventSearch search(statics, 0);
        std::vector<Event> got;
        search.events(same_time, bodies, got);
        for (Body& b : bodies) {
            b = move(far, b);
        }
        search.advanced(far, 0.0f);
        bodies[3].vel = {0.5f, 2.0f};
        search.events(same_time, bodies, got, {3});
        EXPECT_SAME_EVENTS(got, events_all_pairs(same_time, statics, bodies));
        EXPECT_EQ(got.size(), 1u);
    }
}

}  // namespace
