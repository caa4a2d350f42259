// The event search carried from one search to the next must give, at every
// search, exactly what a fresh all-pairs search gives on the bodies as they
// are then: the same events in the same order, bit for bit. The sequences
// below change the bodies between searches the way an update step does
// (resolving events, flying by small, zero and huge times) and the ways it
// rarely does (one bit of one body, the sign of a zero, NaN, infinities).
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/simulation/RandomScenes.h"
#include "tests/simulation/SimFixtures.h"

using namespace simtest;

namespace {

const float inf = testbits::inf;
const float nan = testbits::nan;

const float spans[] = {1.0f / 60.0f, same_time, 0.004f, 0.0f, -0.0f, -0.5f,
                       3.0f,         1e-30f,    nan,    inf,  -inf};

// One change of the bodies between two searches; the indices it wrote.
std::vector<std::uint32_t> change(SceneMaker& make, std::vector<Body>& bodies,
                                  const std::vector<Event>& found) {
    std::vector<std::uint32_t> written;
    const auto all = [&] {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            written.push_back(static_cast<std::uint32_t>(i));
        }
    };
    if (bodies.empty()) {
        return written;
    }
    const std::size_t k = make.below(static_cast<std::uint32_t>(bodies.size()));
    Body& b = bodies[k];
    const auto mut = make.below(9);
    if (getenv("DBG")) fprintf(stderr, "mutation %u k=%zu\n", mut, k);
    switch (mut) {
        case 0:
        case 1:
        case 2:  // a contact pass: every event found, resolved in order
            for (const Event& e : found) {
                in_place::resolve(e, bodies);
                if (const auto* se = std::get_if<StaticEvent>(&e)) {
                    written.push_back(static_cast<std::uint32_t>(se->i));
                } else {
                    written.push_back(static_cast<std::uint32_t>(std::get<PairEvent>(e).i));
                    written.push_back(static_cast<std::uint32_t>(std::get<PairEvent>(e).j));
                }
            }
            break;
        case 3: {  // the loop's flight to its earliest event, then resolving it
            const std::optional<Event> e = earliest(found);
            const float t = e ? event_time(*e) : make.uniform(0, 0.02f);
            for (Body& x : bodies) {
                x = move(t, x);
            }
            if (e) {
                in_place::resolve(*e, bodies);
            }
            all();
            break;
        }
        case 4: {  // a flight by 0, -0 or a huge time: bits may change anyway
            static const float times[] = {0.0f, -0.0f, 1e30f, 1e-38f};
            const float t = times[make.below(std::size(times))];
            for (Body& x : bodies) {
                x = move(t, x);
            }
            all();
            break;
        }
        case 5:  // the sign of a zero only
            b.pos.x = -b.pos.x;
            b.vel.y = make.chance(50) ? 0.0f : -0.0f;
            written.push_back(static_cast<std::uint32_t>(k));
            break;
        case 6:  // one unit in the last place
            b.pos.y = std::bit_cast<float>(std::bit_cast<std::uint32_t>(b.pos.y) ^ 1u);
            written.push_back(static_cast<std::uint32_t>(k));
            break;
        case 7:  // a wild value, or back to a tame one
            b.vel = make.chance(50) ? Vec{make.odd(1.0f), nan} : Vec{make.uniform(-3, 3), 1};
            b.pos.x = make.chance(20) ? inf : b.pos.x;
            written.push_back(static_cast<std::uint32_t>(k));
            break;
        default:  // nothing at all
            break;
    }
    return written;
}

TEST(EventSearch, SequencesOfSearchesMatchAllPairs) {
    SceneMaker make(90210u);
    std::vector<Event> got;
    for (int scene = 0; scene < 600; ++scene) {
        auto sc = make.scene(make.below(50));
        // Half the sequences tell the search what they wrote, half let it
        // compare every body.
        const bool tell = make.chance(50);
        EventSearch search(sc.statics, 0);
        std::vector<std::uint32_t> written;
        for (int k = 0; k < 14; ++k) {
            const float span = make.chance(60) ? (make.chance(50) ? same_time : 1.0f / 60.0f)
                                               : spans[make.below(std::size(spans))];
            SCOPED_TRACE("scene " + std::to_string(scene) + ", search " + std::to_string(k) +
                         ", span " + testbits::show(span));
            if (tell) {
                search.events(span, sc.bodies, got, written);
            } else {
                search.events(span, sc.bodies, got);
            }
            EXPECT_SAME_EVENTS(got, events_all_pairs(span, sc.statics, sc.bodies));
            if (HasFailure() && getenv("DBGI")) {
                const auto di = static_cast<std::uint32_t>(atoi(getenv("DBGI")));
                const auto dj = static_cast<std::uint32_t>(atoi(getenv("DBGJ")));
                fprintf(stderr, "%s", search.debug_pair(di, dj).c_str());
                fprintf(stderr, "A %s\nB %s\n", testbits::show(sc.bodies[di]).c_str(), testbits::show(sc.bodies[dj]).c_str());
            }
            if (HasFailure()) {
                return;
            }
            written = change(make, sc.bodies, got);
        }
    }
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
    // the contact passes that keep finding events.
    expect_steps_match_all_pairs(31337u, 200, 40, 3, {std::begin(spans), std::end(spans)});
}

}  // namespace

namespace {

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

}  // namespace
